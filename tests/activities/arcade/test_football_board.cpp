// The football board: its settings, Start and the toss, passes, shots, goals, the match clock,
// the final whistle, Help, Restart and Return.
#include "FootballFixture.h"

#include "runtime/Services.h"

using namespace rt;
using namespace footballtest;

namespace {

using BoardTest = FootballTest;

// Maps a 1-based roll to the middle of its hundredth: percent(20) = (19 + 0.5) / 100 = 0.195, so a
// scripted random value lands clearly inside band 20.
double percent(int r) { return (r - 1 + 0.5) / 100.0; }

TEST_F(BoardTest, ArrowsKeepTheSettingsWithinTheirBoundsAndARowsArrowSelectsItsRow)
{
    textPairs();
    frmSoccer& b = openBoard();
    EXPECT_TRUE(b.Visible());
    EXPECT_EQ(b.Caption(), "Football - Corvandel - Untitled");
    EXPECT_FALSE(b.Command2.Visible());
    // The setting arrows are placed from the text widths: Command3 100 twips after Label8, Label6
    // 375 after Command3, Command4 495 after Label6.
    EXPECT_EQ(b.Command3.Left(), b.Label8.Left() + b.Label8.Width() + 100);
    EXPECT_EQ(b.Label6.Left(), b.Command3.Left() + 375);
    EXPECT_EQ(b.Command4.Left(), b.Label6.Left() + 495);
    EXPECT_EQ(b.Label13.Left(), b.Command9.Left() - 495);
    EXPECT_EQ(b.Label12.Left() + b.Label12.Width(), b.Command8.Left() - 150);

    for (int i = 0; i < 3; ++i)
        tk::click(b.Command9);
    // The level starts at 3 and is clamped to 1 to 5: three ups stop at 5 and six downs stop at 1.
    EXPECT_EQ(b.Label13.Caption(), "5");
    EXPECT_EQ(RORozoModule.FootballLevel, 5);
    EXPECT_FALSE(b.Command2.Visible()) << "a difficulty arrow does not offer Start";
    for (int i = 0; i < 6; ++i)
        tk::click(b.Command8);
    EXPECT_EQ(b.Label13.Caption(), "1");

    tk::click(b.Command5);
    EXPECT_TRUE(b.Option2.Value());
    // A clock arrow selects the timed row (Option2), which offers Start; the chosen row's value
    // turns white and the other row's value grey.
    EXPECT_TRUE(b.Command2.Visible());
    EXPECT_EQ(b.Label7.ForeColor(), vbWhite);
    EXPECT_EQ(b.Label6.ForeColor(), 0xC0C0C0);
    for (int i = 0; i < 6; ++i)
        tk::click(b.Command5);
    EXPECT_EQ(b.Label7.Caption(), "1");
    for (int i = 0; i < 12; ++i)
        tk::click(b.Command6);
    EXPECT_EQ(b.Label7.Caption(), "10");
    // The minutes are clamped between 1 and 10, and clockLeft follows the label.
    EXPECT_EQ(b.clockLeft(), 10);

    tk::click(b.Command4);
    EXPECT_TRUE(b.Option1.Value());
    EXPECT_EQ(b.Label8.ForeColor(), vbWhite);
    for (int i = 0; i < 8; ++i)
        tk::click(b.Command4);
    EXPECT_EQ(b.Label6.Caption(), "10");
    for (int i = 0; i < 12; ++i)
        tk::click(b.Command3);
    // The goal target is clamped at a minimum of 1; the first-to value stops at 10.
    EXPECT_EQ(b.goalTarget(), 1);
    tk::saveCapture(b, "football_settings");
}

TEST_F(BoardTest, TheTossGivesTheBallToAKickOffAndAQuestionCoversTheBoardAfterwards)
{
    textPairs();
    frmSoccer& b = start(0.0);
    // A toss of 0.0 gives blue the ball, with the ball placed at 5600, 3630 for the kick-off.
    EXPECT_EQ(RORozoModule.Possession, "blue");
    EXPECT_EQ(b.Image3.Left(), 5600);
    EXPECT_EQ(b.Image3.Top(), 3630);
    EXPECT_EQ(RORozoModule.FootballMode, "firstto");
    EXPECT_FALSE(b.Command2.Visible());
    EXPECT_TRUE(b.Label10.Visible());
    EXPECT_EQ(b.MousePointer(), vbSizeAll);
    // The player holding the ball is disabled, so he cannot be clicked as a pass target.
    EXPECT_FALSE(b.Image1(5).Enabled());

    tk::advance(1499);
    EXPECT_FALSE(questionOpen());
    tk::advance(1);
    // The question opens exactly 1500 ms after the toss, at the board's own position, and the
    // board is hidden while it is open.
    ASSERT_TRUE(questionOpen());
    frmTackle& q = F<frmTackle>();
    EXPECT_TRUE(q.Visible());
    EXPECT_FALSE(b.Visible());
    EXPECT_EQ(q.Left(), b.Left());
    EXPECT_EQ(q.Top(), b.Top());
    EXPECT_EQ(RORozoModule.TackleOpen, -1);
    EXPECT_TRUE(b.Image2(3).Enabled());
    EXPECT_TRUE(b.Label1.Enabled());
}

TEST_F(BoardTest, TheKickOffPassToTheStrikerIsHarderThanTheSamePassLater)
{
    textPairs();
    frmSoccer& b = start(0.0);
    toPlay();
    ASSERT_TRUE(b.Visible());

    // The three clicks below are all refused, so the ball never starts to fly.
    tk::click(b.Label2);   // no shooting from a kick-off
    tk::click(b.Image2(4));   // nor passing with the other team's players
    tk::click(b.Image1(5));   // nor to the player who has the ball
    EXPECT_FALSE(b.Timer1.Enabled());

    // A kick-off pass to the striker arrives with a roll of up to 20; the next test shows that 21
    // loses it.
    tk::fakeRandom().script({percent(20)});
    tk::click(b.Image1(10));
    EXPECT_TRUE(b.Timer1.Enabled());
    EXPECT_FALSE(b.kickOffPending());
    // Clicks made while Timer1 moves the ball are ignored.
    tk::click(b.Image1(9));   // ignored while the ball flies
    tk::advance(500);
    EXPECT_EQ(RORozoModule.BallHolder, 10);
    EXPECT_EQ(RORozoModule.Possession, "blue");
    EXPECT_EQ(b.Image3.Left(), 10040);
    EXPECT_EQ(b.Image3.Top(), 3990);
    EXPECT_FALSE(b.Image1(9).Enabled());

    // Back to the midfield, then the same pass arrives up to 50.
    toPlay();
    tk::fakeRandom().script({percent(1)});
    tk::click(b.Image1(5));
    tk::advance(500);
    toPlay();
    // In open play the same pass arrives with a roll of 50 and is lost with 51, going to red's
    // keeper (holder 0) at 10440.
    tk::fakeRandom().script({percent(50)});
    tk::click(b.Image1(10));
    tk::advance(500);
    EXPECT_EQ(RORozoModule.Possession, "blue");
    toPlay();
    tk::fakeRandom().script({percent(1)});
    tk::click(b.Image1(5));
    tk::advance(500);
    toPlay();
    tk::fakeRandom().script({percent(51)});
    tk::click(b.Image1(10));
    tk::advance(500);
    EXPECT_EQ(RORozoModule.Possession, "red");
    EXPECT_EQ(RORozoModule.BallHolder, 0);
    EXPECT_EQ(b.Image3.Left(), 10440);
}

TEST_F(BoardTest, AKickOffPassLostAtTwentyOneGoesToTheOtherTeamsGoalkeeper)
{
    textPairs();
    frmSoccer& b = start(0.0);
    toPlay();
    tk::fakeRandom().script({percent(21)});
    tk::click(b.Image1(10));
    tk::advance(500);
    EXPECT_EQ(RORozoModule.Possession, "red");
    // A lost pass goes to the other team's keeper, and a question follows 1500 ms after the ball
    // stops.
    EXPECT_EQ(RORozoModule.BallHolder, 0);
    tk::advance(1500);
    EXPECT_TRUE(questionOpen());
}

TEST_F(BoardTest, AWideShotLiesByTheGoalThenTheKeeperHasItAndAQuestionFollows)
{
    textPairs();
    frmSoccer& b = start(0.0);
    toPlay();
    tk::fakeRandom().script({percent(1)});
    tk::click(b.Image1(8));
    tk::advance(500);
    toPlay();
    // A roll of 51 misses the goal; the scripted 0.0 is taken as a second draw, and the ball goes
    // wide to 11340, 4600 with red to take it.
    tk::fakeRandom().script({percent(51), 0.0});
    tk::click(b.Label2);
    EXPECT_EQ(RORozoModule.BallHolder, -2);
    EXPECT_EQ(RORozoModule.Possession, "red");
    // Ten Timer1 ticks bring the ball to rest beside the goal.
    tk::advance(10 * b.Timer1.Interval());
    EXPECT_FALSE(b.Timer1.Enabled());
    EXPECT_EQ(b.Image3.Left(), 11340);
    EXPECT_EQ(b.Image3.Top(), 4600);
    EXPECT_EQ(RORozoModule.BallHolder, 0);
    tk::advance(2999);
    EXPECT_EQ(b.Image3.Top(), 4600);
    tk::advance(1);
    // After 3000 ms beside the goal, the keeper has the ball at 10440, 3270.
    EXPECT_EQ(b.Image3.Left(), 10440);
    EXPECT_EQ(b.Image3.Top(), 3270);
    tk::advance(1500);
    EXPECT_TRUE(questionOpen());
}

TEST_F(BoardTest, AGoalIsCelebratedWithJumpsThenCountedAndTheConcedersKickOff)
{
    textPairs();
    frmSoccer& b = start(0.0);
    toPlay();
    tk::fakeRandom().script({percent(1)});
    tk::click(b.Image1(10));
    tk::advance(500);
    toPlay();
    tk::fakeRandom().script({percent(90)});
    tk::click(b.Label2);
    // A roll of 90 scores: holder -1 marks a ball heading into the goal.
    EXPECT_EQ(RORozoModule.BallHolder, -1);
    // Timer1 runs at 11 ms while the ball heads into the goal, so 110 ms is ten ticks.
    EXPECT_EQ(b.Timer1.Interval(), 11);
    tk::advance(110);
    EXPECT_EQ(b.Image3.Left(), 11340);
    EXPECT_EQ(b.Image3.Top(), 3400);
    EXPECT_TRUE(b.Timer3.Enabled());
    tk::advance(100);
    // The scorers jump 60 twips every 100 ms, alternate players in opposite directions, and return
    // on the next tick.
    EXPECT_EQ(b.Image1(0).Top(), 3360 - 60);
    EXPECT_EQ(b.Image1(1).Top(), 5280 + 60);
    EXPECT_EQ(b.Image2(0).Top(), 3120) << "the other team stands still";
    tk::advance(100);
    EXPECT_EQ(b.Image1(0).Top(), 3360);
    tk::advance(2700);
    // The goal is counted at the end of the 3000 ms celebration: "0" at 2900 ms and "1" at 3000
    // ms.
    EXPECT_EQ(b.Label3.Caption(), "0") << "counted at the end of the celebration";
    tk::advance(100);
    EXPECT_EQ(b.Label3.Caption(), "1");
    EXPECT_EQ(b.blueGoals(), 1);
    EXPECT_EQ(RORozoModule.Possession, "red");
    // The conceding side kicks off: red's player 5 has the ball at 5760, 3030, and the blue
    // players are back in their places.
    EXPECT_EQ(RORozoModule.BallHolder, 5);
    EXPECT_TRUE(b.kickOffPending());
    EXPECT_EQ(b.Image3.Left(), 5760);
    EXPECT_EQ(b.Image3.Top(), 3030);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(b.Image1(i).Top(), football::playerPlace(football::Team::Blue, i).top) << i;
    tk::advance(1500);
    EXPECT_TRUE(questionOpen());
}

TEST_F(BoardTest, AfterStartEachValueStandsOnItsTextsLineAtItsSize)
{
    textPairs();
    frmSoccer& b = openBoard();
    tk::click(b.Option1);
    tk::fakeRandom().script({0.0});
    tk::click(b.Command2);
    // "First to 5" and "Level 3": one size, one top, so one baseline.
    for (const auto& [text, value] : {std::pair{&b.Label8, &b.Label6}, std::pair{&b.Label12, &b.Label13}}) {
        EXPECT_EQ(value->FontSize(), text->FontSize()) << value->Caption().toStdString();
        EXPECT_EQ(value->Top(), text->Top()) << value->Caption().toStdString();
        EXPECT_TRUE(value->Visible());
    }
    // Without any arrows, the first-to value is 5.
    EXPECT_EQ(b.Label6.Caption(), "5");
}

TEST_F(BoardTest, TheThirdGoalWinsAGameToThreeAndThePitchThenIgnoresClicks)
{
    textPairs();
    frmSoccer& b = openBoard();
    // Two downs from the default of 5 give a target of 3.
    tk::click(b.Command3);
    tk::click(b.Command3);
    EXPECT_EQ(b.goalTarget(), 3);
    tk::fakeRandom().script({0.0});
    tk::click(b.Command2);
    for (int goal = 1; goal <= 3; ++goal) {
        toPlay();
        if (RORozoModule.Possession != "blue") {
            // Red kicks off: lose the ball back to blue's striker.
            tk::fakeRandom().script({0.999});
            // Whichever of the two images for player 10 is visible takes the click.
            tk::click(b.Image5(10).Visible() ? b.Image5(10) : b.Image2(10));
            tk::advance(500);
            toPlay();
            ASSERT_EQ(RORozoModule.BallHolder, 0);
            tk::fakeRandom().script({percent(1)});
            tk::click(b.Image4(10).Visible() ? b.Image4(10) : b.Image1(10));
            tk::advance(500);
            toPlay();
        } else {
            tk::fakeRandom().script({percent(1)});
            tk::click(b.Image4(10).Visible() ? b.Image4(10) : b.Image1(10));
            tk::advance(500);
            toPlay();
        }
        ASSERT_EQ(RORozoModule.BallHolder, 10);
        tk::fakeRandom().script({percent(90)});
        tk::click(b.Label2);
        // 110 ms for the ball to go in plus 3000 ms of celebration, after which the goal is
        // counted.
        tk::advance(110 + 3000);
        EXPECT_EQ(b.blueGoals(), goal);
    }
    EXPECT_EQ(b.Label3.Caption(), "3");
    EXPECT_FALSE(b.Timer4.Enabled());
    // The third goal ends the game: Timer4 stops while the winners' jumping goes on.
    EXPECT_TRUE(b.Timer3.Enabled()) << "the winners go on jumping";
    tk::advance(6000);
    EXPECT_EQ(b.blueGoals(), 3);
    // After the win, a click on the goal does not start a shot or open a question.
    tk::click(b.Label2);
    EXPECT_FALSE(b.Timer1.Enabled());
    EXPECT_FALSE(questionOpen());
    tk::saveCapture(b, "football_won");
}

TEST_F(BoardTest, ATimedGameShowsItsClockAndEndsOnTheTickShowingZero)
{
    textPairs();
    frmSoccer& b = openBoard();
    tk::click(b.Option2);
    tk::fakeRandom().script({0.0});
    tk::click(b.Command2);
    EXPECT_EQ(RORozoModule.FootballMode, "timedgame");
    // A timed game sets the goal target to 1000, and the first-to text is hidden.
    EXPECT_EQ(b.goalTarget(), 1000);
    EXPECT_FALSE(b.Label8.Visible());
    tk::advance(1000);
    EXPECT_EQ(b.Label11.Caption(), "05:00");
    EXPECT_TRUE(b.Label11.Visible());
    tk::advance(500);
    ASSERT_TRUE(questionOpen());
    frmTackle& q = F<frmTackle>();
    EXPECT_EQ(q.Label11.Caption(), "05:00");
    tk::advance(500);
    // The question form shows its own copy of the clock, which ticks down while the question is
    // open.
    EXPECT_EQ(q.Label11.Caption(), "04:59");
    EXPECT_TRUE(q.Label11.Visible());
    answerRight();
    // A right answer stops the match clock until the team plays the ball.
    EXPECT_FALSE(b.Timer5.Enabled()) << "the clock stands while a team is to play";
    EXPECT_EQ(b.Label11.Caption(), "04:59");

    // A pass starts the clock again; it runs out while the next question is open.
    tk::fakeRandom().script({percent(1)});
    tk::click(b.Image1(4));
    tk::advance(2000);
    ASSERT_TRUE(questionOpen());
    // With the clock restarted by the pass, these waits bring it to 00:01 with the next question
    // still open.
    tk::advance(296 * 1000);
    EXPECT_EQ(b.Label11.Caption(), "00:01");
    EXPECT_TRUE(questionOpen());
    tk::advance(1000);
    EXPECT_EQ(b.Label11.Caption(), "00:00");
    EXPECT_TRUE(b.timeIsUp());
    // When the clock reaches 00:00, the open question is closed, TackleOpen goes to 0, and the
    // board shows the final whistle through Timer6.
    EXPECT_FALSE(questionOpen());
    EXPECT_EQ(RORozoModule.TackleOpen, 0);
    EXPECT_TRUE(b.Visible());
    EXPECT_TRUE(b.Timer6.Enabled());
    const double top = b.Image1(0).Top();
    tk::advance(1000);
    EXPECT_EQ(b.Image1(0).Top(), top) << "a level score has no celebration";
    // A level score has no celebration, so the players stay still and finalTicks remains 0.
    EXPECT_EQ(b.finalTicks(), 0);
}

TEST_F(BoardTest, AGoalBeingCelebratedWhenTimeRunsOutStillCountsAndItsTeamCelebrates)
{
    textPairs();
    frmSoccer& b = openBoard();
    for (int i = 0; i < 5; ++i)
        tk::click(b.Command5);   // one minute
    tk::click(b.Command8);
    // Two downs from the default level of 3 give level 1.
    tk::click(b.Command8);   // level 1: thirteen seconds a turn
    tk::fakeRandom().script({0.0});
    tk::click(b.Command2);
    toPlay();
    tk::fakeRandom().script({percent(1)});
    tk::click(b.Image1(10));
    tk::advance(2000);
    ASSERT_TRUE(questionOpen());
    // Four turns run out while the clock runs down; the ball is back with blue's striker.
    tk::advance(55 * 1000);
    EXPECT_EQ(b.Label11.Caption(), "00:03");
    answerRight();
    ASSERT_EQ(RORozoModule.Possession, "blue");
    ASSERT_EQ(RORozoModule.BallHolder, 10);
    tk::fakeRandom().script({percent(90)});
    tk::click(b.Label2);
    // The goal is shot at 00:03; the celebration is still running when the clock reaches 00:00.
    tk::advance(3010);
    EXPECT_EQ(b.Label11.Caption(), "00:00");
    EXPECT_TRUE(b.timeIsUp());
    EXPECT_TRUE(b.Timer3.Enabled());
    EXPECT_FALSE(b.Timer6.Enabled());
    tk::advance(100);
    // A goal being celebrated at the whistle still counts once the celebration ends; Timer6 starts
    // only after that.
    EXPECT_EQ(b.blueGoals(), 1);
    EXPECT_TRUE(b.Timer6.Enabled());
    tk::advance(100);
    EXPECT_EQ(b.finalTicks(), 1);
    // No kick-off follows a goal counted after the whistle, so possession stays with blue.
    EXPECT_EQ(RORozoModule.Possession, "blue");
    tk::click(b.Label2);
    EXPECT_FALSE(b.Timer1.Enabled()) << "nothing on the pitch acts after the whistle";
}

TEST_F(BoardTest, HelpDuringTheGameRestartsItAndHelpAfterChoosingAModeOnlyInstructs)
{
    textPairs();
    frmSoccer& b = openBoard();
    tk::click(b.Option1);
    tk::msgBox().answer(vbOK, "A football game for two players");
    tk::click(b.HelpPic);
    EXPECT_TRUE(b.loaded());
    EXPECT_TRUE(b.Command2.Visible());
    // Before Start, Help only shows instructions: the board stays loaded and still offers Start.
    EXPECT_EQ(tk::msgBox().history.back().title.value_or(QString()), "Instructions");

    tk::fakeRandom().script({0.9});
    tk::click(b.Command2);
    tk::msgBox().answer(vbOK, "A football game for two players");
    tk::msgBox().answer(vbOK, "Your game will now restart from the beginning.");
    tk::click(b.HelpPic);
    // After Start, Help adds a restart notice and replaces the board with a fresh one, back at the
    // choice of mode, which asks no question.
    EXPECT_EQ(tk::msgBox().history.back().title.value_or(QString()), "Restarting Game.");
    // A fresh board in the old one's place, back at the choice of mode.
    ASSERT_TRUE(tk::isLoaded("frmSoccer"));
    frmSoccer& fresh = board();
    EXPECT_TRUE(fresh.Visible());
    EXPECT_FALSE(fresh.Command2.Visible());
    EXPECT_TRUE(fresh.Option1.Visible());
    tk::advance(2000);
    EXPECT_FALSE(questionOpen());
}

TEST_F(BoardTest, ReturnShowsTheFamilysFrontPageAndClosesItsMatchScreen)
{
    // Each launch code picks a front page to show and a match screen to close; code 40 has no
    // match screen.
    const struct {
        int code;
        const char* front;
        const char* match;
    } cases[] = {{10, "frmTextFront", "frmSoundMatchOut"}, {20, "frmPicFront", "frmNewPicOut"},
                 {30, "frmSoundFront", "frmSepSoundOut"}, {40, "frmPSFront", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        textPairs();
        RORozoModule.LaunchCode = c.code;
        if (c.match)
            Forms::get(c.match).Show();
        start(0.0);
        tk::click(board().Command7);
        EXPECT_TRUE(Forms::get(c.front).Visible());
        if (c.match) {
            EXPECT_FALSE(Forms::get(c.match).loaded());
        }
        // Return clears the launch code, unloads the board, and leaves no question open.
        EXPECT_EQ(RORozoModule.LaunchCode.toInt(), 0);
        EXPECT_FALSE(rt::Forms::exists("frmSoccer") && board().loaded());
        EXPECT_EQ(RORozoModule.TackleOpen, 0);
        // The front page is hidden so the next case's visibility check starts from hidden.
        Forms::get(c.front).Hide();
    }
}

TEST_F(BoardTest, ABoardWithoutAQuestionToAskStaysInViewAndPlayGoesOn)
{
    for (int code : {0, 10}) {
        SCOPED_TRACE(code);
        // Each case starts from a fresh test kit so the previous board does not carry over.
        tk::reset();
        textPairs(code == 0 ? 12 : 0);
        RORozoModule.LaunchCode = code;
        frmSoccer& b = start(0.0);
        // At 1500 ms after the toss, when a question would open, the board stays in view and a
        // blue player can still be clicked.
        tk::advance(1500);
        EXPECT_TRUE(b.Visible());
        EXPECT_EQ(RORozoModule.TackleOpen, 0);
        EXPECT_FALSE(questionOpen());
        EXPECT_TRUE(b.Image1(4).Enabled());
    }
}

} // namespace
