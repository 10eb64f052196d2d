// Controls as screens use them: reading loads the form, finding by name, one set of
// drawing words for forms, picture boxes and the printer.
#include "testkit/Captions.h"
#include "testkit/TestKit.h"

#include "runtime/FreedMemory.h"
#include "runtime/Printer.h"
#include "runtime/Seam.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <sys/resource.h>

#include <cmath>

using namespace rt;

namespace {

class frmParts : public Form {
    RT_FORM(frmParts)
public:
    frmParts() : Form(FormName)
    {
        setClientSize(8000, 6000);
        Frame1.Move(100, 100, 4000, 3000);
        Label1.add(0, 2);
        Picture1.Move(4200, 100, 3000, 3000);
        Picture1.setBackColor(vbWhite);
    }
    Frame Frame1{this, "Frame1"};
    ControlArray<Label> Label1{&Frame1, "Label1"};
    TextBox Text1{this, "Text1"};
    CommandButton Command1{this, "Command1"};
    Shape Shape1{this, "Shape1"};
    rt::Line Line1{this, "Line1"};
    ListBox List1{this, "List1"};
    ComboBox Combo1{this, "Combo1"};
    Timer Timer1{this, "Timer1"};
    PictureBox Picture1{this, "Picture1"};
    CommonDialog CommonDialog1{this, "CommonDialog1"};
    OptionButton Option1{this, "Option1"};

