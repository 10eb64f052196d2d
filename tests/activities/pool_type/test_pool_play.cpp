// Playing on the pool screen: the aim drag and the shot on the virtual clock, the contact found
// in the window's colours, pots into the highlighted pocket or another, the white pot and its
// penalty, and the time running out while the balls roll.
#include "testkit/TestKit.h"

#include "activities/pool_type/frmTextPool.h"
#include "runtime/Numbers.h"
#include "runtime/Services.h"
#include "shell/RORozoModule.h"

#include <cmath>

using namespace rt;
using Ball = PoolTable::Ball;

namespace {

// The play tests stand in only the text front page and the sound player screen, the ones the text
// pool may show or unload.
class PoolPlayTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        for (const char* name : {"frmTextFront", "frmSoundMatchOut"})
            tk::standIn(QString::fromLatin1(name));
    }
    // The screen after a right answer at the first try: play is on.
    frmTextPool& play(int n = 8)
    {
        // Same data as the pool tests' open(), but the right slot is clicked at once, so play is
        // on with 30 seconds and the countdown already running.
        tk::matchPairs(tk::numbered("prompt %1", n), tk::numbered("answer %1", n));
        frmTextPool& f = F<frmTextPool>();
        f.Show();
        tk::click(f.Label2(f.quiz().rightSlot(f.item())));
        return f;
    }
    // The slot holding the current item's right answer.
    static int rightSlot(const PoolScreen& f) { return f.quiz().rightSlot(f.item()); }
    // Sets a ball rolling one tick away from the pocket of `slot`.
    static void rollInto(frmTextPool& f, Ball ball, int slot)
    {
        struct Start {
            float left, top;
            int vx, vy;
        };
        const Start starts[6] = {{1100, 5260, -10000, 10000}, {1100, 1500, -10000, -10000},
                                 {9260, 1500, 10000, -10000}, {9260, 5260, 10000, 10000},
                                 {5200, 5260, 0, 10000},      {5200, 1500, 0, -10000}};
        const Start& s = starts[slot];
        PoolTable::BallState& b = ball == Ball::White ? f.table().white : f.table().red;
        b.left = s.left;
        b.top = s.top;
        b.speedX = s.vx;
        b.speedY = s.vy;
        b.tick = 1;
        // Half-even rounding of the centre: 1100 + 247.5 = 1347.5 becomes 1348, and 5200 + 247.5 =
        // 5447.5 becomes 5448.
        b.centreX = roundHalfEven(s.left + 247.5);
        b.centreY = roundHalfEven(s.top + 247.5);
        b.rolling = true;
        // The screen is redrawn from the table, so the moved ball shows where the table now has
        // it.
        f.showTable();
    }
};

TEST_F(PoolPlayTest, TheAimBallFollowsTheDragAndTheShotRollsTheWhiteBallUntilItsStoppingTick)
{
    frmTextPool& f = play();
    // The pointer moves by whole pixels of 15 twips; the aim ball's centre goes under it.
    tk::mouseDown(f.Image1);
    // The aim ball's left becomes 8520 - 247.5 = 8272.5, which puts its centre under the pointer.
    tk::mouseMoveTo(f, 8520, 2235, 1);
    EXPECT_EQ(f.Image1.Left(), 8520 - 247.5);
    EXPECT_EQ(f.Image1.Top(), 2235 - 247.5);
    // At y = 1200 the top would be 952.5, past the cloth's edge, so the move is refused and the
    // top stays.
    tk::mouseMoveTo(f, 8520, 1200, 1);   // the box would pass the cloth's edge
    EXPECT_EQ(f.Image1.Top(), 2235 - 247.5);
    tk::mouseUp(f.Image1);
    // With the aim straight above the white ball's 8280, the shot goes straight up.
    f.table().aimLeft = 8280;
    f.table().aimTop = 2000;
    f.showTable();

    tk::click(f.Image2);
    // Timer1 runs every 19 ms, the interval for the starting strength of 14.
    EXPECT_EQ(f.Timer1.Interval(), 19);
    EXPECT_TRUE(f.Timer1.Enabled());
    EXPECT_EQ(f.table().white.speedX, 0);
    EXPECT_EQ(f.table().white.speedY, -10000);
    EXPECT_EQ(f.table().white.tick, 1);
    EXPECT_FALSE(f.Command2.Enabled());
    EXPECT_FALSE(f.Command3.Enabled());
    EXPECT_FALSE(f.Image2.Enabled());
    EXPECT_FALSE(f.Image1.Visible());

    // Thirteen ticks bring the white ball to the top cushion at 1080, where its speed turns from
    // -10000 to 10000.
    tk::advance(13 * 19);
    EXPECT_EQ(f.Image2.Top(), 1080);
    EXPECT_EQ(f.table().white.speedY, 10000);
    // It stops at 2090 ms, which is 110 ticks of 19 ms, so the timer is still on 1 ms before.
    tk::advance(2090 - 13 * 19 - 1);
    EXPECT_TRUE(f.Timer1.Enabled());
    tk::advance(1);
    EXPECT_FALSE(f.Timer1.Enabled());
    EXPECT_EQ(f.Image2.Left(), 8280);
    // Compared as float because the table keeps positions in float.
    EXPECT_EQ(float(f.Image2.Top()), 4756.873f);
    EXPECT_TRUE(f.Command2.Enabled());
    EXPECT_TRUE(f.Command3.Enabled());
    EXPECT_TRUE(f.Image2.Enabled());
    EXPECT_TRUE(f.Image1.Visible());
}

