// The gap editor: the flowing word labels, making, stepping through and deleting gaps, the
// gaps checked again at load, and Test Exercise and the return to the Mix & Gap editor.
#include "activities/reconstruction/frmGapOutput.h"
#include "editors/text/frmGapInput.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "testkit/TestKit.h"

using namespace rt;

namespace {

// Builds the words "w1 w2 … wn" joined by single spaces, so each word names its own 1-based
// position. For example, numbered(3) gives "w1 w2 w3", which is why a gap on word 9 shows "w9".
// For n below 1 the result is empty.
QString numbered(int n)
{
    QStringList words;
    for (int i = 1; i <= n; ++i)
        words << "w" + QString::number(i);
    return words.join(' ');
}

// Fixture for the gap form. open() calls Show so the form's load runs before a test reads it, and
// the helpers read RORozoModule, where gaps and words are counted from 1.
class GapEditorTest : public tk::ScreenTest {
protected:
    frmGapInput& gaps() { return F<frmGapInput>(); }
    frmGapInput& open()
    {
        gaps().Show();
        return gaps();
    }
    // Clicks the word labels in the order given rather than in text order, so a test can check
    // that the stored gaps come out sorted.
    void clickWords(std::initializer_list<int> words)
    {
        for (int w : words)
            tk::click(gaps().Label2(w));
    }
    // Reads GapPositions[1..GapCount] in stored order and skips index 0. A test can then compare
    // the whole gap list at once.
    std::vector<int> stored() const
    {
        std::vector<int> out;
        for (int i = 1; i <= RORozoModule.GapCount; ++i)
            out.push_back(RORozoModule.GapPositions[size_t(i)]);
        return out;
    }
    // A word counts as a gap when its fore colour is kGapText, and as the current gap when its
    // back colour is kHighlight. The two are checked apart because a gap can be shown without
    // being highlighted.
    bool isGap(int word) { return gaps().Label2(word).ForeColor() == frmGapInput::kGapText; }
    bool highlighted(int word) { return gaps().Label2(word).BackColor() == frmGapInput::kHighlight; }
};

TEST_F(GapEditorTest, LoadShowsEveryWordInAFlowTheCaptionAndTheDefaultInstructions)
{
    tk::mixGapText(numbered(120));
    frmGapInput& g = open();
    EXPECT_EQ(g.Caption(), "Mix & Gap - Gap Fill : Untitled");
    EXPECT_EQ(g.Text1.Text(), LangString(248));
    EXPECT_FALSE(g.MediaPlayer1.Visible());
    // The first word sits at (400, 600), and each next word on the same line starts 100 past the
    // previous label's right edge.
    EXPECT_EQ(g.Label2(1).Left(), 400);
    EXPECT_EQ(g.Label2(1).Top(), 600);
    EXPECT_EQ(g.Label2(2).Left(), g.Label2(1).Left() + g.Label2(1).Width() + 100);
    // Checks the wrapping. A label away from the left margin must end before Width() - 400. A
    // label lower than the one before it must be exactly 360 further down and start again at 400.
    // With 120 words there must be at least two lines.
    int lines = 1;
    for (int i = 2; i <= 120; ++i) {
        const Label& l = g.Label2(i);
        EXPECT_TRUE(l.Visible());
        if (l.Left() > 400) {
            EXPECT_LT(l.Left() + l.Width(), g.Width() - 400);
        }
        if (l.Top() > g.Label2(i - 1).Top()) {
            EXPECT_EQ(l.Top(), g.Label2(i - 1).Top() + 360);
            EXPECT_EQ(l.Left(), 400);
            ++lines;
        }
    }
    EXPECT_GT(lines, 1);
    // A label beyond the text exists but stays hidden.
    EXPECT_FALSE(g.Label2(121).Visible());
    EXPECT_TRUE(g.Label4.Caption().isEmpty());
    tk::saveCapture(g, "gap_editor");

    // The module state is set after unloading, so the next open shows the file name in the
    // caption, shows the player because a sound is named, and takes GapInstructions over the
    // default text.
    RORozoModule.ExerciseFileName = "story.QTX";
    RORozoModule.MixGapSoundName = "bell.wav";
    RORozoModule.GapInstructions = "Mine.";
    g.Unload();
    EXPECT_EQ(open().Caption(), "Mix & Gap - Gap Fill : story.QTX");
    EXPECT_TRUE(gaps().MediaPlayer1.Visible());
    EXPECT_EQ(gaps().Text1.Text(), "Mine.");
}

TEST_F(GapEditorTest, ClickedWordsBecomeGapsInTextOrderAndPunctuationAloneIsRefused)
{
    // The split gives "The"=1, "cat,"=2, "sat"=3, ","=4, "on"=5, "the"=6, "mat"=7, "."=8, "w9"=9,
    // "w10"=10.
    tk::mixGapText("The cat, sat , on the mat . w9 w10");
    frmGapInput& g = open();
    // Clicks 5, 2 and 9 are stored as {2, 5, 9}. The last click, word 9, becomes gap 3 and the
    // current gap, so only it is highlighted.
    clickWords({5, 2, 9});
    EXPECT_EQ(stored(), std::vector<int>({2, 5, 9}));
    EXPECT_EQ(g.currentGap(), 3);
    EXPECT_EQ(g.Label4.Caption(), "3");
    EXPECT_EQ(g.Label5.Caption(), "w9");
    EXPECT_TRUE(isGap(9) && highlighted(9));
    EXPECT_FALSE(highlighted(5));
    EXPECT_EQ(RORozoModule.GapWords[1], "cat,");

    clickWords({4, 8});   // "," and "." alone
    EXPECT_EQ(RORozoModule.GapCount, 3);
    EXPECT_FALSE(isGap(4));

    // Clicking a word that is already a gap selects that gap and leaves the count at 3.
    tk::click(g.Label2(2));   // a gap already: chosen, not removed
    EXPECT_EQ(g.currentGap(), 1);
    EXPECT_EQ(g.Label5.Caption(), "cat,");
    EXPECT_EQ(RORozoModule.GapCount, 3);
}

TEST_F(GapEditorTest, TheSixtyFirstGapIsRefusedButAGapCanStillBeChosen)
{
    tk::mixGapText(numbered(70));
    frmGapInput& g = open();
    for (int w = 1; w <= 60; ++w)
        tk::click(g.Label2(w));
    // The answer is queued before the 61st click so the limit message is answered. Clicking an
    // existing gap still works at the limit.
    tk::msgBox().answer(vbOK, "The maximum number of gaps permitted is 60.");
    tk::click(g.Label2(61));
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("No more gaps allowed."));
    EXPECT_EQ(RORozoModule.GapCount, 60);
    EXPECT_FALSE(isGap(61));
    tk::click(g.Label2(30));
    EXPECT_EQ(g.currentGap(), 30);
}

