// The Text Match screen: tiles dragged into slots, Check, Restart, Return, Help, the clip, items
// of 20 words.
#include "MatchFixture.h"

#include "activities/matching/frmSoundMatchOut.h"
#include "testkit/Captions.h"
#include "shell/TextFit.h"

using namespace rt;
using namespace matchtest;

namespace {

// Exercises the Text Match screen through its controls: prompts in Label1, slots in Label2, answer
// tiles at home in Label3, row numbers in Label5 and home letters in Label6, with Check on
// Command1, Return on Command2 and Restart on Command3. Each test sets the shared module data,
// shows the screen, drags tiles by index or by caption and clicks buttons, then reads captions,
// tags, colours, fonts, tooltips, MatchScore and the message box history. Font tests compare label
// sizes with textfit measures for the 3495 by 345 twip box that the prompts and answers use. Every
// expected message box is queued with its prompt before the click that raises it.
class TextMatchTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The front page must exist, because Return shows it.
        ensureFrontPage("frmTextFront");
        // Answers stand at home in the order: "cat", "dog", "cow" (homes 0, 1, 2).
        setMatchData({"miaow", "woof", "moo"}, {"dog", "cat", "cow"}, {"cat", "dog", "cow"});
    }
    frmSoundMatchOut& screen() { return F<frmSoundMatchOut>(); }
    frmSoundMatchOut& open()
    {
        screen().Show();
        return screen();
    }
    // The label that now shows a tile's text (a home place or a slot).
    Label* tileShowing(const QString& text)
    {
        // Slots are searched before homes, and only an opaque (BackStyle 1) visible label counts,
        // so an emptied place whose back is clear is never returned.
        for (auto* arr : {&screen().Label2, &screen().Label3})
            for (auto& l : *arr)
                if (l.Visible() && l.BackStyle() == 1 && l.Caption() == text)
                    return &l;
        // No place shows the text; place() dereferences the result, so it must only be called for
        // a text that is showing.
        return nullptr;
    }
    void place(const QString& text, int slot)
    {
        // The drag starts wherever the text now stands, so a tile sent home by Check can be placed
        // again by name.
        tk::drag(*tileShowing(text), screen().Label2(slot));
    }
};

TEST_F(TextMatchTest, FiveItemsShowRowsOneToFiveWithLettersAToE)
{
    // Five generated items: prompts read "prompt 1" and onward, and home 0 shows "answer 5".
    setGeneratedData(5);
    frmSoundMatchOut& f = open();
    EXPECT_EQ(f.Caption(), "Text Match - Corvandel - animals.QXL");
    // Sixteen rows exist, and only the first five are shown.
    for (int i = 0; i < 16; ++i) {
        const bool shown = i < 5;
        EXPECT_EQ(f.Label1(i).Visible(), shown) << i;
        EXPECT_EQ(f.Label2(i).Visible(), shown) << i;
        EXPECT_EQ(f.Label3(i).Visible(), shown) << i;
        EXPECT_EQ(f.Label5(i).Visible(), shown) << i;
        EXPECT_EQ(f.Label6(i).Visible(), shown) << i;
    }
    QStringList numbers, letters;
    for (int i = 0; i < 5; ++i) {
        numbers << f.Label5(i).Caption();
        letters << f.Label6(i).Caption();
    }
    EXPECT_EQ(numbers, (QStringList{"1.", "2.", "3.", "4.", "5."}));
    EXPECT_EQ(letters, (QStringList{"a.", "b.", "c.", "d.", "e."}));
    EXPECT_EQ(f.Label1(0).Caption(), "prompt 1");
    EXPECT_EQ(f.Label3(0).Caption(), "answer 5");
    // A home tile's Tag is its home index plus one; the tag travels with the tile, as Label2(0)
    // reading "2" after a drop from home 1 shows.
    EXPECT_EQ(f.Label3(0).Tag(), "1");
    EXPECT_EQ(f.Label2(0).Left(), 4100);
    // No clip path is set, so the player stays hidden.
    EXPECT_FALSE(f.MediaPlayer1.Visible());
}