TEST_F(PoolPlayTest, TheWhiteBallShotAtTheRedFindsItOnTheScreenAndSendsItOn)
{
    frmTextPool& f = play();
    tk::click(f.Image2);   // the aim ball stands on the row, left of the red ball
    // Ticks 19 ms at a time, up to 100 ticks, until contact starts the red ball's Timer2.
    for (int k = 0; k < 100 && !f.Timer2.Enabled(); ++k)
        tk::advance(19);
    ASSERT_TRUE(f.Timer2.Enabled());
    const PoolTable& t = f.table();
    const double gap = t.white.left - t.red.left;
    // At contact the left edges are between 450 and 510 apart, near one ball width of 495.
    EXPECT_GE(gap, 450);
    EXPECT_LE(gap, 510);
    EXPECT_GE(t.white.speedX, 2970);
    EXPECT_LE(t.white.speedX, 3000);
    EXPECT_LT(std::abs(t.white.speedY), 50);
    EXPECT_EQ(t.red.speedX, -10000);
    EXPECT_LT(std::abs(t.red.speedY), 50);
    // The red ball takes the white ball's tick count, so both slow down together.
    EXPECT_EQ(t.red.tick, t.white.tick);
    EXPECT_EQ(f.Image2.Left(), t.white.left);
    tk::saveCapture(f, "pool_contact");
}

TEST_F(PoolPlayTest, ARedPotScoresTenASecondLeftInTheHighlightedPocketAndLosesAHundredInAnother)
{
    for (const bool highlighted : {true, false}) {
        frmTextPool& f = play();
        // After 13 seconds 17 are left, the number the score is based on.
        tk::advance(13000);
        ASSERT_EQ(f.secondsLeft(), 17);
        const int slot = highlighted ? rightSlot(f) : (rightSlot(f) + 1) % 6;
        // The two draws place the respotted red at 5780, 3240, and the checks below expect it
        // there.
        tk::fakeRandom().script({0.0, 0.5});
        rollInto(f, Ball::Red, slot);
        tk::advance(40);
        // In the highlighted pocket: 10 points for each of the 17 seconds left, 170; in any other
        // pocket: -100.
        EXPECT_EQ(f.score(), highlighted ? 170 : -100);
        EXPECT_EQ(f.Label6.Caption(), QString::number(f.score()));
        EXPECT_FALSE(f.Timer1.Enabled());
        EXPECT_FALSE(f.Timer2.Enabled());
        EXPECT_FALSE(f.Timer5.Enabled());
        // The pot ends play at once: the rolling and countdown timers stop and Timer6, the pause
        // before the next item, starts.
        EXPECT_TRUE(f.Timer6.Enabled());
        EXPECT_FALSE(f.Image2.Enabled());
        EXPECT_FALSE(f.Image1.Enabled());
        EXPECT_EQ(f.Shape4.Left(), 5780);
        EXPECT_EQ(f.Shape4.Top(), 3240);
        EXPECT_FALSE(f.Shape4.Visible());
        // Each 50 ms frame shrinks the drop shape by 20, 40, 60, 80 and 100 twips and moves it 10
        // twips down and right from 120 inside the pocket. The sixth frame hides it and shows the
        // red ball at its new spot.
        const double sizes[] = {495, 475, 435, 375, 295, 195};
        for (int k = 0; k < 6; ++k) {
            tk::advance(50);
            if (k < 5) {
                EXPECT_TRUE(f.Shape6.Visible()) << k;
                EXPECT_EQ(f.Shape6.Width(), sizes[k]) << k;
                EXPECT_EQ(f.Shape6.Left(), f.Shape3(slot).Left() + 120 + 10 * k) << k;
                EXPECT_EQ(f.Shape6.Top(), f.Shape3(slot).Top() + 120 + 10 * k) << k;
            }
        }
        EXPECT_FALSE(f.Shape6.Visible());
        EXPECT_TRUE(f.Shape4.Visible());
        EXPECT_FALSE(f.Timer3.Enabled());
        // Unloaded so the next pass starts from a freshly loaded screen.
        f.Unload();
    }
}