TEST_F(GapEditorTest, StepAndDeleteMoveTheCurrentGapAsExpected)
{
    tk::mixGapText(numbered(12), {2, 5, 9});
    frmGapInput& g = open();
    // A preset first gap is shown in Label4, but currentWord 0 means no word is highlighted yet.
    EXPECT_EQ(g.Label4.Caption(), "1");   // shown, not highlighted
    EXPECT_EQ(g.currentWord(), 0);
    tk::click(g.Command4);                // at the first gap: nothing
    EXPECT_EQ(g.currentGap(), 1);
    tk::click(g.Command5);
    EXPECT_EQ(g.currentGap(), 2);
    EXPECT_TRUE(highlighted(5));

    // Deleting gap 2 (word 5) renumbers the gap on word 9 as 2 and keeps it current. Deleting the
    // last gap moves to the one before it.
    tk::click(g.Command7);                // the middle one goes; the old third is now 2
    EXPECT_EQ(stored(), std::vector<int>({2, 9}));
    EXPECT_EQ(g.Label4.Caption(), "2");
    EXPECT_EQ(g.Label5.Caption(), "w9");
    EXPECT_FALSE(isGap(5) || highlighted(5));
    EXPECT_TRUE(highlighted(9));

    tk::click(g.Command7);                // the last goes: the one before it
    EXPECT_EQ(g.currentGap(), 1);
    EXPECT_EQ(g.Label5.Caption(), "w2");
    tk::click(g.Command7);                // the only one
    EXPECT_EQ(RORozoModule.GapCount, 0);
    EXPECT_TRUE(g.Label4.Caption().isEmpty() && g.Label5.Caption().isEmpty());
    // With no gaps left, deleting again must not fail.
    tk::click(g.Command7);                // nothing left: nothing happens

    // Words 3 and 4 become gaps, then Command6 removes them all, clears GapWords and leaves no
    // current gap.
    clickWords({3, 4});
    tk::click(g.Command6);
    EXPECT_EQ(RORozoModule.GapCount, 0);
    EXPECT_TRUE(RORozoModule.GapWords[1].isEmpty());
    EXPECT_FALSE(isGap(3) || isGap(4));
    EXPECT_EQ(g.currentGap(), 0);
}

