// A media player's pause and play state, and the rewind setting it hands to its clip.
#include "runtime/Errors.h"
#include "runtime/Seam.h"
#include "testkit/TestKit.h"

#include <QPushButton>

using namespace rt;

namespace {

class frmClipPause : public Form {
    RT_FORM(frmClipPause)
public:
    frmClipPause() : Form(FormName)
    {
        // The form's size is in the runtime's own units, not pixels.
        setClientSize(6000, 3000);
        // With auto start off, opening a file leaves the clip stopped, so the state checks after
        // setFileName expect mpStopped until Play is called.
        MediaPlayer1.setAutoStart(false);
    }
    MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
};
RT_REGISTER_FORM(frmClipPause)

using MediaPauseTest = tk::ScreenTest;

TEST_F(MediaPauseTest, PauseHoldsAPlayingClipAndPlayGoesOnFromThere)
{
    MediaPlayer& player = F<frmClipPause>().MediaPlayer1;
    EXPECT_EQ(player.PlayState(), mpStopped);
    player.setFileName(tk::writeClip("song.wav"));
    EXPECT_EQ(player.PlayState(), mpStopped);
    player.Pause();   // nothing to hold
    EXPECT_EQ(player.PlayState(), mpStopped);

    player.Play();
    EXPECT_EQ(player.PlayState(), mpPlaying);
    player.Pause();
    EXPECT_EQ(player.PlayState(), mpPaused);
    EXPECT_FALSE(player.playing());
    // Pausing a paused clip sends no second pause to the media kit, as the expected log below
    // shows.
    player.Pause();   // already held
    player.Play();
    EXPECT_EQ(player.PlayState(), mpPlaying);
    player.Pause();
    player.Stop();
    EXPECT_EQ(player.PlayState(), mpStopped);

    const QString clip = tk::mediaPath("song.wav");
    const std::vector<QString> expected{"open(" + clip + ")", "play(" + clip + ")", "pause(" + clip + ")",
                                        "play(" + clip + ")", "pause(" + clip + ")", "stop(" + clip + ")"};
    // `auto` copies the kit's log, so the erase below leaves the kit's own record untouched.
    auto log = tk::media().log;
    // Drops stop calls that name no clip, leaving only the calls made on song.wav to compare in
    // order.
    std::erase_if(log, [](const QString& line) { return line.startsWith("stop(") && line.endsWith("()"); });
    EXPECT_EQ(log, expected);
}

TEST_F(MediaPauseTest, APausedClipIsStoppedByANewFileAndByItsEnd)
{
    MediaPlayer& player = F<frmClipPause>().MediaPlayer1;
    player.setFileName(tk::writeClip("one.wav"));
    player.Play();
    player.Pause();
    // Opening another file while paused stops the player rather than keeping the pause.
    player.setFileName(tk::writeClip("two.wav"));
    EXPECT_EQ(player.PlayState(), mpStopped);

    player.Play();
    // Ending every clip in the kit brings the playing clip to its end, which counts as stopped.
    tk::media().endAll();
    EXPECT_EQ(player.PlayState(), mpStopped);
}

TEST_F(MediaPauseTest, AutoRewindIsOffUntilSetAndReachesTheClip)
{
    MediaPlayer& player = F<frmClipPause>().MediaPlayer1;
    EXPECT_FALSE(player.AutoRewind());
    player.setAutoRewind(true);
    EXPECT_TRUE(player.AutoRewind());
    // The form's one player owns exactly one clip in the kit, so the setting can be checked there.
    ASSERT_EQ(tk::media().clips.size(), 1u);
    EXPECT_TRUE(tk::media().clips[0]->autoRewind);
}

// A clip that cannot be played keeps its ▶, which says why: a file that is gone, one of no
// length; a clip that plays just plays.
TEST_F(MediaPauseTest, PlayOnAClipThatCannotBePlayedSaysWhy)
{
    frmClipPause& f = F<frmClipPause>();
    f.Show();
    MediaPlayer& player = f.MediaPlayer1;
    auto* play = Seam::window(f)->findChild<QPushButton*>("play");
    ASSERT_TRUE(play);
    // With no file yet, the ▶ button cannot be pressed.
    EXPECT_FALSE(play->isEnabled());

    // A missing file throws, yet the ▶ stays enabled so pressing it can explain the failure.
    EXPECT_THROW(player.setFileName(tk::mediaPath("gone.wav")), RuntimeError);
    EXPECT_TRUE(play->isEnabled());
    // The expected message and its answer are queued before the click that raises it.
    tk::msgBox().answer(vbOK, "gone.wav cannot be played: the file is not there.");
    play->click();
    // Lets the click's queued work run before the state is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(player.PlayState(), mpStopped);

    // The zero length is set before the file is written, so the clip opens with no sound.
    tk::media().setDuration("silent.wav", 0);
    player.setFileName(tk::writeClip("silent.wav"));
    tk::msgBox().answer(vbOK, "silent.wav cannot be played: it holds no sound that can be played.");
    play->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(player.PlayState(), mpStopped);

    player.setFileName(tk::writeClip("song.wav"));
    play->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(player.PlayState(), mpPlaying);
    // Only the two failed plays showed a message; the good clip raised none, and no queued answer
    // went unmatched.
    ASSERT_EQ(tk::msgBox().history.size(), 2u);
    EXPECT_EQ(tk::msgBox().history[0].title, "Cannot Play Sound");
    EXPECT_TRUE(tk::msgBox().failures.empty());
}

} // namespace
