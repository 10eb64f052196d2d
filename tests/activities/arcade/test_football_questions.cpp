// The football question windows: the asked cycle, the twelve alternatives, the answer clock and
// its time-out, wrong and right answers, the clip wait of the sound windows, a short Pic-Sound
// list, Help and Restart.
#include "FootballFixture.h"

#include "runtime/Services.h"
#include "shell/TextFit.h"

#include <cmath>
#include <set>

using namespace rt;
using namespace footballtest;

namespace {

using QuestionTest = FootballTest;

// The answer clock ticks every 600 ms, so its thirteenth tick falls 7800 ms after the window
// opens. The test stops at 7799 ms to show blue still has the ball, then adds one millisecond to
// see the time-out hand it to red.
TEST_F(QuestionTest, TheAnswerClockHandsTheBallOverAtItsThirteenthTickAndARightAnswerBringsTheBoardBack)
{
    textPairs();
    frmSoccer& b = start(0.0);
    tk::advance(1500);
    frmTackle& q = F<frmTackle>();
    // Prompts and answers are numbered from 1 while items count from 0, so item k shows "q(k+1)".
    // The answer is expected at rightSlot.
    EXPECT_EQ(q.Label1.Caption(), QString("q%1").arg(q.tackleItem() + 1));
    EXPECT_EQ(q.choices()[q.rightSlot()], QString("a%1").arg(q.tackleItem() + 1));
    EXPECT_EQ(q.bigball.Left(), 120 + 1800);
    EXPECT_EQ(q.Timer1.Interval(), 600);
    EXPECT_EQ(q.Label13.Caption(), "3");
    tk::saveCapture(q, "football_question");

    tk::advance(600 * 7);   // step 0 enables the answers, steps 1 to 6 turn the hand
    // After six turning steps the hand has gone half way round, the point handMove puts at (0,
    // 1200) from the centre.
    EXPECT_EQ(q.Line1.X2(), 10980);
    EXPECT_EQ(q.Line1.Y2(), 180 + 1200) << "half way round the tip points down";
    // This brings the total since the window opened to 7799 ms: twelve ticks done, one millisecond
    // short of the thirteenth.
    tk::advance(600 * 5 + 599);
    EXPECT_EQ(RORozoModule.Possession, "blue");
    tk::advance(1);   // 7.8 s: the thirteenth tick
    EXPECT_EQ(RORozoModule.Possession, "red");
    // After the time-out red holds the ball with player 5, and bigball and the hand are back at
    // their start for red's own clock.
    EXPECT_EQ(RORozoModule.BallHolder, 5);
    EXPECT_EQ(q.bigball.Left(), 8760);
    EXPECT_EQ(q.Line1.Y2(), 180);
    EXPECT_FALSE(q.Label2(0).Enabled()) << "no answer for a step after a time-out";
    // The answers are still disabled, so this click on the right slot must leave the window open.
    tk::click(q.Label2(q.rightSlot()));
    EXPECT_TRUE(questionOpen());
    // One tick is step 0 of the new clock, and it enables the answers again.
    tk::advance(600);
    EXPECT_TRUE(q.Label2(0).Enabled());

    answerRight();
    EXPECT_FALSE(questionOpen());
    EXPECT_EQ(RORozoModule.TackleOpen, 0);
    EXPECT_TRUE(b.Visible());
    // Image3 back at 5760, 3030 on the board shows the pass screen has taken over again.
    EXPECT_EQ(b.Image3.Left(), 5760);
    EXPECT_EQ(b.Image3.Top(), 3030);
}

// A sentence prompt takes the two lines its strip holds before it shrinks further.
TEST_F(QuestionTest, ASentencePromptTakesTwoLinesOfItsStrip)
{
    QStringList prompts;
    for (int i = 0; i < 12; ++i)
        prompts << QString::fromUtf8("Le petit gar\u00e7on mange une pomme rouge dans le jardin de sa grand-m\u00e8re "
                                     "chaque matin avant l'\u00e9cole %1").arg(i + 1);
    tk::matchPairs(prompts, tk::numbered("a%1", 12));
    RORozoModule.LaunchCode = 10;
    start(0.0);
    tk::advance(1500);
    frmTackle& q = F<frmTackle>();
    const rt::Label& l = q.Label1;
    EXPECT_EQ(l.Caption(), prompts[q.tackleItem()]);
    // The height of "Ag" with an unlimited width is one line, the unit for counting the prompt's
    // lines.
    const double oneLine = textfit::wrappedHeight(l.Font(), "Ag", 1e6);
    EXPECT_EQ(l.FontSize(), 10);   // 7 points on one line
    // The wrapped height divided by one line, rounded, must be 2: the prompt fills both lines of
    // its strip at 10 points.
    EXPECT_EQ(std::lround(textfit::wrappedHeight(l.Font(), l.Caption(), l.Width()) / oneLine), 2);
    EXPECT_TRUE(textfit::fitsBox(l.Font(), l.Caption(), l.Width(), l.Height()));
}

TEST_F(QuestionTest, AWrongAnswerDropsThatAlternativeAndGivesTheOtherTeamAFullClock)
{
    textPairs();
    start(0.0);
    tk::advance(1500);
    frmTackle& q = F<frmTackle>();
    // Five ticks in, the hand has moved away from its start, so the reset checked below is
    // visible.
    tk::advance(600 * 5);
    const int wrong = wrongSlot(q);
    ASSERT_GE(wrong, 0);
    tk::click(q.Label3(wrong));
    // A wrong click hides both the slot's text and its number.
    EXPECT_FALSE(q.Label2(wrong).Visible());
    EXPECT_FALSE(q.Label3(wrong).Visible());
    EXPECT_EQ(RORozoModule.Possession, "red");
    EXPECT_EQ(RORozoModule.BallHolder, 5);
    // Unlike a time-out, a wrong answer leaves the answers enabled at step 0 for the other team.
    // Their clock restarts from the top.
    EXPECT_EQ(q.Line1.Y2(), 180);
    EXPECT_EQ(q.tackleStep(), 0);
    EXPECT_TRUE(q.Label2(q.rightSlot()).Enabled());
    // Twelve full ticks plus 599 ms is one millisecond before red's thirteenth tick.
    tk::advance(600 * 12 + 599);
    EXPECT_EQ(RORozoModule.Possession, "red") << "a full turn of thirteen ticks";
    tk::advance(1);
    EXPECT_EQ(RORozoModule.Possession, "blue");
}

TEST_F(QuestionTest, ASlotShowingTheRightTextIsRightEvenWhenItBelongsToAnotherItem)
{
    QStringList answers = tk::numbered("a%1", 12);
    // Items 1 and 2 share the answer text "same", so two slots show the same caption.
    answers[1] = answers[2] = "same";
    tk::matchPairs(tk::numbered("q%1", 12), answers);
    RORozoModule.LaunchCode = 10;
    start(0.0);
    // Int(1.5 / 12 * 12) = 1 picks item 1 as the question.
    tk::fakeRandom().script({1.5 / 12});   // item 1 is asked
    tk::advance(1500);
    frmTackle& q = F<frmTackle>();
    ASSERT_EQ(q.tackleItem(), 1);
    int other = 0;
    // Find the slot that shows "same" but is not the right slot, which is item 2's alternative.
    while (q.choices()[other] != "same" || other == q.rightSlot())
        ++other;
    tk::click(q.Label2(other));
    // A slot counts as right by its text, so the window closes and blue keeps the ball.
    EXPECT_FALSE(questionOpen());
    EXPECT_EQ(RORozoModule.Possession, "blue");
}

// Twelve right answers with passes in between must ask all twelve items once. The thirteenth
// question then starts a new count.
TEST_F(QuestionTest, OverNQuestionsEveryItemIsAskedOnceAndANewBoardStartsANewCycle)
{
    textPairs();
    frmSoccer& b = start(0.0);
    std::set<int> asked;
    for (int k = 0; k < 12; ++k) {
        tk::advance(1500);
        ASSERT_TRUE(questionOpen());
        frmTackle& q = F<frmTackle>();
        asked.insert(q.tackleItem());
        std::set<QString> shown(q.choices().begin(), q.choices().end());
        // All twelve alternatives are different captions.
        EXPECT_EQ(shown.size(), 12u);
        // The right answer never sits in slot 11, as drawChoices also guarantees.
        EXPECT_LT(q.rightSlot(), 11);
        answerRight();
        // A draw of 0.0 gives r = 1, at or under any nonzero pass chance, so the pass arrives.
        tk::fakeRandom().script({0.0});
        // Pass between players 4 and 5 so the target is never the holder, whose pass chance is 0.
        const int to = RORozoModule.BallHolder == 4 ? 5 : 4;
        tk::click(RORozoModule.Possession == "blue" ? b.Image1(to) : b.Image2(to));
        // 500 ms lets the pass land before the next question is awaited.
        tk::advance(500);
    }
    EXPECT_EQ(asked.size(), 12u);
    EXPECT_EQ(RORozoModule.AskedCount, 12);
    tk::advance(1500);
    // One more question after a full cycle sets the count back to 1.
    EXPECT_EQ(RORozoModule.AskedCount, 1) << "the thirteenth question starts a new cycle";

    // Command1 clears the count to 0 and returns to the board, with Option1 shown and Command2
    // hidden.
    tk::click(F<frmTackle>().Command1);
    EXPECT_EQ(RORozoModule.AskedCount, 0);
    EXPECT_FALSE(questionOpen());
    EXPECT_TRUE(board().Visible());
    EXPECT_TRUE(board().Command2.Visible() == false && board().Option1.Visible());
}

TEST_F(QuestionTest, HelpStopsBothClocksInstructsAndRestartsTheGame)
{
    textPairs();
    frmSoccer& b = start(0.0, true);
    tk::advance(1500);
    frmTackle& q = F<frmTackle>();
    // The check runs while the first message is showing, so both the answer clock and the board's
    // Timer5 must already be stopped.
    tk::msgBox().answer(vbOK, "Read the text item", [&] {
        EXPECT_FALSE(q.Timer1.Enabled());
        EXPECT_FALSE(b.Timer5.Enabled());
    });
    tk::msgBox().answer(vbOK, "Since this is a timed screen, your game will now restart from the beginning.");
    tk::click(q.HelpPic);
    // The last message box is the restart notice, with its title.
    EXPECT_EQ(tk::msgBox().history.back().title.value_or(QString()), "Restarting Game.");
    EXPECT_FALSE(questionOpen());
    EXPECT_TRUE(board().Visible());
    EXPECT_TRUE(board().Option2.Visible());
}

TEST_F(QuestionTest, ThePictureWindowShowsThePromptPictureAndTextAlternatives)
{
    tk::pictureMatch(tk::numbered("t%1", 13));
    RORozoModule.LaunchCode = 20;
    // With 0.9 red kicks off, while 0.0 gave blue in the tests above.
    frmSoccer& b = start(0.9);
    EXPECT_EQ(RORozoModule.Possession, "red");
    tk::advance(1500);
    frmPicTackle& q = F<frmPicTackle>();
    ASSERT_TRUE(q.loaded());
    EXPECT_FALSE(q.Image1.Picture().isNull());
    // 8760 is where bigball stood after red won the ball in the first test.
    EXPECT_EQ(q.bigball.Left(), 8760);
    EXPECT_EQ(q.Label2(0).Top(), 1920);
    // The twelve alternatives stand in one column, 480 twips apart from 1920.
    EXPECT_EQ(q.Label2(11).Top(), 1920 + 480 * 11);
    tk::saveCapture(q, "football_picture_question");
    tk::click(q.Label2(q.rightSlot()));
    EXPECT_TRUE(b.Visible());
    EXPECT_EQ(b.Image3.Left(), 5760);
}

TEST_F(QuestionTest, TheSoundWindowsKeepTheAnswersShutUntilTheClipHasPlayedAgain)
{
    tk::soundMatch(tk::numbered("s%1", 12));
    RORozoModule.LaunchCode = 30;
    for (int i = 0; i < 12; ++i)
        tk::media().setDuration(QString("clip%1.wav").arg(i), 2.5);
    start(0.0);
    tk::advance(1500);
    frmSoundTackle& q = F<frmSoundTackle>();
    ASSERT_TRUE(q.loaded());
    EXPECT_EQ(q.MediaPlayer1.FileName(), RORozoModule.SoundPaths[q.tackleItem()]);
    EXPECT_EQ(q.Command2.Caption(), "Play");
    // While the clip plays at load the answer clock is stopped, but the answers can be clicked.
    EXPECT_FALSE(q.Timer1.Enabled());
    EXPECT_TRUE(q.Label2(0).Enabled()) << "answers can be clicked while the clip plays at load";
    tk::advance(2500);
    // After the 2500 ms clip wait the answer clock starts.
    EXPECT_TRUE(q.Timer1.Enabled());

    const int wrong = wrongSlot(q);
    // A wrong answer plays the clip again: the answers are disabled, the clock stops and red gets
    // the ball.
    tk::click(q.Label2(wrong));
    EXPECT_FALSE(q.Label2(q.rightSlot()).Enabled());
    EXPECT_FALSE(q.Timer1.Enabled());
    EXPECT_EQ(RORozoModule.Possession, "red");
    // At 2499 ms the replay wait is not over, so this right click must do nothing and the window
    // stays loaded.
    tk::advance(2499);
    tk::click(q.Label2(q.rightSlot()));
    EXPECT_TRUE(q.loaded());
    // One millisecond ends the wait, and one 600 ms tick, step 0, enables the answers again.
    tk::advance(1 + 600);
    EXPECT_TRUE(q.Label2(q.rightSlot()).Enabled());
    tk::click(q.Label2(q.rightSlot()));
    EXPECT_FALSE(tk::isLoaded("frmSoundTackle"));
}

TEST_F(QuestionTest, AClipOfUnknownLengthStartsTheClockAfterTwoSeconds)
{
    tk::soundMatch(tk::numbered("s%1", 12));
    RORozoModule.LaunchCode = 30;
    for (int i = 0; i < 12; ++i)
        tk::media().setDuration(QString("clip%1.wav").arg(i), 0);
    // The library gives it no length: the pupil is told it cannot be played.
    tk::msgBox().answer(vbOK, "cannot be played: it is not a sound that can be played.");
    start(0.0);
    tk::advance(1500);
    frmSoundTackle& q = F<frmSoundTackle>();
    EXPECT_EQ(q.Timer2.Interval(), 2000);
}

TEST_F(QuestionTest, APicSoundListWithAGapOffersAsManyPicturesAsItHasItems)
{
    // Seven picture items against nine sounds give seven slots.
    tk::picSound(7, 9);
    RORozoModule.LaunchCode = 40;
    // Each sound is given a 2 s length, so the wait after a wrong answer is 2000 ms.
    for (int i = 0; i < 9; ++i)
        tk::media().setDuration(QString("ps%1.wav").arg(i), 2.0);
    frmSoccer& b = start(0.0);
    tk::advance(1500);
    frmPSTackle& q = F<frmPSTackle>();
    ASSERT_TRUE(q.loaded());
    EXPECT_EQ(q.slotCount(), 7);
    for (int i = 0; i < 12; ++i) {
        // Slots 7 to 11 hide their number, text and picture.
        EXPECT_EQ(q.Label2(i).Visible(), i < 7) << i;
        EXPECT_EQ(q.Label3(i).Visible(), i < 7) << i;
        EXPECT_EQ(q.Image1(i).Visible(), i < 7) << i;
    }
    EXPECT_EQ(q.Label2(4).Left(), 5040);
    EXPECT_EQ(q.Label2(4).Top(), 2880);
    EXPECT_EQ(q.Image1(4).Left(), 5160);
    // The right slot's choice is the picture path of the asked item.
    EXPECT_EQ(q.choices()[q.rightSlot()], RORozoModule.PSPicturePaths[q.tackleItem()]);
    tk::saveCapture(q, "football_picsound_question");

    const int wrong = wrongSlot(q);
    tk::click(q.Image1(wrong));
    EXPECT_FALSE(q.Image1(wrong).Visible());
    // The 2000 ms clip wait plus one 600 ms tick re-enables the answers.
    tk::advance(2000 + 600);
    tk::click(q.Image1(q.rightSlot()));
    EXPECT_FALSE(tk::isLoaded("frmPSTackle"));
    EXPECT_TRUE(b.Visible());
}

TEST_F(QuestionTest, WithNoPicSoundItemNoQuestionOpens)
{
    // No picture items against five sounds.
    tk::picSound(0, 5);
    RORozoModule.LaunchCode = 40;
    frmSoccer& b = start(0.0);
    tk::advance(1500);
    EXPECT_TRUE(b.Visible());
    // The question window either was never created or is not loaded.
    EXPECT_FALSE(Forms::exists("frmPSTackle") && F<frmPSTackle>().loaded());
}

} // namespace
