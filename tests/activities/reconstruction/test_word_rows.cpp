// The word-row engine and the shared word pieces: cutting, the drawn order, moves within a
// row, the Check with its locking; percentages and the dialogue order.
#include "testkit/TestKit.h"

#include "activities/ActivityScreen.h"
#include "activities/reconstruction/WordRows.h"
#include "shell/Places.h"
#include "shell/RORozoModule.h"
#include "shell/Scores.h"

namespace {

using Rows = WordRows;

QStringList spaced(const QStringList& words)
{
    QStringList out;
    for (const QString& w : words)
        out << QStringLiteral("  ") + w;
    return out;
}

// A single row "a b c d" put into the given order of its words.
Rows rowIn(const std::vector<double>& draws, const QString& text = "a b c d")
{
    tk::fakeRandom().scripted.assign(draws.begin(), draws.end());
    Rows rows;
    EXPECT_EQ(rows.cut({text}, true), Rows::Cut::Ok);
    rows.draw();
    return rows;
}

// Fractions that draw four words in reverse order.
const std::vector<double> kWordRowsReversed{0.9, 0.6, 0.3, 0.0};

using WordRowsTest = tk::ScreenTest;

TEST_F(WordRowsTest, TextsAreCutAtBlanksAndLineBreaksWithPunctuationKept)
{
    const struct {
        QString text;
        QStringList words;
    } cases[] = {
        {"Good morning Bonjour", {"Good", "morning", "Bonjour"}},
        {"  two   blanks  ", {"two", "blanks"}},
        {"line\r\nbreak", {"line", "break"}},
        {"cr\rXskips", {"cr", "skips"}},
        {"Hello, world!\tTab", {"Hello,", "world!\tTab"}},
        {"   ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(activitykit::splitWords(c.text), c.words) << c.text.toStdString();
}

TEST_F(WordRowsTest, TheOrderIsDrawnWordByWordByRejection)
{
    // a -> place 3; b draws 3 (taken), then 1; c -> place 2.
    const Rows rows = rowIn({0.9, 0.9, 0.1, 0.5}, "a b c");
    EXPECT_EQ(rows.row(0).order, spaced({"b", "c", "a"}));
    EXPECT_TRUE(tk::fakeRandom().scripted.empty());
    tk::fakeRandom().script({0.5, 0.7, 0.2});
    EXPECT_EQ(places::drawPlaces(2, 1), (std::vector<int>{2, 1}));
}

TEST_F(WordRowsTest, ARowOfDifferentWordsIsDrawnAgainWhileItStandsInItsOwnOrder)
{
    // The first draw keeps "dog ci" as typed: drawn again, it turns.
    EXPECT_EQ(rowIn({0.0, 0.9}, "dog ci").row(0).order, spaced({"ci", "dog"}));
    // Words that read the same in every order keep the first draw.
    EXPECT_EQ(rowIn({0.0, 0.9}, "la la").row(0).order, spaced({"la", "la"}));
    EXPECT_TRUE(tk::fakeRandom().scripted.empty());
    // A row with a word repeated still turns, as far as its other words allow.
    EXPECT_NE(rowIn({0.0, 0.3, 0.6}, "la la la Bamba").row(0).order, spaced({"la", "la", "la", "Bamba"}));
}

TEST_F(WordRowsTest, CutRefusesOverTwentyWordsBeforeTooFew)
{
    const QString twenty = tk::numbered("w%1", 20).join(' ');
    const QString twentyOne = tk::numbered("w%1", 21).join(' ');
    Rows rows;
    EXPECT_EQ(rows.cut({twenty, "two words"}, true), Rows::Cut::Ok);
    EXPECT_EQ(rows.cut({"one", twentyOne}, true), Rows::Cut::TooMany);
    EXPECT_EQ(rows.cut({"two words", "one"}, true), Rows::Cut::TooFew);
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_EQ(rows.cut({"one", "  "}, false), Rows::Cut::Ok);
    EXPECT_EQ(rows.rowCount(), 2);
}

TEST_F(WordRowsTest, ADroppedWordLandsJustBeforeItsTarget)
{
    const struct {
        int s, t;
        bool moved;
        QStringList after;
    } cases[] = {
        {2, 2, false, {"a", "b", "c", "d"}},   // on itself
        {2, 3, false, {"a", "b", "c", "d"}},   // on its right neighbour
        {1, 4, true, {"b", "c", "a", "d"}},    // first on last: last but one
        {4, 1, true, {"d", "a", "b", "c"}},    // last on first
        {3, 2, true, {"a", "c", "b", "d"}},
    };
    for (const auto& c : cases) {
        QStringList order = spaced({"a", "b", "c", "d"});
        EXPECT_EQ(Rows::moveBefore(order, c.s, c.t), c.moved) << c.s << " on " << c.t;
        EXPECT_EQ(order, spaced(c.after)) << c.s << " on " << c.t;
    }
    // In a row drawn "d c b a": the same move, and places outside the row move nothing.
    Rows rows = rowIn(kWordRowsReversed);
    EXPECT_TRUE(rows.dropOnWord(0, 3, 2));
    EXPECT_EQ(rows.row(0).order, spaced({"d", "b", "c", "a"}));
    EXPECT_FALSE(rows.dropOnWord(0, 0, 2));
    EXPECT_FALSE(rows.dropOnWord(0, 2, 5));
    EXPECT_EQ(rows.row(0).order, spaced({"d", "b", "c", "a"}));
}

TEST_F(WordRowsTest, ADropAtTheEndSendsTheWordLastInItsRow)
{
    Rows rows = rowIn(kWordRowsReversed);
    EXPECT_TRUE(rows.dropAtEnd(0, 1));
    EXPECT_EQ(rows.row(0).order, spaced({"c", "b", "a", "d"}));
    EXPECT_FALSE(rows.dropAtEnd(0, 4));
    EXPECT_EQ(rows.row(0).order, spaced({"c", "b", "a", "d"}));
}

TEST_F(WordRowsTest, CheckLocksCompleteRowsAndMarksTheirLastWordOnce)
{
    // Rows 1 and 2 drawn reversed, row 3 all blanks (no words).
    tk::fakeRandom().scripted.assign({0.6, 0.0, 0.9, 0.5, 0.0});
    Rows rows;
    ASSERT_EQ(rows.cut({"a b", "x y", "   "}, false), Rows::Cut::Ok);
    rows.draw();
    ASSERT_EQ(rows.row(0).order, spaced({"b", "a"}));
    ASSERT_EQ(rows.row(1).order, spaced({"y", "x"}));
    EXPECT_EQ(rows.check(), 1);
    EXPECT_TRUE(rows.row(2).locked);
    EXPECT_TRUE(rows.row(2).order.isEmpty());

    EXPECT_TRUE(rows.dropOnWord(0, 2, 1));
    EXPECT_EQ(rows.check(), 2);
    EXPECT_TRUE(rows.row(0).locked);
    EXPECT_FALSE(rows.row(1).locked);
    EXPECT_EQ(rows.row(0).order.last(), "  b  ");
    EXPECT_FALSE(rows.dropAtEnd(0, 1)) << "a locked row takes no move";

    EXPECT_TRUE(rows.dropOnWord(1, 2, 1));
    EXPECT_EQ(rows.check(), 3);
    EXPECT_EQ(rows.row(0).order.last(), "  b  ");
    EXPECT_EQ(rows.row(1).order.last(), "  y  ");
}

TEST_F(WordRowsTest, WordsCompareAsTextCaseCounting)
{
    Rows twice = rowIn({0.9, 0.0}, "no no");   // the two copies swapped
    EXPECT_EQ(twice.check(), 1);
    Rows cased = rowIn({0.9, 0.0}, "Be be");
    EXPECT_EQ(cased.check(), 0);
    EXPECT_TRUE(cased.dropOnWord(0, 2, 1));
    EXPECT_EQ(cased.check(), 1);
}

TEST_F(WordRowsTest, PercentagesRoundHalvesToEven)
{
    EXPECT_EQ(scores::percentRounded(1, 8), 12);
    EXPECT_EQ(scores::percentRounded(7, 8), 88);
    EXPECT_EQ(scores::percentRounded(3, 5), 60);
    EXPECT_EQ(scores::percentRounded(1, 0), 0);
}

TEST_F(WordRowsTest, DialogueLinesAlternateSpeakers)
{
    tk::dialogue({"a1", "a2"}, {"b1"});
    EXPECT_EQ(activitykit::dialogueLines(), (QStringList{"a1", "b1", "a2"}));
    // A speaker with more lines than the other goes on alone once the other has none left.
    tk::dialogue({"a1", "a2", "a3"}, {"b1"});
    EXPECT_EQ(activitykit::dialogueLines(), (QStringList{"a1", "b1", "a2", "a3"}));
    RORozoModule.SpeakerACount = 8;
    EXPECT_TRUE(activitykit::dialogueLines().isEmpty());
}

} // namespace