TEST_F(GapEditorTest, LoadDropsGapsBeyondAShortenedTextAndOnPunctuation)
{
    // The text has 20 words, but the preset gaps include 21 and 35. On load only positions 1..20
    // stay, so {3, 20} remain and the third slot is cleared.
    tk::mixGapWords(numbered(20).split(' '));   // the text cut to 20 words, the gaps as they were
    RORozoModule.GapCount = 4;
    const int positions[] = {3, 20, 21, 35};
    for (int i = 1; i <= 4; ++i)
        RORozoModule.GapPositions[size_t(i)] = positions[i - 1];
    frmGapInput& g = open();
    EXPECT_EQ(stored(), std::vector<int>({3, 20}));
    EXPECT_TRUE(RORozoModule.GapWords[3].isEmpty());
    g.Unload();

    // Two gaps whose words became stand-alone marks, one after the other, both go.
    tk::mixGapText("a b ? ! c d", {2, 3, 4, 5});
    open();
    EXPECT_EQ(stored(), std::vector<int>({2, 5}));
    EXPECT_EQ(RORozoModule.GapWords[2], "c");
    EXPECT_EQ(gaps().currentGap(), 2);
    EXPECT_TRUE(highlighted(5));
    EXPECT_FALSE(isGap(3) || isGap(4));
}

TEST_F(GapEditorTest, TestExerciseNeedsAGapAndGapFillReturnsToTheGapEditor)
{
    tk::mixGapText(numbered(10));
    frmGapInput& g = open();
    // With no gaps, Command2 shows a message with an empty title and the form stays.
    tk::msgBox().answer(vbOK, "You haven't entered any gaps for this exercise.");
    tk::click(g.Command2);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>(""));
    EXPECT_TRUE(g.Visible());

    tk::click(g.Label2(4));
    g.Text1.setText("Do it.");
    // With a gap, Command2 unloads this form, opens frmGapOutput with GapFillPreview at -1 and
    // saves the typed instructions. Command3 there reloads this form with the preview reset to 0,
    // and the gap and text restored.
    tk::click(g.Command2);
    EXPECT_FALSE(gaps().loaded());
    ASSERT_TRUE(F<frmGapOutput>().Visible());
    EXPECT_EQ(RORozoModule.GapFillPreview, -1);
    EXPECT_EQ(RORozoModule.GapInstructions, "Do it.");

    tk::click(F<frmGapOutput>().Command3);
    EXPECT_TRUE(gaps().Visible());
    EXPECT_EQ(RORozoModule.GapFillPreview, 0);
    EXPECT_TRUE(isGap(4));
    EXPECT_EQ(gaps().Text1.Text(), "Do it.");
}

TEST_F(GapEditorTest, TheCloseBoxReturnsToTheTextEditorWithTheInstructions)
{
    tk::StandIn editor("frmLongTextIn");
    tk::mixGapText(numbered(4));
    open().Text1.setText("Typed.");
    tk::msgBox().answer(vbOK, "Please note that any changes you make to your existing text will affect the position "
                              "of the gaps you have inserted.");
    // Closing the window warns with OK and the exclamation icon, stores Text1 in GapInstructions,
    // unloads the form and shows frmLongTextIn.
    tk::closeWindow(gaps());
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Return to Mix and Gap Main Page."));
    EXPECT_EQ(tk::msgBox().history.back().style, vbOKOnly + vbExclamation);
    EXPECT_FALSE(gaps().loaded());
    EXPECT_TRUE(editor.shown());
    EXPECT_EQ(RORozoModule.GapInstructions, "Typed.");
}

} // namespace
