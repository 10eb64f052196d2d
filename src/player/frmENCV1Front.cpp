/*
 * Shows one unit of the demo course as pages of exercise rows, each with a number, picture, title,
 * description and an arrow that opens it. Form_Load reads the unit's count and titles through
 * demo::text into RORozoModule and pages_, and fillRows redraws the rows of page_. A chosen row
 * shows a red marker and a recoloured arrow. Previous and Next turn pages when clicked, and also
 * when they only receive keyboard focus; mouseFlag_ and turnedByFocus_ keep one press from turning
 * two pages. Opening an exercise reads it through ExerciseReaders, hides this page and loads the
 * type's window, and shows this page again if that window unloads itself.
 */
#include "player/frmENCV1Front.h"

#include "formats/TextFormat.h"
#include "player/ExerciseReaders.h"
#include "formats/ExerciseTypes.h"
#include "player/PlayerMessages.h"
#include "runtime/FileWaits.h"
#include "runtime/Services.h"
#include "shell/FrontPage.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"
#include "runtime/PathText.h"


using namespace rt;

namespace {

// What a form's Load raises when the form unloaded itself in its own load.
constexpr int kObjectUnloaded = 364;

// Row r's top is kFirstRowTop + kRowPitch * r: row 2 starts at 1140 + 2460 = 3600, and each row's
// controls sit at fixed offsets from it.
constexpr double kFirstRowTop = 1140, kRowPitch = 1230;
constexpr OleColor kENCV1FrontBackground = RGB(244, 246, 252);
constexpr OleColor kInk = RGB(0, 0, 64);

} // namespace

