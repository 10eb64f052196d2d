// Half Lines: the split points, the second halves dealt over the slots and right-aligned, the
// drops and the rows they may go to, Check that fixes right pairs, and the refusal.
#include "testkit/TestKit.h"

#include "activities/dialogue/HalfLines.h"
#include "activities/dialogue/frmDialogueHalves.h"
#include "runtime/Errors.h"
#include "shell/RORozoModule.h"

using namespace rt;

namespace {

// Scripts the draws of a deal: the split of each line of three or more words (a draw that
// gives `split` words in the first half of a line of `words`), then the slot of each line.
void scriptSlots(const std::vector<int>& places)
{
    // Each slot s of n gets the draw (s + 0.5) / n, the middle of its band of width 1 / n and
    // clear of both edges: for six lines and slot 2 that is 2.5 / 6, about 0.417.
    const int n = int(places.size());
    for (int slot : places)
        tk::fakeRandom().script({(slot + 0.5) / n});
}
// A line of `words` words has words - 1 cut points, and the draw sits in the middle of band split
// - 1 among them: splitDraw(2, 4) is 1.5 / 3 = 0.5, with two words before the cut.
double splitDraw(int split, int words) { return (split - 1 + 0.5) / (words - 1); }

TEST(HalfLinesRules, EveryLineIsCutAtADrawnWordBoundary)
{
    // Draws left scripted by an earlier test would be taken first and shift every split and slot
    // after them.
    tk::fakeRandom().scripted.clear();
    tk::fakeRandom().script({splitDraw(2, 4), splitDraw(1, 3), splitDraw(2, 3)});
    // Then one slot draw for each of the six lines, blank and one-word lines included, so slot k
    // shows line k's half.
    scriptSlots({0, 1, 2, 3, 4, 5});
    HalfLines game;
    ASSERT_TRUE(game.deal({"Where do you live?", "Two words", "I am fine", "Yes", "   ", "So it goes"}));
    // Each word keeps two spaces after it. A line of one word gives an empty second half, and a
    // blank line gives two empty halves.
    const struct {
        QString first, second;
    } halves[] = {
        {"Where  do  ", "you  live?  "}, {"Two  ", "words  "}, {"I  ", "am  fine  "},
        {"Yes  ", ""},                   {"", ""},            {"So  it  ", "goes  "},
    };
    for (int k = 0; k < game.count(); ++k) {
        EXPECT_EQ(game.firstHalf(k), halves[k].first) << k;
        EXPECT_EQ(game.secondHalf(k), halves[k].second) << k;
        // Lines without a second half start beside their own row.
        EXPECT_EQ(game.beside(k), halves[k].second.isEmpty() ? k : HalfLines::kHome) << k;
    }

    // Twenty words per line is accepted.
    EXPECT_TRUE(game.deal({tk::numbered("w%1", 20).join(' '), "a b"}));
    // One line over the limit refuses the whole deal, and count() shows that the two lines of the
    // earlier deal are gone as well.
    EXPECT_FALSE(game.deal({"a b", tk::numbered("w%1", 21).join(' ')}));
    EXPECT_EQ(game.count(), 0);
}

TEST(HalfLinesRules, CheckFixesRightPairsAndSendsWrongOnesHome)
{
    tk::fakeRandom().scripted.clear();
    scriptSlots({1, 0, 2});   // slot 0 shows line 1's half, slot 1 line 0's
    HalfLines game;
    ASSERT_TRUE(game.deal({"Good morning", "Good morning", "Hello there"}));
    EXPECT_EQ(game.slotLine(0), 1);
    // Identical second halves fit either row.
    EXPECT_TRUE(game.dropOnRow(0, 0));
    // Row 0 already holds slot 0, so a second half is refused there even though its text would
    // fit.
    EXPECT_FALSE(game.dropOnRow(1, 0));
    EXPECT_TRUE(game.dropOnRow(2, 1));
    EXPECT_TRUE(game.occupied(1));
    // Only row 0 is right: row 1 holds "there" and row 2 is empty, so check() returns 1.
    EXPECT_EQ(game.check(), 1);
    EXPECT_TRUE(game.fixed(0));
    // The wrong half taken off row 1 goes back to its slot.
    EXPECT_EQ(game.beside(2), HalfLines::kHome);
    // Slot 0 is fixed on row 0 and cannot be dropped anywhere else.
    EXPECT_FALSE(game.dropOnRow(0, 2));
    EXPECT_TRUE(game.dropOnRow(1, 1));
    EXPECT_TRUE(game.dropOnRow(2, 2));
    // The count covers every right row, including the one fixed earlier: 1 + 2 = 3.
    EXPECT_EQ(game.check(), 3);
}

class HalfLinesTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The dialogue front page that the screen returns to.
        tk::standIn("frmDialFront2");
    }
    frmDialogueHalves& open(const QStringList& a, const QStringList& b, const std::vector<int>& places = {})
    {
        tk::dialogue(a, b);
        RORozoModule.HalfLinesInstructions = "Join the halves.";
        // Only slot draws are scripted, one per line and in identity order by default. A line of
        // three or more words would take one of these draws as its split first.
        std::vector<int> order = places;
        if (order.empty())
            for (int i = 0; i < int(a.size() + b.size()); ++i)
                order.push_back(i);
        scriptSlots(order);
        F<frmDialogueHalves>().Show();
        return F<frmDialogueHalves>();
    }
    void check(frmDialogueHalves& w, const QString& message, const QString& title)
    {
        // The answer is set before the click because the message opens during it. The last message
        // is then checked for its text and title.
        tk::msgBox().answer(vbOK, message);
        tk::click(w.Command4);
        EXPECT_EQ(tk::msgBox().history.back().prompt, message);
        EXPECT_EQ(tk::msgBox().history.back().title, title);
    }
};

