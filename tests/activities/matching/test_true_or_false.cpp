// The four true-or-false screens: the opening wrong pair, one answer a pair, the pairs of the
// ticks, the clip that brings the next pair (or fails and still does), the finish, Help,
// Return, and the wrong partners of Pic-Sound pictures sharing a name.
#include "MatchFixture.h"

#include "activities/matching/frmPSTorF.h"
#include "activities/matching/frmPicTorF.h"
#include "activities/matching/frmSoundTorF.h"
#include "activities/matching/frmTextTorF.h"
#include "shell/StringTable.h"

#include <QFileInfo>

using namespace rt;
using namespace matchtest;

namespace {

// Before each test the four front pages are made sure to exist, so that Return on any of the four
// screens has a page to show, and LaunchCode is set to 3.
class TrueOrFalseTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the front pages and LaunchCode are set on top of the
        // state it leaves.
        ScreenTest::SetUp();
        for (const char* page : {"frmTextFront", "frmPicFront", "frmSoundFront", "frmPSFront"})
            ensureFrontPage(page);
        RORozoModule.LaunchCode = 3;
    }
};

TEST_F(TrueOrFalseTest, TheTextScreenOpensOnAWrongPairAndTakesOneAnswerAPair)
{
    setGeneratedData(3);   // shuffled: answer 3, answer 2, answer 1
    frmTextTorF& f = F<frmTextTorF>();
    f.Show();
    EXPECT_EQ(f.Caption(), "True or False? - Corvandel - animals.QXL");
    EXPECT_EQ(f.Label12.Caption(), "out of 3");
    EXPECT_EQ(f.Label6.Caption(), "Correct Matches :");
    EXPECT_EQ(f.Command2.Caption(), "TRUE ?");
    // Item 0 ("answer 1") walks from place 0 ("answer 3", different).
    EXPECT_EQ(f.wrongPartners(), (QStringList{"answer 3", "answer 3", "answer 1"}));
    EXPECT_EQ(f.Label1.Caption(), "prompt 1");
    EXPECT_EQ(f.Label2.Caption(), "answer 3");
    EXPECT_EQ(f.Label1.Width(), 5175);
    ASSERT_TRUE(f.Command2.Enabled());

    // A TRUE answer to the opening wrong pair counts as wrong: Label4 holds the wrong count (1)
    // and Label5 the score (correct minus wrong, 0 − 1 = −1).
    tk::click(f.Command2);
    EXPECT_EQ(f.Label10.Caption(), "Wrong !!");
    EXPECT_EQ(f.Label4.Caption(), "1");
    EXPECT_EQ(f.Label5.Caption(), "-1");
    tk::click(f.Command2);   // a second answer to the same pair does nothing
    EXPECT_EQ(f.Label4.Caption(), "1");
    // Only the judged answer beeps; the ignored second click adds no beep.
    EXPECT_EQ(tk::system().beeps, 1);

    // A pair stays up for 3000 ms: at 2999 the verdict still shows, and the tick at 3000 clears it
    // and draws the next pair.
    tk::advance(2999);
    EXPECT_EQ(f.Label10.Caption(), "Wrong !!");
    tk::fakeRandom().script({0.0, 0.5});   // the coin says true; item 1
    tk::advance(1);
    EXPECT_EQ(f.Label10.Caption(), "");
    EXPECT_EQ(f.Label1.Caption(), "prompt 2");
    EXPECT_EQ(f.Label2.Caption(), "answer 2");
    tk::click(f.Command2);
    EXPECT_EQ(f.Label10.Caption(), "Correct !!");
    EXPECT_EQ(f.Label3.Caption(), "1");
    // The score is back to 0, from one correct minus one wrong.
    EXPECT_EQ(f.Label5.Caption(), "0");
}

TEST_F(TrueOrFalseTest, TheLastFindFinishesTheGameAndNoFurtherPairComes)
{
    setGeneratedData(2);
    frmTextTorF& f = F<frmTextTorF>();
    f.Show();
    tk::fakeRandom().script({0.0, 0.9});   // true, item 1
    tk::advance(3000);
    tk::click(f.Command2);
    tk::fakeRandom().script({0.0, 0.1});   // true, item 0: the last one
    tk::advance(3000);
    // This makes sure the last unfound true pair is on screen before it is answered.
    ASSERT_EQ(f.Label1.Caption(), "prompt 1");
    tk::msgBox().answer(vbOK, "Finished!");
    tk::click(f.Command2);
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    // value_or("?") tells an empty title apart from no title at all; the finish box has an empty
    // one.
    EXPECT_EQ(tk::msgBox().history[0].title.value_or("?"), "");
    EXPECT_FALSE(f.Command2.Enabled());
    // Ten seconds of ticks after the finish bring no new pair, and the last verdict stays.
    tk::advance(10000);
    EXPECT_EQ(f.Label1.Caption(), "prompt 1");
    EXPECT_EQ(f.Label10.Caption(), "Correct !!");
}

