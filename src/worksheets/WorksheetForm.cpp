/*
 * Holds the frame that every worksheet window shares and the kind-choice layout built on it. The
 * constructor places the four buttons, the copies label and the box lines from a Places record,
 * and the < and > buttons keep the copy count between 1 and 99. Print runs a fixed sequence: the
 * kind's checks and confirmation, then set-up, header, the kind's pages and EndDoc under a busy
 * pointer, then afterPrint and Unload. Each kind of failure ends the document in its own way.
 * KindChoiceForm builds one option, description, frame and picture per Table kind, all at the same
 * index, and records the chosen index in WorksheetKind.
 */
#include "worksheets/WorksheetForm.h"

#include "runtime/Errors.h"
#include "runtime/Services.h"
#include "shell/FrontPage.h"
#include "shell/RORozoModule.h"
#include "worksheets/MatchSheets.h"
#include "runtime/PathText.h"


using namespace rt;

namespace {
// The grey behind the window, the copies caption and each kind's option and description.
constexpr OleColor kBack = 0xE0E0E0;
// Fills each kind's frame label, which shows as a border 120 wide around its sample picture.
constexpr OleColor kOrange = 0x0080FF;
} // namespace

// ---- Paper ------------------------------------------------------------------------------

namespace paper {

// Printing an empty text with a line end moves down one line in the font then set, so the step's
// height follows the current font size.
void spacingLine(PrinterCanvas& p) { p.Print(QString(), true); }
void emptyLine(PrinterCanvas& p) { p.Print(QString(), true); }

void at(PrinterCanvas& p, double x, const QString& text, bool newline)
{
    p.setCurrentX(x);
    p.Print(text, newline);
}

// The printable width is truncated toward zero, so a width of 11905.7 gives 11905.
int pageWidth(PrinterCanvas& p) { return int(p.ScaleWidth()); }

QString numbered(int n) { return QString::number(n) + QStringLiteral(".  "); }

} // namespace paper

// ---- The frame --------------------------------------------------------------------------

WorksheetForm::WorksheetForm(const char* name, const Places& places) : Form(name), places_(places)
{
    setClientSize(11910, 8235);
    setBackColor(kBack);
    setCaption(QString::fromLatin1(places.caption));

    // Each button takes its rectangle's left, top, width and height unchanged.
    auto button = [](CommandButton& b, const QRectF& r, const char* caption) {
        b.Move(r.left(), r.top(), r.width(), r.height());
        b.setCaption(QString::fromLatin1(caption));
    };
    button(Command2, places.less, "<");
    button(Command3, places.more, ">");
    button(Command1, places.print, "Print");
    button(Command4, places.back, "Return");
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };

    Label3.Move(places.copies.left(), places.copies.top(), places.copies.width(), places.copies.height());
    Label3.setBackColor(vbWhite);
    Label3.setAlignment(2);
    Label3.setFont(font("Arial", 14.25, true));

    // Line1 is indexed from 1. Each rectangle supplies the line's two end points, not a box.
    for (int i = 0; i < int(places.lines.size()); ++i) {
        const QRectF& l = places.lines[i];
        Line1.add(i + 1).setPoints(l.left(), l.top(), l.right(), l.bottom());
    }
}

void WorksheetForm::showCopies() { Label3.setCaption(QString::number(CopyCount)); }

void WorksheetForm::Command2_Click()
{
    // With 1 copy, < does nothing, so the count never drops below 1.
    if (CopyCount < 2)
        return;
    --CopyCount;
    showCopies();
}

void WorksheetForm::Command3_Click()
{
    // With 99 copies, > does nothing, so the count never exceeds 99.
    if (CopyCount > 98)
        return;
    ++CopyCount;
    showCopies();
}

void WorksheetForm::Command4_Click() { Unload(); }

// Runs for Return and after a successful print, because both call Unload. It shows the window
// named by Places.
void WorksheetForm::Form_Unload(int&) { leaving::showAfterWorksheet(places_.frontPage, places_.editor); }

