// The timed-game layer: all timers stop together, Help restarts the game after its notice,
// the flash after a lost life, and the colour probe read through the window or made up.
#include "testkit/TestKit.h"

#include "activities/ColourProbe.h"
#include "activities/TimedActivity.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

namespace {

// A small timed game: a countdown (Timer1), a mover in a frame (Timer2), a life to lose and
// its flash (Timer3) on the box Label1, and a red wall.
class frmTrialClock : public TimedActivity {
public:
    static constexpr const char* FormName = "frmTrialClock";
    frmTrialClock() : TimedActivity(FormName, vbBlack)
    {
        Timer1.setInterval(1000);
        Timer1.TimerEvent = [this] { Label3.setCaption(QString::number(--secondsLeft)); };
        Frame1.Move(6000, 120, 3000, 1500);
        Timer2.setInterval(100);
        Timer3.setInterval(50);
        Timer3.setEnabled(false);
        Timer3.TimerEvent = [this] {
            flashTick(
                Timer3, [this](OleColor c) { Label1.setBackColor(c); },
                [this] {
                    Label1.setBackColor(vbYellow);
                    ++flashesEnded;
                    Timer1.setEnabled(true);
                });
        };
        Label1.Move(5040, 3720, 1695, 1215);
        Label1.setBackColor(vbYellow);
        Wall.Move(3000, 3720, 1200, 1215);
        Wall.setBackColor(vbRed);
        designHelpPic(HelpPic, 11040, 6240);
        HelpPic.Click = [this] { timedHelp(9856, nullptr, [this] { restartScreen(false); }); };
        Command1.Click = [this] { stopTimers(); };
        Command2.Click = [this] {   // a life is lost
            Timer1.setEnabled(false);
            Timer3.setEnabled(true);
        };
    }
    rt::Timer Timer1{this, "Timer1"};
    rt::Frame Frame1{this, "Frame1"};
    rt::Timer Timer2{&Frame1, "Timer2"};
    rt::Timer Timer3{this, "Timer3"};
    rt::Label Label1{this, "Label1"};
    rt::Label Label3{this, "Label3"};
    rt::Label Wall{this, "Wall"};
    rt::Image HelpPic{this, "HelpPic"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command2{this, "Command2"};
    int secondsLeft = 60;
    int flashesEnded = 0;

    void Form_Load() override
    {
        Timer1.setEnabled(true);
        Timer2.setEnabled(true);
    }
    using TimedActivity::flashTicks;
    using TimedActivity::probe;
};

class TimedActivityTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        old_ = Forms::replace(frmTrialClock::FormName, [] { return std::make_unique<frmTrialClock>(); });
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        Forms::replace(frmTrialClock::FormName, old_);
    }
    static frmTrialClock& game() { return Forms::get<frmTrialClock>(); }
    Forms::Factory old_;
};

TEST_F(TimedActivityTest, StoppingTheTimersStopsEveryTimerOfTheWindowAlsoInsideAFrame)
{
    game().Show();
    tk::advance(2000);
    EXPECT_EQ(game().Label3.Caption(), "58");
    tk::click(game().Command1);
    for (Timer* t : {&game().Timer1, &game().Timer2, &game().Timer3})
        EXPECT_FALSE(t->Enabled()) << t->Name().toStdString();
    tk::advance(5000);
    EXPECT_EQ(game().Label3.Caption(), "58");
}

TEST_F(TimedActivityTest, HelpShowsTheHelpTextThenTheRestartNoticeAndStartsAFreshGame)
{
    frmTrialClock* before = &game();
    before->Show();
    tk::advance(3000);
    tk::msgBox().answer(vbOK, LoadResString(9856));
    tk::msgBox().answer(vbOK, "Since you are playing a timed game, your game will now restart from the beginning.");
    tk::click(before->HelpPic);
    const auto& history = tk::msgBox().history;
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].title.value(), "Instructions");
    EXPECT_EQ(history[1].title.value(), "Restarting Game.");
    EXPECT_NE(&game(), before);
    EXPECT_TRUE(game().Visible());
    EXPECT_EQ(game().secondsLeft, 60);
    tk::advance(1000);
    EXPECT_EQ(game().Label3.Caption(), "59");
}

