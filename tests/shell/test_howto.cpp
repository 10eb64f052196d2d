// The seven how-to pages: their texts, Print and Close.
#include "testkit/TestKit.h"

#include "runtime/TextFile.h"
#include "shell/frmHelpPages.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace rt;

namespace {

using HowToTest = tk::ScreenTest;

// `name` is the form, `caption` its window title, and `title` the heading printed above the text.
struct PageCase {
    const char* name;
    QString caption;
    QString title;
};

const PageCase kPages[] = {
    {"frmHelpTMatch", "How to Make Text Match Exercises", "How to make Text Match exercises"},
    {"frmHelpPMatch", "How to Make Picture Match Exercises", "How to make Picture Match exercises"},
    {"frmHelpSMatch", "How to Make Sound Match Exercises", "How to make Sound Match exercises"},
    {"frmHelpPS", "How to Make Pic-Sound Exercises", "How to make Pic-Sound exercises"},
    {"frmHelpMaG", "How to Make Mix & Gap Exercises", "How to make Mix & Gap exercises"},
    {"frmHelpDial", "How to Make Dialogue Exercises", "How to make Dialogue exercises"},
    {"frmHelpMC", "How to Make Multi Choice Exercises", "How to make Multi Choice exercises"},
};

HowToPage& page(const char* name)
{
    // Each how-to form is cast to HowToPage to reach Text1, Command1, Command2 and PrintedTitle.
    return static_cast<HowToPage&>(Forms::get(name));
}

TEST_F(HowToTest, EachPageHasItsCaptionAndAPageOfText)
{
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.name);
        // Reset between pages so each one shows fresh and Close's unload is checked page by page.
        tk::reset();
        ASSERT_TRUE(Forms::exists(c.name));
        HowToPage& p = page(c.name);
        p.Show();
        EXPECT_EQ(p.Caption(), c.caption);
        EXPECT_EQ(p.PrintedTitle(), c.title);
        EXPECT_EQ(p.Command1.Caption(), "Print");
        EXPECT_EQ(p.Command2.Caption(), "Close");

        const QString text = p.Text1.Text();
        // 1000 to 1400 characters keeps each text to about one page.
        EXPECT_GE(text.size(), 1000);
        EXPECT_LE(text.size(), 1400);
        // Matches any newline without a CR before it, or any CR without a newline after it.
        EXPECT_FALSE(text.contains(QRegularExpression("[^\r]\n|\r[^\n]")));   // CR LF only
        const QStringList lines = text.split("\r\n");
        for (const QString& line : lines)
            EXPECT_LE(line.size(), 65) << line.toStdString();
        EXPECT_GE(lines.count(""), 3);   // paragraphs
        // Saves a screen capture named after the page.
        tk::saveCapture(p, QStringLiteral("howto-%1").arg(c.name));

        tk::click(p.Command2);
        EXPECT_FALSE(Forms::get(c.name).loaded());
    }
    // The loop closed every page, so page() is called again to read the Text Match text.
    EXPECT_TRUE(page("frmHelpTMatch").Text1.Text().startsWith("Text Match is the easiest of all the exercise types to create."));
}

