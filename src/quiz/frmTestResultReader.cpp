/*
 * Lists the test result files of the open quiz while the window is up, then fills five parallel
 * lists (padded name, path, date, score, account), one entry per file, plus a list box row for
 * each. A folder that cannot be reached, is refused or holds no results gets a message, unloads
 * the window and shows the Multi-Choice editor again. Files another account could have changed are
 * named in a warning and left out. The copy buttons rebuild tab-separated rows from the unpadded
 * names, and printing writes a header and then one line per result, starting new pages as needed.
 * Closing clears ResultFileCount and returns to the editor.
 */
#include "quiz/frmTestResultReader.h"

#include "formats/ExerciseTypes.h"
#include "quiz/ResultsFolder.h"
#include "quiz/TestResultFile.h"
#include "runtime/FileWaits.h"
#include "runtime/Printer.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"

#include <QLocale>

#include <memory>

using namespace rt;

namespace {

// The padded name feeds both the list and the printout; blanks are added one at a time until the
// name's width first reaches at least this.
constexpr double kNameWidth = 3000;       // names are padded to this width in the window's font
constexpr double kPageEnd = 15000;        // a row below this starts a new page
const char* const kUnreadable = "?";

// Only an editor that already exists is shown; none is created here.
void showEditor()
{
    if (Forms::exists(editorOf(ExerciseType::MultiChoice)))
        Forms::get(editorOf(ExerciseType::MultiChoice)).Show();
}

// Why a file or folder another account could have changed is not trusted, in a phrase.
QString flawText(results::Flaw flaw)
{
    // Flaw::None, and any value not named, gives an empty phrase.
    switch (flaw) {
    case results::Flaw::Group: return QStringLiteral("its group is not that of the folder \"Test Results\"");
    case results::Flaw::Mode: return QStringLiteral("its permissions let other accounts change it");
    case results::Flaw::Acl: return QStringLiteral("its access list lets another account or group change it");
    case results::Flaw::None: break;
    }
    return QString();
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
    Label4.Move(7080, 240, 1695, 255);
    Label4.setCaption("Account");

    List1.Move(360, 480, 8415, 2460);
    List1.setFont(font("MS Sans Serif", 9.75));
    List1.setMultiSelect(2);
    // The score, the date and the account that wrote the file stand under their headings.
    List1.setTabStops({4200 - 360, 5160 - 360, 7080 - 360});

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

// Seconds are added only when the short time format has none: ":ss" goes after the last "mm", so
// "h:mm AP" becomes "h:mm:ss AP" and "HH:mm" becomes "HH:mm:ss". A format with no "mm" stays as it
// is.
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
    // With no exercise folder the window is not shown and the wait counts as Done. The listing is
    // left as constructed, so it ends at the "No test data" message.
    if (!exerciseFolder.isEmpty())
        Show();
    const FileAction action;
    const auto found = std::make_shared<results::Listing>();
    const QString waitedFor = withTrailingSeparator(exerciseFolder);
    // `found` is captured by value, so the listing the job fills stays alive as long as the job
    // holds its lambda.
    const FileWait wait = exerciseFolder.isEmpty()
                              ? FileWait::Done
                              : waitOnFiles(waitedFor, [=] { *found = results::listResults(exerciseFolder, exerciseFile); });
    const results::Listing& listing = *found;
    const auto refuse = [this](const QString& place, const QString& why) {
        // Results this account may not see, or could not reach, are not "no results".
        MsgBox("The test results of this exercise cannot be read in\r" + place + "\r\r" + why,
               vbOKOnly + vbExclamation, "Path/File Access Error");
        Unload();
        showEditor();
    };
    // A wait that did not finish names the waited folder without its trailing separator. Text 318
    // explains a cancelled wait, and 317 any other failure.
    if (wait != FileWait::Done) {
        refuse(NotReached(waitedFor, wait).folder().chopped(1), LoadResString(wait == FileWait::Cancelled ? 318 : 317));
        return;
    }
    // Each refusal reason gets its own explanation; `refuse` unloads the window, so no rows are
    // listed.
    if (const auto& refused = listing.refused) {
        using Why = results::Unkeepable::Why;
        if (refused->why == Why::Unguarded)
            refuse(refused->place, "The account " + refused->detail + " owns that folder, and another account could "
                                   "have changed the results in it: " + flawText(refused->flaw) +
                                   ". Remove the folder and make it again as the school's set-up shows.");
        else if (refused->why == Why::ReadOnly)
            refuse(refused->place,
                   "This account may not see which files that folder holds: only the account that made it and, in a "
                   "class folder set up for them, the teachers' group may.");
        else if (refused->why == Why::LinkOfAnother)
            refuse(refused->place, LoadResString(312).arg(refused->detail));
        else
            refuse(refused->place, refused->reason());
        return;
    }
    if (!listing.doubtful.empty()) {
        // Listed apart, with whose they are: a result another account could have changed or
        // put there is not shown as a pupil's.
        QString files;
        for (const results::Listing::Doubtful& d : listing.doubtful)
            files += "\r" + d.file + " (the account " + d.owner + "): " + flawText(d.flaw);
        MsgBox("These files in\r" + listing.folder + "\rare not listed: another account could have changed them." +
                   files,
               vbOKOnly + vbExclamation, "Test Results Not Listed");
    }
    // Doubtful files do not count as rows, so a folder holding only those also ends here, after
    // the warning.
    if (listing.rows.empty()) {
        MsgBox("No test data has been saved for this exercise.", vbOKOnly, "No Test Data.");
        Unload();
        showEditor();
        return;
    }
    // One more than the number of rows: three result files give 4. Closing the window sets it back
    // to 0.
    m.ResultFileCount = int(listing.rows.size()) + 1;

    for (const results::Listing::Row& row : listing.rows) {
        // The last four characters of the file name are dropped to give the pupil's name, so "Ann
        // Lee.abc" lists as "Ann Lee".
        const QString name = row.file.left(row.file.size() - 4);
        QString padded = name;
        while (textWidthTwips(Font(), padded) < kNameWidth)
            padded += u' ';
        ResultNames << padded;
        ResultPaths << joinPath(listing.folder, row.file);
        // A file with no valid date shows an empty date column.
        ResultDates << (row.date.isValid() ? dateText(row.date) : QString());
        ResultOwners << row.owner;
        ResultScores.push_back(row.score);
        names_ << name;
    }
    for (int i = 0; i < ResultNames.size(); ++i)
        List1.AddItem(ResultNames[i] + u'\t' + scoreText(i) + u'\t' + ResultDates[i] + u'\t' + ResultOwners[i]);
    Show();
}

// A readable score shows as "85%"; a file that could not be read shows "?".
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
    // A row with no unpadded name falls back to the list box's own text for that row.
    for (int i = 0; i < List1.ListCount(); ++i)
        if (!selectedOnly || List1.Selected(i))
            text += (i < names_.size() ? names_[i] + u'\t' + scoreText(i) + u'\t' + ResultDates[i] + u'\t' +
                                             ResultOwners[i]
                                       : List1.List(i)) +
                    u'\n';
    System().setClipboardText(text);
}