    void Form_Load() override
    {
        Label1(1).setAlignment(vbCenter);
        Text1.setMaxLength(7);
        Command1.setDefault(true);
        Shape1.setFillColor(vbRed);
        Line1.setBorderColor(vbBlue);
        List1.setSorted(true);
        Combo1.setStyle(2);
        Timer1.setInterval(250);
        Picture1.setAutoSize(true);
        Frame1.setCaption("Sounds");
        CommonDialog1.setFileName("a.QXL");
        Text1.setTabIndex(3);
    }
};
RT_REGISTER_FORM(frmParts)

class frmChoices : public Form {
    RT_FORM(frmChoices)
public:
    frmChoices() : Form(FormName)
    {
        setClientSize(4000, 2000);
        setBackColor(vbWhite);
        for (auto* c : {static_cast<CaptionedControl*>(&Check1), static_cast<CaptionedControl*>(&Option1)}) {
            c->setCaption("WWWW MMMM");
            c->setFont(font("Arial", 12, true));
            c->setBackColor(vbWhite);
            c->setForeColor(0x800000);
        }
        Check1.Move(100, 100, 3000, 400);
        Option1.Move(100, 700, 3000, 400);
        Text1.setMultiLine(true);
        Text1.setLocked(true);
        Text1.Move(100, 1200, 3500, 700);
    }
    CheckBox Check1{this, "Check1"};
    OptionButton Option1{this, "Option1"};
    TextBox Text1{this, "Text1"};
};
RT_REGISTER_FORM(frmChoices)

class frmFullBoxes : public Form {
    RT_FORM(frmFullBoxes)
public:
    frmFullBoxes() : Form(FormName)
    {
        setClientSize(6000, 3000);
        Text1.Move(100, 100, 5000, 400);
        Text1.setMaxLength(8);
        Text2.setMultiLine(true);
        Text2.Move(100, 700, 5000, 2000);
        Text2.setMaxLength(8);   // a line break is two of them
    }
    TextBox Text1{this, "Text1"};
    TextBox Text2{this, "Text2"};
};
RT_REGISTER_FORM(frmFullBoxes)

// One-line boxes of the longest length, aligned left, centred and right, and a button.
class frmLongBoxes : public Form {
    RT_FORM(frmLongBoxes)
public:
    frmLongBoxes() : Form(FormName)
    {
        setClientSize(6000, 2400);
        for (int i = 0; i < 3; ++i) {
            TextBox& box = Text1.add(i);
            box.Move(100, 100 + 500 * i, 5000, 400);
            box.setAlignment(i == 0 ? vbLeftJustify : i == 1 ? vbCenter : vbRightJustify);
            box.setMaxLength(32767);
        }
        Command1.Move(100, 1700, 1200, 400);
    }
    ControlArray<TextBox> Text1{this, "Text1"};
    CommandButton Command1{this, "Command1"};
};
RT_REGISTER_FORM(frmLongBoxes)

// A box for a text of 65,535 characters on several lines, as Mix & Gap's.
class frmLongText : public Form {
    RT_FORM(frmLongText)
public:
    frmLongText() : Form(FormName)
    {
        setClientSize(6000, 3000);
        Text1.setMultiLine(true);
        Text1.setScrollBars(2);   // vertical
        Text1.setMaxLength(65535);
        Text1.Move(100, 100, 5000, 2600);
    }
    TextBox Text1{this, "Text1"};
};
RT_REGISTER_FORM(frmLongText)

// A text of 32,767 characters, Welsh words ending in "DIWEDD".
QString longestText()
{
    QString text;
    while (text.size() < 32767 - 6)
        text += QStringLiteral("Mae'r dŵr yn oer ac mae'r tŷ yn gynnes. ");
    return text.left(32767 - 6) + QStringLiteral("DIWEDD");
}

using ControlsTest = tk::ScreenTest;

TEST_F(ControlsTest, EveryPropertyReadOrSetLoadsTheFormFirst)
{
    // Each read gives the value Form_Load set, which it can only do once the form is loaded.
    const std::vector<std::pair<const char*, std::function<bool(frmParts&)>>> reads{
        {"Label.Alignment", [](frmParts& f) { return f.Label1(1).Alignment() == vbCenter; }},
        {"TextBox.MaxLength", [](frmParts& f) { return f.Text1.MaxLength() == 7; }},
        {"CommandButton.Default", [](frmParts& f) { return f.Command1.Default(); }},
        {"Shape.FillColor", [](frmParts& f) { return f.Shape1.FillColor() == vbRed; }},
        {"Line.BorderColor", [](frmParts& f) { return f.Line1.BorderColor() == vbBlue; }},
        {"ListBox.Sorted", [](frmParts& f) { return f.List1.Sorted(); }},
        {"ComboBox.Style", [](frmParts& f) { return f.Combo1.Style() == 2; }},
        {"Timer.Interval", [](frmParts& f) { return f.Timer1.Interval() == 250; }},
        {"PictureBox.AutoSize", [](frmParts& f) { return f.Picture1.AutoSize(); }},
        {"Frame.Caption", [](frmParts& f) { return f.Frame1.Caption() == "Sounds"; }},
        {"CommonDialog.FileName", [](frmParts& f) { return f.CommonDialog1.FileName() == "a.QXL"; }},
        {"Control.TabIndex", [](frmParts& f) { return f.Text1.TabIndex() == 3; }},
        // A setter loads first too: Form_Load does not overwrite what the caller set.
        {"TextBox.setMaxLength", [](frmParts& f) { f.Text1.setMaxLength(2); return f.Text1.MaxLength() == 2; }},
    };
    for (const auto& [name, read] : reads) {
        tk::reset();
        frmParts& f = F<frmParts>();
        ASSERT_FALSE(f.loaded()) << name;
        EXPECT_TRUE(read(f)) << name;
        EXPECT_TRUE(f.loaded()) << name;
    }
}

TEST_F(ControlsTest, FindReachesAControlInsideAFrameByNameIndexAndClass)
{
    frmParts& f = F<frmParts>();
    EXPECT_EQ(f.find<Label>("Label1", 2), &f.Label1(2));
    EXPECT_EQ(f.find<TextBox>("Text1"), &f.Text1);
    EXPECT_EQ(f.find<Control>("Frame1"), &f.Frame1);
    EXPECT_EQ(f.find<Label>("Label1"), nullptr);       // an array element needs its index
    EXPECT_EQ(f.find<Label>("Label1", 7), nullptr);
    EXPECT_EQ(f.find<TextBox>("Command1"), nullptr);  // another class
    EXPECT_EQ(f.find<Label>("Nothing"), nullptr);
    EXPECT_FALSE(f.loaded());                          // finding loads nothing
}

// A worksheet drawn through the shared words only.
void drawSheet(Canvas& c)
{
    c.setFont(font("Arial", 12));
    c.setFontUnderline(true);
    c.Print("Title");
    c.setFontUnderline(false);
    c.setCurrentX(300);
    c.Print("1. dog", false);
    c.Line(300, 1200, 2000, 1800, vbBlack, true, true);
}

TEST_F(ControlsTest, OneSheetDrawsAlikeOnAPictureBoxAndOnThePrinter)
{
    frmParts& f = F<frmParts>();
    f.Show();
    drawSheet(f.Picture1);
    // The line ends where the next drawing starts.
    EXPECT_EQ(f.Picture1.CurrentX(), 2000);
    EXPECT_EQ(f.Picture1.CurrentY(), 1800);
    EXPECT_TRUE(f.Picture1.FontUnderline() == false && f.Picture1.FontSize() == 12);
    EXPECT_EQ(f.Picture1.Point(1000, 1500), vbBlack);    // inside the filled box
    EXPECT_EQ(f.Picture1.Point(2500, 1500), vbWhite);

    drawSheet(Printer());
    const std::vector<QString> expected{"setFont(Arial,12)", "setFont(Arial,12,u)", "print(Title,nl)", "setFont(Arial,12)",
                                        "setCurrentX(300)", "print(1. dog)", "line(300,1200,2000,1800,boxfill)"};
    EXPECT_EQ(tk::printer().calls, expected);
    ASSERT_EQ(tk::printer().printed.size(), 2u);
    EXPECT_TRUE(tk::printer().printed[0].underline);
    EXPECT_EQ(tk::printer().printed[1].x, 300);
    EXPECT_EQ(tk::printer().printed[1].y, Printer().TextHeight("Title"));
    EXPECT_EQ(Printer().CurrentX(), 2000);
    EXPECT_EQ(Printer().CurrentY(), 1800);
}

} // namespace

