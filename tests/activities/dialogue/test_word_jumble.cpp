// Word Jumble: dialogue lines as word rows behind their speakers, the limits, the Check's
// messages and Return.
#include "testkit/TestKit.h"

#include "activities/dialogue/frmDialogueSepMix.h"
#include "runtime/Errors.h"
#include "shell/RORozoModule.h"

#include <set>

using namespace rt;

namespace {

class WordJumbleTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The launcher that the screen returns to.
        tk::standIn("frmDialFront2");
    }
    frmDialogueSepMix& open()
    {
        F<frmDialogueSepMix>().Show();
        return F<frmDialogueSepMix>();
    }
    // The second word of a reversed row of two dropped on the first: the row in order.
    static void inOrder(frmDialogueSepMix& w, int row)
    {
        // Row r's words are the control array named Label<r + 1>, with words numbered from 1.
        const QString name = QStringLiteral("Label%1").arg(row + 1);
        tk::drag(*w.find<Label>(name, 2), *w.find<Label>(name, 1));
    }
    void check(frmDialogueSepMix& w, const QString& message, const QString& title)
    {
        tk::msgBox().answer(vbOK, message);
        tk::click(w.Command3);
        EXPECT_EQ(tk::msgBox().history.back().prompt, message);
        EXPECT_EQ(tk::msgBox().history.back().title, title);
    }
};

TEST_F(WordJumbleTest, ThreeLinesShowOnlyTheirSpeakersAndRows)
{
    tk::dialogue({"Hello there", "Fine thanks"}, {"How are you"});
    RORozoModule.WordJumbleInstructions = "Put the words in order.";
    auto& w = open();
    // Fourteen speaker labels exist, and only as many show as there are lines.
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(w.Label15(k).Visible(), k < 3) << k;
    EXPECT_EQ(w.Label15(0).Caption(), "1 A:");
    EXPECT_EQ(w.Label15(1).Caption(), "1 B:");
    EXPECT_EQ(w.Label15(2).Caption(), "2 A:");
    EXPECT_TRUE(w.Label3(1).Visible());
    EXPECT_FALSE(w.Label4(1).Visible());
    EXPECT_EQ(w.Label2(1).Tag(), "Label2");
    // A row's words start level with their speaker label.
    EXPECT_DOUBLE_EQ(w.Label2(1).Top(), w.Label15(1).Top());
    EXPECT_EQ(w.Label16.Caption(), "Put the words in order.");
    EXPECT_EQ(w.Caption(), "Word Jumble - Corvandel - Untitled");
}

TEST_F(WordJumbleTest, ALongLineGoesOnUnderItselfWithinItsRowRatherThanShrinkingOnOneLine)
{
    const QString line = QString::fromUtf8("Rydyn ni'n gwerthfawrogi'n fawr iawn y croeso cynnes a'r lletygarwch arbennig "
                                           "gawson ni gan deuluoedd caredig pentrefi Ynys Môn");
    // The test needs 19 words, one under the limit and enough to wrap.
    ASSERT_EQ(line.split(' ').size(), 19);
    tk::dialogue({line, "Da iawn."}, {"Sut wyt ti?"});
    auto& w = open();
    std::set<double> tops;
    double bottom = 0;
    // Words 1 to 19 of row 0 share one size of at least 9 points and end inside 10500. They sit on
    // two lines starting at the speaker's top.
    for (int p = 1; p <= 19; ++p) {
        const Label& word = w.Label1(p);
        EXPECT_GE(word.FontSize(), 9) << p;
        EXPECT_EQ(word.FontSize(), w.Label1(1).FontSize()) << p;
        EXPECT_LE(word.Left() + word.Width(), 10500.5) << p;
        tops.insert(word.Top());
        bottom = std::max(bottom, word.Top() + word.Height());
    }
    // Two lines from the speaker's top, clear of the next row.
    EXPECT_EQ(tops.size(), 2u);
    EXPECT_DOUBLE_EQ(*tops.begin(), w.Label15(0).Top());
    // The wrapped row still ends above row 1's speaker label.
    EXPECT_LE(bottom, w.Label15(1).Top());
    // A short line keeps its one line at 14 points.
    EXPECT_EQ(w.Label2(1).FontSize(), 14);
    EXPECT_DOUBLE_EQ(w.Label2(1).Top(), w.Label15(1).Top());
}

TEST_F(WordJumbleTest, ALineOfTwentyOneWordsRefusesAndTheLauncherStays)
{
    // The launcher is shown first so the test can see that the refusal leaves it up.
    Forms::get("frmDialFront2").Show();
    tk::dialogue({tk::numbered("w%1", 21).join(' ')}, {});
    tk::msgBox().answer(vbOK, "Line 1 A of the dialogue has 21 words. The maximum number of words permitted per line is 20.");
    EXPECT_THROW(open(), RuntimeError);
    EXPECT_EQ(tk::msgBox().history.back().title, "Too Many Words.");
    EXPECT_TRUE(Forms::get("frmDialFront2").Visible());

    // More lines than rows: refused without a row to index.
    tk::dialogue({"a"}, {"b"});
    RORozoModule.SpeakerACount = 8;
    EXPECT_THROW(open(), RuntimeError);
}

TEST_F(WordJumbleTest, CheckMessagesCountCompleteLines)
{
    // Five lines of two words, drawn reversed; the first ones then put in order.
    const QStringList a{"a b", "c d", "e f"}, b{"g h", "i j"};
    // The messages count complete lines instead of giving a percentage: 2 of 5 in order gives "2
    // correct.".
    const struct {
        int inOrder;
        QString message, title;
    } cases[] = {
        {5, "Well done! All Correct!", "Finished!"},
        {2, "2 correct.", "Some answers incorrect."},
        {0, "No correct answers!", "Wrong !!"},
    };
    for (const auto& c : cases) {
        tk::dialogue(a, b);
        // Two draws a line, 0.9 then 0.0, deal each two-word line reversed.
        for (int r = 0; r < 5; ++r)
            tk::fakeRandom().script({0.9, 0.0});
        auto& w = open();
        // Only the first inOrder rows are put right, and the others stay reversed.
        for (int r = 0; r < c.inOrder; ++r)
            inOrder(w, r);
        check(w, c.message, c.title);
        w.Unload();
    }
}

TEST_F(WordJumbleTest, OneWordAndBlankLinesAreCompleteAtOnce)
{
    tk::dialogue({"Hello", "   "}, {"two words"});
    tk::fakeRandom().script({0.0, 0.9, 0.0});   // one word, then two reversed
    auto& w = open();
    // Row 1 is B's "two words", the only line that needs a move.
    inOrder(w, 1);
    EXPECT_FALSE(w.Label3(1).Visible());
    check(w, "Well done! All Correct!", "Finished!");
    // After All Correct the words are disabled, and a second Check gives the same message.
    EXPECT_FALSE(w.Label1(1).Enabled());
    check(w, "Well done! All Correct!", "Finished!");
}

TEST_F(WordJumbleTest, ReturnShowsTheDialogueFrontPage)
{
    tk::dialogue({"a b"}, {});
    tk::writeClip("dialogue.wav");
    // With a dialogue sound given, the media player shows.
    RORozoModule.DialogueSoundPath = tk::mediaPath("dialogue.wav");
    auto& w = open();
    EXPECT_TRUE(w.MediaPlayer1.Visible());
    // Command2 returns to the launcher and unloads the screen.
    tk::click(w.Command2);
    EXPECT_TRUE(Forms::get("frmDialFront2").Visible());
    EXPECT_FALSE(F<frmDialogueSepMix>().loaded());
}

} // namespace