TEST_F(TextMatchTest, SixteenItemsHideNothingAndALongPromptTakesTwoLinesOfItsBox)
{
    setGeneratedData(16);
    // FixedItems[3] is the fourth row's prompt.
    RORozoModule.FixedItems[3] = "a prompt far too long to stand on one line of this narrow column";
    frmSoundMatchOut& f = open();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(f.Label1(i).Visible() && f.Label3(i).Visible() && f.Label5(i).Visible() && f.Label6(i).Visible()) << i;
    // The sixteenth letter, counting from "a.", is "p.".
    EXPECT_EQ(f.Label6(15).Caption(), "p.");
    // The prompts are one list, at the size its longest needs; the answers another.
    EXPECT_EQ(f.Label1(0).FontSize(), f.Label1(3).FontSize());
    // Short answers keep the full 14 points.
    EXPECT_EQ(f.Label3(0).FontSize(), 14);
    Label& prompt = f.Label1(3);
    // Two lines at 8 points need 25 pixels down to the tails of their letters; the box has 23.
    EXPECT_EQ(prompt.FontSize(), 7);
    EXPECT_TRUE(prompt.FontBold());
    EXPECT_EQ(prompt.Caption(), RORozoModule.FixedItems[3].toString());
    // The whole prompt fits, so nothing is cut and no tooltip is set.
    EXPECT_TRUE(prompt.ToolTipText().isEmpty());
    // Wider than the box on one line, yet within the box, so it wraps to two lines.
    EXPECT_GT(textWidthTwips(prompt.Font(), prompt.Caption()), prompt.Width());
    EXPECT_TRUE(textfit::fitsBox(prompt.Font(), prompt.Caption(), prompt.Width(), prompt.Height()));
    EXPECT_EQ(prompt.Width(), 3495);
    EXPECT_EQ(prompt.Height(), 345);
}

// Prompts and answers of 20 words, the most a word activity takes: each shows whole on the lines
// its box holds, the prompts at one size and the answers at one size, the smallest any of their
// list needs, in regular letters only where bold ones do not fit even at 6 points; a tile keeps
// its letters in whichever slot it is dropped.
TEST_F(TextMatchTest, TwentyWordItemsShowWholeAtTheSizeTheirBoxHoldsThem)
{
    const QStringList prompts = tk::longestItems(600), answers = tk::longestItems(900);
    // The longest French prompt is too wide for the box in bold at 6 points.
    ASSERT_FALSE(textfit::fitsBox(font("Arial", 6, true), prompts[15], 3495, 345));
    // The answers serve as both the right answers and the home order, so home i shows answers[i].
    tk::matchPairs(prompts, answers, answers);
    frmSoundMatchOut& f = open();
    // The largest size, not above 14, at which fitsBox accepts the text in the given weight.
    auto sizeIn = [](const QString& text, bool bold) {
        return textfit::largestFitting(
            14, [&](double s) { return textfit::fitsBox(font("Arial", s, bold), text, 3495, 345); });
    };
    // Each item is measured bold if it fits bold at 6 points and regular otherwise; the list takes
    // the smallest of these sizes, so one long item sets the size for its whole list.
    auto listSize = [&](const QStringList& items) {
        double size = 14;
        for (const QString& text : items)
            size = std::min(size, sizeIn(text, textfit::fitsBox(font("Arial", 6, true), text, 3495, 345)));
        return size;
    };
    const double promptSize = listSize(prompts), answerSize = listSize(answers);
    int regular = 0;
    for (int i = 0; i < 16; ++i)
        for (Label* l : {&f.Label1(i), &f.Label3(i)}) {
            const QString text = l->Caption();
            SCOPED_TRACE(text.toStdString());
            // Labels are told apart by address: a prompt is checked against prompts[i] and an
            // answer tile against answers[i].
            EXPECT_EQ(text, (l == &f.Label1(i) ? prompts : answers)[i]);
            EXPECT_TRUE(l->ToolTipText().isEmpty());
            const double size = l == &f.Label1(i) ? promptSize : answerSize;
            // Boldness is decided per label at its list's size, so one list can mix bold and
            // regular letters.
            const bool bold = textfit::fitsBox(font("Arial", size, true), text, 3495, 345);
            EXPECT_EQ(l->FontBold(), bold);
            EXPECT_EQ(l->FontSize(), size);
            // Every item here is wider than the box, so each wraps.
            EXPECT_GT(textWidthTwips(l->Font(), text), 3495);
            EXPECT_TRUE(textfit::fitsBox(l->Font(), text, 3495, 345));
            regular += !bold;
        }
    // Row 15 holds the prompt that was asserted not to fit bold at 6 points.
    EXPECT_FALSE(f.Label1(15).FontBold());
    EXPECT_GT(regular, 0);
    // A tile in regular letters dropped into a slot, then into another, keeps them.
    int k = 0;
    // Finds the first answer tile shown in regular letters; the assert below requires one.
    while (k < 16 && f.Label3(k).FontBold())
        ++k;
    ASSERT_LT(k, 16);
    tk::drag(f.Label3(k), f.Label2(0));
    tk::drag(f.Label2(0), f.Label2(1));
    EXPECT_FALSE(f.Label2(1).FontBold());
    EXPECT_EQ(f.Label2(1).Caption(), answers[k]);
    // The test kit must report no caption faults on the screen; any it finds are printed one per
    // line.
    EXPECT_TRUE(tk::captionFaults(f).isEmpty()) << tk::captionFaults(f).join(u'\n').toStdString();
}

