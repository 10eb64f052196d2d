// The Multi-Choice, Dialogue and Mix & Gap worksheets: content, page breaks and refusals.
#include "SheetFixture.h"

#include "formats/DialogueFile.h"
#include "runtime/Services.h"
#include "shell/RORozoModule.h"
#include "worksheets/DialogueText.h"
#include "worksheets/frmDialWS.h"
#include "worksheets/frmMChWS.h"
#include "worksheets/frmMagWS.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace rt;

namespace {

using TextSheetTest = sheets::SheetTest;

// ---- Multi-Choice -----------------------------------------------------------------------

std::vector<tk::Question> shortQuestions(int n)
{
    // Each question gets the text "Question number k?" with k counted from one, so the eighth
    // reads "Question number 8?", which a later test finds by that text; every question has the
    // same three answers and trailing 0.
    std::vector<tk::Question> qs;
    for (int i = 0; i < n; ++i)
        qs.push_back({QString("Question number %1?").arg(i + 1), {"yes", "no", "maybe"}, 0});
    return qs;
}

// The height and the width of a printed text in its own font.
double heightOf(const tk::FakePrinter::Printed& p)
{
    // The shared printer double measures in whatever font was set last, so the printed item's own
    // font is set first; the height comes from a single "A", so it is that font's line height
    // whatever p.text holds.
    tk::printer().setFont(p.font, p.size, p.bold, p.italic, p.underline);
    return tk::printer().textHeight(QStringLiteral("A"));
}
double widthOf(const tk::FakePrinter::Printed& p)
{
    // The font is set again because heightOf or the sheet itself may have left another one; unlike
    // heightOf, the whole printed text is measured, so a cut piece gives the width of that piece
    // only.
    tk::printer().setFont(p.font, p.size, p.bold, p.italic, p.underline);
    return tk::printer().textWidth(p.text);
}

void printQuiz()
{
    F<frmMChWS>().Show();
    // push_front puts the confirmation ahead of any answer a test queued before calling, such as
    // the failure message in the first test, so the confirmation is answered first and the queued
    // message after it.
    tk::msgBox().answers.push_front({vbOK, QStringLiteral("Printing 1 copy of Multi-Choice"), {}});
    tk::click(F<frmMChWS>().Command1);
}

TEST_F(TextSheetTest, MultiChoiceCancelChangesNothingAndOkFillsEmptyFeedbackEvenWhenPrintingFails)
{
    // Two questions of three answers each, so AnswerFeedback has entries [0][0..2] and [1][0..2]
    // to check.
    tk::multiChoice("Quiz", shortQuestions(2));
    F<frmMChWS>().Show();
    // Cancelling the confirmation must be followed by the "Printing Cancelled." notice, so both
    // answers are queued before the click.
    tk::msgBox().answer(vbCancel, "Printing 1 copy of Multi-Choice");
    tk::msgBox().answer(vbOK, "Printing Cancelled.");
    tk::click(F<frmMChWS>().Command1);
    // After a cancel the feedback stays empty and no random seed was drawn, so nothing was laid
    // out or shuffled before the question.
    EXPECT_TRUE(RORozoModule.AnswerFeedback[0][0].isEmpty());
    EXPECT_TRUE(tk::fakeRandom().seeds.empty());

    // The double fails on request, so the sheet shows its error; the feedback is still filled,
    // with answer 0 of question 0 right and answer 2 of question 1 wrong.
    tk::printer().failAt(1);
    tk::msgBox().answer(vbOK, "Exercise could not be printed.");
    printQuiz();
    EXPECT_EQ(RORozoModule.AnswerFeedback[0][0], QString("Correct !!"));
    EXPECT_EQ(RORozoModule.AnswerFeedback[1][2], QString("Wrong !!"));
}

TEST_F(TextSheetTest, AGoodMultiChoicePrintEndsTheTestModeAndShowsTheQuizAgain)
{
    tk::StandIn quiz("frmMultiOutput");
    tk::multiChoice("Quiz", shortQuestions(3));
    // TestMode starts at -1 so that the 0 checked after printing can only come from the print.
    RORozoModule.TestMode = -1;
    RORozoModule.AudienceMode = "pupil";
    RORozoModule.ExerciseFileName = "Quiz.QXM";
    printQuiz();
    EXPECT_EQ(RORozoModule.TestMode, 0);
    EXPECT_TRUE(quiz.shown());
    EXPECT_TRUE(wasPrinted("Corvandel - Quiz.QXM"));
    // The document was ended exactly once, so a good print neither ends it twice nor leaves it
    // open.
    EXPECT_EQ(tk::printer().endedDocs, 1);
}

TEST_F(TextSheetTest, AHundredQuestionsRunOverPagesThatEachBeginWithTheHeaderAndANumber)
{
    // A hundred short questions cannot fit on one page, so the printed items span several pages.
    tk::multiChoice("Quiz", shortQuestions(100));
    printQuiz();
    const auto& all = printed();
    ASSERT_GT(all.back().page, 1);
    // For every page, the first item printed on it is found; this relies on printed() keeping
    // print order, so the next two items are the instruction and the first question number of that
    // page.
    for (int page = 1; page <= all.back().page; ++page) {
        auto first = std::find_if(all.begin(), all.end(), [page](const auto& p) { return p.page == page; });
        ASSERT_NE(first, all.end());
        EXPECT_EQ(first->text, QString("Untitled Exercise"));
        EXPECT_EQ((first + 1)->text, QString("For each question select the correct answer from the alternatives."));
        EXPECT_EQ((first + 1)->x, 1000);
        // The number is digits, a dot and two blanks, as "37.  ", at x 800, left of the
        // instruction's 1000.
        EXPECT_TRUE(QRegularExpression("^\\d+\\.  $").match((first + 2)->text).hasMatch()) << page;
        EXPECT_EQ((first + 2)->x, 800);
    }
}

// A printer double that, at each new page, notes how many of the events it posted before
// (as the window system posts a request to draw a window again) have been taken, the pointer
// and the copies shown, then posts one more and makes a click on ">" that waits in the queue.
class PageWatchingPrinter : public tk::FakePrinter {
public:
    // At each new page the count of posted events taken so far is noted before one more is posted,
    // so takenAtPage[k] tells how many of the k events posted at earlier pages were taken in
    // between.
    void newPage() override
    {
        frmMChWS& f = F<frmMChWS>();
        takenAtPage.push_back(requests.taken);
        // The pointer and the copies caption are read at the moment the page breaks, while the
        // sheet is printing.
        pointers.push_back(screenMousePointer());
        copiesAtPage.push_back(f.Label3.Caption());
        QCoreApplication::postEvent(&requests, new QEvent(QEvent::User));
        // A click on Command3 is queued each page; if the program took it, the copies caption
        // would no longer read "1" at the next page.
        tk::queueClick(f.Command3);
        // The base newPage runs last so the double's own page count and records advance as for any
        // other page.
        FakePrinter::newPage();
    }
    struct Requests : QObject {
        // Only User events are counted; every other event goes to QObject::event so the object
        // behaves as usual.
        bool event(QEvent* e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            ++taken;
            return true;
        }
        int taken = 0;
    } requests;
    std::vector<int> takenAtPage;
    std::vector<int> pointers;
    std::vector<QString> copiesAtPage;
};

// Between two pages the program takes the events waiting for it (the window is drawn), but
// not the clicks: the copies stay as they were.
TEST_F(TextSheetTest, ALongSheetTakesWaitingEventsBetweenPagesWithThePointerBusyAndTakesNoClick)
{
    tk::multiChoice("Quiz", shortQuestions(100));
    // A reference is kept before the printer moves into the services, so the records stay readable
    // after printQuiz; it is valid while the services hold the printer.
    auto owned = std::make_unique<PageWatchingPrinter>();
    PageWatchingPrinter& watching = *owned;
    services().printer = std::move(owned);
    printQuiz();
    // At least three pages give at least two breaks at which events had been posted before.
    ASSERT_GE(watching.takenAtPage.size(), 3u);
    EXPECT_EQ(watching.endedDocs, 1);
    // Index 0 is skipped because no event had been posted before the first page break.
    for (size_t page = 1; page < watching.takenAtPage.size(); ++page) {
        // At break k, k events had been posted and all k were taken, so the program handled
        // waiting events between every two pages.
        EXPECT_EQ(watching.takenAtPage[page], int(page)) << page;
        EXPECT_EQ(watching.copiesAtPage[page], QString("1")) << page;
    }
    for (int pointer : watching.pointers)
        EXPECT_EQ(pointer, vbHourglass);
    // After the print the pointer is back to the default 0.
    EXPECT_EQ(screenMousePointer(), 0);
}

TEST_F(TextSheetTest, ALongQuestionPrintsWholeOverAsManyLinesAndPagesAsItNeeds)
{
    // Reading passages of 176 words among short questions: no refusal, no printer error.
    auto qs = shortQuestions(8);
    QStringList passage;
    for (int w = 0; w < 176; ++w)
        passage << QStringLiteral("word%1").arg(w);
    for (int i : {2, 3, 4, 6})
        qs[size_t(i)].text = passage.join(' ');
    tk::multiChoice("Quiz", qs);
    printQuiz();
    // Only one box was shown, the confirmation, so no refusal and no printer error was raised.
    EXPECT_EQ(tk::msgBox().history.size(), 1u);   // the confirmation only
    EXPECT_EQ(tk::printer().endedDocs, 1);
    const auto& all = printed();
    ASSERT_GE(all.back().page, 1);
    // Every word of every passage on paper, in its order, inside the page's foot.
    int at = 0;
    for (const auto& p : all) {
        // Every item's foot, its y plus its font's line height, must lie within the page height.
        EXPECT_LE(p.y + heightOf(p), tk::printer().pageHeight) << p.text.toStdString();
        // at moves on only when the next expected word appears, and at % 176 starts the passage
        // again after each copy, so reaching 4 × 176 proves all four passages printed whole and in
        // order.
        for (const QString& word : p.text.split(' ', Qt::SkipEmptyParts))
            if (word == passage[at % 176])
                ++at;
    }
    EXPECT_EQ(at, 4 * 176);
    // A short question keeps its block: its number and its text on one line, at 1400.
    const auto q8 = std::find_if(all.begin(), all.end(), [](const auto& p) { return p.text == "Question number 8?"; });
    ASSERT_NE(q8, all.end());
    EXPECT_EQ(q8->x, 1400);
    EXPECT_EQ((q8 - 1)->text, QString("8.  "));
}

TEST_F(TextSheetTest, EveryAnswerPrintsWholeOverAsManyLinesAndPagesAsItNeeds)
{
    // A reading passage with four answers of 250 characters; ten answers of 1,500 characters to
    // each of two questions, each with a photo. Every word is its own, so that one left off is
    // missed by name.
    struct Case {
        // passage and answerLength are in characters: each word has 9 characters and, with its
        // blank, takes 10, so passage / 10 words make about passage characters.
        const char* what;
        int questions, passage, answers, answerLength;
        bool photos;
    } cases[] = {{"a passage and four answers", 1, 4000, 4, 250, false}, {"ten long answers", 2, 60, 10, 1500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a reset so the second case's printed items and pictures are not
        // mixed with the first's.
        tk::reset();
        std::vector<tk::Question> qs;
        QStringList expected;
        for (int q = 0; q < c.questions; ++q) {
            // The tag puts the question and answer number into each word, so each word is unique
            // and a count of 1 finds any word lost or printed twice.
            const QString tag = QStringLiteral("q%1").arg(q);
            tk::Question question{sheets::longWords(tag + "t", c.passage / 10, 9).join(' '), {}, 0};
            for (int a = 0; a < c.answers; ++a)
                question.answers << sheets::longWords(tag + QStringLiteral("a%1").arg(a), c.answerLength / 10, 9).join(' ');
            expected << question.text.split(' ');
            qs.push_back(question);
        }
        tk::multiChoice("Quiz", qs);
        // Picture slots are numbered from 1 like the questions, so question n gets slot n.
        for (int n = 1; c.photos && n <= c.questions; ++n) {
            RORozoModule.QuestionPictureNames[n] = "tall.png";
            RORozoModule.QuestionPicturePaths[n] = tk::writePicture("tall.png", Qt::red, QSize(60, 120));
        }
        printQuiz();
        EXPECT_EQ(tk::printer().endedDocs, 1);
        // Question 1's number lands on page 0, the first page, so the first page does not end
        // after its header.
        EXPECT_EQ(text(paper::numbered(1)).page, 0);   // no page left with its header alone
        // One painted box per photo, or none when the case has no photos.
        EXPECT_EQ(paintedBoxes().size(), c.photos ? size_t(c.questions) : 0u);
        expectEveryPictureOnItsPage();
        QStringList words = printedWords();
        for (const QString& w : expected)
            EXPECT_EQ(words.count(w), 1) << w.toStdString();
        for (int q = 0; q < c.questions; ++q)
            for (const QString& answer : qs[size_t(q)].answers)
                for (const QString& w : answer.split(' '))
                    EXPECT_EQ(words.count(w), 1) << w.toStdString();
        expectEveryTextOnItsPage(800);
    }
}

TEST_F(TextSheetTest, AWordWiderThanTheLineIsShrunkThenCarriedOverLines)
{
    // A word of 120 characters fits the line a little smaller; one of 3,000 fits at no size and
    // goes on over the lines at the sheet's size, none of it left off.
    const QString shrunk = QString("abcdefghij").repeated(12);
    const QString carried = QString("klmnopqrst").repeated(300);
    tk::multiChoice("Quiz", {{"Which?", {"short", shrunk, carried}, 0}});
    printQuiz();
    const auto whole = std::find_if(printed().begin(), printed().end(), [&](const auto& p) { return p.text.contains(shrunk); });
    ASSERT_NE(whole, printed().end());
    // The shrunk word is printed in one item, directly after its answer label's ")" or after a
    // blank.
    EXPECT_TRUE(whole->text.endsWith(")" + shrunk) || whole->text.endsWith(" " + shrunk));
    // Smaller than the sheet's size 11, but not below 6.
    EXPECT_LT(whole->size, 11);
    EXPECT_GE(whole->size, 6);
    QString pieces;
    for (const auto& p : printed())
        if (p.text.contains("klmno")) {
            // Pieces of the carried word keep the sheet's size 11.
            EXPECT_EQ(p.size, 11);
            // The first piece starts with the answer's prefix of six blanks and "c) ", nine
            // characters in all, which mid(9) strips so only the word's own letters are joined.
            pieces += p.text.startsWith("      ") ? p.text.mid(9) : p.text;
        }
    // The pieces, joined in print order, equal the word exactly, so none of it is dropped or
    // repeated.
    EXPECT_EQ(pieces, carried);
    expectEveryTextOnItsPage(800);
}

TEST_F(TextSheetTest, APhotoKeepsItsShapeAndTheNextQuestionStartsClearOfItAndOfTheAnswers)
{
    // Two questions with portrait photos, the first of two lines whose answers run past the
    // photo's foot, then two questions with a landscape photo and a one-line text.
    const QString twoLines = "A question that runs onto a second line of the sheet because it is long enough.";
    const QString longAnswer = QString("an answer long enough to need a line of its own ").repeated(4);
    tk::multiChoice("Quiz", {{twoLines, {longAnswer, "b", "c", longAnswer + "again"}, 0},
                             {"Second?", {"a", "b"}, 0},
                             {"Third?", {"a", "b"}, 0},
                             {"Fourth?", {"a", "b"}, 0}});
    // The portrait picture is twice as tall as wide, the landscape one twice as wide as tall.
    const QString portrait = tk::writePicture("tall.png", Qt::red, QSize(60, 120));
    const QString landscape = tk::writePicture("wide.png", Qt::blue, QSize(120, 60));
    // Questions 1 and 2 get the portrait photo and question 3 the landscape one; question 4 has
    // none.
    for (int n : {1, 2, 3}) {
        RORozoModule.QuestionPictureNames[n] = n < 3 ? "tall.png" : "wide.png";
        RORozoModule.QuestionPicturePaths[n] = n < 3 ? portrait : landscape;
    }
    printQuiz();
    const std::vector<QRectF> photos = paintedBoxes();
    ASSERT_EQ(photos.size(), 3u);
    // The longer side is drawn at 1500 and the shape kept: the portrait is 750 by 1500, the
    // landscape 1500 by 750.
    EXPECT_DOUBLE_EQ(photos[0].width() * 2, photos[0].height());
    EXPECT_DOUBLE_EQ(photos[0].height(), 1500);
    EXPECT_DOUBLE_EQ(photos[2].width(), 1500);
    EXPECT_DOUBLE_EQ(photos[2].height() * 2, photos[2].width());
    // Each next question starts below the last line and the photo of the one before, clear of
    // both, and a photo stays left of its question's text.
    const auto& all = printed();
    // For questions 2 to 4, the number must sit at least 60 below the item printed just before it
    // and 60 below the photo of the previous question, photos[n - 2].
    for (int n = 2; n <= 4; ++n) {
        const auto number = std::find_if(all.begin(), all.end(), [n](const auto& p) { return p.text == paper::numbered(n); });
        ASSERT_NE(number, all.end());
        const auto before = number - 1;
        EXPECT_GE(number->y, before->y + heightOf(*before) + 60) << n;
        EXPECT_GE(number->y, photos[size_t(n - 2)].bottom() + 60) << n;
        // Each photo ends by x 3000, where a question's text starts when it has a picture.
        EXPECT_LE(photos[size_t(n - 2)].right(), 3000) << n;
    }
    expectEveryTextOnItsPage(800);
}

TEST_F(TextSheetTest, AnswersShareALineUntilTenThousandAndAPictureHoldsItsRoom)
{
    // The third answer of question 2 is one run of 90 x's with no blank, too wide to stay beside
    // the others.
    tk::multiChoice("Quiz", {{"With a picture?", {"a", "b", "c"}, 0},
                             {"Long answers?", {"one", "two", QString("x").repeated(90)}, 0}});
    RORozoModule.QuestionPictureNames[1] = "p.png";
    RORozoModule.QuestionPicturePaths[1] = tk::writePicture("p.png", Qt::red);
    printQuiz();
    const auto& calls = tk::printer().calls;
    // A picture written without a size is painted at 1500 by 1500 exactly once; on failure, the
    // paint calls are listed.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const QString& c) { return c.endsWith(",1500,1500)"); }), 1)
        << QStringList(calls.begin(), calls.end()).filter("paint").join(" ").toStdString();
    const auto& q1 = text("With a picture?");
    // With a picture the question text moves to x 3000.
    EXPECT_EQ(q1.x, 3000);
    const auto& all = printed();
    // Answers begin with six blanks and their letter; counting items with that prefix on the first
    // answer's y shows all three short answers on one line.
    const auto firstAnswer = std::find_if(all.begin(), all.end(), [](const auto& p) { return p.text.startsWith("      a) "); });
    ASSERT_NE(firstAnswer, all.end());
    int shared = 0;
    for (const auto& p : all)
        shared += p.y == firstAnswer->y && p.text.startsWith("      ");
    EXPECT_EQ(shared, 3);
    // The next question starts at least 1400 below the first, so the picture's room is kept even
    // though the text is short.
    EXPECT_GE(text("2.  ").y, q1.y + 1400);
    // The long answer starts a line of its own at the indent; a word too wide for the page at
    // the sheet's size prints smaller, inside the page.
    int pieces = 0;
    for (const auto& p : printed())
        if (p.text.contains("xxxx")) {
            ++pieces;
            // The piece that opens the answer starts at the 1400 indent; continuation pieces sit
            // further right, and every piece ends within the page width.
            if (p.text.startsWith("      "))
                EXPECT_EQ(p.x, 1400);
            else
                EXPECT_GT(p.x, 1400);
            EXPECT_GT(p.y, text("Long answers?").y + 200);
            EXPECT_LE(p.x + widthOf(p), tk::printer().pageWidth);
        }
    EXPECT_GE(pieces, 1);
}

// The printer double, measuring on the main thread only.
class MainThreadPrinter : public tk::FakePrinter {
public:
    // Only measurer is overridden, so this double prints like the base double and differs only in
    // where the lines are broken.
    std::unique_ptr<rt::TextMeasurer> measurer() override { return nullptr; }
};

// Its questions and answers broken into lines on every core, a quiz prints exactly as when
// they are broken on the main thread: words that fit, words no line holds, a photo.
TEST_F(TextSheetTest, AQuizLaidOutOnEveryCorePrintsAsLaidOutOnTheMainThread)
{
    std::vector<tk::Question> quiz;
    // Question q has 2 + q answers; every third answer (a % 3 == 2) is one run of a single letter,
    // 120 + 60a characters long, which no line holds.
    for (int q = 0; q < 6; ++q) {
        const QString tag = QStringLiteral("q%1").arg(q);
        tk::Question question{sheets::longWords(tag + "t", 20 + 40 * q, 4 + q).join(' '), {}, 0};
        for (int a = 0; a < 2 + q; ++a)
            question.answers << (a % 3 == 2 ? QString(120 + 60 * a, QChar(u'a' + a))
                                            : sheets::longWords(tag + QStringLiteral("a%1").arg(a), 5 + 30 * a, 3 + a).join(' '));
        quiz.push_back(question);
    }
    // The quiz and its picture are set up inside the lambda because tk::reset clears them before
    // the second run.
    const auto layout = [&] {
        tk::multiChoice("Quiz", quiz);
        RORozoModule.QuestionPictureNames[3] = "tall.png";
        RORozoModule.QuestionPicturePaths[3] = tk::writePicture("tall.png", Qt::red, QSize(60, 120));
        printQuiz();
        QStringList out;
        for (const auto& p : printed())
            out << QStringLiteral("%1|%2|%3|%4|%5").arg(p.text).arg(p.x).arg(p.y).arg(p.size).arg(p.page);
        return out;
    };
    const QStringList onEveryCore = layout();
    ASSERT_GT(onEveryCore.size(), 100);
    tk::reset();
    // The main-thread double must be installed after the reset and before the second layout.
    services().printer = std::make_unique<MainThreadPrinter>();
    EXPECT_EQ(layout(), onEveryCore);
}

// The real printer, counting the pages it was asked for.
class CountingPrinter : public PrinterService {
public:
    // Every call is passed on to the wrapped real printer; only newPage is also counted.
    explicit CountingPrinter(std::unique_ptr<PrinterService> real) : real_(std::move(real)) {}
    void setFont(const QString& n, double s, bool b, bool i, bool u) override { real_->setFont(n, s, b, i, u); }
    void setForeColor(qint64 c) override { real_->setForeColor(c); }
    void setCopies(int c) override { real_->setCopies(c); }
    void setPortrait(bool p) override { real_->setPortrait(p); }
    void setScaleLeft(double t) override { real_->setScaleLeft(t); }
    double scaleLeft() const override { return real_->scaleLeft(); }
    void setCurrentX(double x) override { real_->setCurrentX(x); }
    void setCurrentY(double y) override { real_->setCurrentY(y); }
    double currentX() const override { return real_->currentX(); }
    double currentY() const override { return real_->currentY(); }
    void print(const QString& t, bool nl) override { real_->print(t, nl); }
    double textWidth(const QString& t) override { return real_->textWidth(t); }
    double textHeight(const QString& t) override { return real_->textHeight(t); }
    void line(double a, double b, double c, double d, bool box, bool fill) override { real_->line(a, b, c, d, box, fill); }
    void paintPicture(const rt::Picture& p, double x, double y, double w, double h) override { real_->paintPicture(p, x, y, w, h); }
    void newPage() override { ++pages; real_->newPage(); }
    void endDoc() override { real_->endDoc(); }
    void killDoc() override { real_->killDoc(); }
    double scaleWidth() const override { return real_->scaleWidth(); }
    double scaleHeight() const override { return real_->scaleHeight(); }
    // Starts at 1 because the first page exists before any newPage call.
    int pages = 1;

private:
    std::unique_ptr<PrinterService> real_;
};

TEST_F(TextSheetTest, TheHundredQuestionSheetThroughTheRealPrinterHasItsPages)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("quiz.pdf");
    // The PDF path is set before the real printer is made and removed right after the print, so
    // later tests do not write into it.
    qputenv("CORVANDEL_PRINT_PDF", pdf.toUtf8());
    auto counting = std::make_unique<CountingPrinter>(makeRealPrinter());
    CountingPrinter* pages = counting.get();
    services().printer = std::move(counting);
    tk::multiChoice("Quiz", shortQuestions(100));
    printQuiz();
    qunsetenv("CORVANDEL_PRINT_PDF");
    EXPECT_GT(pages->pages, 1);
    QProcess info;
    // pdfinfo reads the PDF and reports its page count on a "Pages:" line, which must equal the
    // pages the sheet asked for.
    info.start(QStandardPaths::findExecutable("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1).toInt(), pages->pages);
}

// ---- Dialogue ---------------------------------------------------------------------------

TEST_F(TextSheetTest, LineJumblePrintsEveryLineOnceUnderATitleAtTheTop)
{
    tk::dialogue({"Hello there", "Fine thanks"}, {"How are you"});
    // Kind 0 is Line Jumble.
    print(F<frmDialWS>(), 0);
    EXPECT_EQ(text("Untitled Exercise").y, 1000);
    for (const char* line : {"Hello there", "Fine thanks", "How are you"}) {
        // Each line is printed exactly once, behind the "......  " lead, at x 1000.
        EXPECT_EQ(count(QString("print(......  %1,nl)").arg(line)), 1);
        EXPECT_EQ(text("......  " + QString(line)).x, 1000);
    }
}

TEST_F(TextSheetTest, HalfLinesPrintsAOneWordLineWholeAndNumbersTheOtherEndings)
{
    tk::dialogue({"Hello", "I am fine thanks"}, {"How are you today"});
    // Kind 1 is Half Lines.
    print(F<frmDialWS>(), 1);
    EXPECT_TRUE(wasPrinted("  Hello"));
    // A one-word line has no ending to take away, so it prints whole without the dotted gap.
    EXPECT_FALSE(wasPrinted("  Hello ....."));
    // Only the two lines of several words give numbered endings, so there is a 1 and a 2 but no 3.
    EXPECT_TRUE(wasPrinted("1. "));
    EXPECT_TRUE(wasPrinted("2. "));
    EXPECT_FALSE(wasPrinted("3. "));
    EXPECT_EQ(text("1. ").x, 1500);
}

TEST_F(TextSheetTest, WordJumbleNeverPrintsALineOfDifferentWordsInItsOwnOrder)
{
    tk::dialogue({"Good morning", "la la"}, {"Bore da"});
    // Every line's first draw leaves it as typed.
    tk::fakeRandom().script({0.0, 0.9, 0.0, 0.9, 0.0, 0.9});
    print(F<frmDialWS>(), 2);
    std::vector<QStringList> lines;
    // Each speaker label starts a new line's group, and the items after it that begin with a blank
    // are that line's words in printed order.
    for (const auto& p : printed()) {
        if (p.text == "A :" || p.text == "B :")
            lines.emplace_back();
        else if (!lines.empty() && p.text.startsWith(' '))
            lines.back() << p.text.trimmed();
    }
    // Two-word lines come out reversed; "la la" has the same word twice, so any order reads as
    // typed.
    const std::vector<QStringList> expected{{"morning", "Good"}, {"da", "Bore"}, {"la", "la"}};
    EXPECT_EQ(lines, expected);
}

TEST_F(TextSheetTest, ThreeALinesAndOneBLinePrintAllFourUnderTheirSpeakers)
{
    // Kinds 0, 2 and 3 are checked; the printed list is cleared for each because there is no reset
    // between kinds.
    for (int kind : {0, 2, 3}) {
        SCOPED_TRACE(kind);
        tk::printer().printed.clear();
        tk::dialogue({"one", "two", "three"}, {"four"});
        print(F<frmDialWS>(), kind);
        QStringList speakers, words;
        for (const auto& p : printed()) {
            // A speaker label may be printed with or without a trailing blank, so both forms are
            // taken.
            if (p.text == "A :" || p.text == "B :" || p.text == "A : " || p.text == "B : ")
                speakers << p.text.trimmed();
            for (const char* w : {"one", "two", "three", "four"})
                if (p.text.contains(QLatin1String(w)))
                    words << QLatin1String(w);
        }
        // Duplicates are removed, so the count of 4 shows that each of the four lines appeared at
        // least once.
        words.removeDuplicates();
        EXPECT_EQ(words.size(), 4) << words.join(',').toStdString();
        if (kind != 0) {   // the jumbled lines carry no speaker
            // Three A lines and one B line, labelled in the order A, B, A, A.
            EXPECT_EQ(speakers, QStringList({"A :", "B :", "A :", "A :"}));
        }
    }
}

TEST_F(TextSheetTest, EveryDialogueSheetKeepsEveryWordOfALongLineInsideThePage)
{
    // 25 words: Line Jumble takes any line; the other sheets refuse more than 20 words.
    const QString line25 = QString::fromUtf8("Nous sommes allés au marché samedi matin avec ma grand-mère pour acheter des "
                                             "légumes frais et du fromage, là où l'on vend les meilleurs produits");
    QStringList long20;
    // Twenty long words make a line of the most words the other sheets take, as wide as possible.
    for (int k = 1; k <= 20; ++k)
        long20 << QString("renseignements%1").arg(k);
    QTemporaryDir dir;
    for (int kind = 0; kind < 7; ++kind) {
        SCOPED_TRACE(kind);
        tk::reset();
        // Only kind 0, Line Jumble, gets the 25-word line; the other kinds would refuse it.
        const QString line = kind == 0 ? line25 : long20.join(' ');
        tk::dialogue({line}, {QString::fromUtf8("Oui, bien sûr.")});
        const QString pdf = dir.filePath(QString("dialogue%1.pdf").arg(kind));
        qputenv("CORVANDEL_PRINT_PDF", pdf.toUtf8());
        // Each kind gets a fresh real printer, writing to its own PDF.
        services().printer = makeRealPrinter();
        print(F<frmDialWS>(), kind);
        qunsetenv("CORVANDEL_PRINT_PDF");

        const sheets::PdfWords printed = sheets::wordsOf(pdf);
        // A page width above 500 shows the PDF was read back with its page size.
        ASSERT_GT(printed.pageWidth, 500);
        for (size_t w = 0; w < printed.rightEdges.size(); ++w)
            EXPECT_LE(printed.rightEdges[w], printed.pageWidth - 18) << printed.words[int(w)].toStdString();
        if (kind <= 2) {   // the gap sheets print blanks for words
            for (const QString& word : line.split(' '))
                EXPECT_TRUE(printed.words.contains(word)) << word.toStdString();
        }
    }
}

// Prints a kind of a worksheet window through the real printer and reads the PDF back (kept in
// CORVANDEL_CAPTURE_DIR when it is set, to look at the pages).
sheets::PdfWords printedPdf(KindChoiceForm& f, int kind, const QString& pdf)
{
    qputenv("CORVANDEL_PRINT_PDF", pdf.toUtf8());
    services().printer = makeRealPrinter();
    f.Show();
    tk::click(f.Option1(kind));
    // The confirmation answer is put ahead of all others so it is answered first.
    tk::msgBox().answers.push_front({vbOK, QStringLiteral("Printing "), {}});
    tk::click(f.Command1);
    qunsetenv("CORVANDEL_PRINT_PDF");
    // A copy is kept only when CORVANDEL_CAPTURE_DIR is set.
    const QString keep = qEnvironmentVariable("CORVANDEL_CAPTURE_DIR");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        const QString copy = QDir(keep).filePath(QFileInfo(pdf).fileName());
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(copy);
        QFile::copy(pdf, copy);
    }
    return sheets::wordsOf(pdf);
}

TEST_F(TextSheetTest, TheLongestDialogueGoesOnOverPagesWithEveryWordOnThePaper)
{
    // Seven lines a speaker of 20 words in 499 characters: the longest lines every kind takes.
    QStringList a, b;
    for (int l = 1; l <= 7; ++l) {
        // Twenty words of 24 characters each, one line per speaker and for each of seven lines.
        a << sheets::longWords(QString("A%1").arg(l), 20, 24).join(' ');
        b << sheets::longWords(QString("B%1").arg(l), 20, 24).join(' ');
    }
    // 20 × 24 letters plus 19 blanks gives 499 characters.
    ASSERT_EQ(a[0].size(), 499);
    QTemporaryDir dir;
    for (int kind = 0; kind < 7; ++kind) {
        SCOPED_TRACE(kind);
        tk::reset();
        tk::dialogue(a, b);
        const sheets::PdfWords printed = printedPdf(F<frmDialWS>(), kind, dir.filePath(QString("d%1.pdf").arg(kind)));
        sheets::expectEveryWordOnThePage(printed);
        // Each kind runs over more than one page.
        EXPECT_GT(printed.pages, 1);
        if (kind <= 3) {   // the other gap levels print blanks for words
            // Kinds 0 to 3 must print each word exactly once.
            for (const QString& word : (a + b).join(' ').split(' '))
                EXPECT_EQ(printed.words.count(word), 1) << word.toStdString();
        }
    }
}

TEST_F(TextSheetTest, MultiChoiceKeepsEveryWordOfALongQuestionAndAnswerInsideThePage)
{
    // Sentences a little longer than a line; a reading passage with answers that run past the
    // page's foot, with a portrait photo to the question after it.
    const QString sentence = QString::fromUtf8("Quand nous sommes arrivés à la gare le train était déjà parti et nous "
                                               "avons attendu une heure");
    const QString answer = sentence + " " + sentence;
    const QString question = sentence + " " + sentence + "?";
    // The passage has 400 words of 9 characters and four answers of 25 words each; "Next?" follows
    // it and gets the portrait photo in slot 2.
    std::vector<tk::Question> passage{{sheets::longWords("t", 400, 9).join(' '), {}, 0}, {"Next?", {"yes", "no"}, 0}};
    for (int a = 0; a < 4; ++a)
        passage[0].answers << sheets::longWords(QStringLiteral("a%1").arg(a), 25, 9).join(' ');
    // The first quiz has one question whose text and first answer are each two sentences, just
    // over a line; slot 2 is filled for it too, with no second question to take it.
    const std::vector<std::vector<tk::Question>> quizzes{{{question, {answer, "non", "oui"}, 0}}, passage};
    for (const auto& quiz : quizzes) {
        tk::reset();
        tk::multiChoice("Quiz", quiz);
        // The picture is set after multiChoice, which fills the quiz, so the setup keeps it.
        RORozoModule.QuestionPictureNames[2] = "tall.png";
        RORozoModule.QuestionPicturePaths[2] = tk::writePicture("tall.png", Qt::red, QSize(60, 120));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("quiz.pdf");
        qputenv("CORVANDEL_PRINT_PDF", pdf.toUtf8());
        services().printer = makeRealPrinter();
        printQuiz();
        qunsetenv("CORVANDEL_PRINT_PDF");
        const sheets::PdfWords printed = sheets::wordsOf(pdf);
        sheets::expectEveryWordOnThePage(printed);
        sheets::expectNoWordsOverlap(printed);
        QStringList words;
        for (const tk::Question& q : quiz)
            words << q.text.split(' ') << q.answers.join(' ').split(' ');
        for (const QString& word : words)
            EXPECT_EQ(printed.words.count(word), words.count(word)) << word.toStdString();
    }
}

TEST_F(TextSheetTest, GapDialoguesGapByLevelAndLeaveTheLevelAtOne)
{
    tk::dialogue({"I am very happy today"}, {});
    // Kind 4 gaps "happy" as its first letter plus underscores, while "I" and "today" print whole.
    print(F<frmDialWS>(), 4);
    EXPECT_TRUE(wasPrinted("h_____ "));
    EXPECT_TRUE(wasPrinted(" I "));
    EXPECT_TRUE(wasPrinted(" today "));
    // After the print the gap level is back at 1.
    EXPECT_EQ(RORozoModule.GapDialogueLevel, 1);

    tk::reset();
    tk::dialogue({"don't"}, {});
    // At kind 6 "don't" is one gap, d plus five underscores, one for each of its five characters,
    // apostrophe included.
    print(F<frmDialWS>(), 6);
    EXPECT_TRUE(wasPrinted("d_____ "));
    EXPECT_EQ(RORozoModule.GapDialogueLevel, 1);
}

TEST_F(TextSheetTest, GapDialoguesKeepTheApostropheInsideAWordAtEveryLevel)
{
    const QString a = "It's fine, I'll come.", b = "Mae'r tywydd yn braf, on\u2019d yw e? 'Tis the dogs' bowl.";
    // Kinds 3 to 6 print gap levels 0 to 3.
    for (int level = 0; level <= 3; ++level) {
        tk::reset();
        tk::dialogue({a}, {b});
        print(F<frmDialWS>(), 3 + level);
        QString sheet;
        for (const auto& p : printed())
            sheet += p.text;
        // No straight or curly apostrophe may be followed by blanks and then s, ll, r or d, so an
        // ending is never split from its word.
        EXPECT_FALSE(sheet.contains(QRegularExpression(QString::fromUtf8("['\u2019]\\s+(s|ll|r|d)\\b"))))
            << level << " " << sheet.toStdString();
        if (level == 0) {
            // At level 0 no word is gapped, so each word prints whole with its apostrophe and
            // marks.
            for (const char* item : {" It's ", " fine, ", " I'll ", " Mae'r ", " on\u2019d ", " dogs' "})
                EXPECT_TRUE(wasPrinted(QString::fromUtf8(item))) << item;
        } else {
            EXPECT_TRUE(wasPrinted("I____ ")) << level;   // "It's" as one gap
        }
    }
}

TEST_F(TextSheetTest, TheConfirmationNamesTheGapLevel)
{
    tk::dialogue({"a b"}, {});
    frmDialWS& f = F<frmDialWS>();
    f.Show();
    // One click on Command3 raises the copies to 2, and Option1(5) picks Gap Dialogue 2/3; the
    // confirmation must name both.
    tk::click(f.Command3);
    tk::click(f.Option1(5));
    tk::msgBox().answer(vbCancel, "Printing 2 copies of Gap Dialogue 2/3");
    // Cancelling needs the answer for the "Printing Cancelled." notice as well.
    tk::msgBox().answer(vbOK, "Printing Cancelled.");
    tk::click(f.Command1);
}

TEST_F(TextSheetTest, ALineOfMoreThanTwentyWordsIsNamedBeforeThePrintIsAskedAndWithdrawsTheKind)
{
    // Twenty-one words, one past the limit of twenty per line.
    const QString twentyOne = QString("w ").repeated(21);
    const QString markJoined = QString("a/b ").repeated(11);   // 11 by blanks, 22 by the gap cut
    struct Case {
        int kind;
        QString line;
        const char* says;
    };
    for (const Case& c : {Case{1, twentyOne, "Line 2 B of the dialogue has 21 words."},
                          Case{2, twentyOne, "Line 2 B of the dialogue has 21 words."},
                          Case{5, twentyOne, "Line 2 B of the dialogue has 21 words."},
                          Case{6, markJoined, "Line 2 B of the dialogue has 22 words."}}) {
        tk::reset();
        tk::dialogue({"one", "two"}, {"three", c.line});
        frmDialWS& f = F<frmDialWS>();
        f.Show();
        tk::click(f.Option1(c.kind));
        tk::msgBox().answer(vbOK, QString::fromLatin1(c.says) +
                                      " The maximum number of words permitted per line is 20.");
        tk::click(f.Command1);
        // Nothing was asked before.
        EXPECT_EQ(tk::msgBox().history.size(), 1u) << c.kind;
        EXPECT_EQ(lastTitle(), QString("Too Many Words.")) << c.kind;
        // Nothing reached the printer.
        EXPECT_TRUE(tk::printer().calls.empty()) << c.kind;
        // The refused kind's option is disabled and the kind goes back to 0.
        EXPECT_FALSE(f.Option1(c.kind).Enabled()) << c.kind;
        EXPECT_EQ(f.WorksheetKind, 0) << c.kind;
    }
}

// A Welsh line of twenty words, saved and read back, is twenty words to every dialogue sheet.
TEST_F(TextSheetTest, AWelshLineOfTwentyWordsReadBackFromItsFilePrintsAsAGapDialogue)
{
    const QString line =
        QString::fromUtf8("Mae'r tŷ bach wrth y dŵr yn Llŷn a'r ŵyn yn y cae ger y tŷ gwyn, ŵy a dŵr?");
    QTemporaryDir dir;
    DialogueExercise ex;
    ex.speakerA = {line};
    // The line is written to a dialogue file and read back, so any change by the file format would
    // show.
    DialogueFile::write(dir.filePath("cy.QXD"), ex);
    const QStringList read = DialogueFile::read(dir.filePath("cy.QXD"), QString()).fields.speakerA;
    ASSERT_EQ(read, QStringList{line});
    // Kinds 1, 2 and 6 all print the twenty-word line instead of refusing it.
    for (const int kind : {1, 2, 6}) {
        tk::reset();
        tk::dialogue(read, {});
        print(F<frmDialWS>(), kind);
        EXPECT_FALSE(tk::printer().calls.empty()) << kind;
    }
    // Every word gapped (level 3): ŵ and ŷ are letters of their words.
    for (const char* gap : {"t__ ", "d___? ", "L____ ", "\u0175___ ", "\u0175__ "})
        EXPECT_TRUE(wasPrinted(QString::fromUtf8(gap))) << gap;
}

TEST(DialogueText, TheGapCutKeepsMarksWithTheWordBeforeThem)
{
    dialoguetext::GapCutState state;
    // The words come out without their marks; punctuation[k] holds what comes before word k, and
    // the last entry what follows the final word.
    const auto line = dialoguetext::gapCut(QString::fromUtf8("Hello, \u00BFqu\u00E9 tal?"), state);
    EXPECT_EQ(line.words, QStringList({"Hello", QString::fromUtf8("qu\u00E9"), "tal"}));
    // The comma, the blank and the opening ¿ all stand between "Hello" and "qué".
    EXPECT_EQ(line.punctuation[1], QString::fromUtf8(", \u00BF"));
    EXPECT_EQ(line.punctuation[3], QString("?"));
    // The line ends in a mark, so the state records it for the next line's cut.
    EXPECT_TRUE(state.previousPunctuation);
    const auto next = dialoguetext::gapCut(QString::fromUtf8("\u00BFwell-known - ar-lein-"), state);
    EXPECT_EQ(next.punctuation[0], QString::fromUtf8("\u00BF"));   // the mark before carried over
    // A hyphen between letters stays in its word, as the game splits it; a dash between blanks
    // and a hyphen at a word's end are marks.
    EXPECT_EQ(next.words, QStringList({"well-known", "ar-lein"}));
    EXPECT_EQ(next.punctuation[1], QString(" -"));
    EXPECT_EQ(next.punctuation[2], QString("-"));
}

// ---- Mix & Gap --------------------------------------------------------------------------

TEST_F(TextSheetTest, TileSheetsCutLikeTheTileScreensAndFillTheSharedArrays)
{
    // Seventeen numbered words on the first tile sheet.
    tk::mixGapText(tk::numbered("w%1", 17).join(" "));
    print(F<frmMagWS>(), 0);
    const auto& m = RORozoModule;
    // Eight tiles: the first holds three words and each of the other seven holds two, 3 + 7 × 2 =
    // 17.
    const std::vector<int> sizes{3, 2, 2, 2, 2, 2, 2, 2};
    for (int r = 1; r <= 8; ++r) {
        EXPECT_EQ(m.Tile3x3Parts[r].count(' '), sizes[r - 1]) << r;
        // Shuffled tile r is the part named by Order[r], and each shuffled tile is printed.
        EXPECT_EQ(m.Tile3x3Shuffled[r], m.Tile3x3Parts[m.Tile3x3Order[r]]) << r;
        EXPECT_TRUE(wasPrinted(m.Tile3x3Shuffled[r]));
    }
    // A part begins with a blank before each of its words.
    EXPECT_EQ(m.Tile3x3Parts[1], QString(" w1 w2 w3"));
    // One "......" line is printed for each of the eight tiles.
    EXPECT_EQ(count("print(......)"), 8);
}

TEST_F(TextSheetTest, LongTileSheetsRepeatTheInstructionOnEveryPage)
{
    // 240 words of ten letters make a text long enough to run onto more pages.
    tk::mixGapText(QString("abcdefghij ").repeated(240).trimmed());
    print(F<frmMagWS>(), 2);
    ASSERT_TRUE(called("newPage"));
    int instructions = 0;
    for (const auto& p : printed())
        instructions += p.text == "Put the segments of text into the correct order.";
    // Pages are counted from 0, so the last page's number plus one is the page count, one
    // instruction per page.
    EXPECT_EQ(instructions, printed().back().page + 1);
}

TEST_F(TextSheetTest, ATileEntryNeedingAnEleventhCutStopsThePrintSayingOnlyWhy)
{
    QStringList words = tk::numbered("w%1", 96);
    // Words 49 to 60 are replaced by 79-character runs, which make tile 5 need an eleventh cut.
    for (int i = 48; i < 60; ++i)
        words[i] = QString(79, 'x');
    tk::mixGapWords(words);
    // Eight scripted values spread over (0, 1) place the tiles in text order, so the too-long one
    // is tile 5.
    for (int i = 0; i < 8; ++i)   // places 1..8 in text order
        tk::fakeRandom().script({(i + 0.5) / 8});
    tk::msgBox().answer(vbOK, "The text in tile 5 is too long to be printed.");
    print(F<frmMagWS>(), 0);
    EXPECT_EQ(lastTitle(), QString("Exercise cannot be printed."));
    for (const auto& shown : tk::msgBox().history)
        EXPECT_FALSE(shown.prompt.contains("error with the printer"));
    // No document was ended.
    EXPECT_EQ(tk::printer().endedDocs, 0);
}

TEST_F(TextSheetTest, GapFillMovesTheGapsMarkOnAndBanksTheWord)
{
    // Word 3, "dogs", is gapped.
    tk::mixGapText("I like dogs. They bark.", {3});
    print(F<frmMagWS>(), 3);
    const auto& gap = text("__________ ");
    // The gap stays on the line with "like" and "bark.", and the mark after the gapped word moves
    // on to ". They ", right of the gap.
    EXPECT_EQ(text("like ").y, gap.y);
    EXPECT_EQ(text(". They ").y, gap.y);
    EXPECT_GT(text(". They ").x, gap.x);
    EXPECT_EQ(text("bark. ").y, gap.y);
    // The gapped word is banked in bold at x 1200.
    const auto& bank = text("dogs      ");
    EXPECT_TRUE(bank.bold);
    EXPECT_EQ(bank.x, 1200);
}

TEST_F(TextSheetTest, OneInThreeRefusesTextThatIsMostlyTheSame)
{
    tk::mixGapText(QString("same ").repeated(30).trimmed());
    frmMagWS& f = F<frmMagWS>();
    tk::msgBox().answer(vbOK, "Cannot print 1 in 3 worksheet as too much of the text is the same.");
    print(f, 4);
    // The refusal box has no title.
    EXPECT_FALSE(tk::msgBox().history.back().title.has_value());
    EXPECT_FALSE(f.Option1(4).Enabled());
    EXPECT_EQ(f.WorksheetKind, 0);
    EXPECT_TRUE(tk::printer().calls.empty());
}

TEST_F(TextSheetTest, OneInThreePrintsEveryPartWithItsBoldNumber)
{
    QStringList words;
    // Each word is its number plus 50 x's, too wide to share a part with another word.
    for (int i = 0; i < 60; ++i)   // each word too wide to share a part
        words << QString("%1").arg(i) + QString(50, 'x');
    tk::mixGapWords(words);
    print(F<frmMagWS>(), 4);
    int numbers = 0;
    for (const auto& p : printed())
        if (QRegularExpression("^ \\d+ $").match(p.text).hasMatch()) {
            ++numbers;
            EXPECT_TRUE(p.bold);
            EXPECT_EQ(p.size, 13);
        }
    EXPECT_GT(numbers, 50);
    const auto& one = text(" 1 ");
    bool aOnItsLine = false;
    for (const auto& p : printed())
        aOnItsLine |= p.text.startsWith("a) ") && p.y == one.y && p.x == 1300;
    EXPECT_TRUE(aOnItsLine);
}

TEST_F(TextSheetTest, TheLongestMixAndGapTextsGoOnOverPagesWithEveryWordOnThePaper)
{
    // Every kind from 250 words of twelve characters; Gap-Fill, which takes at most 200 words,
    // also from words of the longest length, 100 characters, each wider than a line, with 60 gaps.
    struct Case {
        int kind, words, length;
    };
    // Kinds 0 to 4 from 250 words of 12 characters; Gap-Fill, kind 3, from 200 words, once of 12
    // and once of 100 characters.
    const Case cases[] = {{0, 250, 12}, {1, 250, 12}, {2, 250, 12}, {3, 200, 12}, {3, 200, 100}, {4, 250, 12}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("kind %1, %2 characters").arg(c.kind).arg(c.length).toStdString());
        tk::reset();
        const QStringList words = sheets::longWords(QString(), c.words, c.length);
        std::vector<int> gaps;
        // Sixty gaps at words 2, 5, 8 … 179.
        for (int g = 1; g <= 60; ++g)
            gaps.push_back(3 * g - 1);
        tk::mixGapWords(words, gaps);
        const sheets::PdfWords printed =
            printedPdf(F<frmMagWS>(), c.kind, dir.filePath(QString("m%1-%2.pdf").arg(c.kind).arg(c.length)));
        sheets::expectEveryWordOnThePage(printed);
        EXPECT_GT(printed.pages, 1);
        // A word cut over two lines is read back in two pieces, one after the other.
        QStringList read = printed.words;
        // The title's two words are removed and the rest joined with nothing between, so a word
        // printed in two pieces still appears whole in the joined text.
        read.removeAll(QStringLiteral("Untitled"));
        read.removeAll(QStringLiteral("Exercise"));
        const QString paper = read.join(QString());
        for (const QString& word : words)
            EXPECT_TRUE(paper.contains(word)) << word.toStdString();
    }
}

// A word wider than a whole line (a name, a web address, a text typed without blanks) is
// broken over lines on every Dialogue and Mix & Gap sheet, each line whole on its page.
TEST_F(TextSheetTest, AWordWiderThanTheLineIsBrokenOnEveryDialogueAndMixAndGapSheet)
{
    const QString wide = QString(3000, 'x');
    // All seven dialogue kinds print both lines holding the 3,000-character word.
    for (int kind = 0; kind < 7; ++kind) {
        SCOPED_TRACE(testing::Message() << "dialogue " << kind);
        tk::reset();
        tk::dialogue({wide, "Bonjour Marie"}, {"Oui, bien " + wide, "Au revoir"});
        print(F<frmDialWS>(), kind);
        ASSERT_EQ(tk::printer().endedDocs, 1);
        expectEveryTextOnItsPage();
    }
    QStringList words = tk::numbered("mot%1", 25);
    // Two wide words, at indices 2 and 7, for the five Mix & Gap kinds, with gaps at 2 and 5.
    words[2] = wide;
    words[7] = QString(3000, 'y');
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(testing::Message() << "mix and gap " << kind);
        tk::reset();
        tk::mixGapWords(words, {2, 5});
        print(F<frmMagWS>(), kind);
        ASSERT_EQ(tk::printer().endedDocs, 1);
        expectEveryTextOnItsPage();
    }
}