TEST_F(ControlsTest, ASingleLineBoxNeverHoldsALineBreakEvenWhenSeveralLinesArePasted)
{
    frmParts& f = F<frmParts>();
    f.Show();
    f.Text1.setMaxLength(0);
    f.Text1.setText("x");
    auto* edit = qobject_cast<QLineEdit*>(Seam::widget(f.Text1));
    ASSERT_NE(edit, nullptr);
    edit->setCursorPosition(1);
    edit->insert("first line\r\nsecond line");   // as a paste arrives
    EXPECT_EQ(f.Text1.Text(), "xfirst linesecond line");
    EXPECT_EQ(edit->text(), "xfirst linesecond line");
    EXPECT_EQ(edit->cursorPosition(), 22);
}

// A box at its maximum length refuses typed characters where they would go and keeps its text
// and caret; a paste takes only what fits at the caret. One-line and multi-line boxes alike.
TEST_F(ControlsTest, AFullBoxRefusesTypingAndAPasteTakesOnlyWhatFitsAtTheCaret)
{
    frmFullBoxes& f = F<frmFullBoxes>();
    f.Show();
    const struct {
        TextBox* box;
        QString full;     // at the limit of 8
        QString spaced;   // 6 of 8
    } boxes[] = {
        {&f.Text1, "abcdEND9", "abEND9"},
        {&f.Text2, "ab\r\ncEND", "abEND9"},
    };
    for (const auto& b : boxes) {
        TextBox& box = *b.box;
        SCOPED_TRACE(box.Name().toStdString());
        box.setText(b.full);
        for (const int caret : {0, 5, 8}) {
            SCOPED_TRACE(caret);
            box.setSelStart(caret);
            const int beeps = tk::system().beeps;
            tk::typeText(box, "XY");
            EXPECT_EQ(box.Text(), b.full);
            EXPECT_EQ(box.SelStart(), caret);
            EXPECT_EQ(tk::system().beeps, beeps + 2);   // each refused key is heard
        }
        if (box.MultiLine()) {
            box.setSelStart(2);
            tk::typeText(box, "\r");
            EXPECT_EQ(box.Text(), b.full);
            EXPECT_EQ(box.SelStart(), 2);
        }
        // A selection makes room for what replaces it.
        box.setSelStart(0);
        box.setSelLength(1);
        tk::typeText(box, "Z");
        EXPECT_EQ(box.Text(), "Z" + b.full.mid(1));
        EXPECT_EQ(box.SelStart(), 1);

        const struct {
            QString clip;
            QString lineResult, multiResult;   // pasted after "ab" of "abEND9"
        } pastes[] = {
            {"12345", "ab12END9", "ab12END9"},
            {"12", "ab12END9", "ab12END9"},
            // A one-line box leaves line breaks out; in a multi-line box one takes two.
            {"1\r\n2", "ab12END9", "ab1END9"},
        };
        for (const auto& p : pastes) {
            SCOPED_TRACE(p.clip.toStdString());
            box.setText(b.spaced);
            box.setSelStart(2);
            QGuiApplication::clipboard()->setText(p.clip);
            const int beeps = tk::system().beeps;
            tk::pressKey(f, 'V', vbCtrlMask);
            const QString want = box.MultiLine() ? p.multiResult : p.lineResult;
            EXPECT_EQ(box.Text(), want);
            EXPECT_EQ(box.SelStart(), want.size() - 4);
            const bool cut = box.MultiLine() ? p.clip != "12" : p.clip == "12345";
            EXPECT_EQ(tk::system().beeps, beeps + (cut ? 1 : 0));
        }
    }
}

