// The rules of multi-match without a window: which exercises can play, the options drawn for
// every question, tried options, moving between questions and the score.
#include "testkit/TestKit.h"

#include "activities/matching/MultiMatch.h"

#include <set>

namespace {

using Mark = MultiMatch::Mark;

TEST(MultiMatchRules, AGameNeedsThreeItemsWithThreeDifferentAnswersCountingAnEmptyOneAsABlank)
{
    struct Case {
        QStringList answers;
        bool playable;
    } cases[] = {
        {{"a", "b", "c"}, true},
        {{"a", "b"}, false},
        {{"a", "a", "b", "b"}, false},
        {{"a", "", "b"}, true},
        {{"a", "", " ", "a"}, false},   // the empty answer and the blank are one text
        {{"A", "a", "b"}, true},        // case counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultiMatch::playable(c.answers), c.playable) << c.answers.join("|").toStdString();
}

class MultiMatchDraws : public tk::ScreenTest {};

TEST_F(MultiMatchDraws, EveryQuestionOffersThreeDifferentOptionsWithItsOwnAnswerAmongThem)
{
    const QStringList exercises[] = {
        {"a", "b", "c"},
        {"a", "b", "same", "same"},
        {"one", "two", "three", "four", "five", "six", "seven", "eight", "", "ten", "one"},
    };
    for (const QStringList& answers : exercises) {
        std::set<int> rightPlaces;
        for (unsigned seed = 0; seed < 1000; ++seed) {
            tk::fakeRandom().gen.seed(seed);
            const MultiMatch g(answers);
            for (int q = 1; q <= g.count(); ++q) {
                const auto& o = g.options(q);
                ASSERT_TRUE(o[0] != o[1] && o[1] != o[2] && o[0] != o[2]) << seed << " q" << q;
                const auto right = std::find(o.begin(), o.end(), MultiMatch::shown(answers[q - 1]));
                ASSERT_NE(right, o.end()) << seed << " q" << q;
                rightPlaces.insert(int(right - o.begin()));
                for (const QString& option : o)
                    ASSERT_TRUE(answers.contains(option) || option == " ");
            }
        }
        EXPECT_EQ(rightPlaces.size(), 3u);   // the right answer comes at every place
    }
}

TEST_F(MultiMatchDraws, TriedOptionsStayTriedTheScoreIsTheShareOfRightClicksAndTheLastSolveIsFinal)
{
    MultiMatch g(QStringList{"a", "b", "c"});
    auto rightOf = [&](int q) {
        const auto& o = g.options(q);
        return int(std::find(o.begin(), o.end(), g.answer(q)) - o.begin());
    };
    auto wrongOf = [&](int q) { return (rightOf(q) + 1) % 3; };
    EXPECT_EQ(g.scoreText(), "Your score so far is 0%");
    // Question 1: wrong, wrong, right.
    const int w1 = wrongOf(1);
    EXPECT_TRUE(g.tryOption(w1));
    EXPECT_FALSE(g.tryOption(w1));               // tried once only
    EXPECT_EQ(g.mark(1, w1), Mark::Red);
    EXPECT_TRUE(g.tryOption((rightOf(1) + 2) % 3));
    EXPECT_TRUE(g.tryOption(rightOf(1)));
    EXPECT_TRUE(g.solved(1));
    EXPECT_EQ(g.scoreText(), "Your score so far is 33%");
    EXPECT_TRUE(g.next());
    EXPECT_TRUE(g.tryOption(rightOf(2)));
    EXPECT_EQ(g.scoreText(), "Your score so far is 50%");
    EXPECT_TRUE(g.previous());
    EXPECT_FALSE(g.previous());                  // on question 1
    EXPECT_FALSE(g.canTry(w1));                  // still tried after moving away and back
    EXPECT_FALSE(g.canTry(rightOf(1)));
    g.next();
    g.next();
    EXPECT_FALSE(g.next());                      // on the last question
    EXPECT_TRUE(g.tryOption(rightOf(3)));
    EXPECT_EQ(g.attempts(), 5);
    EXPECT_EQ(g.scoreText(), "Your final score is 60%");
}

} // namespace
