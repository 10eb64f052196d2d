// The pool table's physics on its own, with a probe that sees the balls where the table has
// them: the shot and its run, cushions, the aim drag, contacts, pots, respotting, the drop
// animations and the time-out.
#include "activities/pool_type/PoolTable.h"
#include "runtime/Numbers.h"
#include "runtime/Types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <optional>

namespace {

using Ball = PoolTable::Ball;

// A table whose probe shows pure red inside the red ball and pure white inside the white ball's
// rim, green elsewhere; the draws come from a script.
class Table {
public:
    // The table is given a colour probe, a draw source and three callbacks that record what it
    // reports.
    Table()
        : table(
              [this](double x, double y) { return colourAt(x, y); },
              [this] {
                  // An empty script gives 0.0, so tests that script nothing still get draws.
                  const double r = draws.empty() ? 0.0 : draws.front();
                  if (!draws.empty())
                      draws.pop_front();
                  return r;
              },
              {.stopped = [this](Ball b) { stops.push_back(b); },
               .redPotted = [this](int slot) { redSlot = slot; },
               .whiteDropEnded = [this] { ++whiteDrops; }})
    {
    }

    // A ball rolling from (left, top) at the given speed and tick count.
    void roll(Ball b, float left, float top, int vx, int vy, int tick = 1)
    {
        // Sets the state directly, with the centre rounded half to even as the table does, so a
        // test can start a ball anywhere at any speed.
        PoolTable::BallState& s = b == Ball::White ? table.white : table.red;
        s.left = left;
        s.top = top;
        s.speedX = vx;
        s.speedY = vy;
        s.tick = int16_t(tick);
        s.rolling = true;
        s.centreX = rt::roundHalfEven(left + 247.5);
        s.centreY = rt::roundHalfEven(top + 247.5);
    }
    // Ticks the rolling balls in the order their timers would fire until `done` or a limit.
    template <class Done>
    int run(Ball b, Done done, int limit = 1000)
    {
        // Returns the number of ticks at which `done` first held, or -1 if it did not hold within
        // `limit`.
        for (int n = 1; n <= limit; ++n) {
            table.tick(b);
            if (done())
                return n;
        }
        return -1;
    }

