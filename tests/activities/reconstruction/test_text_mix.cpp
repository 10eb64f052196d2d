// Text Mix: the typed answer split and compared from its start, both boxes rewritten by
// Check, the bank losing words by their place in the text, and Accents.
#include "testkit/TestKit.h"

#include "activities/reconstruction/frmTextMix.h"
#include "shell/RORozoModule.h"

using namespace rt;

namespace {

class TextMixTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        tk::standIn("frmExampPupStart");
    }
    // The text with its words dealt into bank slots (word i to places[i - 1]).
    frmTextMix& open(const QStringList& words, const std::vector<int>& places)
    {
        tk::mixGapWords(words);
        RORozoModule.MixInstructions = "Type the text.";
        for (int s : places)
            tk::fakeRandom().script({(s - 0.5) / double(places.size())});
        F<frmTextMix>().Show();
        return F<frmTextMix>();
    }
};

// w1 .. w6 dealt in reverse: the bank reads w6 w5 w4 w3 w2 w1.
const QStringList kText{"w1", "w2", "w3", "w4", "w5", "w6"};
const std::vector<int> kReversed{6, 5, 4, 3, 2, 1};
const QString kLoadBank = "w6   w5   w4   w3   w2   w1   ";

TEST_F(TextMixTest, TheLoadDealsTheWordsIntoTheBankAndTheKeyboardStartsInTheAnswer)
{
    auto& w = open(kText, kReversed);
    for (const QChar c : QStringLiteral("w1 "))
        tk::typeCharacter(w, QString(c));
    EXPECT_EQ(w.Text2.Text(), "w1 ");
    EXPECT_FALSE(tk::isLoaded("frmAccents"));
    w.Text2.setText("");
    EXPECT_EQ(w.Caption(), "Text Mix - Corvandel - Untitled");
    EXPECT_EQ(w.Text1.Text(), kLoadBank);
    EXPECT_EQ(w.Text2.Text(), "");
    EXPECT_EQ(w.Label5.Caption(), "Type the text.");
    EXPECT_EQ(RORozoModule.MixedWordIndex, QVector<int>({0, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(RORozoModule.MixedWords[1], "w6");
}

TEST_F(TextMixTest, CheckKeepsTheRightWordsFromTheStartAndTakesThemOutOfTheBank)
{
    const struct {
        const char* name;
        QString typed;
        QString message, answer, bank;
    } cases[] = {
        {"an empty answer", "", "Sorry. You have not started correctly.", "  ", kLoadBank + "   "},
        {"a wrong first word", "w2 w2 w3 w4 w5 w6", "Sorry. You have not started correctly.", "  ",
         kLoadBank + "   "},
        {"four right, then a wrong one", "w1 w2 w3 w4 w6 w5", "4 correct.", "   w1   w2   w3   w4  ",
         "   w6   w5   "},
        {"blanks before and between words, a line break", "   w1\r\nw2    w3", "3 correct.", "   w1   w2   w3  ",
         "   w6   w5   w4   "},
        {"more words than the text", "w1 w2 w3 w4 w5 w6 w7 w8", "Well done! All Correct!",
         "   w1   w2   w3   w4   w5   w6  ", "   "},
        {"a letter's case", "w1 W2", "1 correct.", "   w1  ", "   w6   w5   w4   w3   w2   "},
        {"a tab joins words", "w1\tw2", "Sorry. You have not started correctly.", "  ", kLoadBank + "   "},
    };
    for (const auto& c : cases) {
        auto& w = open(kText, kReversed);
        w.Text2.setText(c.typed);
        const bool all = c.message.startsWith("Well");
        // Only the all-correct Check rewrites the boxes before its message.
        tk::msgBox().answer(vbOK, c.message, [&] {
            EXPECT_EQ(w.Text1.Text(), all ? c.bank : kLoadBank) << c.name;
        });
        tk::click(w.Command2);
        EXPECT_EQ(tk::msgBox().history.back().prompt, c.message) << c.name;
        EXPECT_EQ(tk::msgBox().history.back().title, "") << c.name;
        EXPECT_EQ(w.Text2.Text(), c.answer) << c.name;
        EXPECT_EQ(w.Text1.Text(), c.bank) << c.name;

        // A second Check finds the same right words.
        tk::msgBox().answer(vbOK, c.message);
        tk::click(w.Command2);
        EXPECT_EQ(w.Text2.Text(), c.answer) << c.name;
        w.Unload();
    }
}

// After OK the keyboard is back in the answer, after what Check kept there: the next word typed
// goes on with the text, not onto the Check button.
TEST_F(TextMixTest, AfterCheckTheKeyboardGoesOnInTheAnswer)
{
    const struct {
        QString typed, message, after;
    } cases[] = {
        {"w1 w2 w5", "2 correct.", "   w1   w2  w3"},
        {"w2", "Sorry. You have not started correctly.", "  w3"},
        {"w1 w2 w3 w4 w5 w6", "Well done! All Correct!", "   w1   w2   w3   w4   w5   w6  w3"},
    };
    for (const auto& c : cases) {
        auto& w = open(kText, kReversed);
        w.Text2.setText(c.typed);
        tk::msgBox().answer(vbOK, c.message);
        w.Command2.SetFocus();   // where a pupil's click leaves the keyboard
        tk::click(w.Command2);
        for (const QChar ch : QStringLiteral("w3"))
            tk::typeCharacter(w, QString(ch));
        EXPECT_EQ(w.Text2.Text(), c.after) << c.message.toStdString();
        w.Unload();
    }
}

TEST_F(TextMixTest, ARepeatedWordLeavesTheBankByItsPlaceInTheText)
{
    // "the" at places 1 and 3; slots hold: the(3) cat the(1) sat.
    auto& w = open({"the", "cat", "the", "sat"}, {3, 2, 1, 4});
    EXPECT_EQ(w.Text1.Text(), "the   cat   the   sat   ");
    tk::typeText(w.Text2, "the cat");
    tk::msgBox().answer(vbOK, "2 correct.");
    tk::click(w.Command2);
    EXPECT_EQ(w.Text1.Text(), "   the   sat   ");
    EXPECT_EQ(RORozoModule.MixedWordIndex[1], 3);
}

TEST_F(TextMixTest, AccentsHelpRestartAndReturn)
{
    auto& w = open(kText, kReversed);
    tk::click(w.Command1);
    EXPECT_TRUE(Forms::get("frmAccents").Visible());
    tk::msgBox().answer(vbOK, "by typing the next word");
    tk::click(w.HelpPic);
    EXPECT_EQ(tk::msgBox().history.back().title, "Instructions");
    tk::typeText(w.Text2, "w1");
    tk::click(w.Command3);
    auto& again = F<frmTextMix>();
    EXPECT_EQ(again.Text2.Text(), "");
    tk::click(again.Command4);
    EXPECT_FALSE(F<frmTextMix>().loaded());
    EXPECT_TRUE(Forms::get("frmExampPupStart").Visible());
}

} // namespace
