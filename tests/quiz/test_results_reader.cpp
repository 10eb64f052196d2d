// The results reader: its rows from the result files, the empty folder, copying and printing.
#include "QuizFixture.h"

#include "quiz/frmTestResultReader.h"
#include "runtime/Services.h"

#include <QLocale>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace rt;
using namespace quiztest;

namespace {

class ResultsReaderTest : public QuizTest {
protected:
    void SetUp() override
    {
        QuizTest::SetUp();
        // The UK locale fixes the date text every row is compared with: 13 December 2024 at
        // 20:36:05 shows as "13/12/2024 20:36:05".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        animals();
    }
    void TearDown() override
    {
        // Undone before the base teardown, in the reverse order of SetUp, so later tests do not
        // inherit the English (UK) default.
        QLocale::setDefault(QLocale::system());
        QuizTest::TearDown();
    }
    static frmTestResultReader& reader() { return F<frmTestResultReader>(); }
    // A result file of the given score, last changed at `when`.
    static void putResult(const QString& file, const QByteArray& bytes,
                          const QDateTime& when = QDateTime(QDate(2024, 12, 13), QTime(20, 36, 5)))
    {
        // resultsFolder() is joined to the name with no separator added, so it must end in one.
        const QString path = resultsFolder() + file;
        QDir().mkpath(resultsFolder());
        tk::putFileBytes(path, bytes);
        QFile f(path);
        // The modification time is set only after the bytes are written, since writing changes it;
        // by default every file gets the same time, so every row carries the same date column.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    static QStringList rows()
    {
        QStringList out;
        // Rows are read in the list's own order, which is the order the assertions below expect.
        for (int i = 0; i < reader().List1.ListCount(); ++i)
            out << reader().List1.List(i);
        return out;
    }
};

TEST_F(ResultsReaderTest, EachResultFileListsAsAPaddedNameItsScoreAndItsDate)
{
    // The lowercase ".trs" is listed like ".TRS", "Damaged" has only one line and shows "?", and
    // notes.txt gets no row.
    putResult("bob.trs", " 4 \r\n 0 \r\n");
    putResult("Ann1.TRS", " 4 \r\n 100 \r\n");
    putResult("Ann.TRS", " 4 \r\n 75 \r\n 1 ,True\r\n");
    putResult("Damaged.TRS", " 4 \r\n");
    putResult("notes.txt", "not a result");
    reader().Load();

    EXPECT_TRUE(reader().Visible());
    EXPECT_EQ(reader().Caption(), "View Test Results for Animals (Animals.QXM)");
    // Five files are counted but only four are listed: the count includes notes.txt.
    EXPECT_EQ(RORozoModule.ResultFileCount, 5);
    // Expected order ignores case, so "bob" comes before "Damaged", and "Ann" precedes "Ann1".
    const QStringList names{"Ann", "Ann1", "bob", "Damaged"};
    const QStringList scores{"75%", "100%", "0%", "?"};
    const QStringList shown = rows();
    ASSERT_EQ(shown.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QString name = reader().ResultNames[i];
        EXPECT_EQ(name.trimmed(), names[i]);
        // Each name is padded with the fewest trailing characters that bring its width to at least
        // 3000 twips; one character fewer falls short.
        EXPECT_GE(textWidthTwips(reader().Font(), name), 3000);
        EXPECT_LT(textWidthTwips(reader().Font(), name.chopped(1)), 3000);
        EXPECT_EQ(shown[i], name + "\t" + scores[i] + "\t13/12/2024 20:36:05\troot");
    }
    tk::saveCapture(reader(), "results_reader");

    // Command1 unloads the reader, sets the count back to 0 and shows the editor again.
    tk::click(reader().Command1);
    EXPECT_FALSE(reader().loaded());
    EXPECT_EQ(RORozoModule.ResultFileCount, 0);
    EXPECT_TRUE(editor().shown());
}

TEST_F(ResultsReaderTest, WithoutResultFilesTheEditorShowsAgain)
{
    // The answer is queued before Load because Load shows the box itself and then throws.
    tk::msgBox().answer(vbOK, "No test data has been saved for this exercise.");
    EXPECT_THROW(reader().Load(), RuntimeError);
    EXPECT_EQ(lastTitle(), "No Test Data.");
    EXPECT_FALSE(reader().loaded());
    EXPECT_TRUE(editor().shown());
}

TEST_F(ResultsReaderTest, ResultsInALinkedFolderAreListedAndALinkToNoFolderHasNone)
{
    // "Test Results" a link, or the exercise's folder in it a link, to a folder of results; or
    // a link in either place that leads to a result file or a pipe.
    const struct {
        // Path under the documents folder that is replaced by a link.
        QString linked;
        QString target;   // in the folder elsewhere
        // Rows expected; 0 means Load must behave as when there are no results.
        int rows;
    } links[] = {{"Test Results", "", 1},
                 {"Test Results/Animals.QXM", "Animals.QXM", 1},
                 {"Test Results/Animals.QXM", "Animals.QXM/Ann.TRS", 0},
                 {"Test Results", "pipe", 0}};
    for (const auto& l : links) {
        SCOPED_TRACE((l.linked + " -> " + l.target).toStdString());
        // Each case starts from a fresh state so that links made by an earlier case do not carry
        // over.
        tk::reset();
        animals();
        // Created anew on each pass and removed when the iteration ends, along with its pipe and
        // result file.
        QTemporaryDir elsewhere;
        ASSERT_TRUE(elsewhere.isValid());
        ASSERT_TRUE(QDir(elsewhere.path()).mkpath("Animals.QXM"));
        tk::putFileBytes(elsewhere.filePath("Animals.QXM/Ann.TRS"), " 4 \r\n 75 \r\n");
        ASSERT_EQ(::mkfifo(QFile::encodeName(elsewhere.filePath("pipe")).constData(), 0600), 0);
        const QString documents = tk::system().documentsDir;
        ASSERT_TRUE(QDir(documents).mkpath("Test Results"));
        // Removes an empty folder so the link can take its place; the result is ignored because in
        // some cases nothing is there.
        QDir(documents).rmdir(l.linked);
        // documentsDir is joined with no separator, so it must end in one.
        ASSERT_TRUE(QFile::link(elsewhere.filePath(l.target), documents + l.linked));

        if (l.rows == 0) {
            tk::msgBox().answer(vbOK, "No test data has been saved for this exercise.");
            ASSERT_THROW(reader().Load(), RuntimeError);
            EXPECT_EQ(lastTitle(), "No Test Data.");
            EXPECT_FALSE(reader().loaded());
            EXPECT_TRUE(editor().shown());
            continue;
        }
        reader().Load();
        EXPECT_TRUE(reader().Visible());
        ASSERT_EQ(rows().size(), 1);
        EXPECT_TRUE(rows()[0].startsWith("Ann ")) << rows()[0].toStdString();
        EXPECT_TRUE(rows()[0].contains("\t75%\t")) << rows()[0].toStdString();
    }
}

TEST_F(ResultsReaderTest, OnlyRegularResultFilesAreListed)
{
    putResult("Ann.TRS", " 4 \r\n 75 \r\n");
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    tk::putFileBytes(elsewhere.filePath("secret.TRS"), " 4 \r\n 100 \r\n");
    // Links out of the folder and within it, and a pipe that no one writes to.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("secret.TRS"), resultsFolder() + "Out.TRS"));
    ASSERT_TRUE(QFile::link(resultsFolder() + "Ann.TRS", resultsFolder() + "Twin.TRS"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(resultsFolder() + "Pipe.TRS").constData(), 0600), 0);

    reader().Load();
    ASSERT_EQ(reader().ResultNames.size(), 1);
    EXPECT_EQ(reader().ResultNames[0].trimmed(), "Ann");
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(RORozoModule.ResultFileCount, 2);
}

// The rows go to the clipboard as other programs here take them in: each ended by a line feed,
// the name not padded to the list's column.
TEST_F(ResultsReaderTest, TheListCopiesWholeOrItsSelectedRows)
{
    putResult("Ann.TRS", " 4 \r\n 75 \r\n");
    putResult("Bob.TRS", " 4 \r\n 50 \r\n");
    reader().Load();
    // The date is built with the reader's own formatter from the timestamp putResult uses by
    // default.
    const QString date = frmTestResultReader::dateText(QDateTime(QDate(2024, 12, 13), QTime(20, 36, 5)));
    const QString ann = "Ann\t75%\t" + date + "\troot", bob = "Bob\t50%\t" + date + "\troot";
    // Only the list pads the name; the clipboard copies below do not.
    EXPECT_TRUE(rows()[0].startsWith("Ann   ")) << "the list itself keeps its column";
    tk::click(reader().Command3);
    EXPECT_EQ(tk::system().clipboard, ann + "\n" + bob + "\n");
    // With nothing selected, Command4 empties the clipboard rather than leaving the earlier copy
    // there.
    tk::click(reader().Command4);
    EXPECT_EQ(tk::system().clipboard, "");
    // Row 1 is Bob, since rows are in name order.
    reader().List1.setSelected(1, true);
    tk::click(reader().Command4);
    EXPECT_EQ(tk::system().clipboard, bob + "\n");
}

TEST_F(ResultsReaderTest, ALongListPrintsOnMorePagesWithTheHeaderRepeated)
{
    for (int i = 0; i < 80; ++i)
        putResult(QString("Pupil%1.TRS").arg(i, 2, 10, QLatin1Char('0')), " 4 \r\n 25 \r\n");
    reader().Load();
    tk::click(reader().Command2);

    const auto& printer = tk::printer();
    EXPECT_EQ(printer.endedDocs, 1);
    int headers = 0, lastPage = 0;
    for (const auto& p : printer.printed) {
        // The header is repeated on every page, underlined and at x 1000.
        if (p.text == "Test scores for Animals (Animals.QXM)") {
            ++headers;
            EXPECT_TRUE(p.underline);
            EXPECT_EQ(p.x, 1000);
        }
        // The score is printed as the file's raw line " 25 ", not as "25%".
        if (p.text == " 25 ") {
            EXPECT_EQ(p.x, 4000);
        }
        lastPage = std::max(lastPage, p.page);
    }
    // Pages count from 0, so this means two pages, which matches two headers.
    EXPECT_EQ(lastPage, 1);
    EXPECT_EQ(headers, 2);
    for (const auto& p : printer.printed)
        if (p.text.startsWith("Pupil")) {
            // No pupil row is placed more than 400 twips past 15000 down the page.
            EXPECT_LE(p.y, 15000 + 400) << p.text.toStdString();
        }
}

TEST_F(ResultsReaderTest, APrinterFailureCancelsTheDocumentBeforeItsMessage)
{
    putResult("Ann.TRS", " 4 \r\n 75 \r\n");
    reader().Load();
    tk::printer().failAt(6);
    tk::msgBox().answer(vbOK, "The test scores could not be printed. There may be a problem with the printer.");
    tk::click(reader().Command2);
    // The message is shown with no title, and the counts below show the document was killed, not
    // ended.
    EXPECT_FALSE(tk::msgBox().history.back().title.has_value());
    EXPECT_EQ(tk::printer().killedDocs, 1);
    EXPECT_EQ(tk::printer().endedDocs, 0);
}

TEST_F(ResultsReaderTest, AListThatCannotBeSavedAsAPdfNamesTheFileAndWhy)
{
    putResult("Ann.TRS", " 4 \r\n 75 \r\n");
    reader().Load();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("scores.pdf");
    tk::putFileBytes(pdf, "printed before");
    // Printing is sent to a PDF at this path through a real printer, with writes made to fail as a
    // full disk.
    qputenv("CORVANDEL_PRINT_PDF", pdf.toUtf8());
    services().printer = makeRealPrinter();
    setWriteFailure(0, ENOSPC);
    tk::msgBox().answer(vbOK, "The test scores could not be printed.");
    tk::click(reader().Command2);
    // Cleared before any ASSERT can return early and leave the failure or the variable set for
    // later tests.
    clearWriteFailure();
    qunsetenv("CORVANDEL_PRINT_PDF");
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history[0].prompt,
              "The test scores could not be printed. " + pdf + " could not be saved.\r\rThe disk is full.");
    // The failed save leaves the file's earlier contents in place.
    EXPECT_EQ(tk::fileBytes(pdf), "printed before");
}

} // namespace
