// Mix - Single: the shuffle into the bank, the flow of both rows, every drop of the drop
// table, and Check with its count and its highlight.
#include "testkit/TestKit.h"

#include "activities/reconstruction/frmMixSingle.h"
#include "shell/RORozoModule.h"

#include <algorithm>

using namespace rt;

namespace {

// Each test opens frmMixSingle through this fixture. SetUp runs the base setup first and then
// calls tk::standIn for frmExampPupStart, the form that Return must make visible in
// HelpRestartAndReturn.
class MixSingleTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        tk::standIn("frmExampPupStart");
    }
    // The text with its words dealt into the bank in text order.
    frmMixSingle& open(const QStringList& words)
    {
        // The words become the text. One scripted random value is queued for each word before
        // Show, so the values are in place when the form deals its bank.
        tk::mixGapWords(words);
        RORozoModule.MixInstructions = "Drag the words into the box.";
        // Each value sits in the middle of its own 1/n slice of [0, 1). For six words they are
        // 1/12, 3/12, … 11/12, so no two draws share a slice and none lands on a slice edge.
        for (int i = 0; i < words.size(); ++i)
            tk::fakeRandom().script({(i + 0.5) / words.size()});
        // Shows the form and returns the same F<frmMixSingle>() instance; tests that loop call
        // Unload before opening it again.
        F<frmMixSingle>().Show();
        return F<frmMixSingle>();
    }
    // The words a row shows, in place order.
    static QStringList shown(ControlArray<Label>& row)
    {
        QStringList words;
        // Counts from place 1 and stops at the first hidden label, so the result is the visible
        // run at the front of the row. It is empty when place 1 is hidden or UBound is below 1.
        for (int i = 1; i <= row.UBound() && row(i).Visible(); ++i)
            words << row(i).Caption();
        return words;
    }
};

// Builds n different words "w1" … "wn", so every bank word can be matched to one text position
// without ties.
QStringList numbered(int n)
{
    QStringList words;
    for (int i = 1; i <= n; ++i)
        words << QStringLiteral("w%1").arg(i);
    return words;
}

TEST_F(MixSingleTest, TheBankIsAShuffleOfTheTextWrittenToTheSharedState)
{
    // Unlike open, this scripts no random values, so the deal is whatever the shuffle draws; the
    // checks below hold for any order.
    tk::mixGapWords(numbered(40));
    auto& w = F<frmMixSingle>();
    w.Show();
    const auto& m = RORozoModule;
    // The shared arrays count from 1, so slot 0 is unused and 40 words need 41 entries.
    ASSERT_EQ(m.MixedWords.size(), 41);
    // Copies the indexes from slot 1 on, leaving out the unused slot 0.
    std::vector<int> index(m.MixedWordIndex.begin() + 1, m.MixedWordIndex.end());
    for (int r = 1; r <= 40; ++r) {
        // Each bank place r names its text position in MixedWordIndex, starts unused (-1 in
        // MixedWordUsed) and shows its word in Label2(r).
        EXPECT_EQ(m.MixedWords[r], m.TextWords[m.MixedWordIndex[r]]);
        EXPECT_EQ(m.MixedWordUsed[r], -1);
        EXPECT_EQ(w.Label2(r).Caption(), m.MixedWords[r]);
    }
    // Once sorted, the indexes must be exactly 1 … 40. That proves the deal is a permutation, with
    // no text word repeated or dropped.
    std::sort(index.begin(), index.end());
    for (int r = 0; r < 40; ++r)
        EXPECT_EQ(index[r], r + 1);
    EXPECT_EQ(w.Caption(), "Mix - Single - Corvandel - Untitled");
    EXPECT_TRUE(shown(w.Label1).isEmpty());
}

