// The Sound Match screen: Play buttons, texts dragged into the slots, Check.
#include "MatchFixture.h"

#include "activities/matching/frmSepSoundOut.h"

using namespace rt;
using namespace matchtest;

namespace {

// Drives the Sound Match screen through its visible controls: each test fills the shared module
// state with five texts and five clips, shows the screen, then clicks Play buttons (Command1),
// drags texts between home places (Label3), slots (Label2) and other controls, and clicks Check,
// Help or Return. Results are read from captions, colours, the media player, MatchScore and the
// message box history. Every message box a step must raise is queued with its expected prompt
// before the click or drag that raises it.
class SoundMatchTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The front page must exist, because Return shows it again.
        ensureFrontPage("frmSoundFront");
        // The second list gives each row's right text and the third the home order: home 0 shows
        // "drum" and home 1 "bell", so dragging Label3(1) places "bell", which row 0 wants.
        setMatchData({}, {"bell", "drum", "horn", "harp", "bird"}, {"drum", "bell", "horn", "bird", "harp"});
        // One written clip per row, clip1.wav to clip5.wav, so Play on row i opens SoundPaths[i].
        for (int i = 0; i < 5; ++i)
            RORozoModule.SoundPaths[i] = writeClip(QStringLiteral("clip%1.wav").arg(i + 1));
        // An empty exercise file name makes the caption end in "Untitled".
        RORozoModule.ExerciseFileName = "";
    }
    frmSepSoundOut& screen() { return F<frmSepSoundOut>(); }
    // Show loads the screen from the module state, so a test that changes the data must do so
    // before calling this.
    frmSepSoundOut& open()
    {
        screen().Show();
        return screen();
    }
};

TEST_F(SoundMatchTest, LoadShowsOneRowPerClipWithItsTextsAtTheTopOfThePlayButtons)
{
    frmSepSoundOut& f = open();
    EXPECT_EQ(f.Caption(), "Sound Match - Corvandel - Untitled");
    // Sixteen rows exist, and only the first five, one per clip, are shown.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(f.Command1(i).Visible(), i < 5) << i;
        EXPECT_EQ(f.Label3(i).Visible(), i < 5) << i;
        EXPECT_EQ(f.Label1(i).Visible(), i < 5) << i;
    }
    EXPECT_EQ(f.Command1(4).Caption(), "Play");
    EXPECT_EQ(f.Label3(0).Caption(), "drum");
    // The home text of a row stands level with that row's Play button.
    EXPECT_EQ(f.Label3(3).Top(), f.Command1(3).Top());
    EXPECT_EQ(f.Label3(3).Width(), 4400);
    EXPECT_EQ(f.Command2.Caption(), "Check");
    EXPECT_EQ(f.Command4.Caption(), "Restart");
    EXPECT_EQ(f.Command3.Caption(), "Return");
    EXPECT_EQ(RORozoModule.MatchScore, 0);
}

TEST_F(SoundMatchTest, PlayPlaysTheRowsClipAndMarksOnlyTheLastPlayedNumber)
{
    frmSepSoundOut& f = open();
    // Play on row 2 loads SoundPaths[2] into the player and starts it.
    tk::click(f.Command1(2));
    EXPECT_EQ(f.MediaPlayer1.FileName(), RORozoModule.SoundPaths[2]);
    EXPECT_TRUE(f.MediaPlayer1.playing());
    tk::click(f.Command1(4));
    // Only the last played number is green, so row 2 has gone back to white.
    EXPECT_EQ(f.Label1(4).BackColor(), vbGreen);
    EXPECT_EQ(f.Label1(2).BackColor(), vbWhite);
    tk::click(f.Command1(4));
    EXPECT_EQ(f.Label1(4).BackColor(), vbGreen);
    EXPECT_EQ(f.LastPlayed, 4);

    // Row 1 now points at a file that is never written, so opening it fails and raises the queued
    // box.
    RORozoModule.SoundPaths[1] = tk::system().documentsDir + "gone.wav";
    tk::msgBox().answer(vbOK, "gone.wav cannot be played: the file is not there.");
    tk::click(f.Command1(1));   // a clip that cannot be opened stays silent, and is named
    EXPECT_FALSE(f.MediaPlayer1.playing());
    EXPECT_EQ(f.Label1(1).BackColor(), vbGreen);
}

