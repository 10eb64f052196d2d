// The forms runtime: life cycle, input, drag and drop, timers, drawing and reading back.
#include "testkit/TestKit.h"

#include "runtime/ButtonWords.h"
#include "runtime/Errors.h"
#include "runtime/Seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

#include <new>
#include <stdexcept>

using namespace rt;

namespace {

// A probe form for the runtime tests: three dragable labels, a solid shape, an opaque label, a
// restart button and a timer, with counters and flags that the tests read and set.
class frmProbe : public Form {
    RT_FORM(frmProbe)
public:
    frmProbe() : Form(FormName)
    {
        setClientSize(6000, 4000);
        // Creates the array members indexed 0 through 2; the loop below gives each its place and
        // handlers by its own Index.
        Label1.add(0, 2);
        for (auto& l : Label1) {
            // Index 0 spans 300 to 1500 twips across, index 1 spans 1800 to 3000 and index 2 spans
            // 3300 to 4500, all at the top 300 to 900.
            l.Move(300 + 1500 * l.Index(), 300, 1200, 600);
            l.setCaption(QStringLiteral("L%1").arg(l.Index()));
            // Records a drop as "target<-Source(sourceIndex)", so a drag of Label1(0) onto
            // Label1(2) gives "2<-Label1(0)".
            l.DragDrop = [this](int index, Control& source, double, double) { drops << QStringLiteral("%1<-%2(%3)").arg(index).arg(source.Name()).arg(source.Index()); };
            // Each press starts a drag. A click then ends as a drop on the label itself, and the
            // drag tests expect Click never to reach clicks.
            l.MouseDown = [this](int index, int, int, double, double) { Label1(index).Drag(vbBeginDrag); };
            l.Click = [this](int index) { clicks << index; };
        }
        Shape1.Move(300, 2000, 1500, 900);
        // Fill style 0 fills the shape, so Point inside 300..1800 by 2000..2900 reads the fill
        // colour RGB(0, 128, 255).
        Shape1.setFillStyle(0);
        Shape1.setFillColor(RGB(0, 128, 255));
        Label2.Move(3000, 2000, 1000, 400);
        Label2.setBackColor(RGB(10, 20, 30));
        Command1.Move(4500, 3000, 1200, 400);
        Command1.setCaption("Restart");
        Command1.Click = [this] { Command1_Click(); };
        Timer1.setInterval(100);
        // Disabled at design time, so ticks count only from the moment a test enables it.
        Timer1.setEnabled(false);
        Timer1.TimerEvent = [this] { ++ticks; };
    }
    ControlArray<Label> Label1{this, "Label1"};
    Shape Shape1{this, "Shape1"};
    Label Label2{this, "Label2"};
    CommandButton Command1{this, "Command1"};
    Timer Timer1{this, "Timer1"};
    QStringList drops;
    QList<int> clicks;
    QStringList formDrops;
    int ticks = 0;
    // Counts Form_Load runs, so a test can tell a real load from a read that found the form
    // already loaded.
    int loads = 0;
    // Switches the tests set to make Form_Load or the button's Click unload the form or end the
    // program; afterEnd records whether the line after End ran.
    bool unloadInLoad = false;
    bool endInClick = false;
    bool afterEnd = false;
    bool endInLoad = false;