frmENCV1Front::frmENCV1Front() : Form(FormName)
{
    setCaption("Corvandel Demo Course");
    setClientSize(11880, 8205);
    setBackColor(kENCV1FrontBackground);

    Label5.Move(240, 180, 11400, 600);
    Label5.setAlignment(vbCenter);
    Label5.setFont(font("Arial", 21.75, true));
    Label5.setForeColor(RGB(255, 255, 255));
    Label5.setBackColor(RGB(64, 96, 160));
    Label5.setBorderStyle(1);

    // Each control array gets indices 0 to kRows - 1, one element per row, before the loop below
    // addresses them.
    Label3.add(0, kRows - 1);
    Label1.add(0, kRows - 1);
    Image1.add(0, kRows - 1);
    Label2.add(0, kRows - 1);
    Label4.add(0, kRows - 1);
    Command5.add(0, kRows - 1);
    const QCursor hand(Qt::PointingHandCursor);
    for (int r = 0; r < kRows; ++r) {
        const double top = kFirstRowTop + kRowPitch * r;
        Label& marker = Label3(r);
        marker.Move(180, top + 330, 360, 480);
        marker.setCaption(QStringLiteral("\u25B6"));
        marker.setFont(font("Arial", 18, true));
        marker.setForeColor(RGB(192, 0, 0));
        marker.setBackStyle(0);
        marker.setVisible(false);

        Label& number = Label1(r);
        number.Move(540, top + 270, 720, 600);
        number.setAlignment(vbCenter);
        number.setFont(font("Arial", 24, true));
        number.setForeColor(kNumber);
        number.setBackStyle(0);

        Image& picture = Image1(r);
        picture.Move(1320, top + 60, 1440, 1044);
        picture.setStretch(true);
        picture.setBorderStyle(1);

        Label& title = Label2(r);
        title.Move(3000, top + 120, 6720, 480);
        title.setFont(font("Arial", 15.75, true));
        title.setForeColor(kInk);
        title.setBackStyle(0);

        Label& text = Label4(r);
        text.Move(3000, top + 600, 6720, 480);
        text.setFont(font("Arial", 12));
        text.setForeColor(RGB(64, 64, 64));
        text.setBackStyle(0);

        // The marker is left out, so clicks on a row's number, picture, title or text all select
        // the row; only the arrow opens it.
        for (Control* c : std::initializer_list<Control*>{&number, &picture, &title, &text}) {
            c->setMousePointer(vbCustom);
            c->setMouseIcon(hand);
            c->Click = [this, r] { Row_Click(r); };
        }

        CommandButton& arrow = Command5(r);
        arrow.Move(10080, top + 240, 1440, 660);
        arrow.setCaption(QStringLiteral("\u2192"));
        arrow.setFont(font("Arial", 24, true));
        arrow.setStyle(1);
        arrow.setBackColor(kArrow);
        arrow.setToolTipText("Open this exercise");
        // Arrows take tab stops 2 onward, after Previous at 1.
        arrow.setTabIndex(2 + r);
        arrow.Click = [this](int index) { Command5_Click(index); };
        arrow.GotFocus = [this](int index) { Command5_GotFocus(index); };
        arrow.MouseDown = [this](int index, int b, int s, double x, double y) { Command5_MouseDown(index, b, s, x, y); };
    }

    Command3.Move(2280, 7440, 1695, 495);
    Command3.setCaption(QStringLiteral("\u2190 Previous"));
    Command3.setFont(font("Arial", 11.25, true));
    Command3.setTabIndex(1);
    Command3.Click = [this] { Command3_Click(); };
    Command3.GotFocus = [this] { Command3_GotFocus(); };
    Command3.MouseDown = [this](int b, int s, double x, double y) { Command3_MouseDown(b, s, x, y); };

    Label7.Move(4080, 7500, 3720, 420);
    Label7.setAlignment(vbCenter);
    Label7.setFont(font("Arial", 14.25, true));
    Label7.setForeColor(kInk);
    Label7.setBackStyle(0);

    Command4.Move(7905, 7440, 1695, 495);
    Command4.setCaption(QStringLiteral("Next \u2192"));
    Command4.setFont(font("Arial", 11.25, true));
    Command4.setTabIndex(7);
    Command4.Click = [this] { Command4_Click(); };
    Command4.GotFocus = [this] { Command4_GotFocus(); };
    Command4.MouseDown = [this](int b, int s, double x, double y) { Command4_MouseDown(b, s, x, y); };

    Command1.Move(10200, 7440, 1335, 495);
    Command1.setCaption("Back");
    Command1.setFont(font("Arial", 11.25, true));
    Command1.setTabIndex(8);
    Command1.Click = [this] { Command1_Click(); };
    closeBoxClicks(Command1);

    // The helpers stand outside the page: they only pass the focus on.
    Command7.Move(-2400, 0, 100, 100);
    // Placed off the client area but still focusable. Command7, first in the tab order, sends the
    // focus to the last arrow shown, and Command6, after Back, sends it to the first arrow, so
    // tabbing wraps within the rows. Command8 has no handler and only holds the focus.
    Command7.setTabIndex(0);
    Command7.GotFocus = [this] { Command7_GotFocus(); };
    Command6.Move(-2400, 200, 100, 100);
    Command6.setTabIndex(9);
    Command6.GotFocus = [this] { Command6_GotFocus(); };
    Command8.Move(-2400, 400, 100, 100);
    Command8.setTabIndex(10);
}

void frmENCV1Front::Form_Load()
{
    auto& m = RORozoModule;
    // With a single unit Back ends the program (see Command1_Click), so its tip says Quit.
    if (m.DemoUnitCount == 1)
        Command1.setToolTipText("Quit");
    m.DemoPageLoaded = 1;
    m.DemoExerciseNumber = 1;
    m.DemoExerciseCount = demo::numberIn(demo::exerciseCountId(m.DemoUnit));
    m.CaptionBanner = demo::text(demo::unitTitleId(m.DemoUnit));
    setCaption(QStringLiteral("Corvandel Demo Course - ") + m.CaptionBanner);
    // The banner is fitted 120 units narrower than its label.
    textfit::showOnOneLine(Label5, FrontPage::bannerText(), Label5.Width() - 120);

    pages_ = demo::UnitPages(m.DemoExerciseCount);
    // page_ must be set before showPageLine and fillRows, which both read it.
    page_ = 1;
    showPageLine();
    fillRows();
    Show();
    if (pages_.count() > 0)
        Command5(0).SetFocus();
}

void frmENCV1Front::showPageLine()
{
    // qMax keeps the line at "Page 1 of 1" when pages() is zero. Previous hides on page 1, and
    // Next hides from the last page on.
    Label7.setCaption(QStringLiteral("Page %1 of %2").arg(page_).arg(qMax(1, pages())));
    Command3.setVisible(page_ != 1);
    Command4.setVisible(page_ < pages());
}

