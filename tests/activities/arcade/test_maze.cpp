// The maze: refusals, the box steered through the walls by keys and the colour probe, right
// and wrong answers, the monsters' chase and catch, the clock, the flash and the end.
#include "testkit/TestKit.h"

#include "activities/arcade/MazeScreen.h"
#include "runtime/Errors.h"
#include "shell/FrontPage.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

using namespace rt;

namespace {

// Draws that put item 0's answer in slot 2 of every item, keep the question order 0, 1, 2 and
// hide box 3, so box 2 holds the first answer.
const std::initializer_list<double> kThreeItems = {0.9, 0.5, 0.9, 0.9, 0.0, 0.9, 0.9, 0.0, 0.5, 0.0, 0.5, 0.9, 0.9};

class MazeTest : public tk::ScreenTest {
protected:
    // The scripted draws only suit three answers, so other lists use real random draws.
    static frmTextPacMan& load(const QStringList& answers = {"a", "b", "c"})
    {
        tk::matchPairs(tk::numbered("prompt %1", int(answers.size())), answers);
        if (answers.size() == 3)
            tk::fakeRandom().script(kThreeItems);
        F<frmTextPacMan>().Load();
        return game();
    }
    static frmTextPacMan& game() { return F<frmTextPacMan>(); }
    static void keys(int key, int times, int shift = 0)
    {
        for (int i = 0; i < times; ++i)
            tk::pressKey(game(), key, shift);
    }
    static QPointF boxAt() { return {game().Label1.Left(), game().Label1.Top()}; }
    // The box is put on an answer box and a key that moves nothing runs the answer test.
    static void answerWith(int b)
    {
        // Move puts the box exactly on the answer box, the position that counts as an answer.
        game().Label1.Move(game().Label3(b).Left(), game().Label3(b).Top());
        tk::pressKey(game(), 'X');
    }
    static int boxShowing(const QString& caption)
    {
        for (int b = 0; b < 4; ++b)
            if (game().Label3(b).Visible() && game().Label3(b).Caption() == caption)
                return b;
        // -1 means no visible box shows the caption.
        return -1;
    }
};

TEST_F(MazeTest, TooFewItemsOrDifferentAnswersRefuseAndTheFrontPageSaysWhy)
{
    struct Case {
        const char* page;
        const char* reason;
        std::function<void()> fill;
    } cases[] = {
        {"frmTextFront", "Not Available. There are fewer than 3 different matches.",
         [] { tk::matchPairs(tk::numbered("p%1", 4), {"a", "b", "a", "b"}); }},
        {"frmPicFront", "Not Available. There are fewer than 3 different text items.",
         [] { tk::pictureMatch({"a", "b", "b", "a"}); }},
    };
    for (const Case& c : cases) {
        tk::reset();
        // Each case starts from a reset, so the first case's items cannot carry into the second.
        c.fill();
        RORozoModule.ExerciseFileName = "x.QXL";
        auto& page = static_cast<FrontPage&>(Forms::get(c.page));
        page.Show();
        // The refused game leaves the front page showing. Its picture is hidden and the reason is
        // written below it.
        tk::click(page.Image1(8));
        EXPECT_TRUE(page.Visible()) << c.page;
        EXPECT_FALSE(page.Image1(8).Visible()) << c.page;
        EXPECT_EQ(page.Label100(8).Caption(), c.reason) << c.page;
        EXPECT_FALSE(Forms::get("frmTextPacMan").loaded());
        EXPECT_FALSE(Forms::get("frmPicPacMan").loaded());
    }

    tk::reset();
    tk::StandIn front("frmPicFront", {});
    tk::StandIn match("frmNewPicOut", {});
    Forms::get("frmNewPicOut").Load();
    tk::pictureMatch({"a", "b"});
    // Loading the picture maze with two items throws. The front page is shown and frmNewPicOut is
    // unloaded.
    EXPECT_THROW(F<frmPicPacMan>().Load(), RuntimeError);
    EXPECT_TRUE(Forms::get("frmPicFront").Visible());
    EXPECT_FALSE(Forms::get("frmNewPicOut").loaded());
}

TEST_F(MazeTest, EmptyAnswersBecomeABlankThatTheExerciseKeeps)
{
    tk::matchPairs({"p1", "p2", "p3"}, {"a", "", "c"});
    tk::fakeRandom().script(kThreeItems);
    F<frmTextPacMan>().Load();
    EXPECT_TRUE(game().Visible());
    // The empty answer is kept as a single space.
    EXPECT_EQ(RORozoModule.JumbledItems[1].toString(), " ");
}

TEST_F(MazeTest, KeysStepTheBoxUntilAWallOrPegStopsIt)
{
    load();
    EXPECT_EQ(game().Caption().left(7), "Maze - ");
    EXPECT_EQ(game().Label6(2).Caption(), "U = Shft");
    // The score lies over a wall block, the yellow box over an answer box.
    EXPECT_EQ(game().Point(400, 160), vbYellow);
    // The box is moved only so the colour probe at 380, 860 can be checked.
    game().Label1.Move(360, 840);
    EXPECT_NE(game().Point(380, 860), vbGreen);
    game().Label1.Move(5040, 3720);
    keys('N', 5);
    // A step is 120 twips. Five presses of N move the box only 360 (three steps), because a wall
    // stops it.
    EXPECT_EQ(boxAt(), QPointF(4680, 3720));
    keys('M', 45);
    // 45 presses of M move the box 5280, which is 44 steps. The last press is blocked.
    EXPECT_EQ(boxAt(), QPointF(9960, 3720));
    // N with a modifier is not a step; Ctrl alone steps down, Shift alone up.
    keys('N', 1, vbShiftMask);
    EXPECT_EQ(boxAt(), QPointF(9960, 3720));
    keys(vbKeyControl, 2, vbCtrlMask);
    // Two Ctrl presses move the box down 240, one step each. Two Shift presses bring it back.
    EXPECT_EQ(boxAt(), QPointF(9960, 3960));
    keys(vbKeyShift, 2, vbShiftMask);
    EXPECT_EQ(boxAt(), QPointF(9960, 3720));
}

TEST_F(MazeTest, SteeringExactlyOntoTheRightBoxScoresTheSecondsLeftAndBringsTheNextTurn)
{
    load();
    ASSERT_EQ(game().Label3(2).Caption(), "a");
    EXPECT_FALSE(game().Label3(3).Visible());
    EXPECT_EQ(game().Label1.Caption(), "prompt 1");
    // 41 steps right to 9960, 15 up to 1920, one right to 10080 and 14 up to 240 reach box 2
    // exactly.
    keys('M', 41);
    keys(vbKeyShift, 15, vbShiftMask);
    keys('M', 1);
    keys(vbKeyShift, 14, vbShiftMask);
    EXPECT_EQ(boxAt(), QPointF(10080, 240));
    EXPECT_EQ(tk::system().beeps, 1);
    // With no time gone the answer scores 600, and the beep sounds once.
    EXPECT_EQ(game().Label5.Caption(), "600");
    EXPECT_EQ(game().game().turn(), 1);
    // After the first right answer the monster clock runs at 500 ms, the first value in the
    // MazeRules interval test.
    EXPECT_EQ(game().Timer1.Interval(), 500);
    EXPECT_EQ(game().Label4.Caption(), "60");
    EXPECT_FALSE(game().Label3(2).Visible());
    EXPECT_EQ(game().Label1.Caption(), "prompt 2");
    // The other boxes show item 1's alternatives a, c, b in box order.
    EXPECT_EQ(game().Label3(0).Caption(), "a");
    EXPECT_EQ(game().Label3(1).Caption(), "c");
    EXPECT_EQ(game().Label3(3).Caption(), "b");
    EXPECT_TRUE(game().Label3(3).Visible());
}

TEST_F(MazeTest, AHeldShiftKeepsTheBoxClimbingOnTheClock)
{
    load();
    tk::keyDown(game(), vbKeyShift, 0);
    // Pressing Shift steps the box at once.
    EXPECT_EQ(boxAt(), QPointF(5040, 3600));
    tk::advance(500);
    // While Shift is held, the box climbs another 120 each 500 ms.
    EXPECT_EQ(boxAt(), QPointF(5040, 3480));
    tk::keyUp(game(), vbKeyShift);
    tk::advance(500);
    // After release the box stays put.
    EXPECT_EQ(boxAt().y(), 3480);
}

TEST_F(MazeTest, TheFirstMonsterTickChasesAcrossForOneAndUpForTheOther)
{
    load();
    // 700 ms brings the first monster tick.
    tk::advance(700);
    EXPECT_EQ(game().Monster1(0).Left(), 600);
    EXPECT_EQ(game().Monster1(0).Top(), 3480);
    EXPECT_EQ(game().Monster1(1).Left(), 10560);
    EXPECT_EQ(game().Monster1(1).Top(), 5400);
}

TEST_F(MazeTest, ACatchFlashesThirtyTicksThenEverythingStartsAgainOnTheSameTurn)
{
    load();
    keys('M', 2);
    game().Monster1(0).Move(5400, 3840);   // on the box: its centre stays inside after a step
    tk::advance(700);
    // The catch costs a life and stops both Timer1 and Timer2.
    EXPECT_EQ(game().game().lives(), 2);
    EXPECT_FALSE(game().Timer1.Enabled());
    EXPECT_FALSE(game().Timer2.Enabled());
    keys('M', 1);
    // The box stays at 5280, two steps from the start, because keys are ignored during the flash.
    EXPECT_EQ(boxAt().x(), 5280);   // keys are off during the flash
    // Thirty 50 ms ticks keep Timer3 flashing. The next tick ends the flash.
    tk::advance(30 * 50);
    EXPECT_TRUE(game().Timer3.Enabled());
    tk::advance(50);
    EXPECT_FALSE(game().Timer3.Enabled());
    EXPECT_EQ(game().Label1.BackColor(), vbYellow);
    // After the flash the box, the monsters and the clock reset to their starts. The turn and its
    // answers stay the same.
    EXPECT_EQ(boxAt(), QPointF(5040, 3720));
    EXPECT_EQ(game().Monster1(0).Left(), 480);
    EXPECT_EQ(game().Monster1(1).Top(), 5520);
    EXPECT_EQ(game().Label4.Caption(), "60");
    EXPECT_EQ(game().game().turn(), 0);
    EXPECT_EQ(game().Label3(2).Caption(), "a");
    EXPECT_TRUE(game().Image1(1).Visible());
    // Image1(2) is hidden, one life image gone.
    EXPECT_FALSE(game().Image1(2).Visible());
    keys('M', 1);
    EXPECT_EQ(boxAt().x(), 5160);
}

TEST_F(MazeTest, TwoCatchesInOneTickCostTwoLivesAndTheLastLifeEndsTheGame)
{
    load();
    game().Monster1(0).Move(5400, 3840);
    game().Monster1(1).Move(5400, 3840);
    tk::advance(700);
    // Both monsters catch the box in the same tick, so two lives go at once.
    EXPECT_EQ(game().game().lives(), 1);
    tk::advance(31 * 50);
    EXPECT_FALSE(game().Image1(1).Visible());
    game().Monster1(0).Move(5400, 3840);
    tk::msgBox().answer(vbOK, "Game Over!");
    // One monster tick and a whole flash end the game on the last life.
    tk::advance(700 + 31 * 50);
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "");
    EXPECT_FALSE(game().Image1(0).Visible());
    for (Timer* t : {&game().Timer1, &game().Timer2, &game().Timer3})
        EXPECT_FALSE(t->Enabled());
    keys('M', 1);
    // After the end keys no longer move the box.
    EXPECT_EQ(boxAt().x(), 5040);
}