// An answer too long for its tile even at 6 points shows cut with "…"; its whole text is the
// tooltip of wherever the tile stands, in a slot or back at home, and of nothing else.
TEST_F(TextMatchTest, ACutAnswerKeepsItsWholeTextAsTheTooltipWhereverItIsDragged)
{
    // Long enough not to fit its tile even at 6 points.
    const QString whole = "y ceffyl - the tall brown animal that pulls the old cart to the village market on "
                          "every Saturday morning, and brings the farmer, his wife, their three children and "
                          "all their apples and pears home again";
    // The third row's right answer and its home are both the long text, so the cut tile is
    // Label3(2).
    setMatchData({"miaow", "woof", "neigh"}, {"dog", "cat", whole}, {"cat", "dog", whole});
    frmSoundMatchOut& f = open();
    Label& home = f.Label3(2);
    // The cut caption ends in U+2026, the ellipsis.
    ASSERT_TRUE(home.Caption().endsWith(QChar(0x2026)));
    EXPECT_EQ(home.ToolTipText(), whole);
    EXPECT_TRUE(f.Label3(0).ToolTipText().isEmpty());

    // Moving the tile moves both its caption and its tooltip, leaving the home empty and without a
    // tooltip.
    tk::drag(home, f.Label2(1));
    EXPECT_TRUE(home.Caption().isEmpty());
    EXPECT_TRUE(f.Label2(1).Caption().endsWith(QChar(0x2026)));
    EXPECT_EQ(f.Label2(1).ToolTipText(), whole);
    EXPECT_TRUE(home.ToolTipText().isEmpty());

    // A short answer dropped into another slot carries no tooltip.
    tk::drag(f.Label3(0), f.Label2(0));
    EXPECT_TRUE(f.Label2(0).ToolTipText().isEmpty());

    // Slot to slot the tooltip moves too, and the slot it leaves loses it.
    tk::drag(f.Label2(1), f.Label2(2));
    EXPECT_EQ(f.Label2(2).ToolTipText(), whole);
    EXPECT_TRUE(f.Label2(1).ToolTipText().isEmpty());

    // Back at home the tooltip returns with the tile.
    tk::drag(f.Label2(2), home);
    EXPECT_EQ(home.ToolTipText(), whole);
    EXPECT_TRUE(f.Label2(2).ToolTipText().isEmpty());
}