TEST_F(TextSheetTest, APageBreakInTheBoldWordBankGivesAPlainHeaderAndTheBankGoesOnBold)
{
    // 60 gap words of 100 characters: the bank alone fills more than a page.
    std::vector<int> gaps;
    // Gaps at words 2, 5, 8 … 179, sixty in all, each 100 characters wide.
    for (int g = 1; g <= 60; ++g)
        gaps.push_back(3 * g - 1);
    tk::mixGapWords(sheets::longWords(QString(), 200, 100), gaps);
    print(F<frmMagWS>(), 3);
    int titles = 0, firstBankPage = -1, lastBankPage = -1;
    for (const auto& p : printed()) {
        // The title repeats on each page in plain size 12, even when the page breaks inside the
        // bold bank.
        if (p.text == "Untitled Exercise") {
            ++titles;
            EXPECT_FALSE(p.bold || p.italic) << p.page;
            EXPECT_EQ(p.size, 12) << p.page;
        }
        // Bank items at x 1200 are bold on every page they reach.
        if (p.x == 1200 && p.text.startsWith("w")) {
            EXPECT_TRUE(p.bold) << p.text.toStdString();
            if (firstBankPage < 0)
                firstBankPage = p.page;
            lastBankPage = p.page;
        }
    }
    // One title per page, pages counted from 0.
    EXPECT_EQ(titles, printed().back().page + 1);
    // The bank begins on one page and ends on a later one, so the case does cross a page break.
    EXPECT_GT(lastBankPage, firstBankPage);
}

} // namespace
