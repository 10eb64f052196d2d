// Invaders: the prompt falls on the virtual clock, life lines go one by one, the mouse
// shoots, the score may fall below zero, and the game ends in a flash or a win.
#include "testkit/TestKit.h"

#include "activities/arcade/InvadersScreen.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

namespace {

class InvadersTest : public tk::ScreenTest {
protected:
    // n pairs "prompt k" / "answer k"; the shuffle draws are scripted to keep slot i = item i.
    static frmTextInvaders& start(int n)
    {
        // The draws below are scripted before Show, so they are used by the shuffle at load.
        tk::matchPairs(tk::numbered("prompt %1", n), tk::numbered("answer %1", n));
        std::vector<double> draws;
        // (i + 0.5) / n gives Int(Rnd * n) = i for draw i.
        for (int i = 0; i < n; ++i)
            draws.push_back((i + 0.5) / n);
        for (double d : draws)
            tk::fakeRandom().script({d});
        F<frmTextInvaders>().Show();
        return F<frmTextInvaders>();
    }
    static frmTextInvaders& game() { return F<frmTextInvaders>(); }
    // Slot of the answer to the falling prompt.
    static int rightSlot()
    {
        // The current item's answer comes from JumbledItems. The slot must also be visible,
        // because a slot hides once answered. -1 means no slot.
        const QString answer = RORozoModule.JumbledItems[game().game().current()].toString();
        for (int i = 0; i < 16; ++i)
            if (game().answerIn(i) == answer && game().Label1(i).Visible())
                return i;
        return -1;
    }
    static void shoot(int slot, int button = vbLeftButton)
    {
        // A shot is a press and a release on the answer label; vbLeftButton is the default.
        tk::mouseDown(game().Label1(slot), button);
        tk::mouseUp(game().Label1(slot), button);
    }
};

TEST_F(InvadersTest, StartDropsTheFirstPromptAndTheFortySecondTickCostsTheTopLine)
{
    start(2);
    // The total is 30 for each item at level 3 plus 30 for each of three lives: 2 x 30 + 90 = 150.
    EXPECT_EQ(game().Label6.Caption(), "150");
    EXPECT_EQ(game().Label7.Caption(), "3");
    EXPECT_EQ(game().Label9->Caption(), "Score :");
    EXPECT_FALSE(game().Label2.Visible());
    // The answers are disabled until Start.
    EXPECT_FALSE(game().Label1(0).Enabled());

    tk::fakeRandom().script({0.0});   // the first prompt: item 0
    tk::click(game().Command2);
    EXPECT_EQ(game().Label2.Caption(), "prompt 1");
    EXPECT_EQ(game().Label2.Top(), -400);
    EXPECT_EQ(game().Label2.Left(), 3000);
    EXPECT_EQ(game().Label2.Width(), 5000);
    EXPECT_EQ(game().Label2.Height(), 700);
    EXPECT_TRUE(game().Label1(1).Enabled());
    for (CommandButton* b : {&game().Command1, &game().Command2, &game().Command3})
        EXPECT_FALSE(b->Enabled());

    // At level 3 with two items the prompt falls 114 twips every 50 ms tick.
    tk::advance(50);
    EXPECT_DOUBLE_EQ(game().Label2.Top(), -400 + 114);
    // After 41 ticks (2050 ms) the top life line is still there.
    tk::advance(40 * 50);
    EXPECT_DOUBLE_EQ(game().Label2.Top(), -400 + 41 * 114);
    EXPECT_TRUE(game().Line1(2).Visible());

    tk::fakeRandom().script({0.25});
    tk::advance(50);   // 2100 ms
    // The 42nd tick costs the top line and the same prompt starts again at Top 100.
    EXPECT_FALSE(game().Line1(2).Visible());
    EXPECT_TRUE(game().Line1(1).Visible());
    EXPECT_EQ(game().Label2.Top(), 100);
    // The scripted 0.25 places the restarted prompt at 2000 + 1250.
    EXPECT_EQ(game().Label2.Left(), 2000 + 1250);
    EXPECT_EQ(game().Label2.Caption(), "prompt 1");
    // Losing a line does not change the score.
    EXPECT_EQ(game().Label3.Caption(), "0");
}

TEST_F(InvadersTest, DifficultyStopsAtOneAndFiveAndSetsTheTotalAndTheFall)
{
    start(16);
    // Sixteen items at level 3 total 16 x 30 + 90 = 570.
    EXPECT_EQ(game().Label6.Caption(), "570");
    tk::click(game().Command1);
    tk::click(game().Command1);
    EXPECT_EQ(game().Label7.Caption(), "1");
    // At level 1 an item is worth 10, so 16 x 10 + 90 = 250.
    EXPECT_EQ(game().Label6.Caption(), "250");
    tk::click(game().Command1);
    // A third press of Command1 leaves the level at 1.
    EXPECT_EQ(game().Label7.Caption(), "1");
    tk::click(game().Command2);
    tk::advance(50);
    EXPECT_NEAR(game().Label2.Top(), -400 + 14.667, 0.001);
    EXPECT_DOUBLE_EQ(game().Label2.Top(), -400 + 2.0 / 3 + 10 + 4);

    F<frmTextInvaders>().Unload();
    start(2);
    for (int i = 0; i < 4; ++i)
        tk::click(game().Command3);
    EXPECT_EQ(game().Label7.Caption(), "5");
    // At level 5 an item is worth 50: 2 x 50 + 90 = 190.
    EXPECT_EQ(game().Label6.Caption(), "190");
}

TEST_F(InvadersTest, WrongShotsCostFivePerLevelOnlyTheLeftButtonShootsAndMouseUpErasesTheLine)
{
    start(3);
    tk::click(game().Command3);
    // Two presses of Command3 raise the level from 3 to 5.
    tk::click(game().Command3);
    tk::click(game().Command2);
    tk::advance(500);
    const int wrong = (rightSlot() + 1) % 3;

    const Label& answer = game().Label1(wrong);
    // The shot line runs from the answer label at (2250, 180) inside it to the prompt's centre at
    // (2500, 350) inside it. Its midpoint is checked.
    const QPointF from(answer.Left() + 2250, answer.Top() + 180);
    const QPointF to(game().Label2.Left() + 2500, game().Label2.Top() + 350);
    const QPointF middle = (from + to) / 2;
    tk::mouseDown(game().Label1(wrong), vbLeftButton);
    // While the button is down the line is drawn in yellow.
    EXPECT_EQ(game().Point(middle.x(), middle.y()), vbYellow);
    tk::mouseUp(game().Label1(wrong), vbLeftButton);
    EXPECT_EQ(game().Point(middle.x(), middle.y()), vbBlack);
    // On release the line is painted black. A wrong shot at level 5 costs 5 x 5 = 25.
    EXPECT_EQ(game().Label3.Caption(), "-25");

    // The right button neither costs nor scores, even on the right answer, and all three answers
    // remain.
    shoot(wrong, vbRightButton);
    shoot(rightSlot(), vbRightButton);
    EXPECT_EQ(game().Label3.Caption(), "-25");
    EXPECT_EQ(game().game().remaining(), 3);
    shoot(wrong);
    EXPECT_EQ(game().Label3.Caption(), "-50");
}

TEST_F(InvadersTest, ARightShotRemovesTheAnswerAndDropsANewPromptAndTheLastOneWins)
{
    start(2);
    tk::fakeRandom().script({0.0});
    tk::click(game().Command2);
    tk::advance(200);
    // The 0.9 picks item 1 and the 0.5 gives Left 50 + 0.5 x 5000 = 2550.
    tk::fakeRandom().script({0.9, 0.5});   // next item 1, left 50 + 2500
    shoot(0);
    EXPECT_FALSE(game().Label1(0).Visible());
    EXPECT_FALSE(game().Label4(0).Visible());
    EXPECT_EQ(game().Label3.Caption(), "30");
    EXPECT_EQ(game().Label2.Caption(), "prompt 2");
    EXPECT_EQ(game().Label2.Top(), -400);
    EXPECT_EQ(game().Label2.Left(), 2550);
    tk::advance(50);
    // After a right answer the prompt falls faster: 124.667 twips a tick instead of 114.
    EXPECT_NEAR(game().Label2.Top(), -400 + 124.667, 0.001);

    tk::msgBox().answer(vbOK, "You have survived!");
    shoot(1);
    // The win message has an empty title.
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "");
    // 2 x 30 and 30 for each of the 3 lives: the total possible.
    EXPECT_EQ(game().Label3.Caption(), "150");
    EXPECT_FALSE(game().Timer1.Enabled());
    EXPECT_FALSE(game().Label2.Visible());
    EXPECT_FALSE(game().Label1(1).Enabled());
}