TEST_F(SoundMatchTest, ATextDroppedOnAPlayButtonOrClipNumberFillsThatRowsSlot)
{
    frmSepSoundOut& f = open();
    // The drop fills slot 0, and the letter of home 1 hides once that home is empty.
    tk::drag(f.Label3(1), f.Command1(0));   // "bell" to row 1
    EXPECT_EQ(f.Label2(0).Caption(), "bell");
    EXPECT_EQ(f.Label2(0).BackStyle(), 1);
    EXPECT_FALSE(f.Label6(1).Visible());
    tk::drag(f.Label3(0), f.Label1(1));     // "drum" to row 2
    EXPECT_EQ(f.Label2(1).Caption(), "drum");
    // Row 2 already holds "drum", so "horn" stays at home in its normal colour.
    tk::drag(f.Label3(2), f.Command1(1));   // filled: stays at home
    EXPECT_EQ(f.Label3(2).Caption(), "horn");
    EXPECT_EQ(f.Label3(2).ForeColor(), vbButtonText);
    tk::drag(f.Label2(1), f.Label6(3));     // a letter sends it home
    EXPECT_EQ(f.Label3(0).Caption(), "drum");
    EXPECT_TRUE(f.Label6(0).Visible());
}

TEST_F(SoundMatchTest, ReturnRestartAndHelpTakeNoDrops)
{
    frmSepSoundOut& f = open();
    // "bell" first goes into slot 0.
    tk::drag(f.Label3(1), f.Label2(0));
    // None of these three controls takes the drop; each leaves the text in its slot, coloured red.
    for (Control* target : std::initializer_list<Control*>{&f.Command3, &f.Command4, &f.HelpPic}) {
        tk::drag(f.Label2(0), *target);
        EXPECT_EQ(f.Label2(0).Caption(), "bell");
        EXPECT_EQ(f.Label2(0).ForeColor(), vbRed);
    }
    // Check does take a drop: the text goes back to home 1 and the red is cleared.
    tk::drag(f.Label2(0), f.Command2);   // Check takes it home
    EXPECT_EQ(f.Label3(1).Caption(), "bell");
    EXPECT_EQ(f.Label2(0).ForeColor(), vbButtonText);
}

TEST_F(SoundMatchTest, AllRightTurnsEveryNumberWhiteBeforeTheMessage)
{
    frmSepSoundOut& f = open();
    // Row 3 is played first, so one number is green when Check runs.
    tk::click(f.Command1(3));
    const QStringList answers{"bell", "drum", "horn", "harp", "bird"};
    for (int i = 0; i < 5; ++i)
        tk::drag(f.Label3(indexOfCaption(f.Label3, answers[i])), f.Label2(i));
    tk::msgBox().answer(vbOK, "Score = 100%");
    tk::click(f.Command2);
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "Well done!");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.Label1(i).BackColor(), vbWhite) << i;
    // A right slot is disabled after Check.
    EXPECT_FALSE(f.Label2(3).Enabled());
}

TEST_F(SoundMatchTest, CheckSendsWrongTextsHomeAndKeepsTheRightOnes)
{
    frmSepSoundOut& f = open();
    tk::drag(f.Label3(1), f.Label2(0));   // "bell": right
    tk::drag(f.Label3(0), f.Label2(2));   // "drum": wrong
    // One right row out of five gives 1 / 5 = 20%.
    tk::msgBox().answer(vbOK, "Score = 20%");
    tk::click(f.Command2);
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "Some answers incorrect.");
    EXPECT_EQ(f.Label3(0).Caption(), "drum");
    EXPECT_TRUE(f.Label6(0).Visible());
    // The wrong slot is emptied, its back clear again, while "drum" goes home.
    EXPECT_EQ(f.Label2(2).BackStyle(), 0);
    EXPECT_FALSE(f.Label2(0).Enabled());
    // MatchScore counts right rows: one here.
    EXPECT_EQ(RORozoModule.MatchScore, 1);
}

TEST_F(SoundMatchTest, OneRowWithTheRightTextScoresAHundred)
{
    // Setting the data again after SetUp leaves one row, so one right text gives 1 / 1 = 100%.
    setMatchData({}, {"bell"}, {"bell"});
    frmSepSoundOut& f = open();
    EXPECT_FALSE(f.Command1(1).Visible());
    tk::drag(f.Label3(0), f.Label2(0));
    tk::msgBox().answer(vbOK, "Score = 100%");
    tk::click(f.Command2);
}

TEST_F(SoundMatchTest, HelpStopsTheClipAndReturnShowsTheFrontPage)
{
    frmSepSoundOut& f = open();
    // A clip is started so that Help has one to stop.
    tk::click(f.Command1(0));
    tk::msgBox().answer(vbOK, "Click on a \"Play\" button on the left");
    tk::click(f.HelpPic);
    EXPECT_FALSE(f.MediaPlayer1.playing());
    // Return unloads the screen and shows the front page.
    tk::click(f.Command3);
    EXPECT_FALSE(screen().loaded());
    EXPECT_TRUE(Forms::get("frmSoundFront").Visible());
}

} // namespace