TEST_F(TextMatchTest, ALongPromptShrinksToTheSizeItFitsAtAndLongInstructionsTakeTwoLinesAtTheirSize)
{
    setGeneratedData(3);
    RORozoModule.FixedItems[1] = "the small brown dog under the kitchen table";
    RORozoModule.MatchInstructions = "Drag each answer on the right into the empty box beside its prompt, "
                                     "then press Check to see how many of them you have matched.";
    frmSoundMatchOut& f = open();
    // This prompt is too wide at 14 points and fits whole at 8.
    EXPECT_EQ(f.Label1(1).FontSize(), 8);
    EXPECT_EQ(f.Label1(1).Caption(), "the small brown dog under the kitchen table");
    EXPECT_TRUE(f.Label1(1).ToolTipText().isEmpty());
    // The instructions take two lines at their own 9.75 points above the panel rather than
    // shrinking on one.
    EXPECT_EQ(f.Label4.FontSize(), 9.75);
    EXPECT_EQ(f.Label4.Caption(), RORozoModule.MatchInstructions.toString());
    EXPECT_GT(textWidthTwips(f.Label4.Font(), f.Label4.Caption()), f.Label4.Width());
    EXPECT_TRUE(textfit::fitsBox(f.Label4.Font(), f.Label4.Caption(), f.Label4.Width(), f.Label4.Height()));
    // The bottom of the instructions stays at or above the top of Shape1.
    EXPECT_LE(f.Label4.Top() + f.Label4.Height(), f.Shape1.Top());
}

TEST_F(TextMatchTest, ATileDroppedOnAnEmptySlotMovesThereAndOnAFilledSlotStays)
{
    frmSoundMatchOut& f = open();
    // Home 1 holds "dog", whose Tag is "2".
    tk::drag(f.Label3(1), f.Label2(0));   // "dog" into row 1
    EXPECT_EQ(f.Label2(0).Caption(), "dog");
    EXPECT_EQ(f.Label2(0).BackStyle(), 1);
    EXPECT_EQ(f.Label2(0).Tag(), "2");
    // The slot takes the tile's font size.
    EXPECT_EQ(f.Label2(0).FontSize(), f.Label3(1).FontSize());
    EXPECT_EQ(f.Label3(1).Caption(), "");
    EXPECT_EQ(f.Label3(1).BackStyle(), 0);
    // The row number hides under a filled slot, and the home letter hides once the home is empty.
    EXPECT_FALSE(f.Label5(0).Visible());
    EXPECT_FALSE(f.Label6(1).Visible());
    EXPECT_EQ(f.Label2(0).ForeColor(), vbButtonText);

    // The slot already holds "dog", so the drop is refused.
    tk::drag(f.Label3(0), f.Label2(0));   // "cat" onto the filled slot
    EXPECT_EQ(f.Label2(0).Caption(), "dog");
    EXPECT_EQ(f.Label3(0).Caption(), "cat");
    EXPECT_EQ(f.Label3(0).BackStyle(), 1);
    EXPECT_EQ(f.Label3(0).ForeColor(), vbButtonText);

    // Dropping on the prompt of row 1 fills that row's slot.
    tk::drag(f.Label3(0), f.Label1(1));   // a prompt drops into its own slot
    EXPECT_EQ(f.Label2(1).Caption(), "cat");
}

