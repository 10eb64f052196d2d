// The Pic-Sound screen: a number played, then its picture clicked.
#include "MatchFixture.h"

#include "activities/matching/frmPicSoundOut.h"

using namespace rt;
using namespace matchtest;

namespace {

// Back colour of a number that is neither selected nor matched: a number shows it again when
// another number takes the selection, after a wrong picture, and after a restart.
constexpr OleColor kWaiting = 0x80C0FF;

// SetUp gives four items, each with a picture of its own colour and a clip, then scripts the
// random draws that set the places. Each test reaches the form through screen() or open().
class PicSoundTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The Return test expects this front page to become visible, so it must already exist.
        ensureFrontPage("frmPSFront");
        auto& m = RORozoModule;
        // Each item has its own colour, so a test can tell which item a place shows by sampling a
        // pixel.
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (int i = 0; i < 4; ++i) {
            m.PSPicturePaths[i] = writePicture(QStringLiteral("ps%1.png").arg(i), colours[i]);
            m.PSSoundPaths[i] = writeClip(QStringLiteral("ps%1.wav").arg(i));
        }
        m.PSInstructions = "Match the sounds with the pictures by clicking on them in any order.";
        m.CaptionBanner = "Corvandel";
        m.ExerciseFileName = "sounds.QSS";
        // Places 0..3 show items 2, 0, 3, 1.
        tk::fakeRandom().script({0.3, 0.9, 0.0, 0.6});
    }
    // Restart replaces the form with a new instance, so tests fetch it again here rather than keep
    // an old reference.
    frmPicSoundOut& screen() { return F<frmPicSoundOut>(); }
    frmPicSoundOut& open()
    {
        screen().Show();
        return screen();
    }
    // A click on the frame's edge beside the picture of place j.
    void clickFrame(int j)
    {
        Label& frame = screen().Label2(j);
        // This spot is 50 twips inside the frame's right edge and 800 below its top, on the frame
        // but not on the picture. A match made here leaves the caption with BorderStyle 1, where a
        // match on the picture leaves 0.
        tk::clickAt(screen(), frame.Left() + frame.Width() - 50, frame.Top() + 800);
    }
};

// The run is the smaller count: with five clips and four pictures, PSItemCount is 4 and order's
// fifth slot stays -1.
TEST_F(PicSoundTest, LoadDrawsThePictureOrderAndShowsTheSmallerRun)
{
    RORozoModule.PSSoundPaths[4] = writeClip("extra.wav");   // five clips, four pictures
    frmPicSoundOut& f = open();
    EXPECT_EQ(f.PSItemCount, 4);
    EXPECT_EQ(f.Caption(), "Pic-Sound - Corvandel - sounds.QSS");
    EXPECT_EQ((std::vector<int>{f.order[0], f.order[1], f.order[2], f.order[3], f.order[4]}),
              (std::vector<int>{2, 0, 3, 1, -1}));
    // All 16 slots keep their letters, A for slot 0 up to P for slot 15. Only the first
    // PSItemCount slots are shown.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(f.Label1(i).Visible(), i < 4) << i;
        EXPECT_EQ(f.Image1(i).Visible(), i < 4) << i;
        EXPECT_EQ(f.Label3(i).Caption(), QString(QChar('A' + i))) << i;
    }
    // Place 0 shows item 2, which was painted blue.
    EXPECT_EQ(f.Image1(0).Picture().toImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(f.Label4.Caption(), RORozoModule.PSInstructions);
    EXPECT_LE(f.Label4.Left() + f.Label4.Width(), f.Shape1.Left() + f.Shape1.Width());
    EXPECT_EQ(f.Command2.Caption(), "Return");
    EXPECT_EQ(f.Command3.Caption(), "Restart");
}

TEST_F(PicSoundTest, AShortInstructionGrowsRightFromTheMiddle)
{
    RORozoModule.PSInstructions = "Listen and match.";
    frmPicSoundOut& f = open();
    // The short label starts at the fixed left of 5318 twips. Its width follows the text to within
    // 15 twips.
    EXPECT_EQ(f.Label4.Left(), 5318);
    EXPECT_NEAR(f.Label4.Width(), textWidthTwips(f.Label4.Font(), "Listen and match."), 15);
}

TEST_F(PicSoundTest, APictureClickedBeforeANumberDoesNothing)
{
    frmPicSoundOut& f = open();
    tk::click(f.Image1(0));
    clickFrame(1);
    // Without a selected number, neither the picture nor its frame beeps, relabels or disables
    // anything.
    EXPECT_EQ(tk::system().beeps, 0);
    EXPECT_EQ(f.Label3(0).Caption(), "A");
    EXPECT_TRUE(f.Image1(0).Enabled());
}