TEST_F(MazeTest, AWrongBoxCostsALifeAndTheClockRunningOutCostsOneToo)
{
    load();
    // Box 0 shows "b", a wrong answer, which costs a life.
    answerWith(0);   // "b"
    EXPECT_EQ(game().game().lives(), 2);
    tk::advance(31 * 50);
    EXPECT_EQ(boxAt(), QPointF(5040, 3720));

    // Keep the monsters away: the clock alone.
    for (int s = 0; s < 60; ++s) {
        game().Monster1(0).Move(480, 3480);
        game().Monster1(1).Move(10560, 5520);
        tk::advance(1000);
    }
    EXPECT_EQ(game().Label4.Caption(), "0");
    // At 0 the clock has not yet cost a life.
    EXPECT_EQ(game().game().lives(), 2);
    tk::advance(200);   // the next monster tick
    // The life goes on the next monster tick, 200 ms later, and the flash begins.
    EXPECT_EQ(game().game().lives(), 1);
    EXPECT_TRUE(game().Timer3.Enabled());
}

TEST_F(MazeTest, AnsweringEveryItemWinsWithAThousandForEachLife)
{
    load();
    for (int turn = 0; turn < 3; ++turn) {
        const int b = boxShowing(game().game().answer());
        ASSERT_GE(b, 0);
        if (turn == 2)
            tk::msgBox().answer(vbOK, "You have survived!");
        answerWith(b);
    }
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "Well done!");
    // Three right answers at 600 each, plus 1000 for each of three lives.
    EXPECT_EQ(game().Label5.Caption(), QString::number(3 * 600 + 3000));
    EXPECT_FALSE(game().Timer1.Enabled());
    EXPECT_FALSE(game().keysOn());
}