TEST_F(TimedActivityTest, ALostLifeFlashesThirtyDrawnColoursAndTheNextTickEndsTheFlash)
{
    game().Show();
    // Draws 0..4 pick red, yellow, orange, dark red and white.
    tk::fakeRandom().script({0.0, 0.2, 0.4, 0.6, 0.8});
    tk::click(game().Command2);
    std::vector<OleColor> shown;
    for (int i = 0; i < 30; ++i) {
        tk::advance(50);
        shown.push_back(game().Label1.BackColor());
    }
    EXPECT_EQ(std::vector<OleColor>(shown.begin(), shown.begin() + 5),
              (std::vector<OleColor>{0x0000FF, 0x00FFFF, 0x0080FF, 0x000080, 0xFFFFFF}));
    for (OleColor c : shown)
        EXPECT_NE(std::find(LivesFlash::kColours.begin(), LivesFlash::kColours.end(), c), LivesFlash::kColours.end());
    EXPECT_EQ(game().flashTicks(), 30);
    EXPECT_EQ(game().flashesEnded, 0);

    tk::advance(50);
    EXPECT_EQ(game().flashesEnded, 1);
    EXPECT_FALSE(game().Timer3.Enabled());
    EXPECT_EQ(game().Label1.BackColor(), vbYellow);
    EXPECT_EQ(game().flashTicks(), 0);

    // The next life's flash counts from the start again.
    tk::click(game().Command2);
    tk::advance(31 * 50);
    EXPECT_EQ(game().flashesEnded, 2);
}

TEST_F(TimedActivityTest, TheProbeReadsWhatTheWindowShows)
{
    game().Show();
    const ColourProbe probe = game().probe();
    const Label& box = game().Label1;
    EXPECT_EQ(probe(box.Left() + 100, box.Top() + 100), vbYellow);
    // The wall lies left of the box, 840 twips away: a step of 120 sees black, the wall
    // itself shows red.
    EXPECT_TRUE(showsOnly(probe, sidePoints(Side::Left, box.Left(), box.Top(), 1695, 1215, 50, 50, 1150), {vbBlack}));
    EXPECT_TRUE(showsAny(probe, sidePoints(Side::Left, box.Left() - 840, box.Top(), 1695, 1215, 50, 50, 1150), vbRed));
}

// ---- Rules without a window ------------------------------------------------------------------

TEST(ColourProbeRules, SidePointsLieBeyondEachSideAtEveryStep)
{
    // A 975 x 975 monster at 1000, 2000 looks 50 twips beyond each side at k = 50 .. 950.
    struct Case {
        Side side;
        QPointF first, last;
    } cases[] = {
        {Side::Left, {950, 2050}, {950, 2950}},
        {Side::Right, {2025, 2050}, {2025, 2950}},
        {Side::Up, {1050, 1950}, {1950, 1950}},
        {Side::Down, {1050, 3025}, {1950, 3025}},
    };
    for (const Case& c : cases) {
        const auto points = sidePoints(c.side, 1000, 2000, 975, 975, 50, 50, 950);
        ASSERT_EQ(points.size(), 19u);
        EXPECT_EQ(points.front(), c.first) << int(c.side);
        EXPECT_EQ(points.back(), c.last) << int(c.side);
    }
}

TEST(ColourProbeRules, AMadeUpProbeDecidesWhichWaysAreFree)
{
    // A wall of pure red right of x = 3000; a yellow box below y = 5000; black elsewhere.
    const ColourProbe probe = [](double x, double y) -> OleColor {
        if (x >= 3000)
            return vbRed;
        return y >= 5000 ? vbYellow : vbBlack;
    };
    auto free = [&](Side side) {
        return showsOnly(probe, sidePoints(side, 2000, 4000, 975, 975, 50, 50, 950), {vbWhite, vbBlack, vbYellow});
    };
    EXPECT_TRUE(free(Side::Left));
    EXPECT_FALSE(free(Side::Right));   // 2000 + 975 + 50 reaches the wall
    EXPECT_TRUE(free(Side::Down));     // the yellow box does not block
    EXPECT_TRUE(free(Side::Up));
    EXPECT_TRUE(showsAny(probe, sidePoints(Side::Right, 2000, 4000, 975, 975, 50, 50, 950), vbRed));
    EXPECT_FALSE(showsAny(probe, sidePoints(Side::Up, 2000, 4000, 975, 975, 50, 50, 950), vbRed));
}

} // namespace
