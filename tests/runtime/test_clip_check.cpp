// Whether a file is a clip is what the media library says of it, however late its answer
// comes: only a safety net far above any real answer ends the wait, and a file it gives no
// answer on by then is not checked, never taken for no clip.
#include "runtime/FileAccess.h"
#include "runtime/MediaModule.h"
#include "runtime/Services.h"
#include "testkit/FuseShare.h"
#include "testkit/SlowMedia.h"
#include "testkit/TestKit.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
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

// The clips of an exercise on a share, checked together: each clip's name is asked of the share
// once and its file opened once, its head read there and given to the library (no look at
// whether it is a file before); what is no regular file is no clip, the library not asked. On
// a share that stops answering they are not checked, and the share is out of reach for the
// rest of the action, named by the folder the wait stopped at.
TEST(ClipCheckTest, ClipsOnAShareAreEachLookedAtOnceAndAShareThatStopsAnsweringIsNamed)
{
    tk::FuseShare share;
    QDir(share.folder()).mkpath("sounds/folder.wav");
    for (const char* name : {"a.wav", "b.wav"})
        tk::putFileBytes(share.folder(QStringLiteral("sounds/") + name), "RIFF");
    tk::SlowMedia slow;
    std::unique_ptr<rt::MediaService> doubles = std::move(rt::services().media);
    const auto restore = qScopeGuard([&] { rt::services().media = std::move(doubles); });
    slow.install();
    const auto clip = [&](const char* name) { return share.path(QStringLiteral("sounds/") + name); };

    const std::vector<rt::ClipCheck> checks =
        rt::CheckClips({clip("a.wav"), clip("b.wav"), clip("folder.wav"), clip("gone.wav"), QString()});
    EXPECT_EQ(checks, std::vector<rt::ClipCheck>({rt::ClipCheck::Plays, rt::ClipCheck::Plays,
                                                  rt::ClipCheck::DoesNotPlay, rt::ClipCheck::DoesNotPlay,
                                                  rt::ClipCheck::DoesNotPlay}));
    EXPECT_EQ(slow.probes(), 2);
    for (const char* name : {"a.wav", "b.wav", "gone.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(share.operationsOn(tk::share::Lookup, name), 1);
    }
    EXPECT_EQ(share.operationsOn(tk::share::Open, "a.wav"), 1);
    EXPECT_EQ(share.operationsOn(tk::share::Read, "a.wav"), 1);
    // The folder the clips lie in is walked to once for all of them.
    EXPECT_EQ(share.operationsOn(tk::share::Lookup, "sounds"), 1);

    // The share stops answering: the safety net passes in a few rounds of the wait.
    share.hold(tk::share::All);
    slow.moveAlsoWhile([&share] { return share.heldCount() > 0; });
    {
        const rt::FileAction action;
        EXPECT_EQ(rt::CheckClips({clip("a.wav"), clip("b.wav")}),
                  std::vector<rt::ClipCheck>(2, rt::ClipCheck::NotChecked));
        const std::vector<rt::FileAction::Unreached> unreached = action.unreached();
        ASSERT_EQ(unreached.size(), 1u);
        EXPECT_EQ(unreached[0].share, share.path());
        EXPECT_EQ(unreached[0].why, rt::FileWait::OutOfReach);
        EXPECT_EQ(slow.probes(), 2);
    }
    slow.moveAlsoWhile({});
    share.release();
}

} // namespace