TEST_F(MazeTest, HelpStopsTheGameAndStartsItAgain)
{
    frmTextPacMan* before = &load();
    tk::msgBox().answer(vbOK, LoadResString(9860));
    tk::msgBox().answer(vbOK, "Since you are playing a timed game, your game will now restart from the beginning.");
    tk::click(before->HelpPic);
    // Help loads a new window, which starts with its clock running.
    EXPECT_NE(&game(), before);
    EXPECT_TRUE(game().Visible());
    EXPECT_TRUE(game().Timer1.Enabled());
}

TEST_F(MazeTest, ThePicturePromptRidesOnTheBoxAndAnInsetCornerCatchesIt)
{
    tk::pictureMatch({"a", "b", "c"});
    tk::fakeRandom().script(kThreeItems);
    frmPicPacMan& pic = F<frmPicPacMan>();
    pic.Load();
    EXPECT_EQ(pic.Image2->Left(), 5280);
    tk::pressKey(pic, 'N');
    // The picture rides 240 right and 120 down from the box, and follows each step.
    EXPECT_EQ(pic.Image2->Left(), 5160);
    EXPECT_EQ(pic.Image2->Top(), 3840);
    // A picture monster 975 across is caught when its inset corner is inside the box.
    EXPECT_TRUE(MazeGame::caught(true, {4920 - 975 + 241, 3720 - 975 + 121}, QRectF(4920, 3720, 1695, 1215)));
}