// A box of the longest text the user is not in shows it as before, and every way into it (a
// click and keys, the program's caret and selection, a change the box's events do not see)
// finds the whole text: nothing after the part shown is lost.
TEST_F(ControlsTest, ABoxAtItsLongestShowsAndEditsItsWholeText)
{
    frmLongBoxes& f = F<frmLongBoxes>();
    f.Show();
    f.Command1.SetFocus();   // the user is in none of the boxes
    const QString text = longestText();
    for (int i = 0; i < 3; ++i)
        f.Text1(i).setText(text);
    const QImage shown = tk::capture(f);
    // Each box with its whole text in it, its caret back at the start, looks the same.
    for (int i = 0; i < 3; ++i) {
        f.Text1(i).setSelStart(10);
        f.Text1(i).setSelStart(0);
        EXPECT_EQ(qobject_cast<QLineEdit*>(Seam::widget(f.Text1(i)))->text(), text);
    }
    EXPECT_EQ(tk::capture(f), shown);

    // Typed at the end of a new text, after a click into the box.
    const QString other = "Y" + text.mid(1);
    for (int i = 0; i < 3; ++i)
        f.Text1(i).setText(other);
    tk::click(f.Text1(0));
    f.Text1(0).SetFocus();
    tk::pressKey(f, vbKeyEnd);
    EXPECT_EQ(f.Text1(0).SelStart(), 32767);
    tk::pressKey(f, vbKeyBack);
    EXPECT_EQ(f.Text1(0).Text(), other.chopped(1));
    tk::typeText(f.Text1(0), "D");
    EXPECT_EQ(f.Text1(0).Text(), other);
    const int beeps = tk::system().beeps;
    tk::typeText(f.Text1(0), "x");   // the box is full
    EXPECT_EQ(f.Text1(0).Text(), other);
    EXPECT_EQ(tk::system().beeps, beeps + 1);

    // A selection the program makes at the end of a box the user is not in.
    f.Text1(1).setSelStart(32761);
    f.Text1(1).setSelLength(6);
    EXPECT_EQ(f.Text1(1).SelText(), "DIWEDD");
    EXPECT_EQ(qobject_cast<QLineEdit*>(Seam::widget(f.Text1(1)))->selectedText(), "DIWEDD");

    // A change made in the box's start by a way other than its events keeps the rest.
    auto* edit = qobject_cast<QLineEdit*>(Seam::widget(f.Text1(2)));
    edit->setCursorPosition(0);
    edit->del();
    EXPECT_EQ(f.Text1(2).Text(), other.mid(1));
    EXPECT_EQ(edit->text(), other.mid(1));
}

