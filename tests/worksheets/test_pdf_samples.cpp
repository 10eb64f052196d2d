// Every kind of every worksheet window printed from a small exercise through the real printer
// into a PDF (kept in CORVANDEL_CAPTURE_DIR when it is set, to look at the pages).
#include "SheetFixture.h"

#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "worksheets/frmDialWS.h"
#include "worksheets/frmMChWS.h"
#include "worksheets/frmMagWS.h"
#include "worksheets/frmPicWS.h"
#include "worksheets/frmTextWS.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace rt;

namespace {

class SamplePdfTest : public sheets::SheetTest {
protected:
    // Prints kind k of the window to <name>.pdf and checks that a PDF came out.
    void printToPdf(const char* form, int kind, const QString& name)
    {
        const QString pdf = dir_.filePath(name + ".pdf");
        qputenv("CORVANDEL_PRINT_PDF", pdf.toUtf8());
        services().printer = makeRealPrinter();
        Form& f = Forms::get(form);
        f.Show();
        if (auto* option = f.find<OptionButton>("Option1", kind))
            tk::click(*option);
        confirmFirst();
        tk::click(*f.find<CommandButton>("Command1"));
        qunsetenv("CORVANDEL_PRINT_PDF");
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(file.read(4), QByteArray("%PDF")) << name.toStdString();
        EXPECT_FALSE(tk::isLoaded(QString::fromLatin1(form))) << name.toStdString();
        const QString keep = qEnvironmentVariable("CORVANDEL_CAPTURE_DIR");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            QFile::remove(QDir(keep).filePath(name + ".pdf"));
            EXPECT_TRUE(QFile::copy(pdf, QDir(keep).filePath(name + ".pdf")));
        }
    }
    QTemporaryDir dir_;
};

void animalsPdfSamples()
{
    tk::matchPairs({"the cat", "the dog", "the cow", "the hen", "the horse", "the sheep"},
                   {"le chat", "le chien", "la vache", "la poule", "le cheval", "le mouton"},
                   {"la vache", "le chat", "le mouton", "la poule", "le cheval", "le chien"});
    RORozoModule.JumbledWordsAvailable = 1;
    RORozoModule.ExerciseFileName = "Animals.QXL";
}

// Where the system has no printer, a sheet goes to a PDF file named after the exercise and the
// sheet in the documents folder, never over an earlier one, and a message says where.
TEST_F(SamplePdfTest, WithoutAPrinterTheSheetIsSavedAsAPdfInTheDocumentsFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString documents = home.path() + "/Documents/";   // made by the first print
    const struct {
        const char* exercise;
        const char* file;
    } cases[] = {
        {"unit1.QXL", "unit1 - Jumbled Words.pdf"},
        {"unit1.QXL", "unit1 - Jumbled Words (2).pdf"},
        {"Year 7: Food?.QXL", "Year 7_ Food_ - Jumbled Words.pdf"},
        {"", "Untitled Exercise - Jumbled Words.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        tk::reset();
        tk::system().documentsDir = documents;
        services().printer = makeRealPrinter([] { return false; });
        animalsPdfSamples();
        RORozoModule.ExerciseFileName = c.exercise;
        const QString pdf = documents + c.file;
        tk::msgBox().answer(vbOK, "No printer is set up on this computer, so the pages were saved as a PDF file:\r\r" +
                                      pdf);
        frmTextWS& f = F<frmTextWS>();
        f.Show();
        tk::click(f.Option1(3));   // Jumbled Words
        tk::msgBox().answers.push_front({vbOK, "Printing 1 copy of Jumbled Words", {}});
        tk::click(f.Command1);
        EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Saved as PDF"));
        EXPECT_EQ(tk::fileBytes(pdf).left(4), QByteArray("%PDF"));
        EXPECT_FALSE(tk::isLoaded("frmTextWS"));
    }
    EXPECT_EQ(QDir(documents).entryList(QDir::Files).size(), 4);
}

// A sheet that cannot be saved as its PDF file (a full disk, a folder that may not be written)
// is aborted with the file's name and why, as a save says it; the file there before stays as
// it was, nothing else is left in its folder, and the window keeps its choice.
TEST_F(SamplePdfTest, ASheetThatCannotBeSavedNamesTheFileAndWhyAndKeepsTheFileBefore)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString named = dir_.filePath("sheet.pdf");
    const QString documents = home.path() + "/Documents";
    const struct {
        int error;
        bool printer;   // the system has a printer: the file is CORVANDEL_PRINT_PDF's
        QString file;   // the file the message names
        QString why;
    } cases[] = {
        {ENOSPC, true, named, "The disk is full."},
        {EACCES, true, named, "Its folder cannot be written: it is read-only, or its permissions do not allow it."},
        {ENOSPC, false, documents + "/Animals - Jumbled Words.pdf", "The disk is full."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why.toStdString());
        tk::reset();
        tk::system().documentsDir = documents;
        tk::putFileBytes(named, "the sheet printed before");
        if (c.printer)
            qputenv("CORVANDEL_PRINT_PDF", named.toUtf8());
        services().printer = makeRealPrinter([] { return false; });
        animalsPdfSamples();
        frmTextWS& f = F<frmTextWS>();
        f.Show();
        tk::click(f.Option1(3));   // Jumbled Words
        setWriteFailure(0, c.error);
        confirmFirst();
        tk::msgBox().answer(vbOK, "Exercise could not be printed.");
        tk::click(f.Command1);
        clearWriteFailure();
        qunsetenv("CORVANDEL_PRINT_PDF");

        ASSERT_EQ(tk::msgBox().history.size(), 2u);
        EXPECT_EQ(tk::msgBox().history.back().prompt,
                  "Exercise could not be printed. " + QDir::toNativeSeparators(c.file) + " could not be saved.\r\r" + c.why);
        EXPECT_EQ(lastTitle(), "Print Aborted.");
        EXPECT_EQ(tk::fileBytes(named), "the sheet printed before");
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sheet.pdf"});
        EXPECT_TRUE(QDir(documents).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.WorksheetKind, 3);
    }
}

