// Asteroids: the ring, turning and shooting by keys, the countdown and the shot-down, hits,
// wrong hits, lives and their messages, and the shot line that comes off exactly.
#include "testkit/TestKit.h"

#include "activities/arcade/AsteroidsScreen.h"
#include "runtime/Errors.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

namespace {

// Each test builds the Asteroids form through F<frmAsteroids>() on a clean test kit; loadTwo gives
// a fixed two-item game.
class AsteroidsTest : public tk::ScreenTest {
protected:
    // Two items at places 0 and 8, item 0 asked first.
    static frmAsteroids& loadTwo()
    {
        tk::matchPairs({"prompt 1", "prompt 2"}, {"answer 1", "answer 2"});
        // Load consumes the scripted draws in order, which gives the layout described above.
        tk::fakeRandom().script({0.0, 0.5, 0.0});
        F<frmAsteroids>().Load();
        return game();
    }
    static frmAsteroids& game() { return F<frmAsteroids>(); }
    // Presses the key the given number of times, with no modifiers.
    static void keys(int key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            tk::pressKey(game(), key);
    }
    // The tail shared by every lost-life message while lives remain.
    static const QString kRestartClock;
};

const QString AsteroidsTest::kRestartClock = "Click OK to restart the clock.";

TEST_F(AsteroidsTest, WithoutAKeyTheCountdownRunsOutAndTheShipIsShotDown)
{
    loadTwo();
    EXPECT_TRUE(game().Visible());
    // The first countdown with two items is 4000, and it drops by 500 every 500 ms.
    EXPECT_EQ(game().Label3.Caption(), "4000");
    EXPECT_EQ(game().Label2->Caption(), "prompt 1");
    tk::advance(500);
    EXPECT_EQ(game().Label3.Caption(), "3500");
    tk::advance(3500);
    EXPECT_EQ(game().Label3.Caption(), "0");
    // At zero the keys are switched off and Timer5 starts the shot-down.
    EXPECT_FALSE(game().keysOn());
    EXPECT_TRUE(game().Timer5.Enabled());
    tk::advance(500);
    EXPECT_TRUE(game().Image2(2).Visible());   // the ship's explosion
    // Turning while the ship is being shot down is ignored, so the heading stays at 0.
    keys('M');
    EXPECT_EQ(game().game().heading(), 0);

    // The callback runs while the box is open: the game clock is stopped, the ship is hidden, and
    // an Image3 element is hidden.
    tk::msgBox().answer(vbOK, "2 lives left\r\r" + kRestartClock, [] {
        EXPECT_FALSE(game().Timer4.Enabled());
        EXPECT_FALSE(game().Image1(0).Visible());
        EXPECT_FALSE(game().Image3(2).Visible());
    });
    tk::advance(500);
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "You need to be quicker!");
    EXPECT_TRUE(game().Image1(0).Visible());
    EXPECT_EQ(game().Label2->Caption(), "prompt 1");
    // After the box is closed, the same prompt is asked again with the countdown reset to 4000 and
    // keys back on.
    EXPECT_EQ(game().Label3.Caption(), "4000");
    EXPECT_TRUE(game().keysOn());
    tk::advance(500);
    EXPECT_EQ(game().Label3.Caption(), "3500");
}