TEST_F(HalfLinesTest, SecondHalvesWaitRightAlignedUnderTheRowsAndOneWordLinesAreSolved)
{
    auto& w = open({"Good morning", "Yes"}, {"Hello there"}, {1, 0, 2});
    EXPECT_EQ(w.Label3(0).Caption(), "Good  ");
    EXPECT_EQ(w.Label2(0).Caption(), "there  ");
    EXPECT_EQ(w.Label2(1).Caption(), "morning  ");
    for (int s = 0; s < 2; ++s) {
        EXPECT_TRUE(w.atHome(s)) << s;
        // Both waiting halves end at the same right edge, 11000, whatever their text.
        EXPECT_DOUBLE_EQ(w.Label2(s).Left() + w.Label2(s).Width(), 11000);
        EXPECT_DOUBLE_EQ(w.Label2(s).Top(), w.Label3(s).Top() + w.Label3(s).Height() + 4);
        EXPECT_EQ(w.Label2(s).BackColor(), OleColor(0xFFFFC0));
    }
    // Rows and waiting halves alternate down the form, 4 apart.
    EXPECT_DOUBLE_EQ(w.Label3(1).Top(), w.Label2(0).Top() + w.Label2(0).Height() + 4);
    EXPECT_EQ(w.Label3(0).FontSize(), 15);
    EXPECT_TRUE(w.Label3(0).FontBold());
    // The line of one word.
    EXPECT_FALSE(w.Label3(2).Enabled());
    EXPECT_EQ(w.Label3(2).BackColor(), OleColor(0x80FFFF));
    EXPECT_FALSE(w.Label2(2).Visible());
    // Rows 3 to 13 exist but stay hidden when only three lines are dealt.
    for (int k = 3; k < 14; ++k)
        EXPECT_FALSE(w.Label3(k).Visible()) << k;
    // Row 1 is the first line of speaker B.
    EXPECT_EQ(w.Label1(1).Caption(), "1 B :");
    EXPECT_EQ(w.Caption(), "Half Lines - Corvandel - Untitled");
    tk::saveCapture(w, "half_lines");
}

TEST_F(HalfLinesTest, AHalfGoesOnlyBesideAFreeRowAndHomeFromTheBackground)
{
    // With the default places, slot 0 holds "morning" and slot 1 holds "there".
    auto& w = open({"Good morning", "Yes"}, {"Hello there"});
    // Slot 1 (there) beside row 0.
    tk::drag(w.Label2(1), w.Label3(0));
    EXPECT_DOUBLE_EQ(w.Label2(1).Top(), w.Label3(0).Top());
    EXPECT_DOUBLE_EQ(w.Label2(1).Left(), w.Label3(0).Left() + w.Label3(0).Width());
    EXPECT_EQ(w.Label2(1).BackColor(), OleColor(vbWhite));
    EXPECT_EQ(w.Label2(1).ForeColor(), OleColor(vbBlack));
    // Row 0 is taken, and so is the solved row: the half turns black where it was.
    tk::drag(w.Label2(0), w.Label4(0));
    EXPECT_TRUE(w.atHome(0));
    EXPECT_EQ(w.Label2(0).ForeColor(), OleColor(vbBlack));
    tk::drag(w.Label2(0), w.Label3(2));
    EXPECT_TRUE(w.atHome(0));
    EXPECT_EQ(w.Label2(0).ForeColor(), OleColor(vbBlack));
    // A drop on another half or on a control without a drop handler.
    tk::drag(w.Label2(0), w.Label2(1));
    EXPECT_EQ(w.Label2(0).ForeColor(), OleColor(vbBlack));
    // Command3 has no drop handler, so the colour the half took for the drag stays.
    tk::drag(w.Label2(0), w.Command3);
    EXPECT_EQ(w.Label2(0).ForeColor(), OleColor(0x0000C0));
    // The background sends a half home.
    tk::dragTo(w.Label2(1), w, 600, 6800);
    EXPECT_TRUE(w.atHome(1));
    EXPECT_EQ(w.Label2(1).BackColor(), OleColor(0xFFFFC0));
    // Label4(1) takes a drop for row 1, which is free again.
    tk::drag(w.Label2(0), w.Label4(1));
    EXPECT_DOUBLE_EQ(w.Label2(0).Top(), w.Label3(1).Top());
}