TEST_F(PoolPlayTest, APottedWhiteCostsAHundredAtTheEndOfItsDropAndAGameOfOnlyThatEndsAtMinusAHundred)
{
    frmTextPool& f = play(6);
    // The white ball goes into pocket 1 while the red is also set rolling.
    rollInto(f, Ball::White, 1);
    f.table().red.rolling = true;
    f.showTable();
    tk::advance(f.Timer1.Interval());
    EXPECT_FALSE(f.Image2.Visible());
    EXPECT_FALSE(f.Timer2.Enabled());
    // One tick later the white ball is hidden, the red's timer is stopped and the white is put
    // 4000 right of the red's 5220.
    EXPECT_EQ(f.Image2.Left(), 5220 + 4000);
    EXPECT_EQ(f.Image2.Top(), 3240);
    // The 100-point loss arrives only when the white's drop ends, after 299 ms and by 349 ms.
    tk::advance(299);
    EXPECT_EQ(f.score(), 0);
    EXPECT_FALSE(f.Timer6.Enabled());
    tk::advance(50);
    EXPECT_EQ(f.score(), -100);
    EXPECT_EQ(f.Label6.Caption(), "-100");
    EXPECT_TRUE(f.Image2.Visible());
    EXPECT_TRUE(f.Image1.Visible());
    EXPECT_TRUE(f.Shape4.Visible());
    EXPECT_FALSE(f.Image2.Enabled());
    EXPECT_FALSE(f.Image1.Enabled());
    // Both balls come back but stay disabled; only the strength buttons are enabled again while
    // the pause runs.
    EXPECT_TRUE(f.Command2.Enabled());
    EXPECT_TRUE(f.Command3.Enabled());
    EXPECT_FALSE(f.Timer5.Enabled());
    EXPECT_TRUE(f.Timer6.Enabled());

    tk::advance(2000);
    for (int q = 1; q < 6; ++q) {
        const int right = rightSlot(f);
        // Two slots past the right one are wrong; the other five items score nothing, so the game
        // ends at -100.
        const int wrong1 = (right + 1) % 6, wrong2 = (right + 2) % 6;
        tk::click(f.Label2(wrong1));
        tk::click(f.Label2(wrong2));
        if (q == 5)
            tk::msgBox().answer(vbOK, "Score = -100");
        tk::advance(2000);
    }
    EXPECT_EQ(tk::msgBox().history.back().title, "Game Over!");
}

TEST_F(PoolPlayTest, TheTimeRunningOutStopsBothRollingBallsWhereTheyAre)
{
    frmTextPool& f = play();
    // The shot is made with one second left, and the red ball is set rolling up and to the left.
    tk::advance(29000);
    tk::click(f.Image2);
    f.table().red.speedX = -6000;
    f.table().red.speedY = -8000;
    f.table().red.rolling = true;
    f.showTable();
    tk::advance(1000);
    EXPECT_EQ(f.Label4.Caption(), "0");
    EXPECT_FALSE(f.Timer1.Enabled());
    EXPECT_FALSE(f.Timer2.Enabled());
    // The time-out stops both balls and sets each tick count back to 1.
    EXPECT_EQ(f.table().white.tick, 1);
    EXPECT_EQ(f.table().red.tick, 1);
    EXPECT_FALSE(f.Image2.Enabled());
    EXPECT_FALSE(f.Image1.Enabled());
    const double white = f.Image2.Left(), red = f.Shape4.Left();
    // Both have moved left of their starting places, 8280 for the white and 5220 for the red,
    // during the last second.
    EXPECT_LT(white, 8280);
    EXPECT_LT(red, 5220);
    tk::advance(1000);
    // A second later neither has moved, so no timer still runs them.
    EXPECT_EQ(f.Image2.Left(), white);
    EXPECT_EQ(f.Shape4.Left(), red);
}

} // namespace

namespace {

TEST_F(PoolPlayTest, TheNextQuestionsBoxesShowWithNoBallOrAimRingOverThem)
{
    frmTextPool& f = play();
    // The white ball comes to rest where the next question's first box stands.
    Label& box = f.Label2(0);
    // The white ball and the aim ball are placed over the first box, then the red is potted in the
    // highlighted pocket and the 2000 ms pause runs.
    f.table().white.left = float(box.Left() + 600);
    f.table().white.top = float(box.Top() + 300);
    f.table().aimLeft = box.Left() + 1200;
    f.table().aimTop = box.Top() + 300;
    f.showTable();
    const int slot = rightSlot(f);
    tk::fakeRandom().script({0.0, 0.5});
    rollInto(f, Ball::Red, slot);
    tk::advance(40);
    tk::advance(2000);
    ASSERT_TRUE(box.Visible());
    // While the next question is asked, both balls are hidden.
    EXPECT_FALSE(f.Image2.Visible());
    EXPECT_FALSE(f.Image1.Visible());
    // What the window shows there is the box, not the ball's white.
    const double x = f.Image2.Left() + 247.5, y = f.Image2.Top() + 247.5;
    // The pixel under the white ball's centre is not white, and a pixel near the bottom middle of
    // the box shows the box's own colour.
    EXPECT_NE(f.Point(x, y), OleColor(0xFFFFFF));
    EXPECT_EQ(f.Point(box.Left() + box.Width() / 2, box.Top() + box.Height() - 60), box.BackColor());

    // A right answer opens play with both back where they were.
    tk::click(f.Label2(rightSlot(f)));
    EXPECT_TRUE(f.Image2.Visible());
    EXPECT_TRUE(f.Image1.Visible());
    // After a right answer the white ball shows again at the same place it rested.
    EXPECT_EQ(f.Image2.Left(), box.Left() + 600);
}

} // namespace