TEST_F(AsteroidsTest, TwoRightHitsScoreTheirCountdownsAndThreeThousandForEachLife)
{
    loadTwo();
    EXPECT_TRUE(game().Label1(0).Visible());
    EXPECT_TRUE(game().Label1(8).Visible());
    EXPECT_EQ(game().numbers(0).Caption(), "1");
    EXPECT_EQ(game().numbers(8).Caption(), "2");
    // Place 4 lies between the two items and has no target, so its number is hidden.
    EXPECT_FALSE(game().numbers(4).Visible());
    keys('Z');
    // A right hit stops the countdown at once, freezing the 4000 that becomes the score.
    EXPECT_FALSE(game().Timer4.Enabled());
    tk::fakeRandom().script({0.0, 0.9});
    // Seven 50 ms ticks bring the explosion to frame 6 at the target's place; the next tick scores
    // the hit and removes the target.
    tk::advance(7 * 50);
    EXPECT_TRUE(game().Image2(6).Visible());
    EXPECT_EQ(game().Image2(6).Left(), game().Label1(0).Left());
    tk::advance(50);
    EXPECT_EQ(game().Label4.Caption(), "4000");
    EXPECT_FALSE(game().Label1(0).Visible());
    EXPECT_FALSE(game().numbers(0).Visible());
    EXPECT_EQ(game().Label2->Caption(), "prompt 2");
    // The last prompt's countdown is 3500, matching the rules test below.
    EXPECT_EQ(game().Label3.Caption(), "3500");

    keys('M', 8);
    tk::msgBox().answer(vbOK, "You have survived!");
    keys('Z');
    tk::advance(400);
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "Congratulations!");
    // 16500 = 4000 + 3500 for the two countdowns plus 3 × 3000 for the three lives kept.
    EXPECT_EQ(game().Label4.Caption(), "16500");
    EXPECT_FALSE(game().Label2->Visible());
    EXPECT_FALSE(game().keysOn());
    for (Timer* t : {&game().Timer1, &game().Timer3, &game().Timer4, &game().Timer5})
        EXPECT_FALSE(t->Enabled());
}

TEST_F(AsteroidsTest, TurningMovesTheAimAroundTheRingAndMarksTheAimedTarget)
{
    loadTwo();
    EXPECT_EQ(game().Label1(0).Width(), 2000);
    // The aimed target is 2000 wide and the others 1935; with the aim on 0, place 8 is one of the
    // others.
    EXPECT_EQ(game().Label1(8).Width(), 1935);
    EXPECT_EQ(game().Label1(8).Height(), 975);
    keys('N');
    // 'N' turns backwards and wraps from 0 to 15, the last of the 16 headings; the aim mark moves
    // with it.
    EXPECT_EQ(game().game().heading(), 15);
    EXPECT_TRUE(game().Image1(15).Visible());
    EXPECT_FALSE(game().Image1(0).Visible());
    EXPECT_EQ(game().Label1(0).Width(), 1935);
    EXPECT_EQ(game().Label1(0).BorderStyle(), 0);
    // A target that is not aimed at has no border and fore colour 0x0080FF; the aimed one has a
    // border and is red.
    EXPECT_EQ(game().Label1(0).ForeColor(), 0x0080FF);
    keys('M');
    EXPECT_EQ(game().game().heading(), 0);
    keys('M', 8);
    const Label& aimed = game().Label1(8);
    EXPECT_EQ(aimed.Width(), 2000);
    EXPECT_EQ(aimed.BorderStyle(), 1);
    EXPECT_EQ(aimed.ForeColor(), vbRed);
    // Modifiers do not matter.
    tk::pressKey(game(), 'M', vbShiftMask);
    // A shifted 'M' still turns once, from 8 to 9.
    EXPECT_EQ(game().game().heading(), 9);
}

TEST_F(AsteroidsTest, TheShotLineBlocksASecondShotAndComesOffByTimeOrByATurn)
{
    loadTwo();
    keys('M', 4);   // place 4 is empty
    // The shot line runs from the ship's centre to the target's centre, so its midpoint is black
    // before the shot and yellow while the line is shown.
    const QPointF end = game().targetCentre(4);
    const QPointF middle = (end + AsteroidsScreen::kShipCentre) / 2;
    EXPECT_EQ(game().Point(middle.x(), middle.y()), vbBlack);
    keys('Z');
    EXPECT_TRUE(game().shotShown());
    EXPECT_EQ(game().Point(middle.x(), middle.y()), vbYellow);
    // Shooting at an empty place costs nothing: the countdown keeps running.
    EXPECT_TRUE(game().Timer4.Enabled());   // an empty place costs nothing
    keys('Z');
    // A second shot while the line is shown draws nothing new.
    EXPECT_TRUE(game().shotShown());
    tk::advance(100);
    // The line comes off within 100 ms; no 500 ms countdown tick has passed, so the countdown
    // still reads 4000 at the end.
    EXPECT_FALSE(game().shotShown());
    EXPECT_EQ(game().Point(middle.x(), middle.y()), vbBlack);

    keys('Z');
    EXPECT_EQ(game().Point(middle.x(), middle.y()), vbYellow);
    keys('M');
    // Turning also takes the line off at once.
    EXPECT_FALSE(game().shotShown());
    EXPECT_EQ(game().Point(middle.x(), middle.y()), vbBlack);
    EXPECT_EQ(game().Label3.Caption(), "4000");
}