    // Runs End before Unload, so with both flags set the program's end comes first.
    void Form_Load() override
    {
        ++loads;
        if (endInLoad)
            End();
        if (unloadInLoad)
            Unload();
    }
    void Form_DragDrop(Control& source, double, double) override { formDrops << source.Name(); }
    // With endInClick set, End stops this handler, and the tests then expect no form left loaded.
    void Command1_Click()
    {
        if (endInClick) {
            End();
            afterEnd = true;
        }
        // Restart: unload, load and show again, then carry on in the old instance.
        Unload();
        // The Unload above drops this instance, so F gives a new one that loads with design-time
        // values. The line below still runs on the old object.
        F<frmProbe>().Show();
        drops << QStringLiteral("after restart");
    }
};
RT_REGISTER_FORM(frmProbe)

using FormsTest = tk::ScreenTest;

// Two text boxes: hiding the focused one moves the focus to the other.
class frmTwoBoxes : public Form {
    RT_FORM(frmTwoBoxes)
public:
    frmTwoBoxes() : Form(FormName)
    {
        setClientSize(4000, 2000);
        Text1.Move(200, 200, 3000, 400);
        Text2.Move(200, 900, 3000, 400);
        // Puts Text2 after Text1 in the tab order, so it is the next box to take the focus.
        Text2.setTabIndex(1);
    }
    TextBox Text1{this, "Text1"};
    TextBox Text2{this, "Text2"};
};
RT_REGISTER_FORM(frmTwoBoxes)

TEST_F(FormsTest, ReadingAControlLoadsTheFormAndUnloadOfAnUnloadedFormRunsNoLoad)
{
    // F only creates the instance. The checks below show that Unload on it runs no load, that
    // reading a caption loads it once, and that a second Load does nothing.
    frmProbe& f = F<frmProbe>();
    EXPECT_FALSE(f.loaded());
    f.Unload();
    EXPECT_EQ(f.loads, 0);
    EXPECT_EQ(f.Label1(1).Caption(), "L1");
    EXPECT_TRUE(f.loaded());
    EXPECT_EQ(f.loads, 1);
    f.Load();
    EXPECT_EQ(f.loads, 1);
}

// Unload inside Form_Load makes that load fail with error 364, and the next F returns a fresh
// instance with the flag back at false.
TEST_F(FormsTest, AFormUnloadingItselfInItsLoadFailsThatLoad)
{
    F<frmProbe>().unloadInLoad = true;
    try {
        F<frmProbe>().Show();
        FAIL() << "the load should fail";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 364);
    }
    EXPECT_FALSE(F<frmProbe>().loaded());
    EXPECT_FALSE(F<frmProbe>().unloadInLoad);   // a fresh instance with design-time values
}

// Clicking Restart should leave only the new instance loaded and visible: its caption is back to
// "L0", it has loaded once, and the program has not ended.
TEST_F(FormsTest, RestartInsideTheFormsOwnClickLeavesOneFreshInstance)
{
    frmProbe* old = &F<frmProbe>();
    old->Show();
    old->Label1(0).setCaption("changed");
    tk::click(old->Command1);
    frmProbe& now = F<frmProbe>();
    EXPECT_NE(&now, old);
    EXPECT_TRUE(now.loaded());
    EXPECT_TRUE(now.Visible());
    EXPECT_EQ(now.Label1(0).Caption(), "L0");
    EXPECT_EQ(now.loads, 1);
    EXPECT_EQ(rt::Forms::loadedForms().size(), 1u);
    EXPECT_FALSE(tk::ended());
}

TEST_F(FormsTest, EndStopsTheRunningHandler)
{
    F<frmProbe>().Show();
    F<frmProbe>().endInClick = true;
    tk::click(F<frmProbe>().Command1);
    EXPECT_TRUE(tk::ended());
    EXPECT_TRUE(rt::Forms::loadedForms().empty());
}

// Ending inside a load started outside any handler ends the program at once, and afterwards F
// hands out an unloaded fresh instance.
TEST_F(FormsTest, EndDuringAStartUpLoadEndsTheProgramAndLeavesNoForm)
{
    F<frmProbe>().endInLoad = true;
    F<frmProbe>().Show();   // as a program's start-up does, outside any handler
    EXPECT_TRUE(tk::ended());
    EXPECT_TRUE(rt::Forms::loadedForms().empty());
    F<frmProbe>().Unload();   // a fresh instance: nothing to unload
    EXPECT_FALSE(F<frmProbe>().loaded());
}

TEST_F(FormsTest, AFailureNoHandlerTrapsShowsTheRunTimeErrorBoxAndTheProgramGoesOn)
{
    frmProbe& f = F<frmProbe>();
    f.Show();
    // Each case throws from a Click that has no handler for it. The scripted box names the number
    // and text expected: 53 for the runtime error, 7 for bad_alloc, and 51 with what() for other
    // standard exceptions.
    const struct {
        std::function<void()> fail;
        const char* box;
    } cases[] = {
        {[] { throw RuntimeError(err::FileNotFound); }, "Run-time error '53':\r\rFile not found"},
        {[] { throw std::bad_alloc(); }, "Run-time error '7':\r\rOut of memory"},
        {[] { throw std::runtime_error("vector too long"); }, "Run-time error '51':\r\rvector too long"},
    };
    for (const auto& c : cases) {
        f.Label2.Click = c.fail;
        tk::msgBox().answer(vbOK, c.box);
        tk::click(f.Label2);
        EXPECT_FALSE(tk::ended()) << c.box;
        EXPECT_TRUE(f.Visible()) << c.box;
    }
}