TEST_F(HalfLinesTest, CheckFixesRightPairsAndSendsWrongOnesHome)
{
    auto& w = open({"Good morning", "Yes"}, {"Hello there"});
    tk::drag(w.Label2(0), w.Label3(0));   // morning: right
    tk::drag(w.Label2(1), w.Label3(1));   // there: right
    tk::drag(w.Label2(1), w.Label3(0));   // row 0 is taken: stays
    // All three lines are right: the two dropped pairs and the one-word line that was solved at
    // the start.
    check(w, "100%  All Correct!", "Well done!");
    for (Label* l : {&w.Label3(0), &w.Label2(0), &w.Label3(1), &w.Label2(1), &w.Label3(2)}) {
        EXPECT_FALSE(l->Enabled());
        EXPECT_EQ(l->BackColor(), OleColor(vbWhite));
    }
    // A fixed half cannot be dragged again.
    tk::dragTo(w.Label2(0), w, 600, 6800);
    EXPECT_DOUBLE_EQ(w.Label2(0).Top(), w.Label3(0).Top());
    w.Unload();

    auto& wrong = open({"Good morning", "Yes"}, {"Hello there"});
    tk::drag(wrong.Label2(1), wrong.Label3(0));
    // One of three lines is right, the one-word line, which gives 33%. The wrong half goes home,
    // and its row stays playable.
    check(wrong, "Score = 33%.", "Some answers incorrect.");
    EXPECT_TRUE(wrong.atHome(1));
    EXPECT_TRUE(wrong.Label3(0).Enabled());
    EXPECT_TRUE(wrong.Label2(1).Enabled());
}

TEST_F(HalfLinesTest, ScoresCountSolvedLinesAtEveryCheck)
{
    // Four of these seven lines are one word and are solved at the start, so the first Check gives
    // 4 / 7 = 57%.
    auto& w = open({"One", "Three three", "Five", "Seven"}, {"Two", "Four four", "Six six"});
    check(w, "Score = 57%.", "Some answers incorrect.");
    w.Unload();
    // Every line is one word, so all are solved before any drop.
    auto& two = open({"Hello"}, {"Hi"});
    check(two, "100%  All Correct!", "Well done!");
    two.Unload();
    // Two lines of two words and no drops: nothing is right.
    auto& none = open({"Good morning"}, {"Hello there"});
    check(none, "0% No correct answers!", "Wrong !!");
}

TEST_F(HalfLinesTest, ALineOfTwentyOneWordsRefusesAndNothingShows)
{
    tk::dialogue({"Hi there"}, {tk::numbered("w%1", 21).join(' ')});
    // The message names the line by its number and speaker, here B's first line.
    tk::msgBox().answer(vbOK, "Line 1 B of the dialogue has 21 words. The maximum number of words permitted per line is 20.");
    // Show throws after the message. The front page was stood in but never shown, so it stays
    // hidden.
    EXPECT_THROW(F<frmDialogueHalves>().Show(), RuntimeError);
    EXPECT_EQ(tk::msgBox().history.back().title, "Too Many Words.");
    EXPECT_FALSE(Forms::get("frmDialFront2").Visible());
}

TEST_F(HalfLinesTest, ManyLongLinesShrinkTogetherToFitTheWindow)
{
    QStringList a, b;
    // Fourteen lines of eight words fill all fourteen rows.
    for (int i = 0; i < 7; ++i) {
        a << tk::numbered("Alpha%1", 8).join(' ');
        b << tk::numbered("Beta%1", 8).join(' ');
    }
    auto& w = open(a, b);
    const double size = w.Label3(0).FontSize();
    // Rows and halves share one font size, below the 15 points of a short dialogue, and the last
    // half ends within 7600.
    EXPECT_LT(size, 15);
    EXPECT_EQ(w.Label2(13).FontSize(), size);
    EXPECT_LE(w.Label2(13).Top() + w.Label2(13).Height(), 7600);
    // Command2 returns to the front page.
    tk::click(w.Command2);
    EXPECT_TRUE(Forms::get("frmDialFront2").Visible());
}

} // namespace
