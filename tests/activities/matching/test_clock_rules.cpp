// The rules of against the clock without a window: the time allowed, the countdown, picks and
// pairs, the finish message, and the letters and numbers of the grid and list.
#include "testkit/TestKit.h"

#include "activities/matching/ClockGame.h"

#include <vector>

namespace {

// The doubles and the string table, for the messages.
class ClockRules : public tk::ScreenTest {};

QStringList keys(int n)
{
    QStringList k;
    for (int i = 0; i < n; ++i)
        k << QString("k%1").arg(i);
    return k;
}

TEST_F(ClockRules, TheTimeAllowedGrowsWithThePairsAndTheSoundGamesAddTheClips)
{
    struct Case {
        int n;
        bool sound;
        int soundSeconds, seconds;
    } cases[] = {
        {16, false, 0, 60}, {2, false, 0, 4}, {5, false, 0, 16}, {1, false, 0, 0}, {0, false, 0, 0},
        {16, true, 20, 65}, {2, true, 7, 10}, {1, true, 4, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockGame::allowedSeconds(c.n, c.sound, c.soundSeconds), c.seconds) << c.n << " " << c.sound;
}

TEST_F(ClockRules, TheCountdownShowsEveryValueDownToZeroAndEndsThereNeverBelow)
{
    for (int allowed : {4, 1, 0}) {
        ClockGame g(keys(2), keys(2), ClockGame::Opening::EitherSide, allowed);
        std::vector<int> shown;
        bool up = false;
        while (!up) {
            ASSERT_LT(shown.size(), 10u);
            const auto t = g.tick();
            shown.push_back(t.shown);
            up = t.timeUp;
        }
        std::vector<int> expected;
        for (int s = allowed - 1; s >= 0; --s)
            expected.push_back(s);
        if (allowed == 0)
            expected = {0};   // nothing to count: the time is up at the first tick
        EXPECT_EQ(shown, expected) << allowed;
        EXPECT_TRUE(g.timedOut());
        // Once over, nothing counts down and no pick is taken.
        EXPECT_FALSE(g.tick().timeUp);
        EXPECT_EQ(g.secondsLeft(), 0);
        EXPECT_FALSE(g.clickItem(0).changed);
    }
}

TEST_F(ClockRules, EitherSideMayOpenAPairAndAWrongPairOnlyDeselects)
{
    ClockGame g(keys(3), QStringList{"k2", "k0", "k1"}, ClockGame::Opening::EitherSide, 8);
    EXPECT_TRUE(g.clickAnswer(0).changed);
    ClockGame::Move m = g.clickAnswer(1);   // a second pick of the same side moves it
    EXPECT_EQ(m.previous, 0);
    EXPECT_FALSE(m.completed);
    m = g.clickItem(1);                      // item 1 against answer "k0": wrong
    EXPECT_TRUE(m.completed);
    EXPECT_FALSE(m.hit);
    EXPECT_EQ(g.selectedItem(), ClockGame::kNone);
    EXPECT_EQ(g.selectedAnswer(), ClockGame::kNone);
    EXPECT_EQ(g.matched(), 0);

    g.clickItem(0);
    m = g.clickAnswer(1);
    EXPECT_TRUE(m.hit);
    EXPECT_EQ(g.matched(), 1);
    EXPECT_TRUE(g.itemGone(0) && g.answerGone(1));
    EXPECT_FALSE(g.clickItem(0).changed);    // gone elements take no clicks
    EXPECT_FALSE(g.clickAnswer(1).changed);
    g.clickItem(1);
    g.clickAnswer(2);
    g.clickItem(2);
    m = g.clickAnswer(0);
    EXPECT_TRUE(m.finished);
    EXPECT_TRUE(g.over());
    EXPECT_EQ(g.tick().shown, 8);            // a finished game keeps its seconds
}

TEST_F(ClockRules, TheSoundSquareComesFirstAndEqualAnswersMatchCrosswise)
{
    ClockGame g(QStringList{"same", "same", "other"}, QStringList{"same", "other", "same"},
                ClockGame::Opening::ItemFirst, 10);
    EXPECT_FALSE(g.clickAnswer(0).changed);  // an answer first does nothing
    g.clickItem(0);
    EXPECT_TRUE(g.clickAnswer(2).hit);       // item 0 takes the second "same"
    g.clickItem(1);
    EXPECT_TRUE(g.clickAnswer(0).hit);
}

TEST_F(ClockRules, TheFinishMessageTellsTheSecondsToSpare)
{
    EXPECT_EQ(ClockGame::finishMessage(1), "Finished! And with 1 second to spare!");
    EXPECT_EQ(ClockGame::finishMessage(5), "Finished! And with 5 seconds to spare!");
    EXPECT_EQ(ClockGame::finishMessage(0), "");
    EXPECT_EQ(ClockGame::finishMessage(-2), "");
}

TEST_F(ClockRules, LettersFollowTheReadingOrderAndNumbersRunDownTheLeftColumnFirst)
{
    auto join = [](const std::array<QString, 16>& a) {
        QStringList l(a.begin(), a.end());
        return l.join(",");
    };
    // Five pairs: square 4 (row above) is "A", squares 0-3 "B"-"E".
    EXPECT_EQ(join(ClockGame::letters(ClockGame::kRowsDown, 5)), "B,C,D,E,A,,,,,,,,,,,");
    EXPECT_EQ(join(ClockGame::letters(ClockGame::kRowsDown, 16)), "M,N,O,P,I,J,K,L,E,F,G,H,A,B,C,D");
    // The picture grid's top row is 12, 8, 4, 0.
    EXPECT_EQ(join(ClockGame::letters(ClockGame::kColumnsRight, 16)), "D,H,L,P,C,G,K,O,B,F,J,N,A,E,I,M");
    const auto five = ClockGame::numbers(ClockGame::kLeftColumnFirst, 5);
    EXPECT_EQ((std::vector<int>(five.begin(), five.begin() + 6)), (std::vector<int>{1, 4, 2, 5, 3, 0}));
    const auto all = ClockGame::numbers(ClockGame::kLeftColumnFirst, 16);
    EXPECT_EQ(all[14], 8);
    EXPECT_EQ(all[1], 9);
    EXPECT_EQ(all[15], 16);
}

} // namespace
