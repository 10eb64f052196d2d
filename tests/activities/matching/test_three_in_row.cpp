// The rules of three in a row without a window: picks, turns, claims and the 24 lines.
#include "activities/matching/ThreeInRow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QStringList keys(int n)
{
    QStringList k;
    for (int i = 0; i < n; ++i)
        k << QString("k%1").arg(i);
    return k;
}

// Square i pairs with entry i.
ThreeInRow gameThreeInRow(ThreeInRow::Opening opening = ThreeInRow::Opening::EitherSide) { return {keys(16), keys(16), opening}; }

std::array<int, 16> board(const std::vector<int>& xs, const std::vector<int>& os)
{
    std::array<int, 16> owners;
    owners.fill(ThreeInRow::kNobody);
    for (int s : xs)
        owners[s] = 0;
    for (int s : os)
        owners[s] = 1;
    return owners;
}

TEST(ThreeInRowRules, LinesOfThreeScoreForTheirOwnerOnly)
{
    struct Case {
        std::vector<int> x, o;
        int scoreX, scoreO;
    } cases[] = {
        {{0, 1, 2}, {}, 1, 0},
        {{0, 1, 2, 3}, {}, 2, 0},            // a row of four holds two lines of three
        {{}, {0, 5, 10}, 0, 1},              // a diagonal
        {{0, 4, 8, 12}, {}, 2, 0},           // a column of four
        {{0, 1}, {2}, 0, 0},                 // mixed owners
        {{2, 5, 8}, {3, 6, 9}, 1, 1},        // the diagonals down to the left
        {{5, 6, 9, 10}, {}, 0, 0},           // a square of four has no line of three
        {{0, 1, 2, 4, 8, 5, 10}, {}, 4, 0},  // row 0-1-2, column 0-4-8, diagonals 0-5-10 and 2-5-8
        {{}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        const auto s = ThreeInRow::countLines(board(c.x, c.o));
        EXPECT_EQ(s[0], c.scoreX);
        EXPECT_EQ(s[1], c.scoreO);
    }
    // A board all of one player counts every one of the 24 lines.
    EXPECT_EQ(ThreeInRow::countLines([] { std::array<int, 16> all; all.fill(0); return all; }())[0], 24);
}

TEST(ThreeInRowRules, PicksInEitherOrderTestThePairAndEveryAttemptPassesTheTurn)
{
    ThreeInRow g = gameThreeInRow();
    // X: the entry first, then a square; a second entry moves the pick.
    EXPECT_TRUE(g.clickItem(4).changed);
    ThreeInRow::Move m = g.clickItem(5);
    EXPECT_TRUE(m.changed);
    EXPECT_FALSE(m.completed);
    EXPECT_EQ(m.previous, 4);
    m = g.clickSquare(5);
    EXPECT_TRUE(m.completed && m.hit);
    EXPECT_EQ(m.player, 0);
    EXPECT_EQ(g.owner(5), 0);
    EXPECT_TRUE(g.used(5));
    EXPECT_EQ(g.playerToMove(), 1);
    EXPECT_EQ(g.squareChoice(), ThreeInRow::kNone);
    EXPECT_EQ(g.itemChoice(), ThreeInRow::kNone);
    // A claimed square and a used entry take no more clicks.
    EXPECT_FALSE(g.clickSquare(5).changed);
    EXPECT_FALSE(g.clickItem(5).changed);
    // O misses: nothing is claimed, no score, and the turn passes all the same.
    g.clickSquare(0);
    m = g.clickItem(1);
    EXPECT_TRUE(m.completed);
    EXPECT_FALSE(m.hit);
    EXPECT_EQ(m.player, 1);
    EXPECT_EQ(g.owner(0), ThreeInRow::kNobody);
    EXPECT_FALSE(g.used(1));
    EXPECT_EQ(g.playerToMove(), 0);
    EXPECT_EQ(g.score(0) + g.score(1), 0);
}

TEST(ThreeInRowRules, ScoresAreRecountedAfterEveryHit)
{
    ThreeInRow g = gameThreeInRow();
    // X takes 0, 1, 2, 3 while O takes 12, 13, 14.
    const int xs[] = {0, 1, 2, 3}, os[] = {12, 13, 14, 15};
    int expectX[] = {0, 0, 1, 2}, expectO[] = {0, 0, 1, 2};
    for (int k = 0; k < 4; ++k) {
        g.clickSquare(xs[k]);
        g.clickItem(xs[k]);
        EXPECT_EQ(g.score(0), expectX[k]) << k;
        g.clickItem(os[k]);
        g.clickSquare(os[k]);
        EXPECT_EQ(g.score(1), expectO[k]) << k;
    }
}

TEST(ThreeInRowRules, TheSoundScreensStartFromTheSquare)
{
    ThreeInRow g = gameThreeInRow(ThreeInRow::Opening::SquareFirst);
    EXPECT_FALSE(g.clickItem(3).changed);
    EXPECT_EQ(g.itemChoice(), ThreeInRow::kNone);
    EXPECT_TRUE(g.clickSquare(2).changed);
    ThreeInRow::Move m = g.clickSquare(3);
    EXPECT_TRUE(m.changed);
    EXPECT_EQ(m.previous, 2);
    m = g.clickSquare(3);   // the chosen square again is chosen again (its clip starts over)
    EXPECT_TRUE(m.changed && !m.completed);
    EXPECT_EQ(m.previous, 3);
    m = g.clickItem(3);
    EXPECT_TRUE(m.completed && m.hit);
    EXPECT_EQ(m.previous, ThreeInRow::kNone);
}

TEST(ThreeInRowRules, EqualAnswersAreAcceptedForBothSquaresAndNothingPastTheKeysIsPlayed)
{
    // Squares 0 and 1 both have the answer "same"; entries 0 and 1 both read it.
    ThreeInRow g({"same", "same", "c"}, {"same", "same", "c", "d"}, ThreeInRow::Opening::EitherSide);
    EXPECT_EQ(g.size(), 3);
    g.clickSquare(0);
    EXPECT_TRUE(g.clickItem(1).hit);
    g.clickSquare(1);
    EXPECT_TRUE(g.clickItem(0).hit);
    EXPECT_FALSE(g.clickSquare(3).changed);
    EXPECT_FALSE(g.clickItem(3).changed);
    EXPECT_FALSE(g.clickSquare(-1).changed);
    EXPECT_FALSE(g.clickSquare(ThreeInRow::kNone).changed);
}

} // namespace
