// The arcade game base: keys taken first with their modifier state, held Shift and Ctrl
// repeated on the virtual clock, pieces moved in fractions of a twip, shot lines that come
// off again, lives with their icons, and Help that restarts only a game that has begun.
#include "testkit/TestKit.h"

#include "activities/arcade/ArcadeArt.h"
#include "activities/arcade/ArcadeScreen.h"
#include "shell/StringTable.h"

using namespace rt;

namespace {

// One recorded key with the shift state the base passed on; the defaulted equality lets whole
// vectors of presses be compared in one expectation.
struct Press {
    int key, shift;
    bool operator==(const Press&) const = default;
};

// A small game: a box that a key moves, a picture riding on it, a text label, a button that
// takes the focus, three life icons and a game clock.
class frmTrialArcade : public ArcadeScreen {
public:
    static constexpr const char* FormName = "frmTrialArcade";
    frmTrialArcade() : ArcadeScreen(FormName)
    {
        // Switches on the repeat of held Shift and Ctrl on the virtual clock, which the repeat
        // test relies on.
        repeatHeldModifiers();
        // This rectangle is what the sprite and probe tests measure against: left 5040, top 3720,
        // 1695 wide and 1215 high, so its centre is 5887.5, 4327.5.
        Label1.Move(5040, 3720, 1695, 1215);
        // An opaque yellow back with black text means every point inside the label should read as
        // one of just these two colours through the probe.
        Label1.setBackStyle(1);
        Label1.setBackColor(vbYellow);
        Label1.setForeColor(vbBlack);
        Label1.setAlignment(vbCenter);
        Label1.setFont(font("Arial", 20, true));
        Label1.setCaption("gwrach y rhibyn");
        // The rider sits 240 twips right of and 120 below the label's corner; the movement test
        // checks this offset survives fractional moves.
        Image2.Move(5280, 3840, 1215, 975);
        Image1.add(0, 3);
        for (auto& icon : Image1) {
            // Icons are 360 twips square and spaced 480 apart from x 8640, so index 1 starts at
            // 9120 and index 2 at 9600.
            icon.Move(8640 + 480 * icon.Index(), 120, 360, 360);
            icon.setPicture(arcadeart::lifeIcon(24));
        }
        Command1.Move(10800, 7560, 855, 495);
        // A 50 ms game clock that only counts ticks; the Help test checks that it is stopped and
        // then started again.
        Timer1.setInterval(50);
        Timer1.TimerEvent = [this] { ++ticks; };
        designHelpPic(HelpPic, 10200, 7680);
        // The started flag decides what Help does: one message for a game not yet begun, or a
        // restart notice when it has begun.
        HelpPic.Click = [this] { gameHelp(9860, started); };
    }
    rt::Label Label1{this, "Label1"};
    rt::Image Image2{this, "Image2"};
    rt::ControlArray<rt::Image> Image1{this, "Image1"};
    rt::CommandButton Command1{this, "Command1"};
    rt::Timer Timer1{this, "Timer1"};
    rt::Image HelpPic{this, "HelpPic"};
    // The sprite takes its position and size from Label1, so top(), centre() and box() follow that
    // label's geometry.
    Sprite box{Label1};
    std::vector<Press> presses;
    int ticks = 0;
    bool started = false;

    void Form_Load() override
    {
        // The rider is attached in Form_Load, so it follows the box only once the form has loaded
        // and shown.
        box.carry(Image2);
        Timer1.setEnabled(true);
    }
    // Records every key the base passes on, with its shift state; the tests read this list to see
    // which keys got through.
    void gameKeyDown(int keyCode, int shift) override { presses.push_back({keyCode, shift}); }
    using ArcadeScreen::setKeysOn;
    using ArcadeScreen::repeatInterval;
    using ArcadeScreen::probe;
};

// Each test runs against frmTrialArcade: the factory for that form name is swapped in SetUp and
// the saved one is put back in TearDown.
class ArcadeScreenTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        old_ = Forms::replace(frmTrialArcade::FormName, [] { return std::make_unique<frmTrialArcade>(); });
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        Forms::replace(frmTrialArcade::FormName, old_);
    }
    // The form is looked up by name on each call, so after Help restarts the game this returns the
    // new instance; the Help test compares addresses for that reason.
    static frmTrialArcade& game() { return Forms::get<frmTrialArcade>(); }
    Forms::Factory old_;
};

