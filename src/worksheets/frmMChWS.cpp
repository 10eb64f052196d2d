#include "worksheets/frmMChWS.h"

#include "activities/ActivityScreen.h"
#include "formats/ExerciseTypes.h"
#include "formats/MultiChoiceFile.h"
#include "runtime/Services.h"
#include "shell/Places.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"
#include "worksheets/MatchSheets.h"
#include "worksheets/SheetText.h"

#include <QSet>

#include <algorithm>

using namespace rt;

namespace {

const WorksheetForm::Places& windowPlaces()
{
    static const WorksheetForm::Places p{
        "Multi-Choice Worksheet", editorOf(ExerciseType::MultiChoice), windowOf(ExerciseType::MultiChoice),
        QRectF(960, 4080, 495, 375), QRectF(1560, 4080, 495, 375), QRectF(2160, 4080, 495, 375),
        QRectF(960, 4800, 1695, 615), QRectF(9240, 7440, 1575, 495),
        {QRectF(QPointF(480, 360), QPointF(5040, 360)), QRectF(QPointF(5040, 360), QPointF(5040, 2520)),
         QRectF(QPointF(480, 2520), QPointF(5040, 2520)), QRectF(QPointF(480, 360), QPointF(480, 2520)),
         QRectF(QPointF(480, 2880), QPointF(3240, 2880)), QRectF(QPointF(3240, 2880), QPointF(3240, 5640)),
         QRectF(QPointF(480, 5640), QPointF(3240, 5640)), QRectF(QPointF(480, 2880), QPointF(480, 5640))}};
    return p;
}

// A question of up to this many lines keeps the sheet's block beside its number.
constexpr int kQuestionLines = 10;
// Where the estimate of a question's height would have it end at the latest: a question that
// would pass it starts on the next page. Each line on its own goes onto the next page where it
// would pass the page's foot.
constexpr double kFoot = 15000;
// The size of the question texts and answers, and the side of the square a picture fits into.
constexpr double kSize = 11;
constexpr double kPicture = 1500;
// Clear space between a question and the one before it (its last line or its picture).
constexpr double kGap = 120;

// Text measured in the sheet's font at a size.
class SheetMeasure {
public:
    SheetMeasure(TextMeasurer& m, rt::Font font) : m_(m), font_(std::move(font)) {}
    void setSize(double size)
    {
        if (font_.Size != size || !set_) {
            font_.Size = size;
            m_.setFont(font_);
            set_ = true;
        }
    }
    double operator()(const QString& s) const { return m_.width(s); }

private:
    TextMeasurer& m_;
    rt::Font font_;
    bool set_ = false;
};

// The printer's own measures, on the main thread.
class CanvasMeasurer : public TextMeasurer {
public:
    explicit CanvasMeasurer(PrinterCanvas& p) : p_(p) {}
    void setFont(const rt::Font& f) override { p_.setFont(f); }
    double width(const QString& text) override { return p_.TextWidth(text); }

private:
    PrinterCanvas& p_;
};

// A text as it prints within `width`: broken at blanks, at the largest size from the sheet's
// down to 6 points at which no word is wider than the line; a word too wide even at 6 points
// goes on over as many lines as it needs at the sheet's size.
struct FittedText {
    double size = kSize;
    QStringList lines;
};
FittedText fitText(SheetMeasure& m, const QString& text, double width)
{
    const auto measure = [&m](const QString& s) { return m(s); };
    m.setSize(kSize);
    bool cut = false;
    FittedText f{kSize, sheettext::fitLines(text, width, measure, &cut)};
    if (!cut)
        return f;
    // The words too wide at the sheet's size, each once, the widest first: it tells most sizes
    // alone.
    std::vector<std::pair<double, QString>> wide;
    QSet<QString> seen;
    for (const QString& w : activitykit::splitWords(text)) {
        if (seen.contains(w))
            continue;
        seen.insert(w);
        if (const double ww = measure(w); ww > width)
            wide.emplace_back(ww, w);
    }
    std::sort(wide.begin(), wide.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const auto fits = [&](double size) {
        m.setSize(size);
        return std::all_of(wide.begin(), wide.end(), [&](const auto& w) { return measure(w.second) <= width; });
    };
    const double size = textfit::largestFitting(kSize, fits);
    if (!fits(size))
        return f;
    return {size, sheettext::fitLines(text, width, measure)};
}

constexpr const char* kLetters[] = {"a) ", "b) ", "c) ", "d) ", "e) ", "f) ", "g) ", "h) ", "i) ", "j) "};

// What precedes the answer at `place` on its line.
QString answerLead(int place)
{
    return QStringLiteral("      ") + QLatin1String(kLetters[place]);
}

// A question's text and answers as they print, each within its room.
struct QuestionLines {
    FittedText text;
    std::vector<FittedText> answers;
};

// A question's text or one of its answers, to be fitted.
struct FitJob {
    int question = 0;
    int place = -1;   // the answer's place; -1 for the question's text
    QString text;
    int chars = 0;    // the characters a line of the question holds
    double room = 0;  // the width beside the question's number (and picture)
};

bool hasPicture(int n) { return !RORozoModule.QuestionPictureNames[n].isEmpty(); }
// The characters a line of a question's text holds, and where its text starts.
int lineChars(bool picture) { return picture ? 68 : 80; }
double textIndent(bool picture) { return picture ? 3000 : 1400; }

void runFitJob(SheetMeasure& m, const FitJob& job, std::vector<QuestionLines>& out)
{
    QuestionLines& q = out[size_t(job.question)];
    m.setSize(kSize);
    if (job.place < 0) {
        q.text = {kSize, sheettext::wrap(job.text, job.chars).lines};
        // A line the count of characters lets through but the printable page does not is
        // broken by its width instead.
        if (std::any_of(q.text.lines.begin(), q.text.lines.end(), [&](const QString& l) { return m(l) > job.room; }))
            q.text = fitText(m, job.text, job.room);
        return;
    }
    q.answers[size_t(job.place)] = fitText(m, job.text, job.room - m(answerLead(job.place)));
}

// Every question's text and answers (in the order `order` shows them) are fitted before the
// first is laid out, on every core where the printer measures on threads other than the main
// one; either way in the printer's font, at the sheet's size and smaller.
std::vector<QuestionLines> fitQuestions(PrinterCanvas& p, const std::vector<std::vector<int>>& order)
{
    const auto& m = RORozoModule;
    const rt::Font sheetFont = p.Font();
    const double pageWidth = paper::pageWidth(p);
    std::vector<FitJob> jobs;
    std::vector<QuestionLines> out(order.size());
    for (int q = 0; q < int(order.size()); ++q) {
        const bool picture = hasPicture(q + 1);
        // The room beside the question's number (and picture).
        const double room = pageWidth - textIndent(picture);
        jobs.push_back({q, -1, m.QuestionTexts[q], lineChars(picture), room});
        out[size_t(q)].answers.resize(order[q].size());
        for (int k = 0; k < int(order[q].size()); ++k)
            jobs.push_back({q, k, m.AnswerTexts[q][order[q][k]], 0, room});
    }
    // The longest first, so that none of them starts last.
    std::stable_sort(jobs.begin(), jobs.end(), [](const FitJob& a, const FitJob& b) { return a.text.size() > b.text.size(); });
    if (p.measurer()) {
        runWhileDrawing(jobs.size(), [&] {
            return [&, measurer = std::shared_ptr<TextMeasurer>(p.measurer())](size_t i) {
                SheetMeasure measure(*measurer, sheetFont);
                runFitJob(measure, jobs[i], out);
            };
        });
    } else {
        CanvasMeasurer canvas(p);
        SheetMeasure measure(canvas, sheetFont);
        for (const FitJob& job : jobs)
            runFitJob(measure, job, out);
        p.setFont(sheetFont);
    }
    return out;
}

} // namespace

frmMChWS::frmMChWS() : WorksheetForm(FormName, windowPlaces())
{
    Label& d = Label1.add(0);
    d.Move(720, 720, 4095, 1695);
    d.setCaption("There is only one type of worksheet available in Multi-Choice. This may spread onto several "
                 "pages, depending on the number of questions in your quiz.");
    d.setFont(font("Arial", 9));
    d.setBackColor(0xE0E0E0);
    d.setWordWrap(true);

    Label5.Move(5760, 360, 5055, 6855);
    Label5.setBackColor(0x0080FF);
    Label5.ZOrder(1);   // behind the sample
    Image1.Move(5880, 480, 4725, 6570);
    Image1.setStretch(true);
    Image1.setPicture(Picture(QStringLiteral(":/worksheets/mch.png")));

    Label4.Move(960, 3120, 1695, 615);
    Label4.setCaption("Number of Copies");
    Label4.setFont(font("Arial", 12, true));
    Label4.setBackColor(0xE0E0E0);
    Label4.setAlignment(2);

    Image2.setVisible(false);
    Image2.setStretch(true);
    Label2.add(0, 9);
    for (auto& l : Label2)
        l.setVisible(false);

    Command2.setTabIndex(0);
    Command3.setTabIndex(1);
    Command1.setTabIndex(2);
    Command4.setTabIndex(3);
}

void frmMChWS::Form_Load()
{
    CopyCount = 1;
    showCopies();
}

// Cancel leaves everything as it was; from here the answers are ordered afresh and every empty
// feedback takes its default, whether or not the print then succeeds.
bool frmMChWS::prepare(int)
{
    auto& m = RORozoModule;
    const int questions = std::clamp(m.QuestionCount, 0, MultiChoiceFile::kMaxQuestions);
    Randomize();
    order_.clear();
    for (int q = 0; q < questions; ++q)
        order_.push_back(places::drawPlaces(std::clamp(m.AnswerCounts[q], 0, 10), 0));
    for (int q = 0; q < questions; ++q)
        for (int a = 0; a < std::clamp(m.AnswerCounts[q], 0, 10); ++a)
            if (m.AnswerFeedback[q][a].isEmpty())
                m.AnswerFeedback[q][a] = LangString(m.AnswerCorrect[q][a] == QStringLiteral("True") ? 187 : 188);
    return true;
}

void frmMChWS::printKind(int)
{
    PrinterCanvas& p = P();
    const auto& m = RORozoModule;
    auto opening = [&] {
        paper::spacingLine(p);
        p.setCurrentX(1000);
        p.setFontItalic(true);
        p.Print("For each question select the correct answer from the alternatives.", true);
        p.setFontItalic(false);
        paper::emptyLine(p);
        p.setFontSize(kSize);
    };
    // Before a line of `height` at the current y: a line that would pass the page's foot starts
    // the next page, under its opening, in the size it had. True when the page turned.
    auto lineOnPage = [&](double height) {
        const double size = p.Font().Size;
        if (!newPageBefore(p.CurrentY(), height))
            return false;
        opening();
        p.setFontSize(size);
        return true;
    };
    const auto measure = [&p](const QString& s) { return p.TextWidth(s); };
    opening();
    const std::vector<QuestionLines> fitted = fitQuestions(p, order_);
    bool pageTop = true;     // the next question starts right under the page's instruction
    double clearBelow = 0;   // the foot of the last question's picture on this page
    for (int q = 0; q < int(order_.size()); ++q) {
        const int n = q + 1;
        const QString question = m.QuestionTexts[q];
        const bool picture = hasPicture(n);
        const int width = lineChars(picture);
        int answerLength = 0;
        for (int r : order_[q])
            answerLength += int(m.AnswerTexts[q][r].size());
        const double indent = textIndent(picture);
        p.setFontSize(kSize);
        const double lineHeight = p.TextHeight(QStringLiteral("A"));
        const FittedText& text = fitted[size_t(q)].text;
        // A question of more lines than the sheet's block (a reading passage) goes on over as
        // many lines and pages as it needs; it starts where four of them fit.
        const bool longQuestion = text.lines.size() > kQuestionLines;
        double height = 250.0 * (int(question.size()) / width + answerLength / width + 4);
        if (longQuestion)
            height = 250.0 * 4;
        if (picture)
            height = std::max(height, 1600.0);
        // Its number and its picture stand on one page whatever the estimate says; a question
        // longer than a page starts at the top of the one it is on.
        const double head = lineHeight + kGap + (picture ? std::max(kPicture, lineHeight) : lineHeight);
        if ((!pageTop && newPageBefore(p.CurrentY(), height, kFoot)) || newPageBefore(p.CurrentY(), head)) {
            opening();
            pageTop = true;
            clearBelow = 0;
        }
        paper::spacingLine(p);
        // Clear of the question before: below its last line and its picture.
        if (!pageTop)
            p.setCurrentY(std::max(p.CurrentY(), clearBelow) + kGap);
        pageTop = false;
        clearBelow = 0;
        paper::at(p, 800, paper::numbered(n), false);
        const double top = p.CurrentY();
        if (picture) {
            Image2.setPicture(matchsheets::sheetPicture(m.QuestionPicturePaths[n], printPixels(kPicture, kPicture)));
            const QRectF box = matchsheets::fittedBox(Image2.Picture().fileSize(), QRectF(p.CurrentX(), top, kPicture, kPicture), false);
            p.PaintPicture(Image2.Picture(), box.left(), box.top(), box.width(), box.height());
            clearBelow = box.bottom();
        }
        bool pageTurned = false;
        p.setFontSize(text.size);
        const double textHeight = p.TextHeight(QStringLiteral("A"));
        for (int l = 0; l < int(text.lines.size()); ++l) {
            if (l > 0)
                pageTurned |= lineOnPage(textHeight);
            p.setCurrentX(indent);
            p.Print(text.lines[l], true);
        }
        p.setFontSize(kSize);
        paper::emptyLine(p);
        // The answers: each on the line while it ends before 10000, else on a line of its own
        // at the indent; one wider than the line goes on under itself, after its letter.
        pageTurned |= lineOnPage(lineHeight);
        p.setCurrentX(indent);
        bool lineUsed = false;      // an answer printed on the current line
        double lineSize = kSize;    // the size it was printed in
        for (int k = 0; k < int(order_[q].size()); ++k) {
            const QString lead = answerLead(k);
            const QString& answer = m.AnswerTexts[q][order_[q][k]];
            p.setFontSize(kSize);
            if (lineUsed) {
                // Only a head of a long answer is measured: one that passes 10000 on its own
                // passes it whole.
                constexpr qsizetype kHead = 400;
                if (lineSize == kSize && p.CurrentX() + measure(lead + answer.left(kHead)) < 10000 &&
                    (answer.size() <= kHead || p.CurrentX() + measure(lead + answer) < 10000)) {
                    p.Print(lead + answer, false);
                    continue;
                }
                p.setFontSize(lineSize);
                paper::emptyLine(p);
                p.setFontSize(kSize);
                pageTurned |= lineOnPage(lineHeight);
            }
            const FittedText& lines = fitted[size_t(q)].answers[size_t(k)];
            p.setFontSize(lines.size);
            const double answerHeight = p.TextHeight(QStringLiteral("A"));
            const double hanging = indent + measure(lead);
            // Only its last line stays open for the next answer.
            const int last = int(lines.lines.size()) - 1;
            paper::at(p, indent, lead + lines.lines[0], last > 0);
            for (int l = 1; l <= last; ++l) {
                pageTurned |= lineOnPage(answerHeight);
                paper::at(p, hanging, lines.lines[l], l < last);
            }
            lineUsed = true;
            lineSize = lines.size;
        }
        p.setFontSize(kSize);
        if (pageTurned)
            clearBelow = 0;
        else if (picture && p.CurrentY() < top + 1400)
            p.setCurrentY(top + 1400);
    }
}

void frmMChWS::afterPrint() { RORozoModule.TestMode = 0; }

RT_REGISTER_FORM(frmMChWS)