TEST_F(InvadersTest, TheThirdLostLifeFlashesThirtyTicksAndEndsTheGame)
{
    start(2);
    tk::click(game().Command2);
    // 42 ticks cost the top line, as in the first test.
    tk::advance(42 * 50);   // the top line
    EXPECT_FALSE(game().Line1(2).Visible());
    // Tick on until the last life line is gone, which ends the game.
    while (game().Line1(0).Visible())
        tk::advance(50);
    EXPECT_TRUE(game().game().over());
    const double stoppedAt = game().Label2.Top();

    // Each flash tick takes one draw, and the test expects these five colours in turn.
    tk::fakeRandom().script({0.0, 0.2, 0.4, 0.6, 0.8});
    for (OleColor c : {0x0000FF, 0x00FFFF, 0x0080FF, 0x000080, 0xFFFFFF}) {
        tk::advance(50);
        EXPECT_EQ(game().BackColor(), c);
    }
    EXPECT_FALSE(game().Label1(0).Enabled());
    // With the five ticks above this makes thirty flash ticks. The prompt has not moved.
    tk::advance(25 * 50);
    EXPECT_EQ(game().Label2.Top(), stoppedAt);
    tk::msgBox().answer(vbOK, "Game Over!");
    // The tick after the flash shows the message, sets the final back colour and stops the game.
    tk::advance(50);
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "");
    EXPECT_EQ(game().BackColor(), 0x000040);
    EXPECT_FALSE(game().Label2.Visible());
    EXPECT_FALSE(game().Timer1.Enabled());
    // After the end a shot neither scores nor costs.
    shoot(0);
    EXPECT_EQ(game().Label3.Caption(), "0");
}

