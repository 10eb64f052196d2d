// The picture, sound and Pic-Sound three-in-a-row screens: their loads, the sound square
// first, claims in each screen's colours, clips stopped, Return, Help and pictures or clips
// that cannot be opened.
#include "MatchFixture.h"

#include "activities/matching/frmPS3inRow.h"
#include "activities/matching/frmPic3inRow.h"
#include "activities/matching/frmSound3inRow.h"
#include "runtime/Services.h"
#include "testkit/Contrast.h"
#include "shell/StringTable.h"

using namespace rt;
using namespace matchtest;

namespace {

// Checks the three-in-a-row screens that pair pictures or clips with text entries: the picture
// screen, the sound screen and the Pic-Sound screen. pairsWithMedia fills the shared module state
// with 16 generated pairs, each with a written picture and clip. Each test then shows one screen,
// clicks squares and entries in the order the screen accepts, and reads captions, colours, fonts,
// the beep count, the media player log and the game object. The sound and Pic-Sound screens take
// the square first and play its clip; a claim hides what the square showed and writes the player's
// symbol.
class MediaThreeInRowTest : public tk::ScreenTest {
protected:
    // 16 generated pairs (answers reversed in the list: square s pairs with entry 15 - s),
    // each with a picture and a clip.
    void pairsWithMedia()
    {
        // Square s pairs with entry 15 - s, so entry 15 answers square 0.
        setGeneratedData(16);
        auto& m = RORozoModule;
        m.CaptionBanner = "Corvandel";
        for (int i = 0; i < 16; ++i) {
            // Each picture gets its own hue, i * 20.
            m.PicturePaths[i] = writePicture(QStringLiteral("p%1.png").arg(i), QColor::fromHsv(i * 20, 200, 200));
            m.SoundPaths[i] = writeClip(QStringLiteral("s%1.wav").arg(i));
        }
    }
};

TEST_F(MediaThreeInRowTest, ThePictureScreenClaimsAFrameWithTheSymbolInPlaceOfThePicture)
{
    pairsWithMedia();
    RORozoModule.QuestionSide = QString("right");   // not read by the picture screen
    frmPic3inRow& f = F<frmPic3inRow>();
    f.Show();
    EXPECT_EQ(f.Caption(), "3 in a row - Corvandel - animals.QXL");
    EXPECT_EQ(f.Label2(0).Caption(), "answer 16");
    // Square 4 shows the letter "E" at the left edge of its frame.
    EXPECT_EQ(f.Label8(4).Caption(), "E");
    EXPECT_EQ(f.Label8(4).Left(), f.Label1(4).Left());
    // The picture stands 120 twips inside the frame.
    EXPECT_EQ(f.Image1(4).Left(), f.Label1(4).Left() + 120);
    EXPECT_EQ(f.Label2(3).Left(), 7770);
    // Rows start at 1800 twips and stand 360 apart: row 3 at 2880.
    EXPECT_EQ(f.Label7(3).Top(), 1800 + 3 * 360);

    // Entry 15 then picture 1 is a miss, so the first move passes the turn without a claim.
    tk::click(f.Label2(15));
    tk::click(f.Image1(1));   // a miss in either order
    EXPECT_EQ(f.Label1(1).BackColor(), 0x80C0FF);
    // Picture 0 then entry 15 is a hit, taken in the other order; it is the second move, so O
    // claims square 0.
    tk::click(f.Image1(0));
    EXPECT_EQ(f.Label1(0).BackColor(), 0x0000FF);
    tk::click(f.Label2(15));
    EXPECT_EQ(tk::system().beeps, 2);
    Label& frame = f.Label1(0);
    EXPECT_EQ(frame.Caption(), "O");
    EXPECT_EQ(frame.FontSize(), 70);
    EXPECT_EQ(frame.ForeColor(), 0x003399);
    EXPECT_EQ(frame.BackColor(), 0x80C0FF);
    // The test kit finds no contrast faults, so the symbol reads against its back.
    EXPECT_EQ(tk::contrastFaults(f), QStringList()) << "the claimed symbol reads";
    tk::click(frame);   // a claimed square takes no click
    EXPECT_EQ(frame.Caption(), "O");
    EXPECT_EQ(frame.BackColor(), 0x80C0FF);
    // The claimed square hides its picture and letter.
    EXPECT_FALSE(f.Image1(0).Visible());
    EXPECT_FALSE(f.Label8(0).Visible());
    EXPECT_EQ(f.Label3(0).BorderStyle(), 1);
}

TEST_F(MediaThreeInRowTest, TheSoundSquareComesFirstPlaysItsClipAndAHitStopsIt)
{
    pairsWithMedia();
    RORozoModule.QuestionSide = QString("left");
    frmSound3inRow& f = F<frmSound3inRow>();
    f.Show();
    // The screen set QuestionSide to "right" at load, whatever it held before.
    EXPECT_EQ(RORozoModule.QuestionSide.toString(), "right");
    // Square captions carry a carriage return after the letter.
    EXPECT_EQ(f.Label1(2).Caption(), "C\r");
    EXPECT_EQ(f.Label1(2).FontSize(), 18);
    EXPECT_EQ(f.Label2(0).Width(), 4450);

    tk::click(f.Label2(15));   // an entry first does nothing
    EXPECT_EQ(f.game().itemChoice(), ThreeInRow::kNone);
    EXPECT_EQ(f.Label2(15).ForeColor(), vbButtonText);
    // No clip has been loaded yet.
    EXPECT_TRUE(f.MediaPlayer1.FileName().isEmpty());

    tk::click(f.Label1(1));
    EXPECT_EQ(f.Label1(1).BackColor(), 0x80FFFF);
    EXPECT_EQ(f.MediaPlayer1.FileName(), RORozoModule.SoundPaths[1]);
    tk::click(f.Label1(0));   // a second square moves the pick and plays its clip
    EXPECT_EQ(f.Label1(1).BackColor(), 0xC0C0FF);
    EXPECT_EQ(f.MediaPlayer1.FileName(), RORozoModule.SoundPaths[0]);
    EXPECT_TRUE(f.MediaPlayer1.playing());
    // The same square again plays its clip again, from the start: the player is hidden, so
    // this is how a pupil hears a clip once more.
    tk::media().log.clear();
    tk::click(f.Label1(0));
    EXPECT_EQ(f.Label1(0).BackColor(), 0x80FFFF);
    EXPECT_EQ(std::count(tk::media().log.begin(), tk::media().log.end(),
                         QStringLiteral("play(%1)").arg(RORozoModule.SoundPaths[0])), 1);
    EXPECT_TRUE(f.MediaPlayer1.playing());
    EXPECT_FALSE(f.MediaPlayer1.Visible());

    tk::click(f.Label2(15));   // a hit: the clip stops, no beep
    EXPECT_FALSE(f.MediaPlayer1.playing());
    EXPECT_EQ(tk::system().beeps, 0);
    // The first completed move is X's, so the hit writes "X".
    EXPECT_EQ(f.Label1(0).Caption(), "X");
    EXPECT_EQ(f.Label1(0).FontSize(), 50);
    EXPECT_EQ(f.Label1(0).BackColor(), vbWhite);

    // Square 1 with entry 0 is a miss, since square 1 pairs with entry 14.
    tk::click(f.Label1(1));
    tk::click(f.Label2(0));   // a miss beeps
    EXPECT_EQ(tk::system().beeps, 1);
    EXPECT_EQ(f.Label3(0).BorderStyle(), 1);
}

TEST_F(MediaThreeInRowTest, PicSoundLaysOutItsPairsMatchesByPictureAndStopsTheClipBeforeTheBeep)
{
    auto& m = RORozoModule;
    // Six pictures but only five clips: the game has five pairs, and the sixth place of the
    // picture order holds -1.
    for (int i = 0; i < 6; ++i)
        m.PSPicturePaths[i] = writePicture(QStringLiteral("ps%1.png").arg(i), QColor::fromHsv(i * 40, 200, 200));
    for (int i = 0; i < 5; ++i)
        m.PSSoundPaths[i] = writeClip(QStringLiteral("ps%1.wav").arg(i));
    // Pictures at places 0..4 show items 1, 3, 0, 2, 4.
    tk::fakeRandom().script({0.5, 0.0, 0.7, 0.3, 0.9});
    frmPS3inRow& f = F<frmPS3inRow>();
    f.Show();
    EXPECT_EQ(m.QuestionSide.toString(), "right");
    EXPECT_EQ(f.game().size(), 5);
    const auto& order = f.pictureOrder();
    ASSERT_EQ((std::vector<int>(order.begin(), order.begin() + 6)), (std::vector<int>{1, 3, 0, 2, 4, -1}));
    QStringList letters;
    for (int j = 0; j < 16; ++j)
        letters << f.Label2(j).Caption();
    EXPECT_EQ(letters.join(""), "ABCDEFGHINOPMLKJ");
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(f.Label1(i).Visible(), i < 5) << i;
        EXPECT_EQ(f.Image1(i).Visible(), i < 5) << i;
        EXPECT_EQ(f.Label2(i).Visible(), i < 5) << i;
    }
    // Squares are numbered from 1, so square 4 reads "5".
    EXPECT_EQ(f.Label1(4).Caption(), "5");

