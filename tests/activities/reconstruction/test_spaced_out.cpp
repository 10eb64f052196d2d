// Space: which blanks and marks come out and how they group, presses that put them back at
// the caret, the counter, the truncated score and the finished state.
#include "testkit/TestKit.h"

#include "activities/reconstruction/SpacedText.h"
#include "activities/reconstruction/frmSpacedOut.h"
#include "shell/RORozoModule.h"

using namespace rt;

namespace {

// Fixture for the Space screen: each test loads a text, shows the form and then drives presses in
// its text box.
class SpacedOutTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The front page is stood in so that Return has a form to show; the last test checks that
        // it becomes visible.
        tk::standIn("frmExampPupStart");
    }
    // Loads the text through the shared gap-text store before Show, so the form strips it on load;
    // the returned reference is the same instance that F gives later.
    frmSpacedOut& open(const QString& text)
    {
        tk::mixGapText(text);
        F<frmSpacedOut>().Show();
        return F<frmSpacedOut>();
    }
};

using Removals = std::vector<std::pair<int, QString>>;

// Flattens removals to (position, text) pairs so whole lists compare with one EXPECT_EQ.
Removals listed(const std::vector<SpacedText::Removal>& list)
{
    Removals out;
    for (const auto& r : list)
        out.emplace_back(r.position, r.text);
    return out;
}

// Positions are indices into the shown text. For "Hola. ¿Qué tal?" the shown text is "HolaQuétal",
// so ". ¿" sits at 4 (after "Hola") and the blank sits at 7 (after "Qué").
TEST_F(SpacedOutTest, BlanksAndTheElevenMarksComeOutAsSpaceGapsAndMarkGroups)
{
    const struct {
        QString text;
        QString shown;
        Removals gaps, groups;
    } cases[] = {
        {"Hola. ¿Qué tal?", "HolaQuétal", {{7, " "}}, {{4, ". ¿"}, {10, "? "}}},
        {"well - done", "welldone", {{4, " - "}}, {}},
        {"don't go", "dontgo", {{4, " "}}, {{3, "'"}}},
        {"well-known, home. Then", "wellknownhomeThen", {}, {{4, "-"}, {9, ", "}, {13, ". "}}},
        {"- a b", "ab", {{1, " "}}, {{0, "- "}}},
        {"a/b: c;d ¡e! f", "abcdef", {{4, " ¡"}}, {{1, "/"}, {2, ": "}, {3, ";"}, {5, "! "}}},
        // Digits and other marks stay.
        {"(42) \"q\" x", "(42)\"q\"x", {{4, " "}, {7, " "}}, {}},
    };
    for (const auto& c : cases) {
        SpacedText t;
        // build receives the words split at single blanks, not the raw text.
        t.build(c.text.split(u' '));
        EXPECT_EQ(t.text(), c.shown) << c.text.toStdString();
        EXPECT_EQ(listed(t.spaceGaps()), c.gaps) << c.text.toStdString();
        EXPECT_EQ(listed(t.markGroups()), c.groups) << c.text.toStdString();
    }
}

TEST_F(SpacedOutTest, PressesAtTheCaretPutTheTextBackUntilItIsFinished)
{
    auto& w = open("Hola. ¿Qué tal?");
    EXPECT_EQ(w.Caption(), "Space - Corvandel - Untitled");
    EXPECT_EQ(w.Text1.Text(), "HolaQuétal");
    EXPECT_EQ(w.Label5.Caption(), "0 out of 3");
    EXPECT_EQ(w.Label2.Caption(), "0%");
    EXPECT_EQ(w.Label1.Caption(), "Score:");

    // Restoring ". ¿" at 4 inserts three characters, so the caret ends after them at 7.
    tk::pressAt(w.Text1, 4);
    EXPECT_EQ(w.Text1.Text(), "Hola. ¿Quétal");
    EXPECT_EQ(w.Text1.SelStart(), 7);
    EXPECT_EQ(w.Label5.Caption(), "1 out of 3");
    // Indices are read in the text as restored so far: in "Hola. ¿Quétal" index 10 falls between
    // "Qué" and "tal".
    tk::pressAt(w.Text1, 10);
    EXPECT_EQ(w.Text1.Text(), "Hola. ¿Qué tal");
    tk::pressAt(w.Text1, 14);
    EXPECT_EQ(w.Text1.Text(), "Hola. ¿Qué tal?");
    EXPECT_EQ(w.Label5.Caption(), "Finished!");
    EXPECT_EQ(w.Label2.Caption(), "100%");

    // Once finished, further presses of either button leave text, counter and score alone.
    tk::pressAt(w.Text1, 2);
    tk::pressAt(w.Text1, 15, vbRightButton);
    EXPECT_EQ(w.Text1.Text(), "Hola. ¿Qué tal?");
    EXPECT_EQ(w.Label5.Caption(), "Finished!");
    EXPECT_EQ(w.Label2.Caption(), "100%");
}