TEST_F(InvadersTest, ElevenAnswersStandSixLeftAndFiveRightNumberedDownTheLeftColumnFirst)
{
    start(11);
    std::vector<QString> numbers;
    for (int i = 0; i < 11; ++i) {
        // Even slots stand on the left at 600 and odd slots on the right at 5640, with each pair
        // sharing a row 360 twips below the last.
        EXPECT_EQ(game().Label1(i).Left(), i % 2 == 0 ? 600 : 5640);
        EXPECT_EQ(game().Label1(i).Top(), 5040 + 360 * (i / 2));
        EXPECT_EQ(game().Label1(i).Width(), 4500);
        numbers.push_back(game().Label4(i).Caption());
    }
    // The left column, slots 0, 2 and so on, is numbered 1 to 6 first. The right column takes 7 to
    // 11.
    EXPECT_EQ(numbers, (std::vector<QString>{"1.", "7.", "2.", "8.", "3.", "9.", "4.", "10.", "5.", "11.", "6."}));
    EXPECT_FALSE(game().Label1(11).Visible());
    // Slots 11 to 15 of the sixteen stay hidden.
    EXPECT_FALSE(game().Label4(15).Visible());
}

TEST_F(InvadersTest, AnAnswerTooLongForItsPlaceStopsAtSixPointsAndStillShootsRight)
{
    const QString longAnswer = QString("pneumonoultramicroscopicsilicovolcanoconiosis ").repeated(6).trimmed();
    tk::matchPairs({"a", "b"}, {longAnswer, "short"});
    tk::fakeRandom().script({0.0, 0.9});
    F<frmTextInvaders>().Show();
    // The long answer shrinks only to 6 points and is drawn in bold.
    EXPECT_EQ(game().Label1(0).FontSize(), 6);
    EXPECT_TRUE(game().Label1(0).FontBold());
    tk::fakeRandom().script({0.0});
    tk::click(game().Command2);
    shoot(0);
    // The shrunken answer still scores 30 at level 3.
    EXPECT_EQ(game().Label3.Caption(), "30");
}

