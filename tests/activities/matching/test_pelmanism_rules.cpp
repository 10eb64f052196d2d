// The pairs game without a window: attempts, the wrong pair turned down, locked pairs, the
// sound card first, and two players taking turns.
#include <gtest/gtest.h>

#include "activities/matching/Pelmanism.h"

namespace {

using G = Pelmanism;
constexpr int kNone = Pelmanism::kNone;

// Three pairs: top t matches the bottom card holding the same key.
Pelmanism game(Pelmanism::Opening opening = Pelmanism::Opening::EitherGrid, int players = 1)
{
    return Pelmanism({"cat", "dog", "cow"}, {"cow", "cat", "dog"}, opening, players);
}

TEST(PelmanismRules, EveryPairFoundAtFirstTryTakesOneAttemptEachAndLocksItsCards)
{
    Pelmanism g = game();
    const std::pair<int, int> pairs[] = {{0, 1}, {1, 2}, {2, 0}};
    for (auto [t, b] : pairs) {
        const auto first = g.click(G::Bottom, b);   // either grid may open an attempt
        EXPECT_TRUE(first.changed && !first.completed);
        const auto second = g.click(G::Top, t);
        EXPECT_TRUE(second.completed && second.matched);
        EXPECT_EQ(second.top, t);
        EXPECT_EQ(second.bottom, b);
        EXPECT_TRUE(g.locked(G::Top, t) && g.locked(G::Bottom, b));
    }
    EXPECT_EQ(g.attempts(), 3);
    EXPECT_EQ(g.matched(), 3);
    EXPECT_EQ(g.remaining(), 0);
    // The game is over: every click changes nothing.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(g.click(G::Top, i).changed);
        EXPECT_FALSE(g.click(G::Bottom, i).changed);
    }
    EXPECT_EQ(g.attempts(), 3);
}

TEST(PelmanismRules, AWrongPairStaysUpUntilTheNextFirstCardTurnsItDown)
{
    Pelmanism g = game();
    g.click(G::Top, 0);
    const auto miss = g.click(G::Bottom, 0);
    EXPECT_TRUE(miss.completed);
    EXPECT_FALSE(miss.matched);
    EXPECT_EQ(g.wrongTop(), 0);
    EXPECT_EQ(g.wrongBottom(), 0);
    EXPECT_EQ(g.attempts(), 1);

    // A card of the wrong pair opens the next attempt: the pair goes down, the card comes up.
    const auto next = g.click(G::Bottom, 0);
    EXPECT_EQ(next.downTop, 0);
    EXPECT_EQ(next.downBottom, 0);
    EXPECT_EQ(next.grid, G::Bottom);
    EXPECT_EQ(next.card, 0);
    EXPECT_EQ(g.chosen(G::Bottom), 0);
    EXPECT_EQ(g.wrongTop(), kNone);

    // Turned down once, it is not turned down again.
    g.click(G::Top, 2);   // cow: a match
    EXPECT_EQ(g.click(G::Top, 1).downTop, kNone);
}

TEST(PelmanismRules, ASecondCardOfTheSameGridOrTheSameCardAgainCountsNothing)
{
    Pelmanism g = game();
    g.click(G::Top, 0);
    for (auto [grid, card] : {std::pair{G::Top, 0}, std::pair{G::Top, 1}, std::pair{G::Top, 99}, std::pair{G::Bottom, 3}}) {
        EXPECT_FALSE(g.click(grid, card).changed) << grid << " " << card;
    }
    EXPECT_EQ(g.chosen(G::Top), 0);
    EXPECT_EQ(g.chosen(G::Bottom), kNone);
    EXPECT_EQ(g.attempts(), 0);
}

TEST(PelmanismRules, EqualAnswersAreInterchangeable)
{
    Pelmanism g({"yes", "yes"}, {"yes", "yes"}, Pelmanism::Opening::EitherGrid, 1);
    g.click(G::Top, 0);
    EXPECT_TRUE(g.click(G::Bottom, 1).matched);
    g.click(G::Bottom, 0);
    EXPECT_TRUE(g.click(G::Top, 1).matched);
}

TEST(PelmanismRules, WhenTheSoundCardComesFirstTheOtherGridCannotOpenAnAttempt)
{
    Pelmanism g = game(Pelmanism::Opening::TopFirst);
    EXPECT_FALSE(g.click(G::Bottom, 1).changed);
    EXPECT_TRUE(g.click(G::Top, 1).changed);
    EXPECT_FALSE(g.click(G::Top, 2).changed);   // another sound card while one is up
    EXPECT_FALSE(g.click(G::Bottom, 0).matched);
    // After a miss the picture or text card still cannot open; a sound card turns the pair down.
    EXPECT_FALSE(g.click(G::Bottom, 1).changed);
    EXPECT_EQ(g.click(G::Top, 0).downBottom, 0);
}

TEST(PelmanismRules, TwoPlayersTakeTurnsAfterEveryAttemptAndScoreTheirPairs)
{
    Pelmanism g = game(Pelmanism::Opening::EitherGrid, 2);
    EXPECT_EQ(g.playerToMove(), 0);
    struct Step {
        int top, bottom, player;
        bool matched;
    } steps[] = {
        {0, 1, 0, true},    // X finds cat and still loses the turn
        {1, 0, 1, false},   // O misses
        {1, 2, 0, true},    // X finds dog
        {2, 0, 1, true},    // O finds cow
    };
    for (const Step& s : steps) {
        g.click(G::Top, s.top);
        EXPECT_FALSE(g.click(G::Top, s.top == 0 ? 1 : 0).changed);   // same grid: no turn passes
        const auto move = g.click(G::Bottom, s.bottom);
        EXPECT_EQ(move.player, s.player);
        EXPECT_EQ(move.matched, s.matched);
        EXPECT_EQ(g.playerToMove(), 1 - s.player);
        EXPECT_EQ(g.score(0) + g.score(1), g.matched());
    }
    EXPECT_EQ(g.score(0), 2);
    EXPECT_EQ(g.score(1), 1);
}

} // namespace