TEST_F(SamplePdfTest, EveryMatchKindPrintsAPage)
{
    for (int k = 0; k < 5; ++k) {
        tk::reset();
        animalsPdfSamples();
        printToPdf("frmTextWS", k, QString("text%1").arg(k));
    }
    for (int k = 0; k < 4; ++k) {
        tk::reset();
        tk::pictureMatch({"red", "green", "blue", "yellow", "purple", "orange"},
                         {"blue", "red", "orange", "green", "purple", "yellow"},
                         {Qt::red, Qt::green, Qt::blue, Qt::yellow, QColor(128, 0, 128), QColor(255, 128, 0)});
        RORozoModule.ExerciseFileName = "Colours.QXP";
        printToPdf("frmPicWS", k, QString("pic%1").arg(k));
    }
}

TEST_F(SamplePdfTest, EveryTextKindPrintsAPage)
{
    for (int k = 0; k < 7; ++k) {
        tk::reset();
        tk::dialogue({"Hello, how are you today?", "I'm fine. Where are you going?", "See you later, then!"},
                     {"Very well, thank you. And you?", "To the market to buy some bread."});
        RORozoModule.ExerciseFileName = "Meeting.QXD";
        printToPdf("frmDialWS", k, QString("dial%1").arg(k));
    }
    const QString text =
        "Once upon a time there was a little house at the edge of a dark forest. An old woman lived there "
        "with her cat, who liked to sleep in the sun. Every morning she walked to the village, bought bread "
        "and milk, and talked with her friends. In the evening she read stories to the cat by the fire.";
    for (int k = 0; k < 5; ++k) {
        tk::reset();
        tk::mixGapText(text, {6, 14, 25, 37});
        RORozoModule.ExerciseFileName = "Forest.QTX";
        printToPdf("frmMagWS", k, QString("mag%1").arg(k));
    }
    tk::reset();
    tk::multiChoice("Capitals", {{"What is the capital of France?", {"Paris", "Rome", "Madrid"}, 0},
                                 {"What is the capital of Italy?", {"Berlin", "Rome", "Lisbon", "Vienna"}, 1},
                                 {"Which city stands on the Thames?", {"London", "Dublin"}, 0}});
    RORozoModule.ExerciseFileName = "Capitals.QXM";
    printToPdf("frmMChWS", -1, "mch");
}

using LongPdfTest = sheets::PdfSheetTest;

// An event that, each time it is taken, posts itself again (as the window system asks for a
// window to be drawn again while it waits to be).
struct Redraws : QObject {
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++taken;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        return true;
    }
    int taken = 0;
};

// A long document comes out as one file: every page there once and in order, each laid out as
// the first, its picture and its line drawn; a second copy follows the first whole. While it
// is written, the windows draw again between its pages.
TEST_F(LongPdfTest, ALongDocumentIsOneFileOfEveryPageInOrder)
{
    PrinterService& p = *services().printer;
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    constexpr int kPages = 150;
    p.setCopies(2);
    p.setFont("Arial", 12, false, false, false);
    for (int n = 1; n <= kPages; ++n) {
        if (n > 1)
            p.newPage();
        p.setCurrentX(1000);
        p.setCurrentY(1000);
        p.print(QStringLiteral("Page%1").arg(n), true);
        p.line(1000, 2000, 6000, 2000, false, false);
        p.paintPicture(picture, 1000, 2500, 1440, 1440);
    }
    Redraws redraws;
    QCoreApplication::postEvent(&redraws, new QEvent(QEvent::User));
    p.endDoc();
    EXPECT_GE(redraws.taken, 2 * kPages - 1);

    EXPECT_EQ(pages(), 2 * kPages);
    const sheets::PdfWords w = sheets::wordsOf(pdf_);
    ASSERT_EQ(w.words.size(), 2 * kPages);
    for (int i = 0; i < 2 * kPages; ++i) {
        EXPECT_EQ(w.words[i], QStringLiteral("Page%1").arg(i % kPages + 1)) << i;
        EXPECT_EQ(w.page[i], i + 1);
        EXPECT_NEAR(w.leftEdges[i], w.leftEdges[0], 0.01) << i;
        EXPECT_NEAR(w.tops[i], w.tops[0], 0.01) << i;
    }
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf_});
    EXPECT_EQ(images.count(QStringLiteral(" image ")), 2 * kPages);
}

} // namespace