TEST_F(HowToTest, PrintLaysOutTheTitleAndTheIndentedTextInTwelvePointArial)
{
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.name);
        tk::reset();
        HowToPage& p = page(c.name);
        p.Show();
        tk::click(p.Command1);

        const tk::FakePrinter& printer = tk::printer();
        EXPECT_EQ(printer.endedDocs, 1);
        // Portrait orientation is set exactly once for the job.
        EXPECT_EQ(std::count(printer.calls.begin(), printer.calls.end(), "setPortrait(1)"), 1);
        QStringList textLines = p.Text1.Text().split("\r\n");
        // Blank lines print nothing, so only the non-empty lines count, one printed item each
        // after the title.
        textLines.removeAll("");
        ASSERT_EQ(printer.printed.size(), size_t(1 + textLines.size()));

        const auto& title = printer.printed[0];
        // The title sits two line heights down, so half its y is one line height; for example,
        // title.y 480 gives a line of 240 and a first text line at 960.
        const double line = title.y / 2;   // two empty lines above the title
        EXPECT_GT(line, 200);
        EXPECT_EQ(title.text, c.title);
        EXPECT_TRUE(title.underline);
        EXPECT_EQ(title.x, 1000);
        // One empty line, then the text, every line at 1000 twips.
        EXPECT_DOUBLE_EQ(printer.printed[1].y, title.y + 2 * line);
        for (size_t i = 0; i < printer.printed.size(); ++i) {
            const auto& printed = printer.printed[i];
            EXPECT_EQ(printed.font, "Arial");
            EXPECT_EQ(printed.size, 12);
            EXPECT_FALSE(printed.bold || printed.italic);
            if (i == 0)
                continue;
            EXPECT_EQ(printed.text, textLines[int(i) - 1]);
            EXPECT_EQ(printed.x, 1000);
            EXPECT_FALSE(printed.underline);
        }
        // Printing leaves the page open.
        EXPECT_TRUE(p.Visible());
    }
}

TEST_F(HowToTest, WithoutAPrinterPrintIsAbortedAndThePageStaysOpen)
{
    HowToPage& p = page("frmHelpSMatch");
    p.Show();
    // The first printer call fails, as when there is no printer.
    tk::printer().failAt(1);
    // Pre-answers the message box so the click does not wait for it.
    tk::msgBox().answer(vbOK, "Exercise could not be printed. There may be an error with the printer.");
    tk::click(p.Command1);
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history[0].title, QString("Print Aborted."));
    EXPECT_EQ(tk::printer().endedDocs, 0);
    EXPECT_TRUE(p.Visible());
}

// A page that cannot be saved as its PDF file names the file and why; the file before stays.
TEST_F(HowToTest, APageThatCannotBeSavedAsAPdfNamesTheFileAndWhy)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("howto.pdf");
    // These bytes must still be there after the failed save.
    tk::putFileBytes(pdf, "printed before");
    qputenv("CORVANDEL_PRINT_PDF", pdf.toUtf8());
    // The real printer writes to the PDF path named in the environment variable.
    services().printer = makeRealPrinter();

    HowToPage& p = page("frmHelpDial");
    p.Show();
    // A following write fails with ENOSPC, which the message is expected to report as "The disk is
    // full."
    setWriteFailure(0, ENOSPC);
    tk::msgBox().answer(vbOK, "Exercise could not be printed.");
    tk::click(p.Command1);
    // Undone straight after the click, so later writes in the test are not affected.
    clearWriteFailure();
    qunsetenv("CORVANDEL_PRINT_PDF");

    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history[0].prompt,
              "Exercise could not be printed. " + pdf + " could not be saved.\r\rThe disk is full.");
    EXPECT_EQ(tk::msgBox().history[0].title, QString("Print Aborted."));
    EXPECT_EQ(tk::fileBytes(pdf), "printed before");
    EXPECT_TRUE(p.Visible());
}

TEST_F(HowToTest, PrintWritesThePageToAPdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("howto.pdf");
    qputenv("CORVANDEL_PRINT_PDF", pdf.toUtf8());
    services().printer = makeRealPrinter();

    HowToPage& p = page("frmHelpDial");
    p.Show();
    tk::click(p.Command1);
    qunsetenv("CORVANDEL_PRINT_PDF");

    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file starts with the bytes "%PDF".
    EXPECT_TRUE(f.read(4) == "%PDF");
    // pdftotext (poppler-utils, which scripts/setup.sh installs) reads the page back.
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    ASSERT_FALSE(tool.isEmpty()) << "pdftotext is missing: install poppler-utils (scripts/setup.sh)";
    QProcess run;
    run.start(tool, {"-layout", pdf, "-"});
    // Waits at most 30 seconds for the tool.
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_TRUE(text.contains("How to make Dialogue exercises"));
    // A phrase from the Dialogue page's text, showing that the body was written and not only the
    // title.
    EXPECT_TRUE(text.contains("Half Lines"));
}

} // namespace