void frmENCV1Front::fillRows()
{
    const int unit = RORozoModule.DemoUnit;
    for (int r = 0; r < kRows; ++r) {
        // k is the exercise number shown in row r of page_; rows whose k passes pages_.count() are
        // hidden along with their marker.
        const int k = demo::UnitPages::exerciseAt(page_, r);
        Label1(r).setCaption(QString::number(k));
        const bool shown = k <= pages_.count();
        for (Control* c : std::initializer_list<Control*>{&Label1(r), &Label2(r), &Label4(r), &Image1(r), &Command5(r)})
            c->setVisible(shown);
        if (!shown) {
            Label3(r).setVisible(false);
            continue;
        }
        textfit::showOnOneLine(Label2(r), demo::text(demo::titleId(unit, k)), Label2(r).Width());
        textfit::showOnOneLine(Label4(r), demo::text(demo::descriptionId(unit, k)), Label4(r).Width());
        const int picture = demo::typePicture(demo::text(demo::pathId(unit, k)));
        // When the type gives no picture, the image keeps whatever it showed before.
        if (picture != 0) {
            Image1(r).setPicture(LoadResPicture(picture));
            Image1(r).setToolTipText(LoadResString(picture + 9799));
        }
    }
}

void frmENCV1Front::clearSelection()
{
    // Every row is reset, hidden ones included, so no marker carries over to another page.
    for (int r = 0; r < kRows; ++r) {
        Label3(r).setVisible(false);
        Command5(r).setBackColor(kArrow);
        Label1(r).setForeColor(kNumber);
    }
}

void frmENCV1Front::selectRow(int r, bool focusArrow)
{
    // An already chosen row is left alone. SetFocus below runs Command5_GotFocus, which calls
    // selectRow again for the same row.
    if (rowChosen(r))
        return;
    clearSelection();
    Label3(r).setVisible(true);
    Command5(r).setBackColor(kChosenArrow);
    if (focusArrow)
        Command5(r).SetFocus();
}

// Uses the default focusArrow; the mouse-down and focus callers pass false because their arrow is
// already taking the focus.
void frmENCV1Front::Row_Click(int index) { selectRow(index); }

void frmENCV1Front::Command5_MouseDown(int index, int, int, double, double) { selectRow(index, false); }

void frmENCV1Front::Command5_GotFocus(int index)
{
    // Focus reaching an arrow ends any mouse use of Previous or Next, so their next GotFocus
    // counts as keyboard again.
    mouseFlag_ = false;
    selectRow(index, false);
}

void frmENCV1Front::pageOn(bool byMouse)
{
    if (page_ >= pages())
        return;
    if (byMouse)
        mouseFlag_ = true;
    clearSelection();
    ++page_;
    fillRows();
    showPageLine();
    // showPageLine hides Next on the last page, so a mouse user's focus moves to the off-page
    // Command8.
    if (byMouse && page_ == pages())
        Command8.SetFocus();
}

void frmENCV1Front::pageBack(bool byMouse)
{
    if (page_ <= 1)
        return;
    if (byMouse)
        mouseFlag_ = true;
    clearSelection();
    --page_;
    fillRows();
    showPageLine();
    // The same for Previous, which is hidden on page 1.
    if (byMouse && page_ == 1)
        Command8.SetFocus();
}

// Marks mouse use so the button's GotFocus does not turn the page; its Click does.
void frmENCV1Front::Command4_MouseDown(int, int, double, double) { mouseFlag_ = true; }
void frmENCV1Front::Command3_MouseDown(int, int, double, double) { mouseFlag_ = true; }

void frmENCV1Front::Command4_Click()
{
    // A click after a page turned by Command4_GotFocus only clears the mark, so one press never
    // turns two pages.
    if (turnedByFocus_ == &Command4) {
        turnedByFocus_ = nullptr;
        return;
    }
    pageOn(true);
}

void frmENCV1Front::Command3_Click()
{
    if (turnedByFocus_ == &Command3) {
        turnedByFocus_ = nullptr;
        return;
    }
    pageBack(true);
}

void frmENCV1Front::Command4_GotFocus()
{
    // Keyboard focus arriving on Next turns the page forward and hands the focus to the new page's
    // first arrow. Nothing happens for mouse use, on the last page, or on page 1 when row 0 is
    // chosen.
    if (mouseFlag_ || (page_ == 1 && rowChosen(0)) || page_ >= pages())
        return;
    pageOn(false);
    turnedByFocus_ = &Command4;
    Command5(0).SetFocus();
}