// Hiding the only visible form inside an event leaves no window on screen, and that ends the
// program.
TEST_F(FormsTest, NoVisibleWindowAfterAnEventEndsTheProgram)
{
    frmProbe& f = F<frmProbe>();
    f.Show();
    f.Label2.Click = [&] { f.Hide(); };
    tk::click(f.Label2);
    EXPECT_TRUE(tk::ended());
}

TEST_F(FormsTest, AutoSizeLabelGrowsWithItsCaptionAsTheFontMeasures)
{
    frmProbe& f = F<frmProbe>();
    Label& l = f.Label2;
    l.setFont(rt::font("Arial", 12));
    l.setAutoSize(true);
    l.setCaption("Short");
    const double shortWidth = l.Width();
    const double left = l.Left();
    l.setCaption("A much longer caption");
    EXPECT_GT(l.Width(), shortWidth);
    // An auto-sized label takes the measured width of its caption to within 15 twips and keeps its
    // Left.
    EXPECT_NEAR(l.Width(), textWidthTwips(l.Font(), "A much longer caption"), 15);
    EXPECT_EQ(l.Left(), left);
    // A carriage return breaks the caption in two, so the height is about two text lines, within
    // 30 twips.
    l.setCaption("Two\rlines");
    EXPECT_NEAR(l.Height(), 2 * textHeightTwips(l.Font()), 30);
}

TEST_F(FormsTest, AutoSizeLabelFollowsAFontChange)
{
    Label& l = F<frmProbe>().Label2;
    l.setFont(rt::font("Arial", 14, true));
    l.setAutoSize(true);
    l.setCaption("A caption to shrink");
    const double wide = l.Width();
    l.setFontSize(10);
    EXPECT_LT(l.Width(), wide);
    // As wide as the text's advance, or its ink where a bold letter reaches past that.
    const QFontMetricsF fm(l.Font().toQFont(), &measureDevice());
    // Bold letters can reach past their advance, so the expected width is the larger of the
    // advance and the right edge of the tight bounding box.
    const double ink = std::max(textWidthTwips(l.Font(), "A caption to shrink"), twips(fm.tightBoundingRect("A caption to shrink").right()));
    EXPECT_NEAR(l.Width(), ink, 15);
}

TEST_F(FormsTest, DraggedLabelDropsOnAnotherWithItsSourceAndOnAShapeReachesTheForm)
{
    frmProbe& f = F<frmProbe>();
    f.Show();
    // The drop lands on Label1(2)'s own handler. The second drag ends on the shape, which records
    // nothing itself, so the drop reaches Form_DragDrop with the source's name.
    tk::drag(f.Label1(0), f.Label1(2));
    ASSERT_EQ(f.drops.size(), 1);
    EXPECT_EQ(f.drops[0], "2<-Label1(0)");
    tk::drag(f.Label1(1), f.Shape1);
    EXPECT_EQ(f.formDrops, QStringList{"Label1"});
    EXPECT_TRUE(f.clicks.isEmpty());
}

TEST_F(FormsTest, DisabledLabelNeitherClicksNorDrags)
{
    frmProbe& f = F<frmProbe>();
    f.Show();
    f.Label1(0).setEnabled(false);
    tk::click(f.Label1(0));
    tk::drag(f.Label1(0), f.Label1(2));
    EXPECT_TRUE(f.clicks.isEmpty());
    EXPECT_TRUE(f.drops.isEmpty());
    // Once enabled again, the press of a click starts a drag and the release drops it onto the
    // same label.
    f.Label1(0).setEnabled(true);
    tk::click(f.Label1(0));   // the press starts a drag, the release drops it on itself
    EXPECT_EQ(f.drops, QStringList{"0<-Label1(0)"});
}