// ---- Rules ----------------------------------------------------------------------------

TEST(MazeRules, TheMonsterIntervalHalvesItsWayDownTo300)
{
    // Thirteen items let eleven right answers pass without ending the game.
    MazeGame game(tk::numbered("a%1", 13));
    std::vector<int> intervals;
    for (int i = 0; i < 11; ++i) {
        game.rightAnswer();
        intervals.push_back(game.monsterInterval());
    }
    // Each right answer brings the interval closer to 300, and it never goes below that.
    EXPECT_EQ(intervals, (std::vector<int>{500, 400, 350, 325, 312, 306, 303, 302, 301, 300, 300}));
    EXPECT_EQ(game.score(), 11 * 600);
}

TEST(MazeRules, TheCatchNeedsTheCentreOrAnInsetCornerStrictlyInside)
{
    const QRectF box(5040, 3720, 1695, 1215);
    struct Case {
        bool picture;
        QPointF monster;
        bool caught;
    } cases[] = {
        {false, {5040 - 487.5 + 1, 3900}, true},
        {false, {5040 - 487.5, 3900}, false},           // the centre on the left side
        {false, {6735 - 487.5, 3900}, false},           // on the right side
        {false, {5400, 3720 + 1215 - 487.5}, false},    // on the bottom
        {true, {5040 - 735 + 1, 3720 - 855 + 1}, true}, // the bottom-right inset corner just inside
        {true, {5040 - 735, 3720 - 855 + 1}, false},
        {true, {6735 - 240 - 1, 3720 + 1215 - 120 - 1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MazeGame::caught(c.picture, c.monster, box), c.caught) << c.monster.x() << "," << c.monster.y();
}

TEST(MazeRules, AMonsterChasesThenWandersAndStaysWhenBoxedIn)
{
    std::array<bool, 5> all{false, true, true, true, true};
    // With every way open, monster 0 closes the gap across and monster 1 closes it downward.
    EXPECT_EQ(MazeGame::monsterMove(0, all, {1000, 1000}, {5000, 5000}), MazeGame::Right);
    EXPECT_EQ(MazeGame::monsterMove(1, all, {1000, 1000}, {5000, 5000}), MazeGame::Down);
    std::array<bool, 5> onlyUp{false, false, false, true, false};
    // The draws pick left, then right, then up. Only up is open, so left and right are drawn
    // again.
    tk::fakeRandom().script({0.0, 0.3, 0.6});   // left, right, then up
    EXPECT_EQ(MazeGame::monsterMove(0, onlyUp, {1000, 1000}, {5000, 5000}), MazeGame::Up);
    std::array<bool, 5> none{};
    // With no way open the monster stays.
    EXPECT_EQ(MazeGame::monsterMove(1, none, {1000, 1000}, {5000, 5000}), MazeGame::None);
}

TEST(MazeRules, BoxTextsFitTheirBoxInTwoStagesAndNeverBelowSixPoints)
{
    const auto fit = [](const QString& text, double nearLimit) {
        return textfit::twoStageSize(text, {.oneLine = 1550, .nearLimit = nearLimit, .wordLimit = 1500, .wrapWidth = 1,
                                            .heightLimit = 0, .boldBelow = 15, .start = 20, .restart = 15,
                                            .lineLimit = 4399, .midLine = 3000, .midSize = 12});
    };
    // A short word keeps the starting size of 20.
    EXPECT_EQ(fit("cat", 1800), 20);
    const double sentence = fit("the quick brown fox jumps over the lazy dog", 1800);
    // A sentence drops to the mid size of 12 or below, but not under 6.
    EXPECT_LE(sentence, 12);
    EXPECT_GE(sentence, 6);
    // Text too long to fit stops at textfit::kFloor.
    EXPECT_EQ(fit(QString("x").repeated(400), 1800), textfit::kFloor);
}

} // namespace

namespace {

TEST_F(MazeTest, TheMazeDrawsAFinishedField)
{
    load();
    tk::advance(1400);
    // The monsters move and the box steps before the capture.
    keys('M', 3);
    const QImage shot = tk::saveCapture(game(), "maze");
    // The red walls, the green answer boxes and the yellow score are drawn, each mostly
    // uncovered.
    const auto area = [](const Control& c) { return px(c.Width()) * px(c.Height()); };
    double walls = 0, boxes = 0;
    for (Label& wall : game().Label2)
        walls += area(wall);
    for (Label& box : game().Label3)
        boxes += tk::onScreen(box) ? area(box) : 0;
    EXPECT_GT(boxes, 0);
    // Each colour must cover more than half of its controls' area in the capture, so drawing over
    // them cannot hide most of them.
    EXPECT_GT(tk::pixelsOf(shot, vbRed), walls / 2);
    EXPECT_GT(tk::pixelsOf(shot, vbGreen), boxes / 2);
    EXPECT_GT(tk::pixelsOf(shot, vbYellow), area(game().Label5) / 2);
}

} // namespace
