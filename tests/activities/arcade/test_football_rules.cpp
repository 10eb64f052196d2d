// The football rules without a window: passes, shots, the ball's flight, the clock's face, the
// jumps, the asked cycle, the alternatives and the answer clock.
#include "testkit/TestKit.h"

#include "activities/arcade/FootballQuestion.h"
#include "activities/arcade/FootballRules.h"
#include "shell/RORozoModule.h"

#include <set>

using namespace football;

namespace {

using FootballRulesTest = tk::ScreenTest;

// The Rnd value that gives r = Int(Rnd * 100) + 1.
double percentFootballRules(int r) { return (r - 1 + 0.5) / 100.0; }

// Passes between near players get 90 and longer ones 50, 25 or 10. On a kick-off the pass from 4
// or 5 to 10 drops to 20, a pass from 7 to 10 stays at 90, and passing to oneself gives 0.
TEST_F(FootballRulesTest, ThePassTableFavoursShortPassesAndHardensTheKickOffPassToTheStriker)
{
    struct Case {
        int holder, target;
        bool kickOff;
        int chance;
    };
    const Case cases[] = {
        {0, 1, false, 90},  {0, 6, false, 50},  {0, 8, false, 25},  {0, 10, false, 10}, {2, 0, false, 90},
        {3, 2, false, 90},  {1, 5, false, 90},  {3, 9, false, 50},  {1, 10, false, 25}, {5, 0, false, 50},
        {4, 3, false, 90},  {6, 7, false, 90},  {5, 10, false, 50}, {5, 10, true, 20},  {4, 10, true, 20},
        {5, 9, true, 90},   {8, 0, false, 25},  {8, 2, false, 50},  {9, 4, false, 90},  {7, 10, true, 90},
        {10, 0, false, 10}, {10, 3, false, 25}, {10, 6, false, 50}, {10, 7, false, 90}, {5, 5, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(passChance(c.holder, c.target, c.kickOff), c.chance) << c.holder << " -> " << c.target;
}

TEST_F(FootballRulesTest, APassArrivesUpToItsChanceAndOtherwiseGoesToTheOpponentNearestThePlayerMeant)
{
    // r = 20 and 21 test the edges of the kick-off chance of 20, and r = 50 and 51 the edges of
    // the normal chance of 50.
    tk::fakeRandom().script({percentFootballRules(20), percentFootballRules(21), percentFootballRules(50), percentFootballRules(51)});
    Kick k = pass(Team::Blue, 5, 10, true);
    EXPECT_EQ(k.possession, Team::Blue);
    EXPECT_EQ(k.holder, 10);
    EXPECT_EQ(k.target, ballSpot(Team::Blue, 10));
    // r = 21 exceeds 20, so the pass fails and red's player 0 takes the ball at 10440, 3270.
    k = pass(Team::Blue, 5, 10, true);
    EXPECT_EQ(k.possession, Team::Red);
    EXPECT_EQ(k.holder, 0);
    EXPECT_EQ(k.target, (Spot{10440, 3270}));
    EXPECT_EQ(pass(Team::Red, 5, 10, false).holder, 10);
    // r = 51 exceeds 50, so blue wins the ball at 920, 3510.
    k = pass(Team::Red, 5, 10, false);
    EXPECT_EQ(k.possession, Team::Blue);
    EXPECT_EQ(k.target, (Spot{920, 3510}));

    // 0.999 gives r = 100, above even the 90 chance, so red's player 8 intercepts.
    tk::fakeRandom().script({0.999});
    k = pass(Team::Blue, 0, 2, false);
    EXPECT_EQ(k.possession, Team::Red);
    EXPECT_EQ(k.holder, 8);
}

TEST_F(FootballRulesTest, AShotScoresUpToTheShootersChanceAndOtherwiseGoesWideOrToTheKeeper)
{
    const std::pair<int, int> chances[] = {{0, 2}, {1, 10}, {3, 10}, {4, 25}, {6, 25}, {7, 50}, {9, 50}, {10, 90}};
    for (const auto& [shooter, chance] : chances) {
        // r = chance scores and r = chance + 1 misses. The 0.0 is the second draw of the miss,
        // which sends it wide.
        tk::fakeRandom().script({percentFootballRules(chance), percentFootballRules(chance + 1), 0.0});
        const Kick in = shot(Team::Blue, shooter);
        EXPECT_EQ(in.holder, kScoring) << shooter;
        EXPECT_EQ(in.possession, Team::Blue);
        EXPECT_EQ(in.target, (Spot{11340, 3400}));
        EXPECT_NE(shot(Team::Blue, shooter).holder, kScoring) << shooter;
    }
    // Each pair is a missed shot (0.99) and then the draw that picks the outcome: 0.0 wide low,
    // 0.4 wide high, 0.9 the keeper.
    tk::fakeRandom().script({0.99, 0.0, 0.99, 0.4, 0.99, 0.9});
    Kick k = shot(Team::Red, 10);
    // A wide shot by red gives blue the ball.
    EXPECT_EQ(k.holder, kWide);
    EXPECT_EQ(k.possession, Team::Blue);
    EXPECT_EQ(k.target, (Spot{60, 4600}));
    k = shot(Team::Red, 10);
    EXPECT_EQ(k.holder, kWide);
    EXPECT_EQ(k.target, (Spot{60, 2200}));
    k = shot(Team::Red, 10);
    EXPECT_EQ(k.holder, 0);
    EXPECT_EQ(k.possession, Team::Blue);
    EXPECT_EQ(k.target, ballSpot(Team::Blue, 0));
}

TEST_F(FootballRulesTest, TheBallFliesInTenStepsRoundedHalfToEvenAndLandsExactlyOnItsTarget)
{
    BallFlight f;
    // The move of 25, -35 in ten steps is 2.5 and -3.5 a step, which round half to even to 2 and
    // -4.
    f.start({1000, 1000}, {1025, 965}, false);
    EXPECT_EQ(f.stepX(), 2);
    EXPECT_EQ(f.stepY(), -4);
    EXPECT_EQ(f.interval(), 50);
    for (int i = 1; i < 10; ++i) {
        EXPECT_FALSE(f.step());
        EXPECT_EQ(f.ball(), (Spot{1000.0 + 2 * i, 1000.0 - 4 * i}));
    }
    // The tenth step lands on the target itself (1025, 965), not on 1020, 960 as rounded steps
    // would give.
    EXPECT_TRUE(f.step());
    EXPECT_EQ(f.ball(), (Spot{1025, 965}));

    // A striker's shot is the shortest: 1300 twips, 11 ms a step; a keeper's is far slower.
    f.start(ballSpot(Team::Blue, 10), {11340, 3400}, true);
    EXPECT_EQ(f.interval(), 11);
    f.start(ballSpot(Team::Red, 0), {60, 3400}, true);
    EXPECT_EQ(f.interval(), 86);   // 10380 / 120 = 86.5
}

TEST_F(FootballRulesTest, TheClockFaceShowsTwoDigitMinutesAndSeconds)
{
    const std::pair<int, QString> cases[] = {
        {600, "10:00"}, {300, "05:00"}, {299, "04:59"}, {61, "01:01"}, {59, "00:59"}, {0, "00:00"}};
    for (const auto& [left, text] : cases)
        EXPECT_EQ(clockFace(left).text(), text) << left;
    EXPECT_EQ(clockFace(300).minutes, "05");
    EXPECT_EQ(clockFace(300).seconds, "00");
}

TEST_F(FootballRulesTest, JumpsAlternateBetweenNeighboursAndLeaveEveryPlayerInPlaceAfterThreeSeconds)
{
    // At tick 1 neighbours 0 and 1 jump in opposite directions, and player 0 flips at tick 2.
    EXPECT_EQ(jumpOffset(1, 0), -60);
    EXPECT_EQ(jumpOffset(1, 1), 60);
    EXPECT_EQ(jumpOffset(2, 0), 60);
    for (int n = 0; n < kPlayers; ++n) {
        int sum = 0;
        // Over thirty ticks every player's offsets cancel out, so each ends where it began.
        for (int t = 1; t <= 30; ++t)
            sum += jumpOffset(t, n);
        EXPECT_EQ(sum, 0) << n;
    }
}

TEST_F(FootballRulesTest, EveryItemIsAskedOnceBeforeAnyIsAskedAgain)
{
    for (int n : {1, 5, 12, 16}) {
        // Each size is run for three full cycles, and each cycle must ask every item once.
        AskedFlags flags{};
        int count = 0;
        for (int cycle = 0; cycle < 3; ++cycle) {
            std::set<int> asked;
            for (int k = 0; k < n; ++k)
                asked.insert(drawAsked(n, flags, count));
            EXPECT_EQ(int(asked.size()), n) << n;
            // After each full cycle the count equals n. The next draw starts a fresh cycle.
            EXPECT_EQ(count, n);
        }
    }
    // A record that lost its count does not make the draw wait for an item that is not there.
    AskedFlags flags{};
    // Flags of -1 with count 3 are a broken record. The draw must still return an item and restart
    // the count at 1.
    flags.fill(-1);
    int count = 3;
    EXPECT_GE(drawAsked(4, flags, count), 0);
    EXPECT_EQ(count, 1);
    // With no items the draw gives -1.
    EXPECT_EQ(drawAsked(0, flags, count), -1);
}

TEST_F(FootballRulesTest, TwelveDifferentItemsAreOfferedAndTheRightOneNeverStandsInTheLastSlot)
{
    for (int n : {12, 13, 16}) {
        for (int seed = 0; seed < 300; ++seed) {
            tk::fakeRandom().gen.seed(seed);
            // The right item changes with the seed, so every value from 0 to n - 1 is tried.
            const int q = seed % n;
            const Choices c = drawChoices(n, q);
            ASSERT_EQ(int(c.items.size()), kSlots);
            EXPECT_LT(c.rightSlot, kSlots - 1);
            EXPECT_EQ(c.items[c.rightSlot], q);
            EXPECT_EQ(std::set<int>(c.items.begin(), c.items.end()).size(), size_t(kSlots));
        }
    }
    // The right slot is drawn first among eleven, then the others in slot order.
    tk::fakeRandom().script({10.5 / 11, 0.5 / 12});
    for (int k = 1; k <= 11; ++k)
        tk::fakeRandom().script({(k + 0.5) / 12});
    const Choices c = drawChoices(12, 0);
    EXPECT_EQ(c.rightSlot, 10);
    EXPECT_EQ(c.items, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11}));
}

TEST_F(FootballRulesTest, FewerThanTwelveItemsGiveAsManyAlternativesWithoutAWaitingDraw)
{
    for (int n : {1, 2, 7, 11}) {
        for (int seed = 0; seed < 50; ++seed) {
            tk::fakeRandom().gen.seed(seed);
            // The right item is the last one, n - 1, and every item appears once.
            const Choices c = drawChoices(n, n - 1);
            ASSERT_EQ(int(c.items.size()), n);
            EXPECT_EQ(c.items[c.rightSlot], n - 1);
            EXPECT_EQ(std::set<int>(c.items.begin(), c.items.end()).size(), size_t(n));
        }
    }
    EXPECT_TRUE(drawChoices(0, 0).items.empty());
}

TEST_F(FootballRulesTest, TheAnswerClockPacesByLevelAndItsHandGoesOnceRound)
{
    // Level 1 gives 1000 ms, level 3 600 ms and level 5 200 ms.
    EXPECT_EQ(answerInterval(1), 1000);
    EXPECT_EQ(answerInterval(3), 600);
    EXPECT_EQ(answerInterval(5), 200);
    int x = 0, y = 0;
    for (int s = 1; s <= 12; ++s) {
        x += handMove(s).dx;
        y += handMove(s).dy;
        if (s == 6) {
            EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 1200)) << "half way the tip is at the bottom";
        }
    }
    // The twelve moves bring the tip back to where it started.
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
}

