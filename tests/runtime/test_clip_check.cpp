// Whether a file is a clip is what the media library says of it, however late its answer
// comes: only a safety net far above any real answer ends the wait, and a file it gives no
// answer on by then is not checked, never taken for no clip.
#include "runtime/MediaModule.h"
#include "testkit/SlowMedia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ClipCheckTest, TheLibrarysAnswerDecidesHoweverLateItComesUpToTheSafetyNet)
{
    QTemporaryDir dir;
    for (const char* name : {"late.wav", "none.wav", "silent.wav"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
    }
    tk::SlowMedia slow;
    slow.answer("late.wav", 1'500, tk::SlowMedia::kStepMs);   // ten times the wait once allowed
    slow.answer("none.wav", 0, tk::SlowMedia::kStepMs);
    slow.neverAnswer("silent.wav");
    const std::unique_ptr<rt::MediaService> media = slow.media();
    const struct {
        const char* name;
        rt::ClipCheck check;
        double seconds;   // the length a clip of it gives
        int givenUp;
    } cases[] = {
        {"late.wav", rt::ClipCheck::Plays, 1.5, 0},
        {"none.wav", rt::ClipCheck::DoesNotPlay, 0, 0},
        {"silent.wav", rt::ClipCheck::NotChecked, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int probes = slow.probes(), givenUp = slow.givenUp();
        const QString path = dir.filePath(c.name);
        EXPECT_EQ(media->check(path), c.check);
        const std::unique_ptr<rt::MediaClip> clip = media->createClip();
        clip->open(path);
        EXPECT_EQ(clip->duration(), c.seconds);
        EXPECT_EQ(clip->duration(), c.seconds);   // asked of the library once
        EXPECT_EQ(slow.probes() - probes, 2);
        EXPECT_EQ(slow.givenUp() - givenUp, c.givenUp);
    }
    // What is no regular file is no clip, and the library is not asked.
    QDir(dir.path()).mkpath("folder.wav");
    const int probes = slow.probes();
    EXPECT_EQ(media->check(dir.filePath("folder.wav")), rt::ClipCheck::DoesNotPlay);
    EXPECT_EQ(media->check(dir.filePath("gone.wav")), rt::ClipCheck::DoesNotPlay);
    EXPECT_EQ(slow.probes(), probes);
}

} // namespace