TEST_F(TextMatchTest, ASlotTileMovesToAnotherSlotAndGoesHomeFromTheBackgroundOrAHomePlace)
{
    frmSoundMatchOut& f = open();
    tk::drag(f.Label3(1), f.Label2(0));
    tk::drag(f.Label2(0), f.Label2(2));   // slot to slot: row 1 gets its number back
    EXPECT_EQ(f.Label2(2).Caption(), "dog");
    EXPECT_EQ(f.Label2(0).BackStyle(), 0);
    EXPECT_TRUE(f.Label5(0).Visible());
    EXPECT_FALSE(f.Label5(2).Visible());

    tk::dragTo(f.Label2(2), f, 3000, 7500);   // the panel counts as the background
    EXPECT_EQ(f.Label3(1).Caption(), "dog");
    EXPECT_EQ(f.Label3(1).BackStyle(), 1);
    EXPECT_TRUE(f.Label6(1).Visible());
    EXPECT_TRUE(f.Label5(2).Visible());
    EXPECT_EQ(f.Label2(2).BackStyle(), 0);

    tk::drag(f.Label3(1), f.Label2(2));
    tk::drag(f.Label2(2), f.Label3(0));   // any home place: the tile goes to its own
    EXPECT_EQ(f.Label3(1).Caption(), "dog");
    EXPECT_EQ(f.Label3(0).Caption(), "cat");

    tk::drag(f.Label3(1), f.Command1);   // from home to a button: stays at home
    EXPECT_EQ(f.Label3(1).Caption(), "dog");
    EXPECT_EQ(f.Label3(1).BackStyle(), 1);
    EXPECT_EQ(f.Label3(1).ForeColor(), vbButtonText);
}

TEST_F(TextMatchTest, ATileDroppedOnTheHelpPictureStaysRedUntilItsNextHandledDrop)
{
    frmSoundMatchOut& f = open();
    // "cow" goes into slot 0 before the drop on the Help picture.
    tk::drag(f.Label3(2), f.Label2(0));
    tk::drag(f.Label2(0), f.HelpPic);
    EXPECT_EQ(f.Label2(0).Caption(), "cow");
    EXPECT_EQ(f.Label2(0).ForeColor(), vbRed);
    // A drop on the instructions label counts as the background: the tile goes home and the red is
    // cleared.
    tk::drag(f.Label2(0), f.Label4);
    EXPECT_EQ(f.Label3(2).Caption(), "cow");
    EXPECT_EQ(f.Label2(0).ForeColor(), vbButtonText);
}

TEST_F(TextMatchTest, CheckScoresLocksRightSlotsAndSendsWrongTilesHome)
{
    frmSoundMatchOut& f = open();
    // Homes show cat, dog, cow, and rows 0, 1 and 2 want dog, cat and cow, so only the first
    // placement is right.
    place("dog", 0);   // right
    place("cow", 1);   // wrong
    place("cat", 2);   // wrong

    // One right of three: 33.3 shows as 33%.
    tk::msgBox().answer(vbOK, "Score = 33%");
    tk::click(f.Command1);
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "Some answers incorrect.");
    EXPECT_EQ(RORozoModule.MatchScore, 1);
    EXPECT_FALSE(f.Label2(0).Enabled());
    EXPECT_EQ(f.Label2(0).Caption(), "dog");
    for (int i : {1, 2}) {
        EXPECT_EQ(f.Label2(i).Caption(), "") << i;
        EXPECT_EQ(f.Label2(i).BackStyle(), 0) << i;
        EXPECT_TRUE(f.Label5(i).Visible()) << i;
    }
    EXPECT_EQ(f.Label3(0).Caption(), "cat");
    EXPECT_EQ(f.Label3(2).Caption(), "cow");
    EXPECT_TRUE(f.Label6(0).Visible() && f.Label6(2).Visible());
    EXPECT_FALSE(f.Label6(1).Visible());

    // A locked slot cannot be dragged out, and takes no other tile.
    tk::drag(f.Label2(0), f.Label2(1));
    EXPECT_EQ(f.Label2(0).Caption(), "dog");
    EXPECT_EQ(f.Label2(1).Caption(), "");
    tk::drag(f.Label3(0), f.Label2(0));
    EXPECT_EQ(f.Label2(0).Caption(), "dog");
    EXPECT_EQ(f.Label3(0).Caption(), "cat");
    EXPECT_EQ(f.Label3(0).ForeColor(), vbButtonText);

    // Check sent "cat" back to home 0, so place() finds it there.
    place("cat", 1);
    // Two right of three: 66.7 shows as 66%, dropped and not rounded.
    tk::msgBox().answer(vbOK, "Score = 66%");
    tk::click(f.Command1);
    EXPECT_EQ(tk::msgBox().history.back().prompt, "Score = 66%");
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "Some answers incorrect.");

    // All three right, so MatchScore reaches 3.
    place("cow", 2);
    tk::msgBox().answer(vbOK);
    tk::click(f.Command1);
    EXPECT_EQ(tk::msgBox().history.back().prompt, "Score = 100%");
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "Well done!");
    EXPECT_EQ(RORozoModule.MatchScore, 3);
}