TEST_F(ArcadeScreenTest, TheWindowTakesEveryKeyFirstWithItsModifierState)
{
    game().Show();
    // Focus is moved to the button so the presses below show the window still sees keys before any
    // focused control does.
    game().Command1.SetFocus();
    tk::pressKey(game(), 'N');
    tk::pressKey(game(), 'M', vbShiftMask);
    // The modifier keys' own presses carry their own bit even where the platform leaves it out.
    tk::keyDown(game(), vbKeyShift, 0);
    tk::keyUp(game(), vbKeyShift, 0);
    tk::keyDown(game(), vbKeyControl, 0);
    tk::keyUp(game(), vbKeyControl, 0);
    // The plain key has shift 0 and the shifted one 1; Shift pressed with no bit is recorded as 1
    // and Ctrl as 2, and key releases add nothing.
    EXPECT_EQ(game().presses, (std::vector<Press>{{'N', 0}, {'M', 1}, {vbKeyShift, 1}, {vbKeyControl, 2}}));

    game().setKeysOn(false);
    tk::pressKey(game(), 'N');
    // With keys off, the press is dropped and the list stays at four.
    EXPECT_EQ(game().presses.size(), 4u);
}

TEST_F(ArcadeScreenTest, AHeldShiftOrCtrlRepeatsOnTheClockUntilItIsReleased)
{
    game().Show();
    // The repeat rate is read from the base, so the timings below hold whatever interval it uses.
    const int rate = frmTrialArcade::repeatInterval();
    tk::keyDown(game(), vbKeyShift, vbShiftMask);
    tk::advance(499);
    EXPECT_EQ(game().presses.size(), 1u);
    tk::advance(1);
    // The first repeat comes 500 ms after the press: at 499 ms there is still only the original
    // press, and at 500 ms there are two.
    EXPECT_EQ(game().presses.size(), 2u);
    tk::advance(3 * rate);
    // After the first repeat, each further interval adds one, so three intervals bring the count
    // to five.
    EXPECT_EQ(game().presses.size(), 5u);
    EXPECT_EQ(game().presses.back(), (Press{vbKeyShift, 1}));
    tk::keyUp(game(), vbKeyShift);
    tk::advance(2000);
    // Releasing Shift stops the repeat; two seconds later the count is still five.
    EXPECT_EQ(game().presses.size(), 5u);

    // Ctrl repeats with its own state; switching keys off ends the repeat.
    tk::keyDown(game(), vbKeyControl, 0);
    tk::advance(500);
    // Ctrl gives a sixth press on key-down and a seventh at 500 ms, each carrying the Ctrl bit 2.
    EXPECT_EQ(game().presses.back(), (Press{vbKeyControl, 2}));
    game().setKeysOn(false);
    tk::advance(2000);
    // Switching keys off also cancels the pending repeat, so the count stays at seven.
    EXPECT_EQ(game().presses.size(), 7u);
}

TEST_F(ArcadeScreenTest, APieceMovesInFractionsOfATwipAndCarriesItsRider)
{
    game().Show();
    Sprite& box = game().box;
    for (int i = 0; i < 3; ++i)
        box.moveBy(0, 44.0 / 3);
    EXPECT_DOUBLE_EQ(box.top(), 3720 + 44.0);
    EXPECT_DOUBLE_EQ(game().Image2.Top(), 3840 + 44.0);
    box.moveTo(5040, 3720);
    // Moving back to the start puts the rider back on its whole-twip place, 5280 by 3840.
    EXPECT_EQ(game().Image2.Left(), 5280);
    EXPECT_EQ(game().Image2.Top(), 3840);
    EXPECT_EQ(box.centre(), QPointF(5040 + 847.5, 3720 + 607.5));

    // strictlyInside leaves out all four edges: the corner point plus one passes, while points on
    // the left edge (5040), right edge (6735) and bottom edge (4935) fail.
    EXPECT_TRUE(strictlyInside({5041, 3721}, box.box()));
    EXPECT_FALSE(strictlyInside({5040, 4000}, box.box()));
    EXPECT_FALSE(strictlyInside({5040 + 1695, 4000}, box.box()));
    EXPECT_FALSE(strictlyInside({6000, 3720 + 1215}, box.box()));
}

TEST_F(ArcadeScreenTest, ATextLabelReadsOnlyItsBackAndForeColoursThroughTheProbe)
{
    game().Show();
    const ColourProbe probe = game().probe();
    int black = 0;
    // The label is sampled every 15 twips in both directions; every sample must be yellow or
    // black, and more than 50 black ones show the caption was drawn.
    for (double x = 5040; x < 5040 + 1695; x += 15)
        for (double y = 3720; y < 3720 + 1215; y += 15) {
            const OleColor c = probe(x, y);
            ASSERT_TRUE(c == vbYellow || c == vbBlack) << x << "," << y << " " << std::hex << c;
            black += c == vbBlack;
        }
    EXPECT_GT(black, 50);   // the text is there
}