namespace {

// While a sheet is made (its pictures read, the document written) the window is drawn again
// without the confirmation over it, and the pointer shows that the program is busy.
class BusyPointer {
public:
    // The pointer in use is saved before the hourglass is set, so the destructor puts back
    // whatever was there. Copying is deleted so that the restore happens exactly once.
    explicit BusyPointer(Form& f) : before_(screenMousePointer())
    {
        setScreenMousePointer(vbHourglass);
        f.Refresh();
    }
    ~BusyPointer() { setScreenMousePointer(before_); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    int before_;
};

} // namespace

// No printer call is made until a kind is chosen, its own questions pass, the user confirms, and
// prepare succeeds.
void WorksheetForm::Command1_Click()
{
    const int kind = chosenKind();
    if (kind < 0) {
        MsgBox("Please select a worksheet to print.");
        return;
    }
    if (!beforeConfirm(kind))
        return;
    // The two-argument arg fills %2 and %3 together. For 2 copies of Line Jumble this gives
    // "Printing 2 copies of Line Jumble".
    const QString prompt = QStringLiteral("Printing %1 %2 of %3")
                               .arg(CopyCount)
                               .arg(CopyCount == 1 ? QStringLiteral("copy") : QStringLiteral("copies"), kindName(kind));
    if (MsgBox(prompt, vbOKCancel, "Confirm Print?") != vbOK) {
        MsgBox("Printing Cancelled.");
        return;
    }
    if (!prepare(kind))
        return;
    try {
        // The busy pointer lives only inside the try block. It is destroyed during unwinding,
        // before any handler shows its message box, so the normal pointer is already back.
        const BusyPointer busy(*this);
        P().setDocumentName(documentName(kind));
        SetUpWorksheetPrinter();
        PrintWorksheetHeader();
        printKind(kind);
        P().EndDoc();
    } catch (const matchsheets::PictureNotShown& e) {
        ignoreFailure([this] { P().KillDoc(); });
        MsgBox(QStringLiteral("The picture \"%1\" cannot be shown. The exercise could not be printed.").arg(e.name), vbOKOnly,
               "Print Aborted.");
        return;
    } catch (const RuntimeError& e) {
        AbortWorksheetPrint(&e);
        return;
    } catch (const Abort&) {
        AbortWorksheetPrint();
        return;
    } catch (const Drop&) {
        ignoreFailure([this] { P().KillDoc(); });
        return;
    }
    // Reached only after EndDoc returned, so afterPrint and the window's unload follow a finished
    // document only.
    EndWorksheetPrint();
}

void WorksheetForm::SetUpWorksheetPrinter()
{
    PrinterCanvas& p = P();
    // The copy count is passed to the printer rather than printing the pages several times.
    p.setCopies(CopyCount);
    p.setOrientation(vbPRORPortrait);
    p.setFont(font("Arial", 12));
}

QString WorksheetForm::titleLine() const
{
    if (RORozoModule.ExerciseFileName.isEmpty())
        return QStringLiteral("Untitled Exercise");
    // For example, a banner "Dialogue" with the file "c:/ex/unit1.dlg" gives "Dialogue -
    // c:/ex/unit1.dlg". The document name uses only the base name.
    return RORozoModule.CaptionBanner + QStringLiteral(" - ") + RORozoModule.ExerciseFileName;
}

QString WorksheetForm::documentName(int kind) const
{
    // Unlike the title line, this carries no banner and names the sheet kind after the exercise.
    const QString exercise = RORozoModule.ExerciseFileName.isEmpty()
                                 ? QStringLiteral("Untitled Exercise")
                                 : rt::pathtext::completeBaseName(RORozoModule.ExerciseFileName);
    return exercise + QStringLiteral(" - ") + kindName(kind);
}

void WorksheetForm::PrintWorksheetHeader()
{
    PrinterCanvas& p = P();
    paper::spacingLine(p);
    p.setCurrentX(1000);
    // A kind that sets titleTop_ puts the title at a fixed height. Otherwise the title follows the
    // spacing line.
    if (titleTop_ >= 0)
        p.setCurrentY(titleTop_);
    p.setFontUnderline(true);
    p.Print(titleLine(), true);
    // Underline is switched off so that the kind's own text below the title is plain.
    p.setFontUnderline(false);
}

void WorksheetForm::StartNewWorksheetPage()
{
    // A long sheet takes seconds: between its pages the windows draw again (the pointer stays
    // busy and no click is taken).
    drawWhileBusy();
    PrinterCanvas& p = P();
    p.NewPage();
    // A page that breaks inside bold or italic text still gets a plain header.
    rt::Font plain = p.Font();
    plain.Size = 12;
    plain.Bold = plain.Italic = false;
    p.setFont(plain);
    PrintWorksheetHeader();
}

bool WorksheetForm::newPageBefore(double top, double room, double foot)
{
    // A negative foot stands for the page's ScaleHeight. For example, with a top of 15000, room of
    // 300 and a foot of 15100, 15300 passes the foot and a new page starts. A total exactly at the
    // foot still fits.
    if (top + room <= (foot < 0 ? P().ScaleHeight() : foot))
        return false;
    StartNewWorksheetPage();
    return true;
}

void WorksheetForm::lineOnPage()
{
    PrinterCanvas& p = P();
    // The font is saved before the test, because a new page resets it to plain 12 point for the
    // header.
    const rt::Font font = p.Font();
    if (!newPageBefore(p.CurrentY(), p.TextHeight(QStringLiteral("A"))))
        return;
    // After a break, an empty line separates the header from the continued text, and then the
    // saved font returns.
    paper::emptyLine(p);
    p.setFont(font);
}

// Called once the document has ended: the kind's reset, then the window closes.
void WorksheetForm::EndWorksheetPrint()
{
    // afterPrint runs before Unload, because Unload opens the next window through Form_Unload.
    afterPrint();
    Unload();
}

void WorksheetForm::AbortWorksheetPrint(const RuntimeError* failure)
{
    ignoreFailure([this] { P().KillDoc(); });
    const QString lead = QStringLiteral("Exercise could not be printed.");
    const QString printer = QStringLiteral("There may be an error with the printer.");
    // With a failure, printFailure combines it with the two sentences. Without one, they are
    // joined by a single blank.
    MsgBox(failure ? printFailure(*failure, lead, printer) : lead + u' ' + printer, vbOKOnly, "Print Aborted.");
}

// ---- Forms with a choice of kinds -------------------------------------------------------

KindChoiceForm::KindChoiceForm(const char* name, const Table& table) : WorksheetForm(name, table.places), table_(table)
{
    Label2.Move(table.copiesLabel.left(), table.copiesLabel.top(), table.copiesLabel.width(), table.copiesLabel.height());
    Label2.setCaption("Number of Copies");
    Label2.setFontBold(true);
    Label2.setBackColor(kBack);
    Label2.setAlignment(2);

    // The option, description, frame and picture for kind k all share index k. Other code
    // addresses a kind by that one index in each array.
    for (int k = 0; k < int(table.kinds.size()); ++k) {
        const Kind& kind = table.kinds[k];
        OptionButton& o = Option1.add(k);
        // A caption drawn wider than the button's design width widens the button, never past
        // its description.
        const rt::Font bold = font("MS Sans Serif", 9.75, true);
        // std::clamp needs its lower bound no higher than its upper, which is why max is used. For
        // example, with an option width of 1695 and descriptions at 2640, the upper bound is 2280.
        // A caption 1500 wide gives 1980, and one 2000 wide is held to 2280.
        const double wide = textWidthTwips(bold, QString::fromLatin1(kind.caption)) + 480;
        o.Move(240, kind.optionTop, std::clamp(wide, kind.optionWidth, std::max(kind.optionWidth, table.descriptionLeft - 360)),
               table.optionHeight);
        o.setCaption(QString::fromLatin1(kind.caption));
        o.setFont(font("MS Sans Serif", 9.75, true));
        o.setBackColor(kBack);
        o.setTabIndex(k);
        o.Click = [this](int i) { Option1_Click(i); };

        Label& d = Label1.add(k);
        d.Move(table.descriptionLeft, kind.descriptionTop, table.descriptionRight - table.descriptionLeft, 495);
        d.setCaption(QString::fromLatin1(kind.description));
        d.setFont(font("Arial", 9));
        d.setBackColor(kBack);
        d.setWordWrap(true);

        const QRectF& r = kind.picture;
        Label& frame = Label4.add(k);
        // The frame is 120 larger on every side, so it shows only as a border around the picture
        // placed over it.
        frame.Move(r.left() - 120, r.top() - 120, r.width() + 240, r.height() + 240);
        frame.setBackColor(kOrange);

        Image& im = Image1.add(k);
        im.Move(r.left(), r.top(), r.width(), r.height());
        im.setStretch(true);
        im.setPicture(Picture(QString::fromLatin1(kind.sample)));
        im.Click = [this](int i) { Image1_Click(i); };
    }
    // Rows are spaced only after every option and description exists and has its font.
    spaceRows();
    // Tab order runs through the kinds in order, then <, >, Print and Return.
    int tab = int(table.kinds.size());
    for (Control* c : {static_cast<Control*>(&Command2), static_cast<Control*>(&Command3),
                       static_cast<Control*>(&Command1), static_cast<Control*>(&Command4)})
        c->setTabIndex(tab++);
}

// Each kind reads as one row: its description starts level with its name and stands as high as
// its lines, and the next kind's name comes a quarter of a line below the lower of the two; a
// kind whose row would begin sooner moves down, with the kinds below it.
void KindChoiceForm::spaceRows()
{
    double end = 0;
    // Worked example: previous end 900 and a quarter description line of 50 give a start of 950. A
    // name centred at 660 is then 290 too high, so the button moves down to put its name at 950.
    // The first kind never moves.
    for (int k = 0; k < int(table_.kinds.size()); ++k) {
        OptionButton& o = Option1(k);
        Label& d = Label1(k);
        // AutoSize makes the label's height follow its wrapped caption, so the end below it counts
        // every line.
        d.setAutoSize(true);
        const double nameHeight = textHeightTwips(o.Font());
        double nameTop = o.Top() + (o.Height() - nameHeight) / 2;
        const double start = end + textHeightTwips(d.Font()) / 4;
        if (k > 0 && nameTop < start) {
            o.setTop(o.Top() + start - nameTop);
            nameTop = start;
        }
        d.setTop(nameTop);
        end = std::max(nameTop + nameHeight, d.Top() + d.Height());
    }
}

QString KindChoiceForm::kindName(int kind) const { return QString::fromLatin1(table_.kinds[kind].caption); }

void KindChoiceForm::Form_Load()
{
    // The box lines lie over the labels that reach up to them, so every box shows whole.
    for (auto& l : Line1)
        l.ZOrder(0);
    // Each load clears the choice and resets the count to one copy, whatever the last print used.
    WorksheetKind = -1;
    CopyCount = 1;
    showCopies();
    // Only the first kind's frame shows at load, although no kind is chosen yet.
    for (auto& f : Label4)
        f.setVisible(f.Index() == 0);
    // A table without an unavailable test leaves every kind enabled.
    for (int k = 0; k < int(table_.kinds.size()); ++k)
        if (table_.unavailable && table_.unavailable(k)) {
            Option1(k).setEnabled(false);
            Image1(k).setEnabled(false);
        }
    // In the player the first kind the exercise supports is chosen, so Print needs no choice.
    if (App::program() == App::Program::Play)
        for (auto& o : Option1)
            if (o.Enabled()) {
                o.setValue(true);
                break;
            }
}

void KindChoiceForm::Option1_Click(int index)
{
    // The kind is stored by index. Print later reads it through chosenKind.
    WorksheetKind = index;
    for (auto& f : Label4)
        f.setVisible(false);
    Label4(index).setVisible(true);
}

// Clicking a sample picture selects that kind's option.
void KindChoiceForm::Image1_Click(int index) { Option1(index).setValue(true); }

// Disables the kind so that it cannot be chosen again until the next load, and moves the choice to
// the first kind. That kind is selected even if it is also disabled.
void KindChoiceForm::WithdrawWorksheetKind(int kind)
{
    Option1(kind).setEnabled(false);
    Image1(kind).setEnabled(false);
    Label4(kind).setVisible(false);
    Option1(0).setValue(true);
    Label4(0).setVisible(true);
}
