// One in three, Next Word and the two Next Letter windows started from the Mix & Gap front
// page: shown in place of the page, refusals marked on their tile, Return and the single game.
#include "testkit/TestKit.h"

#include "activities/reconstruction/frmClicker.h"
#include "activities/reconstruction/frmLetters.h"
#include "activities/reconstruction/frmLetters2.h"
#include "activities/reconstruction/frmMaG1in3.h"
#include "shell/RORozoModule.h"
#include "shell/frmExampPupStart.h"

using namespace rt;

namespace {

using MixGapLaunchTest = tk::ScreenTest;

// One row per window: its tile on the page, its form name, its expected caption built from the
// exercise file name, the help message it must show, and its single-game code.
const struct Launch {
    int tile;
    const char* activity;
    const char* caption;
    const char* help;
    const char* singleGame;
} kLaunches[] = {
    {3, "frmMaG1in3", "1 in 3 - Corvandel - story.QTX", "Rebuild the text by choosing the next part", "_in3_"},
    {7, "frmLetters", "Next Letter 1 - Corvandel - story.QTX", "letter by letter", "_nl1_"},
    {8, "frmLetters2", "Next Letter 2 - Corvandel - story.QTX", "by filling in the missing letters", "_nl2_"},
    {11, "frmClicker", "Next Word - Corvandel - story.QTX", "clicking on the next word from the 10", "_nwd_"},
};

// The return button of each window: a command button or a label used as one.
Control& returnControl(Form& f)
{
    // Windows that have a Command1 button return through it; the others are expected to use
    // Label3.
    if (auto* b = f.find<CommandButton>("Command1"))
        return *b;
    return *f.find<Label>("Label3");
}

QString returnCaption(Form& f)
{
    Control& c = returnControl(f);
    // The caption is read through whichever type the control really is.
    if (auto* b = dynamic_cast<CommandButton*>(&c))
        return b->Caption();
    return static_cast<Label&>(c).Caption();
}

TEST_F(MixGapLaunchTest, EachTileShowsItsWindowInPlaceOfThePageAndReturnComesBack)
{
    for (const Launch& l : kLaunches) {
        // State is reset each round, so each window starts from the same text and a fresh page.
        tk::reset();
        tk::mixGapText("one two three four five six seven eight nine ten eleven twelve");
        RORozoModule.ExerciseFileName = "story.QTX";
        auto& page = F<frmExampPupStart>();
        page.Show();
        ASSERT_TRUE(page.Image1(l.tile).Visible()) << l.activity;
        tk::click(page.Image1(l.tile));
        Form& activity = Forms::get(l.activity);
        EXPECT_TRUE(activity.Visible()) << l.activity;
        EXPECT_FALSE(page.Visible()) << l.activity;
        EXPECT_EQ(activity.Caption(), l.caption);
        EXPECT_EQ(returnCaption(activity), "Return");

        // The help picture's message is answered with the expected text.
        tk::msgBox().answer(vbOK, l.help);
        tk::click(*activity.find<Image>("HelpPic"));

        tk::click(returnControl(activity));
        EXPECT_FALSE(Forms::get(l.activity).loaded()) << l.activity;
        EXPECT_TRUE(F<frmExampPupStart>().Visible()) << l.activity;
    }
}

TEST_F(MixGapLaunchTest, ARefusedWindowLeavesItsReasonOnItsTile)
{
    const struct {
        int tile;
        const char* activity;
        QString text;
        const char* reason;
    } cases[] = {
        {3, "frmMaG1in3", "same same same same same same same same same same",
         "Not Available. There are too few different pieces of text."},
        {11, "frmClicker", "one two three four five six seven eight nine one two three",
         "Not Available. There are too few different words in the text."},
    };
    for (const auto& c : cases) {
        tk::reset();
        // The texts are ten copies of one word, and twelve words of which only nine differ, where
        // the help text speaks of choosing from 10.
        tk::mixGapText(c.text);
        auto& page = F<frmExampPupStart>();
        page.Show();
        tk::click(page.Image1(c.tile));
        // A refusal keeps the page up, hides the tile's image and writes the reason in Label100 at
        // the tile's index, and the window is never loaded.
        EXPECT_TRUE(page.Visible()) << c.activity;
        EXPECT_FALSE(page.Image1(c.tile).Visible()) << c.activity;
        EXPECT_EQ(page.Label100(c.tile).Caption(), c.reason);
        EXPECT_FALSE(Forms::get(c.activity).loaded()) << c.activity;
    }
}

TEST_F(MixGapLaunchTest, ASingleGameClosesThePlayerFromEachWindow)
{
    for (const Launch& l : kLaunches) {
        tk::reset();
        // Play mode with the window's single-game code makes its return control read Close.
        App::setProgram(App::Program::Play);
        tk::mixGapText("one two three four five six seven eight nine ten eleven twelve");
        RORozoModule.SingleGameCode = l.singleGame;
        auto& page = F<frmExampPupStart>();
        page.Show();
        // Showing the page with a single-game code may already load the window, so the tile is
        // clicked only when it has not been loaded.
        if (!Forms::get(l.activity).loaded())
            tk::click(page.Image1(l.tile));
        Form& activity = Forms::get(l.activity);
        EXPECT_EQ(returnCaption(activity), "Close") << l.activity;
        tk::click(returnControl(activity));
        EXPECT_FALSE(Forms::get(l.activity).loaded()) << l.activity;
        // Close unloads both the window and the front page.
        EXPECT_FALSE(Forms::get("frmExampPupStart").loaded()) << l.activity;
    }
    // Create mode is restored once all four windows are done.
    App::setProgram(App::Program::Create);
}

} // namespace