TEST_F(MixSingleTest, EveryDropOfTheTableMovesTheWordWhereItBelongs)
{
    // Answer a1 a2 a3 (text words 1-3), bank b4 b5 b6 as dealt.
    const QStringList text{"a1", "a2", "a3", "b4", "b5", "b6"};
    // Where a dragged word is dropped: a row's empty space, a word in either row, or the
    // instructions label Label5.
    enum Where { AnswerBox, BankBox, AnswerWord, BankWord, Instructions };
    // One drop: the row the word comes from, its 1-based place there, the target, and the target
    // word's place t (0 for the other targets), then both rows as expected afterwards.
    const struct {
        const char* name;
        bool fromAnswer;
        int place;
        Where on;
        int t;
        QStringList answer, bank;
    } cases[] = {
        {"bank word on the answer box", false, 2, AnswerBox, 0, {"a1", "a2", "a3", "b5"}, {"b4", "b6"}},
        {"bank word on an answer word", false, 3, AnswerWord, 2, {"a1", "b6", "a2", "a3"}, {"b4", "b5"}},
        {"bank word on the first answer word", false, 1, AnswerWord, 1, {"b4", "a1", "a2", "a3"}, {"b5", "b6"}},
        {"bank word on the bank box", false, 1, BankBox, 0, {"a1", "a2", "a3"}, {"b5", "b6", "b4"}},
        {"last bank word on the bank box", false, 3, BankBox, 0, {"a1", "a2", "a3"}, {"b4", "b5", "b6"}},
        {"bank word on itself", false, 2, BankWord, 2, {"a1", "a2", "a3"}, {"b4", "b5", "b6"}},
        {"bank word on its right neighbour", false, 1, BankWord, 2, {"a1", "a2", "a3"}, {"b4", "b5", "b6"}},
        {"bank word on a later word", false, 1, BankWord, 3, {"a1", "a2", "a3"}, {"b5", "b4", "b6"}},
        {"bank word on an earlier word", false, 3, BankWord, 1, {"a1", "a2", "a3"}, {"b6", "b4", "b5"}},
        {"answer word on the bank box", true, 1, BankBox, 0, {"a2", "a3"}, {"b4", "b5", "b6", "a1"}},
        {"answer word on a bank word", true, 3, BankWord, 2, {"a1", "a2"}, {"b4", "a3", "b5", "b6"}},
        {"answer word on the answer box", true, 1, AnswerBox, 0, {"a2", "a3", "a1"}, {"b4", "b5", "b6"}},
        {"last answer word on the answer box", true, 3, AnswerBox, 0, {"a1", "a2", "a3"}, {"b4", "b5", "b6"}},
        {"answer word on itself", true, 2, AnswerWord, 2, {"a1", "a2", "a3"}, {"b4", "b5", "b6"}},
        {"answer word on its right neighbour", true, 2, AnswerWord, 3, {"a1", "a2", "a3"}, {"b4", "b5", "b6"}},
        {"answer word on a later word", true, 1, AnswerWord, 3, {"a2", "a1", "a3"}, {"b4", "b5", "b6"}},
        {"answer word on an earlier word", true, 3, AnswerWord, 1, {"a3", "a1", "a2"}, {"b4", "b5", "b6"}},
        {"word on the instructions", false, 1, Instructions, 0, {"a1", "a2", "a3"}, {"b4", "b5", "b6"}},
    };
    // Each case opens a fresh form and unloads it at the end, so no case sees another case's
    // moves.
    for (const auto& c : cases) {
        auto& w = open(text);
        // A drop on Label4 adds the word to the answer row. Taking place 1 each time works because
        // the bank closes up behind it, so a1, a2 and a3 go over in turn.
        for (int i = 0; i < 3; ++i)
            tk::drag(w.Label2(1), w.Label4);
        // An ASSERT stops the test here rather than checking drops from a wrong starting state.
        ASSERT_EQ(shown(w.Label1), QStringList({"a1", "a2", "a3"}));
        Label& source = c.fromAnswer ? w.Label1(c.place) : w.Label2(c.place);
        // A word dropped on another word goes in front of it. For example, b6 from bank place 3
        // dropped on answer place 2 gives a1 b6 a2 a3. A word dropped on its right neighbour goes
        // in front of it, which is where it already is, so the rows stay the same.
        switch (c.on) {
        // Drops on a box land on the form at twip points. x 11000 is near the right edge, y 3000
        // lies below the answer row's top of 1000, and y 6800 lies below the bank's first line at
        // 4700.
        case AnswerBox: tk::dragTo(source, w, 11000, 3000); break;
        case BankBox: tk::dragTo(source, w, 11000, 6800); break;
        case AnswerWord: tk::drag(source, w.Label1(c.t)); break;
        case BankWord: tk::drag(source, w.Label2(c.t)); break;
        case Instructions: tk::drag(source, w.Label5); break;
        }
        EXPECT_EQ(shown(w.Label1), c.answer) << c.name;
        EXPECT_EQ(shown(w.Label2), c.bank) << c.name;
        w.Unload();
    }
}

