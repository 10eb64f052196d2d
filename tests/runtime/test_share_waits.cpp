// The runtime's waits for files on a real share that stalls (tk::FuseShare): a copy waits on the
// job layer while the screen's thread handles its events and touches nothing on the share; a
// copy given up at the safety net leaves nothing under its name, nor a temporary, once the share
// answers again; the settings' lock holds across programs on a share, and a share without locks
// is used as it is.
#include "runtime/FileAccess.h"
#include "runtime/SettingsFile.h"
#include "runtime/TextFile.h"
#include "testkit/FuseShare.h"
#include "testkit/TestKit.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWidget>

#include <fcntl.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

namespace share = tk::share;

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Bytes enough for a copy to read in several parts.
QByteArray clipBytes()
{
    QByteArray bytes(150'000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    return bytes;
}

// Counts the copies that have ended (placed, dropped or failed, their temporary gone), and
// waits for them; the watch is taken away when it goes.
class CopyEnds {
public:
    CopyEnds()
    {
        rt::setCopyWatch([state = state_](const QString&, bool ended) {
            if (!ended)
                return;
            std::lock_guard lock(state->mutex);
            ++state->ended;
            state->changed.notify_all();
        });
    }
    ~CopyEnds() { rt::setCopyWatch({}); }
    // True once `count` copies have ended (a safety net of a minute for one that never does).
    bool waitFor(int count)
    {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, std::chrono::minutes(1), [&] { return state_->ended >= count; });
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        int ended = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

TEST(ShareWaits, ACopyFromAHeldShareWaitsWithTheScreensThreadFreeAndIsPlacedOnceReleased)
{
    tk::FuseShare share;
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    tk::putFileBytes(share.folder("clip.wav"), clipBytes());
    QWidget window;   // a window shown, which the screen's thread keeps drawing as it waits
    window.show();
    share.hold(share::Read, {"clip.wav"});
    tk::ReleasedWhenHeld released(share);
    const int screensCalls = share.callsFrom();

    EXPECT_TRUE(rt::copyFileOnFiles(share.path("clip.wav"), local.filePath("clip.wav")));
    // The screen's thread handled its events while the copy waited, and asked nothing of the
    // share itself.
    EXPECT_EQ(released.fired(), 1);
    EXPECT_EQ(share.heldTotal(), 1);
    EXPECT_EQ(share.callsFrom(), screensCalls);
    EXPECT_EQ(tk::fileBytes(local.filePath("clip.wav")), clipBytes());
}

// Wherever the share stalls, the source's reads or the destination's making or writing, the wait
// ends at the safety net with nothing copied; once the share answers the copy stops, and neither
// the file nor its temporary is ever seen in the destination.
TEST(ShareWaits, ACopyGivenUpAtTheNetLeavesNothingUnderItsNameOnceTheShareAnswers)
{
    struct Case {
        const char* what;
        bool sourceOnShare;   // else the destination folder lies on the share
        std::uint32_t held;
    };
    const Case cases[] = {
        {"the source's reads", true, share::Read},
        {"the temporary's making", false, share::Create},
        {"the temporary's writing", false, share::Write},
    };
    tk::FuseShare share;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir local;
        ASSERT_TRUE(local.isValid());
        // Each case in a folder of its own on the share.
        const QString onShare = QString::number(&c - cases);
        ASSERT_TRUE(QDir().mkpath(share.folder(onShare)));
        const QString source = c.sourceOnShare ? share.path(onShare + "/clip.wav") : local.filePath("clip.wav");
        tk::putFileBytes(c.sourceOnShare ? share.folder(onShare + "/clip.wav") : source, clipBytes());
        const QString destinationFolder = c.sourceOnShare ? local.path() + "/sounds" : share.path(onShare);
        const QString seenFolder = c.sourceOnShare ? destinationFolder : share.folder(onShare);
        ASSERT_TRUE(QDir().mkpath(seenFolder));
        tk::putFileBytes(seenFolder + "/kept.wav", "kept");
        const QStringList before = entries(seenFolder);

        CopyEnds ends;
        auto now = std::make_shared<std::atomic<qint64>>(0);
        rt::setFileWaitClock([now] { return now->fetch_add(30'000); });
        const auto steadyAgain = qScopeGuard([] { rt::setFileWaitClock({}); });
        share.hold(c.held);
        EXPECT_FALSE(rt::copyFileOnFiles(source, destinationFolder + "/clip.wav"));
        EXPECT_GE(now->load(), rt::kFileWaitNetMs);
        EXPECT_GE(share.heldCount(), 1);
        EXPECT_FALSE(QFile::exists(seenFolder + "/clip.wav"));

        share.release();
        EXPECT_TRUE(ends.waitFor(1));
        EXPECT_EQ(entries(seenFolder), before);
    }
}

// The settings' lock file on a share: a change waits for another program's lock and never
// writes without it; on a share mounted without locks the change is made as it is.
TEST(ShareWaits, SettingsOnAShareKeepTheirLockAndAShareWithoutLocksIsUsedAsItIs)
{
    tk::FuseShare share;
    const QString conf = share.path("Corvandel.conf");
    rt::SettingsFile settings(conf);
    settings.setValue("Run", "Third", "before");
    const QByteArray before = tk::fileBytes(share.folder("Corvandel.conf"));

    // Another program's lock, taken through the share.
    const int other = ::open(QFile::encodeName(conf + ".lock").constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);
    rt::setLockPatience(3, [] {});
    const auto patientAgain = qScopeGuard([] { rt::setLockPatience(0, nullptr); });
    EXPECT_THROW(settings.setValue("Run", "Third", "locked out"), rt::FileLocked);
    EXPECT_EQ(tk::fileBytes(share.folder("Corvandel.conf")), before);

    share.noLocks();
    settings.setValue("Run", "Third", "no locks");
    ::close(other);
    EXPECT_EQ(settings.value("Run", "Third"), std::optional<QString>("no locks"));
}

} // namespace