TEST_F(FootballRulesTest, AClipOfUnknownOrOutsizedLengthStillGivesASensibleWait)
{
    // A missing, zero or negative length gives 2000 ms. Lengths round to whole milliseconds
    // (2.0004 s to 2000), 60000 ms is the cap, and 0.0004 s still waits 1 ms.
    const std::pair<double, int> cases[] = {{std::nan(""), 2000}, {0, 2000},       {-1, 2000}, {1.5, 1500},
                                            {2.0004, 2000},       {60, 60000},     {3600, 60000}, {0.0004, 1}};
    for (const auto& [seconds, ms] : cases)
        EXPECT_EQ(clipWait(seconds), ms) << seconds;
}

TEST_F(FootballRulesTest, EachFamilyOpensItsOwnQuestionWindowAndCountsItsItems)
{
    tk::picSound(14, 13);
    RORozoModule.ItemCount = 12;
    EXPECT_STREQ(questionWindow(10), "frmTackle");
    EXPECT_STREQ(questionWindow(40), "frmPSTackle");
    EXPECT_EQ(questionWindow(0), nullptr);
    // Family 20 counts ItemCount. Family 40 counts the Pic-Sound list, 13 here, not ItemCount's
    // 12. An unknown code gives 0.
    EXPECT_EQ(itemCount(20), 12);
    EXPECT_EQ(itemCount(40), 13);
    EXPECT_EQ(itemCount(7), 0);
}

} // namespace