TEST_F(AsteroidsTest, AWrongHitBlowsUpTheShipAndCostsALifeAndTheLastLifeEndsTheGame)
{
    loadTwo();
    // With prompt 1 asking for item 0, aiming at place 8 makes this a wrong hit.
    keys('M', 8);
    keys('Z');
    EXPECT_FALSE(game().keysOn());
    tk::advance(7 * 100);
    EXPECT_TRUE(game().Image2(6).Visible());
    // On a wrong hit, frame 6 of the explosion is at left 5040, not at the target's place.
    EXPECT_EQ(game().Image2(6).Left(), 5040);
    tk::msgBox().answer(vbOK, "2 lives left\r\r" + kRestartClock);
    tk::advance(100);
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "You shot the wrong one.");
    // After the lost life, the aim goes back to heading 0 and the wrongly hit target stays on the
    // ring.
    EXPECT_EQ(game().game().heading(), 0);
    EXPECT_EQ(game().Label1(0).Width(), 2000);
    EXPECT_EQ(game().Label1(8).Width(), 1935);
    EXPECT_TRUE(game().Label1(8).Visible());

    keys('M', 8);
    keys('Z');
    tk::msgBox().answer(vbOK, "1 life left\r\r" + kRestartClock);
    tk::advance(800);
    keys('M', 8);
    keys('Z');
    // The third loss is the last life: the message says nothing about lives left and is titled
    // "Game Over!".
    tk::msgBox().answer(vbOK, "Better luck next time!");
    tk::advance(800);
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "Game Over!");
    EXPECT_FALSE(game().keysOn());
    for (Timer* t : {&game().Timer1, &game().Timer3, &game().Timer4, &game().Timer5})
        EXPECT_FALSE(t->Enabled());
    for (int h = 0; h < 16; ++h)
        EXPECT_FALSE(game().Image1(h).Visible());
    // The clock runs on after the end with no reply queued, so no further box may open.
    tk::advance(10000);
}

// In Welsh the lives left are counted as Welsh counts them (a soft mutation after two), and the
// message names its button by the word the button shows.
TEST_F(AsteroidsTest, AWelshLostLifeCountsTheLivesAndNamesTheButtonAsItReads)
{
    loadTwo();
    // An offset of 300 selects the Welsh strings; the lives count and the button word both come
    // from there.
    RORozoModule.LanguageOffset = 300;
    keys('M', 8);
    keys('Z');
    tk::msgBox().answer(vbOK, QString::fromUtf8("2 fywyd ar ôl\r\rCliciwch ar Iawn i ailgychwyn y cloc."));
    tk::advance(8 * 100);
    ASSERT_FALSE(tk::msgBox().history.empty());
    EXPECT_EQ(tk::msgBox().history.back().buttons, QStringList{"Iawn"});
}

TEST_F(AsteroidsTest, SixteenItemsFillTheRingAndTheFirstCountdownIsElevenThousand)
{
    tk::matchPairs(tk::numbered("prompt %1", 16), tk::numbered("answer %1", 16));
    F<frmAsteroids>().Load();
    for (int p = 0; p < 16; ++p) {
        EXPECT_TRUE(game().Label1(p).Visible());
        EXPECT_EQ(game().numbers(p).Caption(), QString::number(p + 1));
    }
    // Two items start at 4000 and sixteen at 11000, which fits 500 more for each item beyond two;
    // the twelve-item test below waits 9000 for its countdown to run out.
    EXPECT_EQ(game().Label3.Caption(), "11000");
}