TEST_F(TrueOrFalseTest, TheSoundScreenShowsTheNextPairTwoSecondsAfterTheClipEndsOrAtOnceWhenItCannotPlay)
{
    tk::soundMatch(tk::numbered("word %1", 3), {"word 3", "word 1", "word 2"});
    frmSoundTorF& f = F<frmSoundTorF>();
    f.Show();
    // Until the first tick at 2000 ms the screen only shows a wait text and answers are blocked.
    // That tick enables TRUE and starts the shown item's clip.
    EXPECT_TRUE(f.Label2.Caption().startsWith("Please wait"));
    EXPECT_FALSE(f.Command2.Enabled());
    tk::advance(2000);
    EXPECT_TRUE(f.Command2.Enabled());
    EXPECT_TRUE(f.MediaPlayer1.playing());
    const int item = f.game().shown().item;
    EXPECT_EQ(f.MediaPlayer1.FileName(), RORozoModule.SoundPaths[item]);
    tk::click(f.Command2);
    EXPECT_FALSE(f.Label10.Caption().isEmpty());
    EXPECT_EQ(tk::system().beeps, 0);
    tk::advance(5000);   // the clip still plays: no new pair
    EXPECT_FALSE(f.Label10.Caption().isEmpty());
    // Once the clip ends, the next pair comes 2000 ms later: at 1999 the verdict is still up, and
    // one more millisecond clears it.
    tk::media().endAll();
    tk::advance(1999);
    EXPECT_FALSE(f.Label10.Caption().isEmpty());
    tk::advance(1);
    EXPECT_TRUE(f.Label10.Caption().isEmpty());

    // Clips that cannot play count as ended at once: a pair every two seconds.
    for (QString& path : RORozoModule.SoundPaths)
        path = tk::mediaPath("gone.wav");
    // Every path now points at a file that is not there, so each clip counts as ended as soon as
    // it is asked to play. The screen then moves on purely every 2000 ms.
    tk::media().endAll();
    tk::advance(2000);
    tk::click(f.Command2);
    EXPECT_FALSE(f.Label10.Caption().isEmpty());
    tk::advance(2000);
    EXPECT_TRUE(f.Label10.Caption().isEmpty());
    tk::advance(2000);
    EXPECT_TRUE(f.Command2.Enabled());
}

TEST_F(TrueOrFalseTest, HelpOnThePictureScreenRestartsItAfterTheTwoMessages)
{
    tk::pictureMatch(tk::numbered("word %1", 3), {"word 2", "word 3", "word 1"});
    frmPicTorF& f = F<frmPicTorF>();
    f.Show();
    EXPECT_FALSE(f.Image1.Picture().isNull());
    EXPECT_EQ(f.Label1.Caption(), "out of 3");
    EXPECT_EQ(f.Label2.Caption(), "word 2");
    // Two answers are queued in order: the instructions box, then the notice that the timed game
    // restarts.
    tk::msgBox().answer(vbOK, LoadResString(9829));
    tk::msgBox().answer(vbOK, "Since you are playing a timed game");
    tk::click(f.HelpPic);
    EXPECT_EQ(tk::msgBox().history.at(0).title.value_or(""), "Instructions");
    EXPECT_EQ(tk::msgBox().history.at(1).title.value_or(""), "Restarting Game.");
    // The restart gives a new form instance, so F<frmPicTorF>() no longer returns the object that
    // was clicked.
    EXPECT_NE(&F<frmPicTorF>(), &f);
    EXPECT_TRUE(F<frmPicTorF>().Visible());
    EXPECT_TRUE(F<frmPicTorF>().Command2.Enabled());
}

TEST_F(TrueOrFalseTest, PicSoundPicturesSharingANameTakeAPartnerOfAnotherName)
{
    auto& m = RORozoModule;
    tk::picSound(4, 4);
    // Two pictures share one name, so the wrong-partner walk has to compare names and not only
    // paths.
    m.PSPictureNames[0] = m.PSPictureNames[1] = "same.png";
    F<frmPSTorF>().Show();
    frmPSTorF& f = F<frmPSTorF>();
    for (int i = 0; i < 4; ++i) {
        // This finds the position of the wrong partner's path in PSPicturePaths; a result of 4
        // means the path was not found.
        const int partner = int(std::find(m.PSPicturePaths.begin(), m.PSPicturePaths.end(), f.wrongPartners()[i]) -
                                m.PSPicturePaths.begin());
        ASSERT_LT(partner, 4);
        EXPECT_NE(m.PSPictureNames[partner], m.PSPictureNames[i]) << i;
    }
    // The picture stays hidden until the first tick at 2000 ms shows it in place of the Label2
    // text.
    EXPECT_FALSE(f.Image1.Visible());
    tk::advance(2000);
    EXPECT_TRUE(f.Image1.Visible());
    EXPECT_FALSE(f.Label2.Visible());
    EXPECT_FALSE(f.Image1.Picture().isNull());
}

TEST_F(TrueOrFalseTest, ReturnGoesToTheFrontPageAndClosesTheMatchScreen)
{
    setGeneratedData(3);
    tk::standIn("frmSoundMatchOut");
    F<frmTextTorF>().Show();
    Forms::get("frmSoundMatchOut").Load();
    tk::click(F<frmTextTorF>().Command3);
    EXPECT_TRUE(Forms::get("frmTextFront").Visible());
    EXPECT_FALSE(Forms::get("frmSoundMatchOut").loaded());
    EXPECT_FALSE(Forms::get("frmTextTorF").loaded());
}

} // namespace