    PoolTable table;
    std::deque<double> draws;
    std::vector<Ball> stops;
    // Empty until a red pot reports its pocket slot.
    std::optional<int> redSlot;
    int whiteDrops = 0;

private:
    // Red is tested first, so where the balls overlap the probe shows red. The white disc is 225
    // wide against the red's 240, so a point on the white's rim shows green.
    rt::OleColor colourAt(double x, double y) const
    {
        auto inside = [&](const PoolTable::BallState& s, double radius) {
            return s.visible && std::hypot(x - (s.left + 247.5), y - (s.top + 247.5)) < radius;
        };
        if (inside(table.red, 240))
            return rt::RGB(255, 0, 0);
        if (inside(table.white, 225))
            return rt::RGB(255, 255, 255);
        return rt::RGB(0, 192, 0);
    }
};

TEST(PoolTableTest, AShotRunsItsTicksBouncesOffTheTopCushionAndStopsAtTheStrengthsTick)
{
    struct Case {
        int strength, interval, ticks;
    } cases[] = {{10, 25, 86}, {14, 19, 110}, {19, 12, 140}};
    for (const Case& c : cases) {
        Table t;
        t.table.strength = int16_t(c.strength);
        t.table.aimLeft = 8280;
        t.table.aimTop = 2000;
        ASSERT_TRUE(t.table.shoot());
        EXPECT_EQ(t.table.whiteInterval, c.interval);
        EXPECT_EQ(t.table.white.speedX, 0);
        EXPECT_EQ(t.table.white.speedY, -10000);
        EXPECT_EQ(t.table.white.tick, 1);
        EXPECT_TRUE(t.table.white.rolling);
        const int n = t.run(Ball::White, [&] { return !t.table.white.rolling; });
        EXPECT_EQ(n, c.ticks) << c.strength;
        ASSERT_EQ(t.stops.size(), 1u);
        EXPECT_EQ(t.stops[0], Ball::White);
        // The shot is straight up and back down, so the left never changes and the ball reports
        // one stop.
        EXPECT_EQ(t.table.white.left, 8280.0f);
    }

    Table t;
    t.table.aimLeft = 8280;
    t.table.aimTop = 2000;
    t.table.shoot();
    // At the default strength the ball reaches the top cushion at 1080 on the 13th tick.
    EXPECT_EQ(t.run(Ball::White, [&] { return t.table.white.top == 1080.0f; }), 13);
    EXPECT_EQ(t.table.white.speedY, 10000);
    t.run(Ball::White, [&] { return !t.table.white.rolling; });
    EXPECT_EQ(t.table.white.top, 4756.873f);
    // The stop counts from 1 and the tick's own rise follows.
    EXPECT_EQ(t.table.white.tick, 2);
}

TEST(PoolTableTest, AStraightStepStopsAtTheCushionAndLeavesItAtTheSameSpeed)
{
    Table t;
    // From 1000 at -10000 the step would go past the cushion; it ends at 840 and turns back at the
    // same speed.
    t.roll(Ball::Red, 1000, 3240, -10000, 0);
    t.table.tick(Ball::Red);
    EXPECT_EQ(t.table.red.left, 840.0f);
    EXPECT_EQ(t.table.red.top, 3240.0f);
    EXPECT_EQ(t.table.red.speedX, 10000);
    EXPECT_EQ(t.table.red.speedY, 0);

}

TEST(PoolTableTest, ABallOnTheTopCushionRollsAlongItIntoTheTopMiddlePocket)
{
    Table t;
    // Draws of 0.0 and 0.0 fix where the potted red is respotted.
    t.draws = {0.0, 0.0};
    t.roll(Ball::Red, 7000, 1080, -10000, 0);
    float before = 0;
    int n = 0;
    while (!t.redSlot && n < 20) {
        before = t.table.red.left;
        t.table.tick(Ball::Red);
        ++n;
    }
    // Rolling along the top cushion, it takes 8 ticks to fall into pocket slot 5, the top middle
    // one.
    EXPECT_EQ(n, 8);
    EXPECT_EQ(t.redSlot, 5);
    // Where the 8th step took it, before the respot.
    EXPECT_NEAR(before - 10000 / t.table.divisor(8), 5503.787, 0.001);
    EXPECT_FALSE(t.table.red.visible);
    EXPECT_TRUE(t.table.redDrop.running);
    EXPECT_EQ(t.table.redDrop.pocket, 5);
}

TEST(PoolTableTest, TheAimBallFollowsThePointerOnlyWhileHeldAndOnlyInsideTheCloth)
{
    Table t;
    // Before a press the move is ignored, and the aim stays at its starting left of 2400.
    t.table.aimMove(300, 300);
    EXPECT_EQ(t.table.aimLeft, 2400.0f);
    t.table.aimPress();
    // Pointer coordinates are relative to the aim box. Left becomes 2400 + 1000 - 247.5 = 3152.5
    // and top becomes 3240 - 500 - 247.5 = 2492.5.
    t.table.aimMove(1000, -500);   // outside its box: the centre goes under the pointer
    EXPECT_EQ(t.table.aimLeft, 2400.0f + 1000 - 247.5f);
    EXPECT_EQ(t.table.aimTop, 3240.0f - 500 - 247.5f);
    const float left = t.table.aimLeft, top = t.table.aimTop;
    // Each of these four moves would take the aim box past one edge of the cloth, so none moves
    // it.
    for (auto [x, y] : {std::pair{-2400.0, 0.0}, {0.0, -2000.0}, {8000.0, 0.0}, {0.0, 4000.0}}) {
        t.table.aimMove(247.5 + x, 247.5 + y);
        EXPECT_EQ(t.table.aimLeft, left) << x << "," << y;
        EXPECT_EQ(t.table.aimTop, top) << x << "," << y;
    }
    t.table.aimRelease();
    // After release, moves are ignored again.
    t.table.aimMove(100, 100);
    EXPECT_EQ(t.table.aimLeft, left);
}

TEST(PoolTableTest, AShotWithTheAimBallOnTheWhiteBallAndVectorsOfNoLengthDoNothing)
{
    Table t;
    t.table.aimLeft = t.table.white.left;
    t.table.aimTop = t.table.white.top;
    EXPECT_FALSE(t.table.shoot());
    EXPECT_FALSE(t.table.white.rolling);
    EXPECT_EQ(t.table.white.speedX, 0);
    // A vector of no length scales to zero. The vector 3, -4 has length 5, so scaling it to 10000
    // gives 6000 and -8000.
    EXPECT_EQ((PoolTable::scaled(0, 0, 3000)), (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ((PoolTable::scaled(3, -4, 10000)), (std::array<int32_t, 2>{6000, -8000}));

    // A red ball at rest beside the white one: its step rounds to nothing, no contact is
    // searched and nothing moves.
    Table r;
    // The red sits at 7785, exactly 495 left of the white ball's default 8280.
    r.roll(Ball::Red, 7785, 3240, 0, 0);
    r.table.tick(Ball::Red);
    EXPECT_FALSE(r.table.white.rolling);
    EXPECT_EQ(r.table.red.left, 7785.0f);
    // Even with no movement, the red's tick count still rises from 1 to 2.
    EXPECT_EQ(r.table.red.tick, 2);
}

TEST(PoolTableTest, TheWhiteBallShotAtTheRedStopsAgainstItAndSendsItOnAlongTheRow)
{
    Table t;
    t.table.aimLeft = 2400;
    t.table.aimTop = 3240;
    t.table.shoot();
    // Stops at the tick on which the contact sets the red ball rolling, within 100 ticks.
    t.run(Ball::White, [&] { return t.table.red.rolling; }, 100);
    ASSERT_TRUE(t.table.red.rolling);
    const double gap = (t.table.white.left + 247.5) - (t.table.red.left + 247.5);
    EXPECT_GE(gap, 450);
    EXPECT_LE(gap, 510);
    EXPECT_GE(t.table.white.speedX, 2970);
    EXPECT_LE(t.table.white.speedX, 3000);
    EXPECT_LT(std::abs(t.table.white.speedY), 50);
    EXPECT_EQ(t.table.red.speedX, -10000);
    EXPECT_LT(std::abs(t.table.red.speedY), 50);
    EXPECT_EQ(t.table.red.tick, t.table.white.tick);
    // At contact the red has not moved yet from its resting 5220.
    EXPECT_EQ(t.table.red.left, 5220.0f);
}

TEST(PoolTableTest, ARedBallSetsARestingWhiteBallRollingButOnlyBouncesOffARollingOne)
{
    for (const bool whiteRolling : {false, true}) {
        Table t;
        t.table.whiteInterval = 19;
        // The red rolls right along the row at 10000 toward the white at 8280, with tick 7 and the
        // white's interval already set.
        t.roll(Ball::Red, 6000, 3240, 10000, 0, 7);
        if (whiteRolling)
            t.roll(Ball::White, 8280, 3240, 0, 10000, 30);
        t.run(Ball::Red, [&] { return t.table.red.speedX < 0; }, 50);
        EXPECT_LE(t.table.red.speedX, -2970) << whiteRolling;
        EXPECT_LT(std::abs(t.table.red.speedY), 50) << whiteRolling;
        EXPECT_EQ(t.table.whiteInterval, 19);
        EXPECT_TRUE(t.table.white.rolling);
        // A rolling white keeps its own speed and tick 30. A resting white takes the red's speed
        // and tick, while the red turns back at 2970 or more.
        if (whiteRolling) {
            EXPECT_EQ(t.table.white.speedY, 10000);
            EXPECT_EQ(t.table.white.tick, 30);
        } else {
            EXPECT_EQ(t.table.white.speedX, 10000);
            EXPECT_EQ(t.table.white.tick, t.table.red.tick);
        }
    }
}

TEST(PoolTableTest, APottedRedIsRespottedBesideTheWhiteBallAndDropsInSixFrames)
{
    struct Case {
        double side, distance;
        float whiteLeft, redLeft;
    } cases[] = {
        {0.0, 0.5, 8280, 5780},    // right would pass 9600: left instead
        {0.0, 0.0, 2000, 3000},
        {0.7, 0.0, 2000, 1000},
        {0.7, 0.9, 3000, 6700},    // left would be below 900: right instead
    };
    for (const Case& c : cases) {
        Table t;
        t.draws = {c.side, c.distance};
        t.table.white.left = c.whiteLeft;
        // One tick takes the red into pocket 1. The two draws choose the side and the distance of
        // the respot beside the white ball.
        t.roll(Ball::Red, 1100, 1300, -10000, -10000, 5);
        t.table.tick(Ball::Red);
        ASSERT_EQ(t.redSlot, 1);
        EXPECT_EQ(t.table.red.left, c.redLeft) << c.whiteLeft;
        EXPECT_EQ(t.table.red.top, 3240.0f);
        // A respotted red stays on the row at 3240 with its tick back at 1, and the white ball is
        // not set rolling.
        EXPECT_EQ(t.table.red.tick, 1);
        EXPECT_FALSE(t.table.white.rolling);
    }

    Table t;
    // Rolling left from 1100, 5500, the red falls into pocket 0, whose drop frames start from 600,
    // 5640.
    t.roll(Ball::Red, 1100, 5500, -10000, 0);
    t.table.tick(Ball::Red);
    ASSERT_EQ(t.redSlot, 0);
    const double sizes[] = {495, 475, 435, 375, 295, 195};
    for (int k = 0; k < 6; ++k) {
        EXPECT_FALSE(t.table.red.visible);
        t.table.dropFrame(Ball::Red);
        // The sizes shrink by 20, 40, 60, 80 and 100. After the sixth frame the drop is hidden and
        // stopped, and the red shows again.
        EXPECT_EQ(t.table.redDrop.size, sizes[k]) << k;
        EXPECT_EQ(t.table.redDrop.left, 600 + 120 + 10 * k) << k;
        EXPECT_EQ(t.table.redDrop.top, 5640 + 120 + 10 * k) << k;
        EXPECT_EQ(t.table.redDrop.visible, k < 5) << k;
        EXPECT_EQ(t.table.redDrop.running, k < 5) << k;
    }
    EXPECT_TRUE(t.table.red.visible);
}

TEST(PoolTableTest, APottedWhiteComesBackFourThousandBesideTheRedAndReportsAtTheEndOfItsDrop)
{
    // From a red at 5220 the white comes back 4000 to the right at 9220. From 6000 that would give
    // 10000, so it goes 4000 to the left, at 2000.
    for (auto [redLeft, whiteLeft] : {std::pair{5220.0f, 9220.0f}, {6000.0f, 2000.0f}}) {
        Table t;
        t.table.red.left = redLeft;
        t.roll(Ball::Red, redLeft, 3240, 10000, 0);
        t.roll(Ball::White, 9500, 5500, 10000, 10000);
        t.table.tick(Ball::White);
        EXPECT_FALSE(t.table.white.visible);
        // The white pot stops the red where it is.
        EXPECT_FALSE(t.table.red.rolling);
        EXPECT_EQ(t.table.white.left, whiteLeft);
        EXPECT_EQ(t.table.white.top, 3240.0f);
        EXPECT_EQ(t.table.whiteDrop.pocket, 3);
        // The white drop is reported once, only after its sixth frame, and then both balls are
        // shown.
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(t.whiteDrops, 0);
            t.table.dropFrame(Ball::White);
        }
        EXPECT_EQ(t.whiteDrops, 1);
        EXPECT_TRUE(t.table.white.visible);
        EXPECT_TRUE(t.table.red.visible);
        EXPECT_FALSE(t.table.whiteDrop.running);
    }
}

TEST(PoolTableTest, TheTimeOutLeavesBothBallsWhereTheyAreCountingFromOne)
{
    Table t;
    t.roll(Ball::White, 3000, 2000, 10000, 0, 40);
    t.roll(Ball::Red, 6000, 4000, 0, 10000, 50);
    // The time-out stops both balls where they are and sets each tick count back to 1, so a later
    // shot counts from the start.
    t.table.timeOut();
    EXPECT_FALSE(t.table.white.rolling);
    EXPECT_FALSE(t.table.red.rolling);
    EXPECT_EQ(t.table.white.tick, 1);
    EXPECT_EQ(t.table.red.tick, 1);
    EXPECT_EQ(t.table.white.left, 3000.0f);
    EXPECT_EQ(t.table.red.top, 4000.0f);
}

} // namespace