TEST_F(SpacedOutTest, EveryButtonCountsWherePressedAndTheTextOffersNoMenu)
{
    auto& w = open("Hola. ¿Qué tal?");
    EXPECT_TRUE(w.Text1.AnyButtonPlacesCaret());
    tk::pressAt(w.Text1, 4);                      // the caret now stands after "Hola. ¿"
    tk::pressAt(w.Text1, 10, vbRightButton);       // judged at 10, not where the caret was
    EXPECT_EQ(w.Text1.Text(), "Hola. ¿Qué tal");
    EXPECT_EQ(w.Label2.Caption(), "100%");
    tk::pressAt(w.Text1, 2, vbRightButton);        // a wrong place, whichever the button
    // Two right presses out of three gives 66.7%, which is truncated to 66%; the next right press
    // makes 3 of 4, or 75%.
    EXPECT_EQ(w.Label2.Caption(), "66%");
    tk::pressAt(w.Text1, 14, vbMiddleButton);
    EXPECT_EQ(w.Text1.Text(), "Hola. ¿Qué tal?");
    EXPECT_EQ(w.Label5.Caption(), "Finished!");
    EXPECT_EQ(w.Label2.Caption(), "75%");
}

TEST_F(SpacedOutTest, WrongAndRepeatedPressesLowerTheTruncatedScore)
{
    const struct {
        QString text;
        std::vector<int> presses;
        QString counter, score;
    } cases[] = {
        // A press where nothing was taken out, then on a place already restored.
        {"Hola. ¿Qué tal?", {2, 4, 10, 14}, "Finished!", "75%"},
        {"Hola. ¿Qué tal?", {4, 4, 10}, "2 out of 3", "66%"},
        {"well - done", {4}, "Finished!", "100%"},
        {"don't go", {3, 5}, "Finished!", "100%"},
    };
    for (const auto& c : cases) {
        auto& w = open(c.text);
        for (int p : c.presses)
            tk::pressAt(w.Text1, p);
        EXPECT_EQ(w.Label5.Caption(), c.counter) << c.text.toStdString();
        EXPECT_EQ(w.Label2.Caption(), c.score) << c.text.toStdString();
        // Unloading lets the next open load a fresh form rather than reuse the one already played.
        w.Unload();
    }
    // One press at 4 restores the whole " - " run, blanks included.
    auto& w = open("well - done");
    tk::pressAt(w.Text1, 4);
    EXPECT_EQ(w.Text1.Text(), "well - done");
}

TEST_F(SpacedOutTest, RestartShowsTheStrippedTextAgainAndReturnShowsTheFrontPage)
{
    auto& w = open("a b c");
    tk::pressAt(w.Text1, 1);
    // Restart builds the form again from the same text, so both the removals and the counter start
    // over.
    tk::click(w.Command2);
    auto& again = F<frmSpacedOut>();
    EXPECT_EQ(again.Text1.Text(), "abc");
    EXPECT_EQ(again.Label5.Caption(), "0 out of 2");
    // The reply is queued before the click because the message box is modal.
    tk::msgBox().answer(vbOK, "All of the spaces and punctuation have been removed");
    tk::click(again.HelpPic);
    EXPECT_EQ(tk::msgBox().history.back().title, "Instructions");
    // Return unloads the activity and shows the front page.
    tk::click(again.Command1);
    EXPECT_FALSE(Forms::get("frmSpacedOut").loaded());
    EXPECT_TRUE(Forms::get("frmExampPupStart").Visible());
}

} // namespace