#if !defined(__SANITIZE_ADDRESS__)
// A key in one paragraph of 65,535 characters: the room its layout takes (some 2.3 MB) and
// frees again serves the next key, and no new pages come from the system. (A sanitizer's
// allocator keeps freed blocks aside: this holds for the C library's own.)
TEST_F(ControlsTest, AKeyInTheLongestParagraphTakesNoNewPagesFromTheSystem)
{
    rt::freedMemoryGoesBack();   // as every program does as it starts
    frmLongText& f = F<frmLongText>();
    f.Show();
    QString text;
    while (text.size() < 65535)
        text += QStringLiteral("Mae'r dŵr yn oer ac mae'r tŷ yn gynnes. ");
    f.Text1.setText(text.left(65535));
    f.Text1.SetFocus();
    tk::pressKey(f, vbKeyEnd);
    const auto pagesHanded = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt;
    };
    long handed = 0;
    for (int key = 0; key < 8; ++key) {
        const long before = pagesHanded();
        if (key % 2 == 0)
            tk::pressKey(f, vbKeyBack);
        else
            tk::typeText(f.Text1, "s");
        QCoreApplication::processEvents();
        if (key >= 2)   // the first keys may grow the heap
            handed += pagesHanded() - before;
    }
    EXPECT_EQ(f.Text1.Text().size(), 65535);
    EXPECT_LT(handed, 6 * 16) << handed << " pages";
}
#endif

TEST_F(ControlsTest, AWidgetAwaitingItsDeletionReachesNoControlOnceItsFormIsUnloaded)
{
    frmParts& f = F<frmParts>();
    f.Show();
    for (const char* item : {"a", "b"}) {
        f.List1.AddItem(item);
        f.Combo1.AddItem(item);
    }
    int events = 0;
    f.Text1.Change = [&] { ++events; };
    f.Command1.Click = [&] { ++events; };
    f.List1.Click = [&] { ++events; };
    f.Combo1.Click = [&] { ++events; };
    QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(Seam::widget(f.Text1));
    QPointer<QPushButton> button = qobject_cast<QPushButton*>(Seam::widget(f.Command1));
    QPointer<QListWidget> list = qobject_cast<QListWidget*>(Seam::widget(f.List1));
    QPointer<QComboBox> combo = qobject_cast<QComboBox*>(Seam::widget(f.Combo1));
    ASSERT_TRUE(edit && button && list && combo);
    // What the user's input makes each widget send.
    const auto poke = [&] {
        edit->setText(edit->text() + "z");
        button->click();
        list->setCurrentRow(list->currentRow() == 0 ? 1 : 0);
        emit combo->activated(combo->currentIndex() == 0 ? 1 : 0);
    };
    poke();
    EXPECT_EQ(events, 4);

    events = 0;
    dispatch([&] {
        f.Unload();
        poke();   // the form is unloaded, its widgets not yet deleted
    });
    EXPECT_EQ(events, 0);

    // Now the form and its controls are freed; the widgets are still there.
    ASSERT_TRUE(edit && button && list && combo);
    poke();
    EXPECT_EQ(events, 0);
}

