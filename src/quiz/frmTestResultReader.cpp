#include "quiz/frmTestResultReader.h"

#include "formats/ExerciseTypes.h"
#include "quiz/ResultsFolder.h"
#include "quiz/TestResultFile.h"
#include "runtime/FileWaits.h"
#include "runtime/Printer.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"

#include <QDir>
#include <QLocale>

#include <memory>

using namespace rt;

namespace {

constexpr double kNameWidth = 3000;       // names are padded to this width in the window's font
constexpr double kPageEnd = 15000;        // a row below this starts a new page
const char* const kUnreadable = "?";

void showEditor()
{
    if (Forms::exists(editorOf(ExerciseType::MultiChoice)))
        Forms::get(editorOf(ExerciseType::MultiChoice)).Show();
}

std::optional<int> readScore(const QString& path)
{
    if (!isRegularFileInItsFolder(path))
        return std::nullopt;
    try {
        return TestResultFile::score(readFileBytes(path, TestResultFile::kMaxBytes));
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// What the results folder of an exercise holds, as the job layer found it.
struct Listing {
    QString folder;        // the results folder; empty when there is none
    QString refusedLink;   // a link in its place that is not followed, and who laid it
    QString linkOwner;
    bool mayList = true;
    struct Row {
        QString file;
        QDateTime date;
        std::optional<int> score;
    };
    std::vector<Row> rows;
};

Listing listResults(const QString& exerciseFolder, const QString& exerciseFileName)
{
    Listing l;
    // The results folder, reached through links as the test writes it.
    l.folder = results::existingFolder(exerciseFolder, exerciseFileName, &l.refusedLink);
    if (!l.refusedLink.isEmpty()) {
        l.linkOwner = results::linkNotFollowed(l.refusedLink);
        return l;
    }
    l.mayList = results::mayList(l.folder);
    if (!l.mayList)
        return l;
    for (const QString& file : results::listResultFiles(l.folder)) {
        const QString path = joinPath(l.folder, file);
        Listing::Row row{file, {}, readScore(path)};
        ignoreFailure([&] { row.date = fileDate(path); });
        l.rows.push_back(row);
    }
    return l;
}

} // namespace

frmTestResultReader::frmTestResultReader() : Form(FormName)
{
    setClientSize(9150, 4545);

    Label1.Move(360, 240, 3015, 255);
    Label1.setCaption("Name");
    Label2.Move(4200, 240, 735, 255);
    Label2.setCaption("% Score");
    Label3.Move(5160, 240, 2655, 255);
    Label3.setCaption("Date and Time");

    List1.Move(360, 480, 8415, 2460);
    List1.setFont(font("MS Sans Serif", 9.75));
    List1.setMultiSelect(2);
    // The score and the date stand under their headings.
    List1.setTabStops({4200 - 360, 5160 - 360});

    Command3.Move(480, 3240, 1695, 495);
    Command3.setCaption("Copy Entire List To Clipboard");
    Command4.Move(480, 3840, 1695, 495);
    Command4.setCaption("Copy Selected Items To Clipboard");
    Command2.Move(4080, 3840, 1095, 495);
    Command2.setCaption("Print Scores");
    Command1.Move(7320, 3840, 1455, 495);
    Command1.setCaption("Close and Return");
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    closeBoxClicks(Command1);
}

QString frmTestResultReader::dateText(const QDateTime& when)
{
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    if (!timeFormat.contains(u's')) {
        const qsizetype minutes = timeFormat.lastIndexOf(QStringLiteral("mm"));
        if (minutes >= 0)
            timeFormat.insert(minutes + 2, QStringLiteral(":ss"));
    }
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' + locale.toString(when.time(), timeFormat);
}

void frmTestResultReader::Form_Load()
{
    auto& m = RORozoModule;
    const QString exerciseFolder = m.ExerciseFolder.toString();
    const QString exerciseFile = m.ExerciseFileName;
    // Listed and read on the job layer, the window up and drawing: the results may lie on a share.
    setCaption("View Test Results for " + m.QuizTitle.toString() + " (" + m.ExerciseFileName + ")");
    if (!exerciseFolder.isEmpty())
        Show();
    const FileAction action;
    const auto found = std::make_shared<Listing>();
    const QString waitedFor = withTrailingSeparator(exerciseFolder);
    const FileWait wait = exerciseFolder.isEmpty()
                              ? FileWait::Done
                              : waitOnFiles(waitedFor, [=] { *found = listResults(exerciseFolder, exerciseFile); });
    const Listing& listing = *found;
    const auto refuse = [this](const QString& place, const QString& why) {
        // Results this account may not see, or could not reach, are not "no results".
        MsgBox("The test results of this exercise cannot be read in\r" + QDir::toNativeSeparators(place) + "\r\r" +
                   why,
               vbOKOnly + vbExclamation, "Path/File Access Error");
        Unload();
        showEditor();
    };
    if (wait != FileWait::Done) {
        refuse(NotReached(waitedFor, wait).folder().chopped(1), LoadResString(wait == FileWait::Cancelled ? 318 : 317));
        return;
    }
    if (!listing.refusedLink.isEmpty()) {
        refuse(listing.refusedLink.chopped(1), LoadResString(312).arg(listing.linkOwner));
        return;
    }
    if (!listing.mayList) {
        refuse(listing.folder.chopped(1),
               "This account may not see which files that folder holds: only the account that made it and, in a "
               "class folder set up for them, the teachers' group may.");
        return;
    }
    if (listing.rows.empty()) {
        MsgBox("No test data has been saved for this exercise.", vbOKOnly, "No Test Data.");
        Unload();
        showEditor();
        return;
    }
    m.ResultFileCount = int(listing.rows.size()) + 1;

    for (const Listing::Row& row : listing.rows) {
        const QString name = row.file.left(row.file.size() - 4);
        QString padded = name;
        while (textWidthTwips(Font(), padded) < kNameWidth)
            padded += u' ';
        ResultNames << padded;
        ResultPaths << joinPath(listing.folder, row.file);
        ResultDates << (row.date.isValid() ? dateText(row.date) : QString());
        ResultScores.push_back(row.score);
        names_ << name;
    }
    for (int i = 0; i < ResultNames.size(); ++i)
        List1.AddItem(ResultNames[i] + u'\t' + scoreText(i) + u'\t' + ResultDates[i]);
    Show();
}

QString frmTestResultReader::scoreText(int row) const
{
    return ResultScores[size_t(row)] ? QString::number(*ResultScores[size_t(row)]) + u'%'
                                     : QString::fromLatin1(kUnreadable);
}

void frmTestResultReader::copyRows(bool selectedOnly)
{
    System().clearClipboard();
    // The rows as another program takes them in: the name as it is, not padded to the list's
    // column, and the platform's line end after each.
    QString text;
    for (int i = 0; i < List1.ListCount(); ++i)
        if (!selectedOnly || List1.Selected(i))
            text += (i < names_.size() ? names_[i] + u'\t' + scoreText(i) + u'\t' + ResultDates[i] : List1.List(i)) +
                    u'\n';
    System().setClipboardText(text);
}

void frmTestResultReader::Command3_Click() { copyRows(false); }

void frmTestResultReader::Command4_Click() { copyRows(true); }

void frmTestResultReader::printHeader()
{
    const auto& m = RORozoModule;
    PrinterCanvas& p = Printer();
    p.Print(QString());
    p.setCurrentX(1000);
    p.setFontUnderline(true);
    p.Print("Test scores for " + m.QuizTitle.toString() + " (" + m.ExerciseFileName + ")");
    p.setFontUnderline(false);
    p.Print(QString());
    p.setCurrentX(1000);
    p.Print(QString());
    p.setFontSize(11);
    p.setCurrentX(1000);
    p.Print("Name", false);
    p.setCurrentX(4000);
    p.Print(" %", false);
    p.setCurrentX(5000);
    p.Print("Date and Time");
    p.Print(QString());
}

void frmTestResultReader::printScores()
{
    PrinterCanvas& p = Printer();
    p.setOrientation(vbPRORPortrait);
    p.setFont(font("Arial", 12));
    printHeader();
    for (int i = 0; i < ResultNames.size(); ++i) {
        if (p.CurrentY() > kPageEnd) {
            p.NewPage();
            p.setFontSize(12);
            printHeader();
        }
        p.setCurrentX(1000);
        p.Print(ResultNames[i], false);
        p.setCurrentX(4000);
        p.Print(ResultScores[i] ? QStringLiteral(" %1 ").arg(*ResultScores[i]) : QString::fromLatin1(kUnreadable),
                false);
        p.setCurrentX(5000);
        p.Print(ResultDates[i]);
    }
    p.EndDoc();
}

void frmTestResultReader::Command2_Click()
{
    try {
        printScores();
    } catch (const RuntimeError& e) {
        // A document the printer failed on is dropped, not left half sent.
        ignoreFailure([] { Printer().KillDoc(); });
        MsgBox(printFailure(e, "The test scores could not be printed.", "There may be a problem with the printer."));
    }
}

void frmTestResultReader::Command1_Click()
{
    Unload();
    RORozoModule.ResultFileCount = 0;
    showEditor();
}

RT_REGISTER_FORM(frmTestResultReader)