TEST_F(ArcadeScreenTest, AnXorLineComesOffExactlyAndACopyLineIsPaintedOverInTheBackColour)
{
    game().Show();
    Form& f = game();
    DrawnLine xorLine(f, vbYellow, 2, DrawnLine::Xor);
    // A width-2 yellow xor line drawn over the black form shows yellow at its midpoint, 2500,
    // 1000.
    xorLine.draw(1000, 1000, 4000, 1000);
    EXPECT_TRUE(xorLine.shown());
    EXPECT_EQ(f.Point(2500, 1000), vbYellow);
    // The line draws with its own width and mode and then puts the form's pen back, so DrawWidth
    // stays 1 and DrawMode stays copy pen.
    EXPECT_EQ(f.DrawWidth(), 1);   // the window's own pen is left as it was
    EXPECT_EQ(f.DrawMode(), vbCopyPen);
    xorLine.remove();
    EXPECT_FALSE(xorLine.shown());
    // Xoring the same line a second time restores black exactly.
    EXPECT_EQ(f.Point(2500, 1000), vbBlack);
    // A second remove does nothing because shown() is already false; another xor would have drawn
    // the line again.
    xorLine.remove();   // nothing shown: nothing drawn
    EXPECT_EQ(f.Point(2500, 1000), vbBlack);

    DrawnLine copyLine(f, vbYellow, 2, DrawnLine::Copy);
    copyLine.draw(1000, 2000, 4000, 2000);
    EXPECT_EQ(f.Point(2500, 2000), vbYellow);
    // The back colour is changed after the copy line is drawn, so removing it paints in the
    // current back colour, 0x000040, not in the black that lay underneath.
    f.setBackColor(0x000040);
    copyLine.remove();
    EXPECT_EQ(f.Point(2500, 2000), 0x000040);
}

TEST_F(ArcadeScreenTest, LivesShowTheirIconsAndEndAtZero)
{
    game().Show();
    Lives lives;
    // A fresh Lives has three: the first two losses return true and the third returns false, after
    // which over() is true.
    EXPECT_TRUE(lives.lose());
    lives.showOn(game().Image1);
    // After one loss, icons 0 and 1 are shown and icon 2 is hidden, so the number of icons shown
    // equals the lives left.
    EXPECT_TRUE(game().Image1(1).Visible());
    EXPECT_FALSE(game().Image1(2).Visible());
    EXPECT_TRUE(lives.lose());
    EXPECT_FALSE(lives.lose());
    EXPECT_TRUE(lives.over());
    lives.showOn(game().Image1);
    EXPECT_FALSE(game().Image1(0).Visible());
}

TEST_F(ArcadeScreenTest, HelpStopsTheClockAndRestartsOnlyAGameThatHasBegun)
{
    frmTrialArcade* before = &game();
    before->Show();
    tk::advance(100);
    // The reply is queued before the click so the box that Help opens finds its answer.
    tk::msgBox().answer(vbOK, LoadResString(9860));
    tk::click(before->HelpPic);
    EXPECT_EQ(&game(), before);
    // A game not begun keeps the same instance and leaves its clock stopped; it is not restarted.
    EXPECT_FALSE(game().Timer1.Enabled());

    game().started = true;
    tk::msgBox().answer(vbOK, LoadResString(9860));
    tk::msgBox().answer(vbOK, "Since you are playing a timed game, your game will now restart from the beginning.");
    tk::click(before->HelpPic);
    const auto& history = tk::msgBox().history;
    // Three boxes in total: the first Help message, then Help again, then the restart notice
    // titled "Restarting Game.".
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[2].title.value(), "Restarting Game.");
    // Restarting builds a new instance, which is shown with its clock running.
    EXPECT_NE(&game(), before);
    EXPECT_TRUE(game().Visible());
    EXPECT_TRUE(game().Timer1.Enabled());
}

TEST(ArcadeArt, MonstersFillTheirSquareWithoutTheProbesColours)
{
    for (int which : {0, 1}) {
        const QImage img = arcadeart::monster(which).toImage();
        // Each monster picture is a 65 by 65 square with no transparent pixel, and none of its
        // pixels may be red, white, black or yellow.
        ASSERT_EQ(img.size(), QSize(65, 65));
        for (int y = 0; y < 65; ++y)
            for (int x = 0; x < 65; ++x) {
                const QRgb p = img.pixel(x, y);
                ASSERT_EQ(qAlpha(p), 255);
                const OleColor c = fromQColor(QColor(p));
                ASSERT_TRUE(c != vbRed && c != vbWhite && c != vbBlack && c != vbYellow) << which << ":" << x << "," << y;
            }
    }
}

} // namespace