TEST_F(ControlsTest, ADisabledCheckBoxOrOptionButtonDrawsItsCaptionInGreyAndAnEnabledOneInItsColour)
{
    frmChoices& f = F<frmChoices>();
    f.Show();
    for (CaptionedControl* c : {static_cast<CaptionedControl*>(&f.Check1), static_cast<CaptionedControl*>(&f.Option1)}) {
        QWidget* w = Seam::widget(*c);
        ASSERT_TRUE(w);
        EXPECT_GT(tk::pixelsOf(w->grab().toImage(), c->ForeColor()), 0) << c->Name().toStdString();
        c->setEnabled(false);
        const QImage disabled = w->grab().toImage();
        EXPECT_EQ(tk::pixelsOf(disabled, c->ForeColor()), 0) << c->Name().toStdString();
        EXPECT_GT(tk::pixelsOf(disabled, vbGrayText), 0) << c->Name().toStdString();
        c->setEnabled(true);
        EXPECT_GT(tk::pixelsOf(w->grab().toImage(), c->ForeColor()), 0) << c->Name().toStdString();
    }
}

TEST_F(ControlsTest, ABoxWhoseAnyButtonPlacesTheCaretTakesARightPressThereAndOpensNoMenu)
{
    frmChoices& f = F<frmChoices>();
    f.Show();
    f.Text1.setText("one two\r\nthree");
    int seen = -1;
    f.Text1.MouseDown = [&](int, int, int, double, double) { seen = f.Text1.SelStart(); };
    f.Text1.setAnyButtonPlacesCaret(true);
    for (const auto& [index, button] : {std::pair{4, vbRightButton}, {11, vbMiddleButton}, {2, vbLeftButton}}) {
        tk::pressAt(f.Text1, index, button);
        EXPECT_EQ(seen, index) << button;
    }
    auto* edit = qobject_cast<QAbstractScrollArea*>(Seam::widget(f.Text1));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->contextMenuPolicy(), Qt::PreventContextMenu);
    EXPECT_EQ(edit->viewport()->contextMenuPolicy(), Qt::PreventContextMenu);

    // A box left as it is offers its menu.
    f.Text1.setAnyButtonPlacesCaret(false);
    EXPECT_EQ(edit->viewport()->contextMenuPolicy(), Qt::DefaultContextMenu);
}