TEST_F(PicSoundTest, ANumberPlaysItsClipAndItsPictureLocksWithTheNumber)
{
    frmPicSoundOut& f = open();
    tk::click(f.Label1(2));
    EXPECT_EQ(f.Label1(2).BackColor(), vbYellow);
    EXPECT_EQ(f.MediaPlayer1.FileName(), RORozoModule.PSSoundPaths[2]);
    EXPECT_TRUE(f.MediaPlayer1.playing());
    tk::click(f.Label1(0));   // another number takes the selection
    EXPECT_EQ(f.Label1(2).BackColor(), kWaiting);
    tk::click(f.Image1(1));   // place 1 shows item 0
    EXPECT_FALSE(f.MediaPlayer1.playing());
    // A right match also beeps once.
    EXPECT_EQ(tk::system().beeps, 1);
    // The caption becomes the item's number, one-based: item 0 shows "1".
    EXPECT_EQ(f.Label3(1).Caption(), "1");
    EXPECT_EQ(f.Label3(1).BackColor(), vbWhite);
    EXPECT_EQ(f.Label3(1).BorderStyle(), 0);   // matched on the picture itself
    EXPECT_EQ(f.Label2(1).BackStyle(), 1);
    EXPECT_FALSE(f.Label2(1).Enabled());
    EXPECT_FALSE(f.Image1(1).Enabled());
    EXPECT_EQ(f.Label1(0).BackColor(), vbWhite);
    // -1 means no number is selected.
    EXPECT_EQ(f.SelectedItem, -1);

    tk::click(f.Label1(3));
    clickFrame(2);   // place 2 shows item 3
    // Item 3 shows "4", with a bordered caption because the click landed on the frame.
    EXPECT_EQ(f.Label3(2).Caption(), "4");
    EXPECT_EQ(f.Label3(2).BorderStyle(), 1);

    tk::click(f.Label1(0));   // a matched number still plays and selects
    EXPECT_EQ(f.Label1(0).BackColor(), vbWhite);
    EXPECT_EQ(f.SelectedItem, 0);
}

TEST_F(PicSoundTest, AWrongPictureBeepsAndClearsTheSelection)
{
    frmPicSoundOut& f = open();
    tk::click(f.Label1(1));
    tk::click(f.Image1(0));   // place 0 shows item 2
    EXPECT_EQ(tk::system().beeps, 1);
    // The missed number drops back to the waiting colour, and its place keeps its letter.
    EXPECT_EQ(f.Label1(1).BackColor(), kWaiting);
    EXPECT_EQ(f.Label3(0).Caption(), "A");
    EXPECT_TRUE(f.Image1(0).Enabled());
    EXPECT_EQ(f.SelectedItem, -1);
}

TEST_F(PicSoundTest, TwoItemsWithTheSamePictureTakeEitherPlace)
{
    // Matching goes by picture file. Item 3, given item 0's file, is accepted at place 1, which
    // shows item 0.
    RORozoModule.PSPicturePaths[3] = RORozoModule.PSPicturePaths[0];
    frmPicSoundOut& f = open();
    tk::click(f.Label1(3));
    tk::click(f.Image1(1));   // item 0's place, the same file
    EXPECT_EQ(f.Label3(1).Caption(), "4");
}

TEST_F(PicSoundTest, RestartDrawsANewOrderWithEveryNumberWaiting)
{
    frmPicSoundOut* before = &open();
    tk::click(before->Label1(0));
    tk::click(before->Image1(1));
    // Draws of 0.0, 0.3, 0.6 and 0.9 keep each item in its own place, as checked at places 0 and
    // 3.
    tk::fakeRandom().script({0.0, 0.3, 0.6, 0.9});
    tk::click(before->Command3);
    frmPicSoundOut& f = screen();
    EXPECT_NE(&f, before);
    EXPECT_EQ(f.order[0], 0);
    EXPECT_EQ(f.order[3], 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.Label1(i).BackColor(), kWaiting) << i;
    // The matched place gets its letter back.
    EXPECT_EQ(f.Label3(1).Caption(), "B");
}

TEST_F(PicSoundTest, HelpAndReturnStopTheClip)
{
    frmPicSoundOut& f = open();
    tk::click(f.Label1(0));
    // Queues OK for the message box that the Help click opens.
    tk::msgBox().answer(vbOK, "Click on the number buttons on the left");
    tk::click(f.HelpPic);
    EXPECT_FALSE(f.MediaPlayer1.playing());
    tk::click(f.Label1(1));
    tk::click(f.Command2);
    EXPECT_FALSE(screen().loaded());
    EXPECT_TRUE(Forms::get("frmPSFront").Visible());
    // Every clip the fake media layer made is checked, not only MediaPlayer1's.
    bool stillPlaying = false;
    for (tk::FakeClip* c : tk::media().clips)
        stillPlaying = stillPlaying || c->isPlaying;
    EXPECT_FALSE(stillPlaying);
}

TEST_F(PicSoundTest, MissingMediaLeaveThePictureEmptyAndTheNumberSilent)
{
    RORozoModule.PSPicturePaths[2] = tk::system().documentsDir + "missing.png";
    RORozoModule.PSSoundPaths[1] = tk::system().documentsDir + "missing.wav";
    // The missing picture is reported while the form loads, so the answer is queued before open().
    tk::msgBox().answer(vbOK, "missing.png cannot be shown: the file is not there.");
    frmPicSoundOut& f = open();
    EXPECT_TRUE(f.Image1(0).Picture().isNull());   // place 0 shows item 2
    // The missing clip is reported only when its number is clicked.
    tk::msgBox().answer(vbOK, "missing.wav cannot be played: the file is not there.");
    tk::click(f.Label1(1));
    EXPECT_FALSE(f.MediaPlayer1.playing());
    // The silent number is still selected.
    EXPECT_EQ(f.SelectedItem, 1);
}

} // namespace
