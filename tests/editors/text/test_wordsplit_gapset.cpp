// The Mix & Gap word split and the gap editor's set of gaps, as plain classes.
#include "editors/text/GapSet.h"
#include "editors/text/WordSplit.h"
#include "shell/RORozoModule.h"

#include <gtest/gtest.h>

namespace {

TEST(WordSplitTest, BlanksAndLineBreaksSeparateWordsAndNothingElseDoes)
{
    const struct {
        QString text;
        QStringList words;
    } cases[] = {
        {"  The  cat.\r\nSat  ", {"The", "cat.", "Sat"}},
        {"a\r\n\r\n  b", {"a", "b"}},
        {"one\rtwo", {"one", "two"}},        // a pasted lone CR keeps the next letter
        {"one\ntwo", {"one", "two"}},        // so does a lone LF
        {"tab\tstays, put.", {"tab\tstays,", "put."}},
        {"say \"hi\"", {"say", "'hi'"}},
        {"   \r\n ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WordSplit::words(c.text), c.words) << c.text.toStdString();
}

TEST(WordSplitTest, TheSplitFillsTheWordsFromOneWithTheirLengths)
{
    RORozoModule_t m;
    EXPECT_EQ(WordSplit::intoModule("  The  cat.\r\nSat  ", m), 3);
    EXPECT_EQ(m.TextWords, QVector<QString>({"", "The", "cat.", "Sat"}));
    EXPECT_EQ(m.WordLengths, QVector<int>({0, 3, 4, 3}));
    EXPECT_EQ(m.TextLength, 18);
    EXPECT_EQ(WordSplit::longestWord(m), 4);
}

std::vector<int> positions(const GapSet& set)
{
    std::vector<int> out;
    for (int i = 1; i <= set.count(); ++i)
        out.push_back(set.at(i).position);
    return out;
}

TEST(GapSetTest, GapsStayInTextOrderAndRemovingOneMakesItsSuccessorCurrent)
{
    GapSet set;
    EXPECT_EQ(set.add(5, "e"), 1);
    EXPECT_EQ(set.add(2, "b"), 1);
    EXPECT_EQ(set.add(9, "i"), 3);
    EXPECT_EQ(set.add(5, "e"), 0);   // already a gap
    EXPECT_EQ(positions(set), std::vector<int>({2, 5, 9}));

    EXPECT_EQ(set.remove(2), 2);     // the old third moves into place 2
    EXPECT_EQ(positions(set), std::vector<int>({2, 9}));
    EXPECT_EQ(set.remove(2), 1);     // the last goes: the one before it
    EXPECT_EQ(set.remove(1), 0);     // the only one
    EXPECT_EQ(set.count(), 0);

    for (int p = 1; p <= GapSet::kMaxGaps; ++p)
        set.add(p, "w");
    EXPECT_EQ(set.add(61, "w"), 0);
    EXPECT_EQ(set.count(), GapSet::kMaxGaps);
}

TEST(GapSetTest, RevalidationAndPunctuationCleanUpDropEveryGapThatNoLongerFits)
{
    RORozoModule_t m;
    m.GapCount = 6;
    const int stored[] = {0, 2, 3, 3, 4, 9};   // below word 1, a repeat and beyond the text
    for (int i = 1; i <= 6; ++i) {
        m.GapPositions[size_t(i)] = stored[i - 1];
        m.GapWords[size_t(i)] = "old";
    }
    GapSet set = GapSet::fromModule(m);
    set.revalidate({"A", ",", ".", "dog,", "runs"});
    EXPECT_EQ(positions(set), std::vector<int>({2, 3, 4}));
    EXPECT_EQ(set.at(3).word, "dog,");

    // Two punctuation gaps in a row both go; the gap after them becomes current.
    EXPECT_EQ(set.dropPunctuation(), 1);
    EXPECT_EQ(positions(set), std::vector<int>({4}));
    EXPECT_EQ(set.dropPunctuation(), -1);

    set.toModule(m);
    EXPECT_EQ(m.GapCount, 1);
    EXPECT_EQ(m.GapWords[1], "dog,");
    EXPECT_EQ(m.GapPositions[2], 0);
    EXPECT_TRUE(m.GapWords[6].isEmpty());

    const QStringList marks{".", ",", "-", ":", ";", "?", "!", "/"};
    for (const QString& mark : marks)
        EXPECT_TRUE(GapSet::isPunctuation(mark)) << mark.toStdString();
    for (const char* word : {"cat,", "..", "'", ""})
        EXPECT_FALSE(GapSet::isPunctuation(word)) << word;
}

} // namespace
