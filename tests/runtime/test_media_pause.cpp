// A media player's pause and play state, and the rewind setting it hands to its clip.
#include "testkit/TestKit.h"

using namespace rt;

namespace {

class frmClipPause : public Form {
    RT_FORM(frmClipPause)
public:
    frmClipPause() : Form(FormName)
    {
        setClientSize(6000, 3000);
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
    player.Pause();   // already held
    player.Play();
    EXPECT_EQ(player.PlayState(), mpPlaying);
    player.Pause();
    player.Stop();
    EXPECT_EQ(player.PlayState(), mpStopped);

    const QString clip = tk::mediaPath("song.wav");
    const std::vector<QString> expected{"open(" + clip + ")", "play(" + clip + ")", "pause(" + clip + ")",
                                        "play(" + clip + ")", "pause(" + clip + ")", "stop(" + clip + ")"};
    auto log = tk::media().log;
    std::erase_if(log, [](const QString& line) { return line.startsWith("stop(") && line.endsWith("()"); });
    EXPECT_EQ(log, expected);
}

TEST_F(MediaPauseTest, APausedClipIsStoppedByANewFileAndByItsEnd)
{
    MediaPlayer& player = F<frmClipPause>().MediaPlayer1;
    player.setFileName(tk::writeClip("one.wav"));
    player.Play();
    player.Pause();
    player.setFileName(tk::writeClip("two.wav"));
    EXPECT_EQ(player.PlayState(), mpStopped);

    player.Play();
    tk::media().endAll();
    EXPECT_EQ(player.PlayState(), mpStopped);
}

TEST_F(MediaPauseTest, AutoRewindIsOffUntilSetAndReachesTheClip)
{
    MediaPlayer& player = F<frmClipPause>().MediaPlayer1;
    EXPECT_FALSE(player.AutoRewind());
    player.setAutoRewind(true);
    EXPECT_TRUE(player.AutoRewind());
    ASSERT_EQ(tk::media().clips.size(), 1u);
    EXPECT_TRUE(tk::media().clips[0]->autoRewind);
}

} // namespace