TEST_F(InvadersTest, HelpBeforeStartOnlyInstructsAndDuringAGameRestartsIt)
{
    start(2);
    tk::msgBox().answer(vbOK, LoadResString(9857));
    tk::click(game().HelpPic);
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "Instructions");
    // Before Start Help only shows the instructions, so Start is still enabled.
    EXPECT_TRUE(game().Command2.Enabled());

    frmTextInvaders* before = &game();
    tk::click(game().Command3);
    tk::click(game().Command2);
    tk::msgBox().answer(vbOK, LoadResString(9857));
    tk::msgBox().answer(vbOK, "Since you are playing a timed game, your game will now restart from the beginning.");
    tk::click(before->HelpPic);
    // During a game Help loads a new window, at level 3 and ready to start.
    EXPECT_NE(&game(), before);
    EXPECT_TRUE(game().Visible());
    EXPECT_EQ(game().Label7.Caption(), "3");
    EXPECT_TRUE(game().Command2.Enabled());
}

TEST_F(InvadersTest, ReturnShowsTheFrontPageAndClosesTheMatchScreen)
{
    tk::StandIn front("frmTextFront", {});
    tk::StandIn match("frmSoundMatchOut", {});
    Forms::get("frmSoundMatchOut").Load();
    start(2);
    tk::click(game().Command6);
    EXPECT_TRUE(Forms::get("frmTextFront").Visible());
    // Command6 shows the front page and unloads frmSoundMatchOut.
    EXPECT_FALSE(Forms::get("frmSoundMatchOut").loaded());
}

TEST_F(InvadersTest, ThePicturePromptFallsFromAboveTheWindowUntilItsBottomMeetsTheLine)
{
    tk::pictureMatch({"one", "two"});
    tk::fakeRandom().script({0.0, 0.9});
    F<frmPicInvaders>().Show();
    frmPicInvaders& pic = F<frmPicInvaders>();
    EXPECT_EQ(pic.Label2.Caption(), "Score :");
    tk::fakeRandom().script({0.0});
    tk::click(pic.Command2);
    EXPECT_TRUE(pic.Image1->Visible());
    EXPECT_EQ(pic.Image1->Left(), 5040);
    EXPECT_EQ(pic.Image1->Top(), -1400);
    // (15 x 16) / 3 + 10 + 6 x 5 = 120 a tick; the bottom starts at 0 and meets 4680.
    tk::advance(39 * 50);
    // After 39 ticks the picture's bottom is at 39 x 120 = 4680, touching the line but not past
    // it, so the line is still there.
    EXPECT_DOUBLE_EQ(pic.Image1->Top(), -1400 + 39 * 120);
    EXPECT_TRUE(pic.Line1(2).Visible());
    tk::fakeRandom().script({0.5});
    tk::advance(50);
    EXPECT_FALSE(pic.Line1(2).Visible());
    EXPECT_EQ(pic.Image1->Top(), -1400);
    // The 40th tick costs the line. The picture restarts at -1400, and the scripted 0.5 puts it at
    // Left 4500.
    EXPECT_EQ(pic.Image1->Left(), 4500);
}

} // namespace

namespace {

TEST_F(InvadersTest, AGameInFlightDrawsItsLinesAnswersAndPrompt)
{
    start(11);
    tk::click(game().Command2);
    tk::advance(1000);
    // The button is held so the capture includes the shot line.
    tk::mouseDown(game().Label1(3));
    tk::saveCapture(game(), "invaders");
    // The three life lines, the eleven answers and the first prompt on its way down.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(tk::onScreen(game().Line1(i))) << i;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(tk::onScreen(game().Label1(i)) && !game().Label1(i).Caption().isEmpty(), i < 11) << i;
    EXPECT_TRUE(tk::onScreen(game().Label2));
    EXPECT_TRUE(game().Label2.Caption().startsWith("prompt ")) << game().Label2.Caption().toStdString();
    EXPECT_GT(game().Label2.Top(), -400);
    // Releasing the button erases the line before the test ends.
    tk::mouseUp(game().Label1(3));
}

} // namespace