TEST_F(FormsTest, TimerFiresOnlyWhileItsFormIsLoadedAndItIsEnabled)
{
    frmProbe& f = F<frmProbe>();
    f.Timer1.setEnabled(true);   // loads the form: counting starts now
    // Ticks fall due at 100, 200 and 300 ms, so 350 ms gives 3.
    tk::advance(350);
    EXPECT_EQ(f.ticks, 3);
    f.Timer1.setEnabled(false);
    tk::advance(500);
    EXPECT_EQ(f.ticks, 3);
    f.Timer1.setEnabled(true);
    // Enabling starts the count again from zero, so exactly 100 ms brings the fourth tick.
    tk::advance(100);
    EXPECT_EQ(f.ticks, 4);
    f.Show();
    f.Unload();
    tk::advance(1000);
    // After Unload no timer remains armed; nextTimerDue gives -1 for that.
    EXPECT_EQ(rt::nextTimerDue(), -1);
}

TEST_F(FormsTest, TimersFallingDueTogetherFireInTheOrderTheyWereArmed)
{
    frmProbe& f = F<frmProbe>();
    QStringList order;
    Timer second(&f, "Timer2");
    f.Timer1.TimerEvent = [&] { order << "1"; };
    second.TimerEvent = [&] { order << "2"; };
    second.setInterval(100);
    f.Timer1.setEnabled(true);
    second.setEnabled(true);
    f.Timer1.setEnabled(true);   // re-armed after Timer2
    tk::advance(100);
    // Both are due at 100 ms. Re-arming Timer1 put it behind Timer2, so Timer2 fires first.
    EXPECT_EQ(order, (QStringList{"2", "1"}));
}

TEST_F(FormsTest, PointReadsShapesOpaqueLabelsAndAnXorLineThatASecondDrawRemoves)
{
    frmProbe& f = F<frmProbe>();
    f.Show();
    EXPECT_EQ(f.Point(1000, 2400), RGB(0, 128, 255));
    EXPECT_EQ(f.Point(3500, 2100), RGB(10, 20, 30));
    // A point outside the client area reads -1.
    EXPECT_EQ(f.Point(-15, 10), -1);
    const OleColor back = f.Point(5000, 600);
    // In XOR mode a white line inverts the pixels beneath it, and drawing the same line again
    // gives back the colour that was there before.
    f.setDrawMode(vbXorPen);
    f.Line(4500, 600, 5900, 600, RGB(255, 255, 255));
    EXPECT_NE(f.Point(5000, 600), back);
    f.Line(4500, 600, 5900, 600, RGB(255, 255, 255));
    EXPECT_EQ(f.Point(5000, 600), back);
    f.setDrawMode(vbCopyPen);
    f.PSet(4000, 3600, RGB(1, 2, 3));
    EXPECT_EQ(f.Point(4000, 3600), RGB(1, 2, 3));
}

// Between two reads only the places of the controls that changed are composed again: what a
// moved, hidden or overlapping control leaves behind must read as the full composite would.
TEST_F(FormsTest, PointBetweenMovesReadsWhatAWholeRedrawWouldShow)
{
    frmProbe& f = F<frmProbe>();
    f.Show();
    const OleColor back = f.Point(5000, 600);
    EXPECT_EQ(f.Point(1000, 2400), RGB(0, 128, 255));
    for (int step = 0; step < 40; ++step) {   // more moves than the stale region keeps pieces
        f.Shape1.Move(300 + 60 * step, 2000, 1500, 900);
        f.Label2.setLeft(3000 + 15 * step);
        // At step 1 the shape's left is 360: 460 is inside it, and 330 was inside the shape at 300
        // but now lies outside it, so it must read the background. At step 0, 270 lies outside the
        // shape either way.
        EXPECT_EQ(f.Point(300 + 60 * step + 100, 2400), RGB(0, 128, 255)) << step;
        EXPECT_EQ(f.Point(300 + 60 * step - 30, 2400), back) << step;   // inside the shape before
    }
    // At step 39 the shape has moved to 2640..4140 across, so at (1100, 2300) the only control
    // left is Label2, now at 1000..1400 by 2200..2500.
    f.Label2.Move(1000, 2200, 400, 300);   // over the shape: the later control lies on top
    EXPECT_EQ(f.Point(1100, 2300), RGB(10, 20, 30));
    f.Label2.setVisible(false);
    EXPECT_EQ(f.Point(1100, 2300), back);   // the shape has moved on by now
    f.Shape1.Move(300, 2000, 1500, 900);
    EXPECT_EQ(f.Point(1100, 2300), RGB(0, 128, 255));
}