TEST_F(TextMatchTest, CheckWithNothingRightOrNothingToScore)
{
    frmSoundMatchOut& f = open();
    // "cat" is wrong in row 0, so nothing is right and the tile goes home.
    place("cat", 0);
    tk::msgBox().answer(vbOK);
    tk::click(f.Command1);
    EXPECT_EQ(tk::msgBox().history.back().prompt, "Score = 0%");
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "No correct answers!");
    EXPECT_EQ(f.Label3(0).Caption(), "cat");

    // Starts over with no items, so Check has nothing to score and raises no box.
    tk::reset();
    ensureFrontPage("frmTextFront");
    RORozoModule.ItemCount = 0;
    F<frmSoundMatchOut>().Show();
    tk::click(F<frmSoundMatchOut>().Command1);   // no message box
    EXPECT_TRUE(tk::msgBox().history.empty());
}

TEST_F(TextMatchTest, ARowWithoutAnAnswerScoresOnlyWhenItsEmptyTileLiesInItsSlot)
{
    // Row 6 has an empty answer and its home holds an empty tile, since the home order equals the
    // answers.
    setMatchData({"miaow", "woof", "moo", "quack", "oink", "baa", "neigh"},
                 {"cat", "dog", "cow", "duck", "pig", "sheep", ""},
                 {"cat", "dog", "cow", "duck", "pig", "sheep", ""});
    frmSoundMatchOut& f = open();
    tk::msgBox().answer(vbOK, "Score = 0%");
    tk::click(f.Command1);   // nothing placed: nothing right
    EXPECT_EQ(RORozoModule.MatchScore, 0);
    EXPECT_TRUE(f.Label2(6).Enabled());

    // The empty tile in its own slot scores: 1 / 7 = 14.3 shows as 14%.
    tk::drag(f.Label3(6), f.Label2(6));
    tk::msgBox().answer(vbOK, "Score = 14%");
    tk::click(f.Command1);
    EXPECT_EQ(RORozoModule.MatchScore, 1);
    EXPECT_FALSE(f.Label2(6).Enabled());
}

TEST_F(TextMatchTest, OneRightOfSixteenScoresSix)
{
    setGeneratedData(16);
    frmSoundMatchOut& f = open();
    tk::drag(f.Label3(15), f.Label2(0));   // "answer 1" stands at home 15
    // 1 / 16 = 6.25 shows as 6%.
    tk::msgBox().answer(vbOK, "Score = 6%");
    tk::click(f.Command1);
}

TEST_F(TextMatchTest, TwoPromptsWithTheSameAnswerAcceptEitherTile)
{
    // Rows 0 and 1 both want "dog", and homes show dog, cat, dog.
    setMatchData({"hund", "chien", "gato"}, {"dog", "dog", "cat"}, {"dog", "cat", "dog"});
    frmSoundMatchOut& f = open();
    // Each "dog" tile goes to one "dog" row and "cat" to row 2; answers are compared by text, so
    // all three are right.
    tk::drag(f.Label3(2), f.Label2(0));
    tk::drag(f.Label3(0), f.Label2(1));
    tk::drag(f.Label3(1), f.Label2(2));
    tk::msgBox().answer(vbOK, "Score = 100%");
    tk::click(f.Command1);
}

