// The picture, sound and Pic-Sound pelmanism screens: how their cards are lettered, pictures
// turned up and down, clips played and stopped, and a picture that cannot be opened.
#include "MatchFixture.h"

#include "activities/matching/frmPSPel1.h"
#include "activities/matching/frmPSPel2.h"
#include "activities/matching/frmPicPel1.h"
#include "activities/matching/frmPicPel2.h"
#include "activities/matching/frmSoundPel1.h"
#include "activities/matching/frmSoundPel2.h"
#include "runtime/Services.h"
#include "shell/StringTable.h"

using namespace rt;
using namespace matchtest;

namespace {

// Back colours of unturned top and bottom cards in the media screens.
constexpr OleColor kPelmanismMediaTopBack = 0xC0E0FF;
constexpr OleColor kBottomBack = 0xC0C0FF;

class MediaPelmanismTest : public tk::ScreenTest {
protected:
    // n generated pairs ("answer k" reversed at the bottom) with a picture and a clip each.
    void pairsWithMedia(int n)
    {
        // Pictures get hues 20 degrees apart, so no two of them look alike.
        setGeneratedData(n);
        auto& m = RORozoModule;
        for (int i = 0; i < n; ++i) {
            m.PicturePaths[i] = writePicture(QStringLiteral("p%1.png").arg(i), QColor::fromHsv(i * 20, 200, 200));
            m.SoundPaths[i] = writeClip(QStringLiteral("s%1.wav").arg(i));
        }
    }
    // Pic-Sound: `pictures` pictures and `clips` clips; picture i is drawn at bottom card
    // order(i) as the script says.
    void picSound(int pictures, int clips)
    {
        // Also sets the banner and the exercise file name that the screens put in their caption.
        auto& m = RORozoModule;
        for (int i = 0; i < pictures; ++i)
            m.PSPicturePaths[i] = writePicture(QStringLiteral("ps%1.png").arg(i), QColor::fromHsv(i * 40, 200, 200));
        for (int i = 0; i < clips; ++i)
            m.PSSoundPaths[i] = writeClip(QStringLiteral("ps%1.wav").arg(i));
        m.CaptionBanner = "Corvandel";
        m.ExerciseFileName = "sounds.QSS";
    }
    static int partner(int pairs, int top) { return pairs - 1 - top; }
};

// Joins the first n captions of a control array with single spaces.
QString captions(const ControlArray<Label>& labels, int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << labels(i).Caption();
    return l.join(' ');
}

TEST_F(MediaPelmanismTest, EachScreenLettersOrNumbersItsTopCardsRowByRowFromTheTopLeft)
{
    // Picture and sound one-player screens lay 8 cards in rows of 7 from the bottom, so card 7 in
    // the upper row is A; the two-player ones use rows of 6, making cards 6 and 7 A and B.
    // Pic-Sound numbers its top cards in the same way and letters its bottom cards.
    struct Case {
        const char* form;
        QString top;
        QString bottom;
    } cases[] = {
        {"frmPicPel1", "B C D E F G H A", "1 2 3 4 5 6 7 8"},   // rows 13-15, 7-12, 0-6
        {"frmSoundPel1", "B C D E F G H A", "1 2 3 4 5 6 7 8"},
        {"frmPicPel2", "C D E F G H A B", "1 2 3 4 5 6 7 8"},   // rows 12-15, 6-11, 0-5
        {"frmSoundPel2", "C D E F G H A B", "1 2 3 4 5 6 7 8"},
        {"frmPSPel1", "3 4 5 6 7 8 1 2", "A\r B\r C\r D\r E\r F\r G\r H\r"},
        {"frmPSPel2", "3 4 5 6 7 8 1 2", "A\r B\r C\r D\r E\r F\r G\r H\r"},
    };
    for (const Case& c : cases) {
        tk::reset();
        pairsWithMedia(8);
        picSound(8, 8);
        auto& f = static_cast<PelmanismScreen&>(Forms::get(c.form));
        f.Show();
        EXPECT_EQ(captions(f.Label1, 8), c.top) << c.form;
        EXPECT_EQ(captions(f.Label2, 8), c.bottom) << c.form;
        // Slot 8, past the 8 pairs, stays hidden in both grids.
        EXPECT_FALSE(f.Label1(8).Visible() || f.Label2(8).Visible()) << c.form;
    }
}

TEST_F(MediaPelmanismTest, APictureTurnsUpInAYellowFrameInPlaceOfItsLetterAndAMissTurnsDownWithTheNextAttempt)
{
    const int n = 3;
    pairsWithMedia(n);
    frmPicPel1& f = F<frmPicPel1>();
    f.Show();
    EXPECT_EQ(f.Caption(), "Pelmanism - One Player - Corvandel - animals.QXL");
    EXPECT_FALSE(f.Image1(0).Visible());
    // Picture-game faces use 20 points at a width of 2415.
    EXPECT_EQ(f.Label6(0).FontSize(), 20);
    EXPECT_EQ(f.Label6(0).Width(), 2415);

    const QString letter = f.Label1(1).Caption();
    EXPECT_FALSE(letter.isEmpty());
    tk::click(f.Label1(1));
    EXPECT_TRUE(f.Image1(1).Visible());
    EXPECT_EQ(f.Label1(1).BackColor(), vbYellow);
    EXPECT_EQ(f.Label1(1).Caption(), "");   // no letter peeps out round the picture
    // With 3 pairs bottom 0 is top 2's partner, so pairing it with top 1 is a miss, and it beeps.
    tk::click(f.Label2(0));   // a miss: the frame stays yellow
    EXPECT_EQ(tk::system().beeps, 1);
    EXPECT_EQ(f.Label1(1).BackColor(), vbYellow);
    EXPECT_TRUE(f.Label6(0).Visible());

    // Bottom 2, top 0's partner, opens the next attempt, which first turns the miss down: the
    // picture is hidden, the back colour and letter come back and bottom face 0 is hidden.
    tk::click(f.Label2(partner(n, 0)));
    EXPECT_FALSE(f.Image1(1).Visible());
    EXPECT_EQ(f.Label1(1).BackColor(), kPelmanismMediaTopBack);
    EXPECT_EQ(f.Label1(1).Caption(), letter);
    EXPECT_FALSE(f.Label6(0).Visible());
    // Completing the pair with its top card afterwards disables the top's picture along with the
    // cards and leaves a white frame with no letter.
    tk::click(f.Label1(0));
    EXPECT_EQ(tk::system().beeps, 2);
    for (Control* c : std::initializer_list<Control*>{&f.Label1(0), &f.Image1(0), &f.Label2(2), &f.Label6(2)})
        EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
    EXPECT_EQ(f.Label1(0).BackColor(), vbWhite);
    EXPECT_EQ(f.Label1(0).Caption(), "");
    EXPECT_EQ(f.Label4(0).Caption(), "1");
    EXPECT_EQ(f.Label5(1).Caption(), "2");
}

TEST_F(MediaPelmanismTest, APictureThatCannotBeOpenedLeavesItsFrameEmptyAndTheGameOpens)
{
    pairsWithMedia(3);
    // One path names no file and another names a file holding text bytes; both failures are
    // reported in one message, which the test-kit box answers OK.
    RORozoModule.PicturePaths[1] = tk::system().documentsDir + "missing.png";
    tk::putFileBytes(tk::system().documentsDir + "broken.png", "not a picture");
    RORozoModule.PicturePaths[2] = tk::system().documentsDir + "broken.png";
    frmPicPel2& f = F<frmPicPel2>();
    tk::msgBox().answer(vbOK, "missing.png cannot be shown: the file is not there.\r"
                              "broken.png cannot be shown: it is not a picture that can be shown.");
    f.Show();
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(f.Image1(0).Picture().isNull());
    // Picture 0 loads normally, the two failed ones stay empty, and a failed card still turns up
    // in a yellow frame.
    EXPECT_TRUE(f.Image1(1).Picture().isNull());
    EXPECT_TRUE(f.Image1(2).Picture().isNull());
    tk::click(f.Label1(1));
    EXPECT_EQ(f.Label1(1).BackColor(), vbYellow);
}

TEST_F(MediaPelmanismTest, AClipThatCannotBeOpenedLeavesItsCardSilentAndTheGameGoesOn)
{
    pairsWithMedia(2);
    RORozoModule.PSPicturePaths[0] = RORozoModule.PicturePaths[0].toString();
    RORozoModule.PSPicturePaths[1] = RORozoModule.PicturePaths[1].toString();
    RORozoModule.PSSoundPaths[0] = tk::system().documentsDir + "missing.wav";
    RORozoModule.PSSoundPaths[1] = RORozoModule.SoundPaths[1];
    tk::fakeRandom().script({0.0, 0.6});   // pictures in pair order
    frmPSPel2& f = F<frmPSPel2>();
    f.Show();
    tk::msgBox().answer(vbOK, "missing.wav cannot be played: the file is not there.");
    tk::click(f.Label1(0));
    EXPECT_EQ(f.Label1(0).BackColor(), vbYellow);
    EXPECT_FALSE(f.MediaPlayer1.playing());
    tk::click(f.Label2(0));
    EXPECT_EQ(f.Label5(0).Caption(), "1");
    // Two-player Pic-Sound credits X and colours the found bottom card 0xFFFF80, the same colour
    // as X's pairs in the two-player sound screen.
    EXPECT_EQ(f.Label2(0).BackColor(), 0xFFFF80);
}

TEST_F(MediaPelmanismTest, TheSoundCardComesFirstAndAMissedClipPlaysOnUntilTheNextSoundCard)
{
    const int n = 3;
    pairsWithMedia(n);
    frmSoundPel1& f = F<frmSoundPel1>();
    f.Show();
    // Sound faces are wider, 2655 twips, at 20 points.
    EXPECT_EQ(f.Label6(0).FontSize(), 20);
    EXPECT_EQ(f.Label6(0).Width(), 2655);

    tk::click(f.Label2(0));   // a text card first does nothing
    EXPECT_FALSE(f.Label6(0).Visible());
    EXPECT_TRUE(f.MediaPlayer1.FileName().isEmpty());

    tk::click(f.Label1(0));
    EXPECT_EQ(f.Label1(0).BackColor(), vbYellow);
    EXPECT_EQ(f.MediaPlayer1.FileName(), RORozoModule.SoundPaths[0]);
    EXPECT_TRUE(f.MediaPlayer1.playing());
    tk::click(f.Label1(1));   // another sound card while one is up: not played
    EXPECT_EQ(f.MediaPlayer1.FileName(), RORozoModule.SoundPaths[0]);

    tk::click(f.Label2(0));   // a miss: the clip plays on
    EXPECT_TRUE(f.Label6(0).Visible());
    EXPECT_TRUE(f.MediaPlayer1.playing());
    EXPECT_EQ(f.Label5(1).Caption(), "1");

    tk::click(f.Label1(1));   // the next sound card stops it and turns the pair down
    EXPECT_EQ(f.Label1(0).BackColor(), kPelmanismMediaTopBack);
    EXPECT_FALSE(f.Label6(0).Visible());
    EXPECT_EQ(f.MediaPlayer1.FileName(), RORozoModule.SoundPaths[1]);
    // The order is read from the test-kit media log: the old clip's stop must come before the new
    // clip's play.
    const auto& log = tk::media().log;
    const auto stop0 = std::find(log.begin(), log.end(), "stop(" + RORozoModule.SoundPaths[0] + ")");
    const auto play1 = std::find(log.begin(), log.end(), "play(" + RORozoModule.SoundPaths[1] + ")");
    EXPECT_TRUE(stop0 < play1);

    tk::click(f.Label2(partner(n, 1)));   // a match stops the clip
    EXPECT_FALSE(f.MediaPlayer1.playing());
    EXPECT_EQ(f.Label1(1).BackColor(), vbWhite);
    EXPECT_FALSE(f.Label6(partner(n, 1)).Enabled());
    // Sound screens do not beep here: neither the miss nor the match above did.
    EXPECT_EQ(tk::system().beeps, 0);

    // Help stops the clip first.
    tk::click(f.Label1(2));
    ASSERT_TRUE(f.MediaPlayer1.playing());
    // The instructions for this screen are resource 9847, answered OK by the test-kit box.
    tk::msgBox().answer(vbOK, LoadResString(9847));
    tk::click(f.HelpPic);
    EXPECT_FALSE(f.MediaPlayer1.playing());
}

TEST_F(MediaPelmanismTest, TwoPlayerSoundPairsTakeTheFinderColourWithoutABeep)
{
    const int n = 3;
    pairsWithMedia(n);
    frmSoundPel2& f = F<frmSoundPel2>();
    f.Show();
    // Two-player sound faces are 960 twips high.
    EXPECT_EQ(f.Label7(0).Height(), 960);
    // X matches top 0 with bottom 2; O misses with top 1 and bottom 0; X then matches top 2 with
    // bottom 0, since partner(3, 2) is 0.
    tk::click(f.Label1(0));
    tk::click(f.Label2(partner(n, 0)));
    tk::click(f.Label1(1));
    tk::click(f.Label2(0));   // O misses
    tk::click(f.Label1(2));
    tk::click(f.Label2(0));   // X finds the last pair
    EXPECT_EQ(f.Label1(0).BackColor(), 0xFFFF80);
    EXPECT_EQ(f.Label7(0).BackColor(), 0xFFFF80);
    EXPECT_EQ(f.Label5(0).Caption(), "2");
    EXPECT_EQ(f.Label5(1).Caption(), "0");
    // After X's last pair O's name carries the turn border, so the turn passed even on the final
    // find.
    EXPECT_EQ(f.Label3(1).BorderStyle(), 1);
    EXPECT_EQ(tk::system().beeps, 0);
}

TEST_F(MediaPelmanismTest, PicSoundPlaysTheSmallerRunAndMatchesByPicture)
{
    // Six pictures and seven clips: the game plays the smaller run, 6 pairs, and hides slot 6.
    picSound(6, 7);
    // Bottom cards 0..5 show pictures 2, 0, 3, 1, 5, 4.
    tk::fakeRandom().script({0.2, 0.5, 0.0, 0.4, 0.9, 0.7});
    frmPSPel1& f = F<frmPSPel1>();
    f.Show();
    EXPECT_EQ(f.pairs(), 6);
    EXPECT_EQ(f.Label4(1).Caption(), "6");
    EXPECT_FALSE(f.Label1(6).Visible());
    EXPECT_FALSE(f.Label2(6).Visible());
    // Pic-Sound top faces here are 19-point bold.
    EXPECT_EQ(f.Label1(0).FontSize(), 19);
    EXPECT_TRUE(f.Label1(0).FontBold());
    const auto& order = f.pictureOrder();
    // The seventh entry, past the pairs, is -1.
    ASSERT_EQ((std::vector<int>(order.begin(), order.begin() + 7)), (std::vector<int>{2, 0, 3, 1, 5, 4, -1}));
    EXPECT_FALSE(f.Image1(0).Visible());

    tk::click(f.Label1(0));   // picture 0 lies on bottom card 1
    tk::click(f.Label2(0));   // a miss: picture 2 shows in a yellow frame
    EXPECT_TRUE(f.Image1(0).Visible());
    EXPECT_EQ(f.Label2(0).BackColor(), vbYellow);
    // Top 0 again opens a new attempt, which turns the missed picture down and brings back the
    // bottom back colour; bottom 1 then completes the pair.
    tk::click(f.Label1(0));
    EXPECT_FALSE(f.Image1(0).Visible());
    EXPECT_EQ(f.Label2(0).BackColor(), kBottomBack);
    tk::click(f.Label2(1));
    EXPECT_FALSE(f.Image1(1).Enabled());
    EXPECT_FALSE(f.Label2(1).Enabled());
    EXPECT_EQ(f.Label2(1).BackColor(), vbWhite);
    // A match stops any clip and gives no beep; one pair is now matched.
    EXPECT_FALSE(f.MediaPlayer1.playing());
    EXPECT_EQ(tk::system().beeps, 0);
    EXPECT_EQ(f.Label4(0).Caption(), "1");

    // Restart draws a new order and deals a new game.
    tk::fakeRandom().script({0.0, 0.2, 0.4, 0.6, 0.8, 0.9});
    tk::click(f.Command2);
    frmPSPel1& again = F<frmPSPel1>();
    // Only the first entry of the new order is checked, along with the previously matched bottom
    // card being enabled again.
    EXPECT_EQ(again.pictureOrder()[0], 0);
    EXPECT_TRUE(again.Label2(1).Enabled());
    EXPECT_EQ(again.Label4(0).Caption(), "0");
}

TEST_F(MediaPelmanismTest, ReturnGoesToTheFamilyFrontPageAndClosesItsMatchScreen)
{
    struct Case {
        const char* form;
        const char* front;
        const char* match;
    } cases[] = {
        {"frmPicPel1", "frmPicFront", "frmNewPicOut"},
        {"frmSoundPel2", "frmSoundFront", "frmSepSoundOut"},
        {"frmPSPel1", "frmPSFront", nullptr},
    };
    // Each family's Return shows its own front page and unloads the screen; frmPSPel1 has no match
    // screen to close.
    for (const Case& c : cases) {
        tk::reset();
        pairsWithMedia(4);
        picSound(4, 4);
        Forms::get(c.front).Show();
        if (c.match)
            Forms::get(c.match).Load();
        Forms::get(c.front).Hide();
        auto& f = static_cast<PelmanismScreen&>(Forms::get(c.form));
        f.Show();
        tk::click(f.Command3);
        EXPECT_TRUE(Forms::get(c.front).Visible()) << c.form;
        EXPECT_FALSE(Forms::get(c.form).loaded()) << c.form;
        if (c.match) {
            EXPECT_FALSE(Forms::get(c.match).loaded()) << c.form;
        }
    }
}

} // namespace