TEST_F(FormsTest, MessageBoxDoubleReturnsScriptedAnswersAndRecordsAnUnexpectedBox)
{
    // The script answers vbNo to a box whose prompt begins with the expected text, and history
    // keeps each box's title.
    tk::msgBox().answer(vbNo, "Save changes");
    EXPECT_EQ(MsgBox("Save changes to untitled ?", vbYesNoCancel + vbQuestion, "Text Match"), vbNo);
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "Text Match");
    // A box with no answer scripted is recorded in failures and does not stop the test, so the
    // test checks and clears the list itself.
    MsgBox("Nobody expects this");
    ASSERT_EQ(tk::msgBox().failures.size(), 1u);
    EXPECT_TRUE(tk::msgBox().failures[0].contains("Nobody expects this"));
    tk::msgBox().failures.clear();
    // This box is unexpected too, so its failure is cleared; its history entry still has a title,
    // an empty one.
    MsgBox("", vbOKOnly, "");
    tk::msgBox().failures.clear();
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "");
}

TEST_F(FormsTest, CloseBoxRunsTheScreensWayOut)
{
    frmProbe& f = F<frmProbe>();
    f.Show();
    bool ran = false;
    // A closeBox handler replaces the default close: the form stays loaded.
    f.closeBox = [&] { ran = true; };
    tk::closeWindow(f);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(F<frmProbe>().loaded());
    // A control's way out, with its index.
    f.closeBoxClicks(f.Label1(2));
    tk::closeWindow(f);
    EXPECT_EQ(f.clicks, QList<int>({2}));
    // Without a handler the close box unloads the form, and since it was the only one, the program
    // ends.
    f.closeBox = nullptr;
    tk::closeWindow(f);
    EXPECT_TRUE(tk::ended());
}

} // namespace

namespace {

// A form with one borderless picture box at 150..1650 twips, for the drawing and modal tests.
class frmCanvas : public Form {
    RT_FORM(frmCanvas)
public:
    frmCanvas() : Form(FormName)
    {
        setClientSize(3000, 3000);
        Picture1.Move(150, 150, 1500, 1500);
        Picture1.setBorderStyle(0);
    }
    PictureBox Picture1{this, "Picture1"};
};
RT_REGISTER_FORM(frmCanvas)

TEST_F(FormsTest, APictureBoxDrawsOverItsPictureAndClsKeepsThePicture)
{
    frmCanvas& f = F<frmCanvas>();
    f.Show();
    QPixmap red(40, 40);
    red.fill(QColor(255, 0, 0));
    f.Picture1.setPicture(red);
    f.Picture1.PSet(150, 150, RGB(0, 0, 255));
    EXPECT_EQ(f.Picture1.Point(150, 150), RGB(0, 0, 255));
    // Point reads the blue dot drawn over the picture and the picture's red elsewhere. Beyond the
    // 40-pixel picture both points give the box's back colour.
    EXPECT_EQ(f.Picture1.Point(300, 300), RGB(255, 0, 0));
    EXPECT_EQ(f.Picture1.Point(1200, 1200), f.Picture1.Point(1300, 1300));   // back colour beyond it
    // Cls wipes what was drawn but keeps the picture, so the dot's place reads red again.
    f.Picture1.Cls();
    EXPECT_EQ(f.Picture1.Point(150, 150), RGB(255, 0, 0));
}

} // namespace

namespace {

TEST_F(FormsTest, AModalFormRunsItsScriptedAnswerBeforeTheCallerGoesOn)
{
    frmCanvas& dialog = F<frmCanvas>();
    QStringList order;
    // The scripted answer runs while the modal form is shown. Unloading it ends the modal wait,
    // and only then does Show(1) return to the caller.
    tk::answerModal([&](Form& f) {
        order << (f.Visible() ? "shown" : "hidden");
        f.Unload();
    });
    dialog.Show(1);
    order << "after";
    EXPECT_EQ(order, (QStringList{"shown", "after"}));
    EXPECT_FALSE(F<frmCanvas>().loaded());
}

} // namespace