namespace {

TEST(FittedSizes, ShrinkOnePointAtATimeFromTheirStartStoppingAtEightOnTheWayAndNeverBelowSix)
{
    const std::pair<double, std::vector<double>> runs[] = {
        {8.25, {8, 7.25, 6.25, 6, 6}},
        {9.75, {8.75, 8, 7.75, 6.75, 6}},
        {10, {9, 8, 7, 6, 6}},
        {7.5, {6.5, 6}},
    };
    for (const auto& [start, sizes] : runs) {
        double size = start;
        for (double next : sizes)
            EXPECT_EQ(size = nextSmallerSize(size, start), next) << "from " << start;
    }
}

TEST_F(ControlsTest, AButtonCaptionShowsWholeBrokenAtBlanksOrSmallerAndIsCutWithItsTooltipOnlyAtSixPoints)
{
    struct Case {
        const char* caption;
        double width, height;
        const char* shown;   // "" when the caption shows as it is
        double size;         // the size it is drawn at (the button's own is 8.25)
        bool cut;            // cut with "…", the whole caption as the tooltip
    } cases[] = {
        {"Return", 1215, 495, "", 8.25, false},
        {"Close and Return", 855, 495, "Close and\nReturn", 8.25, false},
        // A word too wide for a button's line is never parted, even where two lines fit: it
        // shrinks whole.
        {"Recommencer", 855, 495, "", 6.25, false},
        // One line keeps a pixel clear of the frame on either side: at 8.25 points it would
        // fill the 71 pixels inside the frame of a button of 1095 twips.
        {"Recommencer", 1095, 375, "", 7.25, false},
        {"Recommencer", 1275, 375, "", 8.25, false},
        // Two lines of 8.25 points need 25 pixels down to the last line's tails; a button of
        // 375 twips has 23 inside its frame.
        {"Happy saying", 855, 375, "Happy\nsaying", 7.25, false},
        {"Recommencer", 855, 300, "", 6.25, false},
        {"Recommencer", 300, 300, nullptr, 6, true},
    };
    for (const Case& c : cases) {
        tk::reset();
        frmParts& f = F<frmParts>();
        f.Command1.Move(100, 100, c.width, c.height);
        f.Command1.setCaption(c.caption);
        f.Show();
        auto* b = qobject_cast<QPushButton*>(Seam::widget(f.Command1));
        ASSERT_NE(b, nullptr);
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(f.Command1.Caption(), c.caption);
        if (c.shown)
            EXPECT_EQ(b->text(), *c.shown ? QString(c.shown) : QString(c.caption));
        else
            EXPECT_TRUE(b->text().endsWith(QString::fromUtf8("…"))) << b->text().toStdString();
        EXPECT_EQ(f.Command1.FontSize(), 8.25);
        EXPECT_EQ(b->font().pointSizeF(), c.size);
        EXPECT_EQ(b->toolTip(), c.cut ? QString(c.caption) : QString());
        EXPECT_TRUE(tk::captionFaults(f).isEmpty()) << tk::captionFaults(f).join("; ").toStdString();
    }
}

TEST_F(ControlsTest, ALabelSizedToItsTextTakesItsLettersInkAsWellAsTheirAdvance)
{
    // Bold or italic letters can reach past their advance: the last letter's overhang stays
    // inside the label, on both sides where the line is centred.
    struct Case {
        const char* caption;
        double size;
        bool bold, italic;
        int alignment;
    } cases[] = {
        {"  a", 7, true, false, vbLeftJustify},
        {"  a", 7, true, false, vbCenter},
        {"Wolf", 12, false, true, vbLeftJustify},
        {"Wolf", 12, false, true, vbCenter},
        {"Recommencer", 8.25, false, false, vbLeftJustify},
        {"tall\nfjord", 9, true, true, vbLeftJustify},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        tk::reset();
        frmParts& f = F<frmParts>();
        Label& l = f.Label1(0);
        l.setWordWrap(false);
        l.setAlignment(c.alignment);
        l.setFont(font("Arial", c.size, c.bold, c.italic));
        l.setAutoSize(true);
        l.setCaption(QString::fromUtf8(c.caption));
        f.Show();
        const QFontMetricsF fm(l.Font().toQFont(), &measureDevice());
        double advance = 0, ink = 0;
        for (const QString& line : l.Caption().split(u'\n')) {
            advance = std::max(advance, fm.horizontalAdvance(line));
            ink = std::max(ink, fm.tightBoundingRect(line).right());
        }
        EXPECT_GE(l.Width(), twips(advance));
        EXPECT_GE(l.Width(), twips(ink));
        // No wider than the ink needs, to the pixel.
        EXPECT_LE(l.Width(), twips(std::ceil(advance + 2 * std::max(0.0, ink - advance)) + 1));
        EXPECT_TRUE(tk::captionFaults(f).isEmpty()) << tk::captionFaults(f).join("; ").toStdString();
    }
}

TEST_F(ControlsTest, AnOptionCaptionTooWideShowsWholeInASmallerFontAndGrowsBackWithItsControl)
{
    frmParts& f = F<frmParts>();
    f.Option1.Move(100, 4000, 1300, 255);
    f.Option1.setCaption("Jumbled Words");
    f.Show();
    auto* b = qobject_cast<QRadioButton*>(Seam::widget(f.Option1));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), "Jumbled Words");
    EXPECT_LT(b->font().pointSizeF(), f.Option1.FontSize());
    EXPECT_TRUE(tk::captionFaults(f).isEmpty()) << tk::captionFaults(f).join("; ").toStdString();
    f.Option1.setWidth(3000);
    EXPECT_EQ(b->font().pointSizeF(), f.Option1.FontSize());
}

} // namespace