void frmENCV1Front::Command3_GotFocus()
{
    // The mirror of Command4_GotFocus: the earlier page's last arrow takes the focus. Nothing
    // happens on page 1, or on the last page when its last row is chosen.
    if (mouseFlag_ || (page_ == pages() && rowChosen(lastRow())) || page_ <= 1)
        return;
    pageBack(false);
    turnedByFocus_ = &Command3;
    Command5(kRows - 1).SetFocus();
}

void frmENCV1Front::Command6_GotFocus() { Command5(0).SetFocus(); }

void frmENCV1Front::Command7_GotFocus()
{
    // On the last page lastRow() is used, on other pages the final row; a negative result leaves
    // the focus where it is.
    const int last = page_ == pages() ? lastRow() : kRows - 1;
    if (last >= 0)
        Command5(last).SetFocus();
}

void frmENCV1Front::Command5_Click(int index)
{
    // Clears a pending mark so a later Next or Previous click is not swallowed.
    turnedByFocus_ = nullptr;
    openExercise(demo::UnitPages::exerciseAt(page_, index));
}

void frmENCV1Front::openExercise(int k)
{
    auto& m = RORozoModule;
    const QString coursePath = demo::text(demo::pathId(m.DemoUnit, k));
    QString courseFolder;
    try {
        // An unreachable course folder is reported under the exercise's file name: "Unit1\Ex3.QXL"
        // becomes "Unit1/Ex3.QXL" so fileName yields "Ex3.QXL".
        courseFolder = demo::courseFolder();
    } catch (const rt::NotReached& e) {
        reportUnopened(e, rt::pathtext::fileName(QString(coursePath).replace(u'\\', u'/')), e.path());
        return;
    }
    // The module's demo fields are set before the type check, so they name this exercise even when
    // it is not opened.
    m.DemoExercisePath = demo::fileUnder(courseFolder, coursePath);
    m.DemoExerciseNumber = k;
    m.DemoExerciseTitle = demo::text(demo::titleId(m.DemoUnit, k));
    m.DemoExerciseText = demo::text(demo::descriptionId(m.DemoUnit, k));

    const ExerciseTypeInfo* type = typeOfPathExactly(coursePath);
    // A path with no known type is ignored without a message.
    if (!type)
        return;
    const QString path = m.DemoExercisePath;
    const QString fileTitle = rt::pathtext::fileName(path);
    try {
        // An empty path goes through the same catch, so it reads as "File Not Found".
        if (path.isEmpty())
            throw RuntimeError(err::FileNotFound);
        // False means refused, with its message already shown.
        if (!ExerciseReaders::read(type->type, ExerciseToRead::chosen(type->type, path, fileTitle)))
            return;
    } catch (const RuntimeError& e) {
        reportUnopened(e, fileTitle, path);
        return;
    }

    const QString window = QString::fromLatin1(type->window);
    // If the type's window is not registered, this page stays shown.
    if (!Forms::exists(window))
        return;
    Hide();
    // The front page lays itself out and shows itself; one that refuses its exercise goes
    // again in its load, and this page comes back.
    try {
        Forms::get(window).Load();
    } catch (const RuntimeError& e) {
        // Only the unload-in-load error is absorbed; any other goes on to the caller.
        if (e.number() != kObjectUnloaded)
            throw;
        Show();
    }
}

void frmENCV1Front::Command1_Click()
{
    // With several units Back unloads this page, and Form_Unload shows the unit index; with one
    // unit it asks before ending the program.
    if (RORozoModule.DemoUnitCount > 1) {
        Unload();
        return;
    }
    if (MsgBox("Are you sure you want to quit?", vbYesNo + vbQuestion) == vbYes)
        End();
}

void frmENCV1Front::Form_Unload(int& Cancel)
{
    // This handler never sets Cancel.
    if (RORozoModule.DemoUnitCount > 1 && Forms::exists(QStringLiteral("frmUnitIndex")))
        Forms::get(QStringLiteral("frmUnitIndex")).Show();
}

RT_REGISTER_FORM(frmENCV1Front)