    tk::click(f.Image1(1));   // a picture first does nothing
    EXPECT_TRUE(f.MediaPlayer1.FileName().isEmpty());
    tk::click(f.Label1(0));
    EXPECT_EQ(f.Label1(0).BackColor(), 0xC0FFFF);
    tk::click(f.Image1(0));   // item 1's picture: a miss
    EXPECT_EQ(f.Label1(0).BackColor(), 0xC0C0FF);
    EXPECT_EQ(tk::system().beeps, 1);
    tk::click(f.Label1(0));
    tk::click(f.Image1(2));   // item 0's picture: O claims the square
    const auto& log = tk::media().log;
    // The clip is stopped, and the log shows that one did play.
    EXPECT_FALSE(f.MediaPlayer1.playing());
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(tk::system().beeps, 2);
    EXPECT_EQ(f.Label1(0).Caption(), "O");
    // The claimed picture and its letter hide.
    EXPECT_FALSE(f.Image1(2).Visible());
    EXPECT_FALSE(f.Label2(2).Visible());
}

TEST_F(MediaThreeInRowTest, APictureOrClipThatCannotBeOpenedLeavesItEmptyOrSilent)
{
    pairsWithMedia();
    // Picture 3 becomes bytes that are not a picture, so Show raises the queued box and leaves
    // Image1(3) empty while the others load.
    tk::putFileBytes(RORozoModule.PicturePaths[3].toString(), "not a picture");
    // Square 2's clip cannot be found, so clicking it raises the box and stays silent.
    RORozoModule.SoundPaths[2] = QString("/nowhere/missing.wav");
    frmPic3inRow& p = F<frmPic3inRow>();
    tk::msgBox().answer(vbOK, "p3.png cannot be shown: it is not a picture that can be shown.");
    p.Show();
    EXPECT_TRUE(p.Image1(3).Picture().isNull());
    EXPECT_FALSE(p.Image1(2).Picture().isNull());
    frmSound3inRow& s = F<frmSound3inRow>();
    s.Show();
    tk::msgBox().answer(vbOK, "missing.wav cannot be played: the file is not there.");
    tk::click(s.Label1(2));
    EXPECT_FALSE(s.MediaPlayer1.playing());
    // Entry 13 still pairs with square 2 (15 - 2), so X claims it without the clip.
    tk::click(s.Label2(13));
    EXPECT_EQ(s.Label1(2).Caption(), "X");
}