TEST_F(FormsTest, TearingFormsDownWhileATextBoxHasTheFocusRunsNoFocusEventAndNoSecondTeardown)
{
    const struct {
        const char* how;
        std::function<void(frmTwoBoxes&)> tearDown;
    } cases[] = {
        {"reset", [](frmTwoBoxes&) { rt::Forms::reset(); }},
        {"unloaded from outside any event", [](frmTwoBoxes& f) { f.Unload(); }},
        {"unloaded by its own event", [](frmTwoBoxes& f) { dispatch([&] { f.Unload(); }); }},
        {"closed by its close box", [](frmTwoBoxes& f) { tk::closeWindow(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case starts from a clean runtime, so one way of tearing down leaves nothing behind
        // for the next.
        tk::reset();
        frmTwoBoxes& f = F<frmTwoBoxes>();
        f.Show();
        QWidget* first = Seam::widget(f.Text1);
        QApplication::setActiveWindow(Seam::window(f));
        first->setFocus();
        ASSERT_TRUE(first->hasFocus());
        QStringList seen;
        // The focus handlers are set only after Text1 has the focus, so any entry in seen comes
        // from the teardown itself.
        f.Text1.GotFocus = [&seen] { seen << "Text1"; };
        f.Text2.GotFocus = [&seen] { seen << "Text2"; };
        f.Text2.LostFocus = [&seen] { seen << "Text2 lost"; };

        // Four ways of tearing down: reset, an Unload from outside any event, an Unload from
        // inside a dispatched event, and the close box. None of them may move the focus to Text2
        // or fire a focus event.
        c.tearDown(f);
        EXPECT_TRUE(seen.isEmpty()) << seen.join(", ").toStdString();
        EXPECT_TRUE(rt::Forms::loadedForms().empty());
        // The runtime still works: a fresh instance shows and takes events.
        rt::App::resetEnded();
        frmTwoBoxes& again = F<frmTwoBoxes>();
        again.Show();
        EXPECT_TRUE(again.Visible());
    }
}

// A message or input box speaks the words of the form it opens over (the active window's, else
// the one shown last): English over a form that gives none; the real boxes show those words on
// Qt's standard buttons, which keep their results.
TEST_F(FormsTest, BoxesTakeTheButtonWordsOfTheFormTheyOpenOver)
{
    frmTwoBoxes& english = F<frmTwoBoxes>();
    english.Show();
    ButtonWords french;
    french.ok = "OK";
    french.cancel = "Annuler";
    french.yes = "Oui";
    french.no = "Non";
    frmProbe& probe = F<frmProbe>();
    // The probe gives French words and is shown last, so the boxes below open over it and take its
    // words.
    setButtonWords(probe, [&french] { return french; });
    probe.Show();

    // The scripted box records the button words it was given, in the order Yes, No, Cancel.
    tk::msgBox().answer(vbNo);
    EXPECT_EQ(MsgBox("Encore ?", vbYesNoCancel), vbNo);
    EXPECT_EQ(tk::msgBox().history.back().buttons, QStringList({"Oui", "Non", "Annuler"}));
    tk::msgBox().answerInput("Anne");
    InputBox("Nom ?");
    EXPECT_EQ(tk::msgBox().inputHistory.back().buttons, QStringList({"OK", "Annuler"}));

    // The real boxes, answered as they open.
    std::unique_ptr<MessageBoxService> real = makeRealMessageBox();
    // Swaps in the real message box service; the swap at 629 puts the scripted service back.
    std::swap(services().messageBox, real);
    QStringList shown;
    // The zero-delay timer fires inside the modal box's own event loop, so it can read the buttons
    // and answer while MsgBox is still waiting.
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            shown << b->text();
        box->button(QMessageBox::No)->click();
    });
    const int answer = MsgBox("Encore ?", vbYesNo + vbQuestion);
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown << box->okButtonText() << box->cancelButtonText();
        // Rejecting the input dialog makes InputBox return an empty string.
        box->reject();
    });
    const QString typed = InputBox("Nom ?");
    std::swap(services().messageBox, real);
    EXPECT_EQ(answer, vbNo);
    EXPECT_TRUE(typed.isEmpty());
    // Sorted because the order in which the real box lays out its buttons is not fixed here; only
    // which words appear is checked.
    shown.sort();
    EXPECT_EQ(shown, QStringList({"Annuler", "Non", "OK", "Oui"}));

    // Over the English form again.
    probe.Hide();
    // With the probe hidden, the English form is the one the box opens over, so the words are OK
    // and Cancel.
    tk::msgBox().answer(vbOK);
    MsgBox("Again?", vbOKCancel);
    EXPECT_EQ(tk::msgBox().history.back().buttons, QStringList({"OK", "Cancel"}));
}
