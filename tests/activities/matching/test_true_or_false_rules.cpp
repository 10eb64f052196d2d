// The rules of true or false without a window: the wrong-partner walk, the pairs drawn on the
// ticks, one answer per pair, and the counts.
#include "testkit/TestKit.h"

#include "activities/matching/TrueOrFalse.h"

namespace {

using Answer = TrueOrFalse::Answer;

TEST(TrueOrFalseRules, TheWalkTakesTheFirstDifferentAnswerDownwardsAndRefusesWhenAllAreTheSame)
{
    struct Case {
        QStringList answers, candidates;
        std::optional<std::vector<int>> partners;
    } cases[] = {
        {{"a", "b"}, {"a", "b"}, std::vector<int>{1, 0}},                 // crossed
        {{"a", "b"}, {"b", "a"}, std::vector<int>{0, 1}},
        {{"a", "b", "c"}, {"a", "b", "c"}, std::vector<int>{2, 0, 1}},     // 0 wraps round to 2
        {{"a", "a", "b"}, {"a", "b", "a"}, std::vector<int>{1, 1, 2}},
        {{"a", "a", "a"}, {"a", "a", "a"}, std::nullopt},
        {{"a"}, {"a"}, std::nullopt},                                      // one item always refuses
        {{}, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(TrueOrFalse::wrongPartners(c.answers, c.candidates) == c.partners) << c.answers.join(",").toStdString();
}

TEST(TrueOrFalseRules, OneAnswerAPairAndTheScoreMayGoBelowZero)
{
    TrueOrFalse g(3, true);
    EXPECT_EQ(g.answerTrue(), Answer::Wrong);      // the opening pair is a wrong one
    EXPECT_EQ(g.answerTrue(), Answer::Ignored);
    EXPECT_EQ(g.wrong(), 1);
    EXPECT_EQ(g.score(), -1);

    TrueOrFalse quiet(3, false);                   // nothing to judge until the first pair
    EXPECT_EQ(quiet.answerTrue(), Answer::Ignored);
}

class TrueOrFalseDraws : public tk::ScreenTest {};

TEST_F(TrueOrFalseDraws, OverManySeededTicksFoundPairsNeverShowTrueAndNoPairRepeatsItsKindRunning)
{
    for (unsigned seed : {1u, 7u, 42u}) {
        tk::fakeRandom().gen.seed(seed);
        TrueOrFalse g(5, true);
        TrueOrFalse::Pair lastTrue{-1, false}, lastWrong{-1, false};
        bool lastWasTrue = false;
        for (int t = 0; t < 1000 && !g.finished(); ++t) {
            const TrueOrFalse::Pair p = g.next();
            ASSERT_TRUE(g.open());
            if (p.isTrue) {
                ASSERT_FALSE(g.found(p.item)) << "tick " << t;
                ASSERT_FALSE(lastWasTrue && lastTrue.item == p.item) << "tick " << t;
                lastTrue = p;
            } else {
                ASSERT_NE(lastWrong.item, p.item) << "tick " << t;
                lastWrong = p;
            }
            lastWasTrue = p.isTrue;
            // Answer every third true pair, and now and then a wrong one.
            if ((p.isTrue && t % 3 == 0) || (!p.isTrue && t % 17 == 0))
                g.answerTrue();
        }
        EXPECT_TRUE(g.finished()) << seed;
        EXPECT_EQ(g.correct(), 5);
        const auto after = g.shown();
        EXPECT_EQ(g.next().item, after.item);      // nothing more once all are found
    }
}

TEST_F(TrueOrFalseDraws, TheLastPairLeftShownTrueIsFollowedByAWrongPair)
{
    // Items 0 and 1: find 0, then 1 comes true; the next tick must be a wrong pair even when the
    // coin says true first.
    TrueOrFalse g(2, false);
    tk::fakeRandom().script({0.0, 0.9});           // coin true, item 1 (0 was the last "true" item)
    EXPECT_TRUE(g.next().isTrue);
    EXPECT_EQ(g.shown().item, 1);
    EXPECT_EQ(g.answerTrue(), Answer::Correct);
    tk::fakeRandom().script({0.0, 0.1});           // coin true, item 0
    EXPECT_EQ(g.next().item, 0);
    tk::fakeRandom().script({0.0, 0.1, 0.0, 0.1, 0.7, 0.9});   // true twice on item 0, then wrong, item 1
    const TrueOrFalse::Pair p = g.next();
    EXPECT_FALSE(p.isTrue);
    EXPECT_EQ(p.item, 1);
}

} // namespace