TEST_F(AsteroidsTest, AnExerciseWithoutItemsGoesBackToItsFrontPage)
{
    tk::StandIn front("frmPicFront", {});
    tk::pictureMatch({});
    // With no pictures, Load raises RuntimeError and the picture family's front page is shown
    // instead.
    EXPECT_THROW(F<frmPicAsteroids>().Load(), RuntimeError);
    EXPECT_TRUE(Forms::get("frmPicFront").Visible());
}

TEST_F(AsteroidsTest, ThePictureGameShowsThePromptPictureAndItsOwnColours)
{
    tk::pictureMatch({"one", "two"});
    tk::fakeRandom().script({0.0, 0.5, 0.0});
    frmPicAsteroids& pic = F<frmPicAsteroids>();
    pic.Load();
    EXPECT_TRUE(pic.Image4->Visible());
    EXPECT_FALSE(pic.Image4->Picture().isNull());
    // In the picture game, numbers() is served by a control named Label2, and its targets use fore
    // colour 0x00FFFF.
    EXPECT_EQ(pic.numbers(8).Name(), "Label2");
    EXPECT_EQ(pic.Label1(8).ForeColor(), 0x00FFFF);
    EXPECT_EQ(pic.Command2.Top(), 6960);
}

TEST_F(AsteroidsTest, HelpStopsEveryTimerAndStartsAgain)
{
    frmAsteroids* before = &loadTwo();
    tk::advance(1000);
    tk::msgBox().answer(vbOK, LoadResString(9801));
    tk::msgBox().answer(vbOK, "Since you are playing a timed game, your game will now restart from the beginning.");
    tk::click(before->HelpPic);
    // Help during a game always restarts it: after both boxes are answered there is a new, visible
    // instance with a fresh countdown of 4000.
    EXPECT_NE(&game(), before);
    EXPECT_TRUE(game().Visible());
    EXPECT_EQ(game().Label3.Caption(), "4000");
}

TEST(AsteroidsRules, TheLivesLineAndTheLastPromptsCountdown)
{
    AsteroidsGame game(3);
    // With three lives, the plural text gets the count in front of it; with one life left, the
    // singular text is used as it is.
    EXPECT_EQ(game.livesLine("1 life left", "lives left"), "3 lives left");
    game.loseLife();
    game.loseLife();
    EXPECT_EQ(game.livesLine("1 life left", "lives left"), "1 life left");
    game.hit();
    game.drawPrompt();
    game.hit();
    game.drawPrompt();
    // After two hits and two draws, the last prompt's countdown is 3500.
    game.startCountdown();
    EXPECT_EQ(game.countdown(), 3500);
}

} // namespace

namespace {

TEST_F(AsteroidsTest, TheRingAndAnExplosionDrawAFinishedScreen)
{
    tk::matchPairs(tk::numbered("prompt %1", 12), tk::numbered("answer %1", 12));
    F<frmAsteroids>().Load();
    // Three turns move the aim off place 0 before the captures are taken.
    keys('M', 3);
    // Twelve answers on the ring and the ship, not yet blown up.
    const auto shown = [](ControlArray<Image>& images) {
        int n = 0;
        for (Image& i : images)
            n += tk::onScreen(i);
        return n;
    };
    tk::saveCapture(game(), "asteroids_ring");
    int targets = 0;
    for (int p = 0; p < AsteroidsGame::kPlaces; ++p)
        targets += tk::onScreen(game().Label1(p)) && game().Label1(p).Caption().startsWith("answer ");
    EXPECT_EQ(targets, 12);
    EXPECT_EQ(shown(game().Image1), 1);
    EXPECT_EQ(shown(game().Image2), 0);
    // The twelve-item countdown runs out within these 9000 ms; the next 500 ms brings the first
    // explosion frame.
    tk::advance(9000);   // the countdown of 12 items runs out: the ship is shot down
    tk::advance(500);
    tk::saveCapture(game(), "asteroids_explosion");
    EXPECT_EQ(shown(game().Image2), 1);   // one frame of the explosion at a time
    tk::msgBox().answer(vbOK, "2 lives left\r\r" + kRestartClock);
    // Gives the queued lost-life box time to open and take its reply.
    tk::advance(500);
}

} // namespace