TEST_F(MediaThreeInRowTest, ReturnAndHelpOfEachScreen)
{
    // Each case names the screen, its front page, a match screen that Return must also unload (or
    // none), and the string id of its help prompt.
    struct Case {
        const char* form;
        const char* front;
        const char* match;
        int help;
    } cases[] = {
        {"frmPic3inRow", "frmPicFront", "frmNewPicOut", 9818},
        {"frmSound3inRow", "frmSoundFront", "frmSepSoundOut", 9843},
        {"frmPS3inRow", "frmPSFront", nullptr, 9831},
    };
    for (const Case& c : cases) {
        // Each case starts from a reset, so one screen's state does not reach the next.
        tk::reset();
        pairsWithMedia();
        // The Pic-Sound screen reads its own picture and clip paths, copied here for four pairs.
        for (int i = 0; i < 4; ++i) {
            RORozoModule.PSPicturePaths[i] = RORozoModule.PicturePaths[i].toString();
            RORozoModule.PSSoundPaths[i] = RORozoModule.SoundPaths[i];
        }
        // The front page is shown and then hidden, so Return has to show it again.
        Forms::get(c.front).Show();
        if (c.match)
            Forms::get(c.match).Load();
        Forms::get(c.front).Hide();
        // All three screens share the ThreeInRowScreen base, which holds HelpPic and Command3.
        auto& f = static_cast<ThreeInRowScreen&>(Forms::get(c.form));
        f.Show();
        tk::msgBox().answer(vbOK, LoadResString(c.help));
        tk::click(f.HelpPic);
        // Help raises exactly one box, with the prompt loaded from the string table.
        EXPECT_EQ(tk::msgBox().history.size(), 1u) << c.form;
        tk::click(f.Command3);
        EXPECT_TRUE(Forms::get(c.front).Visible()) << c.form;
        EXPECT_FALSE(Forms::get(c.form).loaded()) << c.form;
        // Return also unloads the loaded match screen.
        if (c.match) {
            EXPECT_FALSE(Forms::get(c.match).loaded()) << c.form;
        }
    }
}

} // namespace