void frmTestResultReader::Command3_Click() { copyRows(false); }

void frmTestResultReader::Command4_Click() { copyRows(true); }

void frmTestResultReader::printHeader()
{
    const auto& m = RORozoModule;
    PrinterCanvas& p = Printer();
    // Font size 11 set here stays in force after the header, so result rows print at 11 points
    // while the title line prints in the size set before the call.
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
    p.Print("Date and Time", false);
    p.setCurrentX(8000);
    p.Print("Account");
    p.Print(QString());
}

// Before each row the vertical position is checked against kPageEnd. A new page sets size 12 again
// so its title matches the first page's, and the header then repeats the column headings.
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
        // A readable score prints with a blank on each side, for example " 85 ", and an unreadable
        // one prints as "?".
        p.Print(ResultScores[i] ? QStringLiteral(" %1 ").arg(*ResultScores[i]) : QString::fromLatin1(kUnreadable),
                false);
        p.setCurrentX(5000);
        p.Print(ResultDates[i], false);
        p.setCurrentX(8000);
        p.Print(ResultOwners[i]);
    }
    p.EndDoc();
}

void frmTestResultReader::Command2_Click()
{
    // Only RuntimeError is caught; a failure while dropping the document is ignored so that the
    // failure message still appears.
    try {
        printScores();
    } catch (const RuntimeError& e) {
        // A document the printer failed on is dropped, not left half sent.
        ignoreFailure([] { Printer().KillDoc(); });
        MsgBox(printFailure(e, "The test scores could not be printed.", "There may be a problem with the printer."));
    }
}

// The count is cleared only after the window unloads, and the editor is shown last.
void frmTestResultReader::Command1_Click()
{
    Unload();
    RORozoModule.ResultFileCount = 0;
    showEditor();
}

RT_REGISTER_FORM(frmTestResultReader)