TEST_F(MixSingleTest, RowsFlowFromTheirOriginsAndWrapAWordThatDoesNotFit)
{
    QStringList words;
    for (int i = 1; i <= 80; ++i)
        words << QStringLiteral("word%1").arg(i);
    auto& w = open(words);
    // The gaps and line heights below scale with this font size.
    const double size = w.Label2(1).FontSize();
    EXPECT_EQ(w.Label2(1).FontBold(), size < 14);
    EXPECT_EQ(w.Label2(1).Left(), 400);
    EXPECT_EQ(w.Label2(1).Top(), 4700);
    int lines = 1;
    for (int i = 2; i <= 80; ++i) {
        const Label& before = w.Label2(i - 1);
        const Label& l = w.Label2(i);
        // The next word starts one gap after the previous word's right edge, with the sum rounded
        // to a whole twip. The gap is 10 twips per point, so at 12 points it is 120.
        const double next = std::nearbyint(before.Left() + before.Width() + size * 10);
        // A word stays on the line while its right edge is below 11200. Otherwise it wraps to left
        // 400, one line lower by 28 twips per point (336 at 12 points).
        if (next + l.Width() < 11200) {
            EXPECT_EQ(l.Left(), next) << i;
            EXPECT_EQ(l.Top(), before.Top()) << i;
        } else {
            ++lines;
            EXPECT_EQ(l.Left(), 400) << i;
            EXPECT_EQ(l.Top(), before.Top() + size * 28) << i;
        }
    }
    // Eighty words must wrap at least once, so the wrap branch above is really exercised.
    EXPECT_GT(lines, 1);

    // All 80 words fit in the answer row, and Check finds them all right.
    for (int i = 0; i < 80; ++i)
        tk::drag(w.Label2(1), w.Label4);
    EXPECT_EQ(shown(w.Label1), words);
    EXPECT_TRUE(shown(w.Label2).isEmpty());
    EXPECT_EQ(w.Label1(1).Top(), 1000);
    // The reply is set before the click so that the Check message is answered with vbOK; with
    // every word right, the prompt is the all-correct one.
    tk::msgBox().answer(vbOK, "Well done! All Correct!");
    tk::click(w.Command2);
}

TEST_F(MixSingleTest, CheckCountsTheRightWordsFromTheStartAndHighlightsThemWhileTheMessageIsOpen)
{
    const QStringList text{"The", "word", "is", "here.", "Yes"};
    const struct {
        QStringList answer;   // bank places dragged to the answer box in turn
        QString message;
    } cases[] = {
        {{}, "Sorry. You have not started correctly."},
        {{"word", "The", "is", "here.", "Yes"}, "Sorry. You have not started correctly."},
        {{"The", "word", "is", "Yes", "here."}, "3 correct."},
        {{"The", "word", "is", "here.", "Yes"}, "Well done! All Correct!"},
    };
    for (const auto& c : cases) {
        auto& w = open(text);
        for (const QString& word : c.answer) {
            // The bank closes up after each drag, so the word's place is looked up again each
            // time. indexOf counts from 0 and places count from 1.
            const int place = int(shown(w.Label2).indexOf(word)) + 1;
            tk::drag(w.Label2(place), w.Label4);
        }
        // Sets how many answer words should be highlighted. "The word is Yes here." matches the
        // text for three words and then differs, giving 3; the full text gives 5; a wrong first
        // word gives 0.
        const int right = c.message == "3 correct." ? 3 : c.message.startsWith("Well") ? 5 : 0;
        // The callback runs while the message is open. The first `right` answer labels are filled
        // (BackStyle 1) in the highlight colour, and the rest stay at BackStyle 0.
        tk::msgBox().answer(vbOK, c.message, [&] {
            for (int i = 1; i <= int(c.answer.size()); ++i) {
                EXPECT_EQ(w.Label1(i).BackStyle(), i <= right ? 1 : 0) << c.message.toStdString() << i;
                if (i <= right) {
                    EXPECT_EQ(w.Label1(i).BackColor(), OleColor(0x80FFFF));
                }
            }
        });
        tk::click(w.Command2);
        // After the message closes, the last one recorded has the case's prompt and an empty
        // title, and no answer label keeps the highlight.
        EXPECT_EQ(tk::msgBox().history.back().prompt, c.message);
        EXPECT_EQ(tk::msgBox().history.back().title, "");
        for (int i = 1; i <= int(c.answer.size()); ++i) {
            EXPECT_EQ(w.Label1(i).BackStyle(), 0);
            EXPECT_EQ(w.Label1(i).BackColor(), vbWhite);
        }
        w.Unload();
    }

    // Case and a missing full stop count as wrong.
    EXPECT_EQ(mixwords::rightFromStart({"word", "end."}, {"Word", "end."}), 0);
    // "end" without its full stop fails the second word, leaving 1.
    EXPECT_EQ(mixwords::rightFromStart({"Word", "end"}, {"Word", "end."}), 1);
}

TEST_F(MixSingleTest, HelpRestartAndReturn)
{
    auto& w = open({"one", "two", "three"});
    // One word goes to the answer row so that Restart has something to clear.
    tk::drag(w.Label2(1), w.Label4);
    tk::msgBox().answer(vbOK, "text word by word by dragging");
    tk::click(w.HelpPic);
    EXPECT_EQ(tk::msgBox().history.back().title, "Instructions");
    // Command4 restarts: the reopened form has an empty answer row and all three words back in the
    // bank.
    tk::click(w.Command4);
    auto& again = F<frmMixSingle>();
    EXPECT_TRUE(shown(again.Label1).isEmpty());
    EXPECT_EQ(shown(again.Label2).size(), 3);
    // Command3 returns: the form unloads and frmExampPupStart is shown.
    tk::click(again.Command3);
    EXPECT_FALSE(F<frmMixSingle>().loaded());
    EXPECT_TRUE(Forms::get("frmExampPupStart").Visible());
}

} // namespace