TEST_F(TextMatchTest, RestartDrawsANewOrderAndLoadsAFreshScreen)
{
    // The old form's address is kept to show that Restart builds a new one.
    frmSoundMatchOut* before = &open();
    tk::drag(before->Label3(0), before->Label2(1));
    tk::fakeRandom().script({0.9, 0.1, 0.5});   // draws JumbledItems 2, 0, 1
    tk::click(before->Command3);
    frmSoundMatchOut& f = screen();
    EXPECT_NE(&f, before);
    EXPECT_TRUE(f.Visible());
    // The shuffled order begins with "cow", as the scripted draw sets.
    EXPECT_EQ(RORozoModule.ShuffledItems[0], "cow");
    EXPECT_EQ(f.Label3(0).Caption(), "cow");
    EXPECT_EQ(f.Label3(1).Caption(), "dog");
    EXPECT_EQ(f.Label3(2).Caption(), "cat");
    // The earlier drop into slot 1 does not survive the restart.
    EXPECT_EQ(f.Label2(1).Caption(), "");
    // The fake generator recorded at least one seed during the restart.
    EXPECT_FALSE(tk::fakeRandom().seeds.empty());
}

TEST_F(TextMatchTest, ReturnShowsTheFrontPageAndUnloadsTheScreen)
{
    frmSoundMatchOut& f = open();
    EXPECT_EQ(f.Command2.Caption(), "Return");
    tk::click(f.Command2);
    EXPECT_FALSE(screen().loaded());
    EXPECT_TRUE(Forms::get("frmTextFront").Visible());
    EXPECT_FALSE(tk::ended());
}

TEST_F(TextMatchTest, InThePlayerASingleGameClosesWithTheFrontPage)
{
    // In the player with a single game code, Return reads "Cau" and closes the front page as well
    // as the screen.
    App::setProgram(App::Program::Play);
    RORozoModule.SingleGameCode = "_mat_";
    RORozoModule.LanguageOffset = 300;
    Forms::get("frmTextFront").Load();
    frmSoundMatchOut& f = open();
    EXPECT_EQ(f.Command2.Caption(), "Cau");
    tk::click(f.Command2);
    // The Create program is set back before the checks.
    App::setProgram(App::Program::Create);
    EXPECT_FALSE(screen().loaded());
    EXPECT_FALSE(Forms::get("frmTextFront").loaded());
}

TEST_F(TextMatchTest, WelshButtonsAndScoreWord)
{
    // A language offset of 300 gives the Welsh captions and score word.
    RORozoModule.LanguageOffset = 300;
    frmSoundMatchOut& f = open();
    EXPECT_EQ(f.Command1.Caption(), "Gwirio");
    EXPECT_EQ(f.Command3.Caption(), "Eto");
    EXPECT_EQ(f.Command2.Caption(), QString::fromUtf8("Yn ôl"));
    tk::msgBox().answer(vbOK);
    tk::click(f.Command1);
    EXPECT_EQ(tk::msgBox().history.back().prompt, QString::fromUtf8("Sgôr = 0%"));
}

TEST_F(TextMatchTest, TheClipStartsAtLoadHelpStopsItAndRestartStartsItAgain)
{
    // The clip is written, so the player shows and starts at load.
    RORozoModule.TextMatchSoundPath = writeClip("farm.wav");
    frmSoundMatchOut& f = open();
    EXPECT_TRUE(f.MediaPlayer1.Visible());
    EXPECT_TRUE(f.MediaPlayer1.playing());
    tk::msgBox().answer(vbOK, "Drag the items from the right into the centre");
    tk::click(f.HelpPic);
    EXPECT_FALSE(f.MediaPlayer1.playing());
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "Instructions");
    // Restart loads a fresh screen, whose player starts the clip again.
    tk::click(f.Command3);
    EXPECT_TRUE(screen().MediaPlayer1.playing());
}

TEST_F(TextMatchTest, AClipThatCannotBeOpenedLeavesTheScreenSilentAndIsNamed)
{
    // The path is never written; the box is queued before Show because the load raises it, and the
    // screen still shows its tiles.
    RORozoModule.TextMatchSoundPath = tk::system().documentsDir + "missing.wav";
    tk::msgBox().answer(vbOK, "missing.wav cannot be played: the file is not there.");
    frmSoundMatchOut& f = open();
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(f.MediaPlayer1.playing());
    EXPECT_EQ(f.Label3(0).Caption(), "cat");
}

} // namespace
