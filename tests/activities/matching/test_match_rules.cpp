// The rules shared by the match screens: score and its message, picture letters and order.
#include "MatchFixture.h"

#include "activities/matching/MatchRules.h"

namespace {

using MatchRulesTest = tk::ScreenTest;

TEST_F(MatchRulesTest, ScorePercentAndTitle)
{
    // Each case gives the right count, the item count, the expected percentage, the title string
    // id and the message.
    struct Case {
        int right, n, percent, titleId;
        const char* message;
    };
    // The percentage is cut down, not rounded: 2 of 3 is 66.7 and gives 66, 15 of 16 is 93.75 and
    // gives 93, and 1 of 16 gives 6. Title 140 goes with a full score, 150 with zero and 141 with
    // anything between.
    const Case cases[] = {
        {2, 3, 66, 141, "Score = 66%"},
        {0, 3, 0, 150, "Score = 0%"},
        {3, 3, 100, 140, "Score = 100%"},
        {1, 16, 6, 141, "Score = 6%"},
        {15, 16, 93, 141, "Score = 93%"},
        {1, 1, 100, 140, "Score = 100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(MatchRules::ScorePercent(c.right, c.n), c.percent);
        EXPECT_EQ(MatchRules::ScoreTitleId(c.right, c.n), c.titleId);
        EXPECT_EQ(MatchRules::ScoreMessage(c.right, c.n), c.message);
    }
    // With no items there is no score: the percentage is -1 and the message is empty.
    EXPECT_EQ(MatchRules::ScorePercent(0, 0), -1);
    EXPECT_EQ(MatchRules::ScoreMessage(0, 0), "");
    // Offset 300 gives the same score in the Welsh wording.
    RORozoModule.LanguageOffset = 300;
    EXPECT_EQ(MatchRules::ScoreMessage(2, 3), QString::fromUtf8("Sgôr = 66%"));
}

TEST_F(MatchRulesTest, TextsMatchOnlyExactly)
{
    EXPECT_TRUE(MatchRules::SameText("dog", "dog"));
    // The comparison is exact, so a difference in case or a trailing space fails it.
    EXPECT_FALSE(MatchRules::SameText("Dog", "dog"));
    EXPECT_FALSE(MatchRules::SameText("dog ", "dog"));
}

TEST_F(MatchRulesTest, ASlotIsRightOnlyWithATileWhoseTextIsTheAnswer)
{
    // A slot is right only when it holds a tile and that tile's text equals the expected answer.
    struct Case {
        bool holdsTile;
        const char* given;
        const char* expected;
        bool right;
    } cases[] = {
        {true, "dog", "dog", true},
        {true, "cat", "dog", false},
        {false, "", "", false},   // an empty slot never scores, not even against an empty answer
        {true, "", "", true},     // the empty tile of an empty answer does
        {false, "dog", "dog", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchRules::RightSlot(c.holdsTile, c.given, c.expected), c.right)
            << c.holdsTile << " '" << c.given << "' '" << c.expected << "'";
}

TEST_F(MatchRulesTest, PicturesAreLetteredInReadingOrderOfTheGrid)
{
    const auto five = MatchRules::PictureLetters(5);
    EXPECT_EQ(five[4], "A");
    EXPECT_EQ(five[0], "B");
    EXPECT_EQ(five[1], "C");
    EXPECT_EQ(five[2], "D");
    EXPECT_EQ(five[3], "E");
    for (int i = 5; i < 16; ++i)
        EXPECT_EQ(five[i], "") << i;
    const auto all = MatchRules::PictureLetters(16);
    // In the sixteen-picture grid, indexes 12, 8, 4, 0 form the top row and 15, 11, 7, 3 the
    // bottom row, lettered left to right.
    QString topRow = all[12] + all[8] + all[4] + all[0];
    QString bottomRow = all[15] + all[11] + all[7] + all[3];
    EXPECT_EQ(topRow, "ABCD");
    EXPECT_EQ(bottomRow, "MNOP");
}

TEST_F(MatchRulesTest, PictureOrderIsARandomPermutationDrawnByRejection)
{
    // Draws place 1, then place 1 again (taken), place 0, then place 2.
    tk::fakeRandom().script({0.4, 0.5, 0.1, 0.9});
    // The scripted draws fill the entries in turn; the repeated place 1 is rejected and drawn
    // again, so entry 1 gets place 0.
    const auto order = MatchRules::DrawPictureOrder(3);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[2], 2);
    // Entries past the item count, up to index 16, stay -1.
    for (int j = 3; j < 17; ++j)
        EXPECT_EQ(order[j], -1) << j;

    // Without a script the sixteen entries, once sorted, must run 0 to 15 with no repeat, and
    // entry 16 stays -1.
    const auto sixteen = MatchRules::DrawPictureOrder(16);
    std::vector<int> seen(sixteen.begin(), sixteen.begin() + 16);
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(seen[i], i);
    EXPECT_EQ(sixteen[16], -1);
}

} // namespace
