// The one lock the programs take on their files: what a wait for it does, and what a change of
// the settings does while another program holds their lock.
#include "runtime/FileAccess.h"
#include "runtime/Seam.h"
#include "runtime/SettingsFile.h"
#include "testkit/TestKit.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <fcntl.h>
#include <unistd.h>

namespace {

class FileLockTest : public tk::ScreenTest {
protected:
    // An exclusive lock on `path`, held as another program holds it, until `release`.
    int holdLock(const QString& path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
        return fd;
    }
};

// A change of the settings while another program changes them waits for its lock off the
// screen's thread, and writes once it lets go; held far too long, the change fails with the
// file as it was, never written without the lock.
TEST_F(FileLockTest, ASettingsChangeWaitsForTheLockAndNeverWritesWithoutIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString conf = dir.filePath("Corvandel.conf");
    rt::SettingsFile settings(conf);
    settings.setValue("Run", "Third", "before");
    const QByteArray before = tk::fileBytes(conf);
    int held = holdLock(conf + ".lock");

    std::vector<bool> offScreen;
    rt::setLockPatience(3, [&] { offScreen.push_back(QThread::currentThread() != QCoreApplication::instance()->thread()); });
    EXPECT_THROW(settings.setValue("Run", "Third", "locked out"), rt::FileLocked);
    EXPECT_EQ(tk::fileBytes(conf), before);
    EXPECT_EQ(offScreen, std::vector<bool>({true, true}));

    rt::setLockPatience(0, [&] {
        if (held >= 0)
            ::close(held);
        held = -1;
    });
    settings.setValue("Run", "Third", "after");
    EXPECT_EQ(held, -1);
    EXPECT_EQ(settings.value("Run", "Third"), std::optional<QString>("after"));
}

// A file system that keeps no locks (a share mounted without them) is used as it is; one that
// keeps them tells a lock held elsewhere.
TEST_F(FileLockTest, AFileSystemWithoutLocksIsUsedAsItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("shared.dat");
    const int held = holdLock(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(tk::lockedElsewhere(fd));
    EXPECT_THROW(rt::lockWhole(fd, rt::LockKind::Shared, false), rt::FileLocked);

    rt::setLockFailure(ENOLCK);
    EXPECT_EQ(rt::lockWhole(fd, rt::LockKind::Exclusive), rt::Locked::NoLocks);
    rt::setLockFailure(0);

    ::close(held);
    EXPECT_FALSE(tk::lockedElsewhere(fd));
    EXPECT_EQ(rt::lockWhole(fd, rt::LockKind::Exclusive, false), rt::Locked::Held);
    ::close(fd);
}

// Only the errors of a file system without locks let a file be used unlocked; a lock held
// elsewhere is told as such, and any other error is thrown as it is: the settings are then
// not changed, unlocked or otherwise.
TEST_F(FileLockTest, OnlyAFileSystemWithoutLocksLetsAChangeGoOnUnlocked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("shared.dat");
    tk::putFileBytes(path, "x");
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    enum Outcome { NoLocks, Locked, Error };
    const struct {
        int error;
        Outcome outcome;
    } cases[] = {
        {ENOLCK, NoLocks}, {EOPNOTSUPP, NoLocks}, {ENOSYS, NoLocks}, {EAGAIN, Locked},
        {EACCES, Locked},  {EBADF, Error},        {EIO, Error},      {EINVAL, Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        rt::setLockFailure(c.error);
        switch (c.outcome) {
        case NoLocks:
            EXPECT_EQ(rt::lockWhole(fd, rt::LockKind::Exclusive, false), rt::Locked::NoLocks);
            break;
        case Locked:
            EXPECT_THROW(rt::lockWhole(fd, rt::LockKind::Exclusive, false), rt::FileLocked);
            break;
        case Error:
            try {
                rt::lockWhole(fd, rt::LockKind::Exclusive, false);
                ADD_FAILURE() << "no error";
            } catch (const rt::FileLocked&) {
                ADD_FAILURE() << "taken as locked";
            } catch (const rt::RuntimeError&) {
            }
            break;
        }
    }
    ::close(fd);

    const QString conf = dir.filePath("Corvandel.conf");
    rt::setLockFailure(0);
    rt::SettingsFile settings(conf);
    settings.setValue("Run", "Third", "before");
    const QByteArray before = tk::fileBytes(conf);
    rt::setLockFailure(EBADF);
    EXPECT_THROW(settings.setValue("Run", "Third", "unlocked"), rt::RuntimeError);
    rt::setLockFailure(0);
    EXPECT_EQ(tk::fileBytes(conf), before);
}

// A wait for a lock the user ends lets the lock go, also when the try under way takes it.
TEST_F(FileLockTest, AWaitForALockTheUserEndsLetsTheLockGo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("shared.dat");
    std::atomic<int> held = holdLock(path);
    rt::Form& f = tk::standIn("frmLockWaiting").form();
    f.Show();
    // The other program lets go once the wait has ended; the try under way then takes the lock.
    std::atomic<bool> waitEnded{false};
    rt::setLockPatience(0, [&] {
        while (!waitEnded)
            std::this_thread::yield();
        ::close(held.exchange(-1));
    });
    qint64 now = 0;
    rt::setFileWaitClock([&] {
        now += 500;
        if (now == 2000)   // the wait has shown itself
            tk::pressKey(f, rt::vbKeyEscape);
        return now;
    });
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_THROW(rt::lockWhole(fd, rt::LockKind::Exclusive), rt::FileLocked);
    EXPECT_EQ(now, 2000);
    waitEnded = true;
    // No lock is left on the file (looked at for a minute at most).
    const int other = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    bool taken = false;
    for (int i = 0; i < 6000 && !taken; ++i) {
        if (held < 0) {
            try {
                taken = rt::lockWhole(other, rt::LockKind::Exclusive, false) == rt::Locked::Held;
            } catch (const rt::FileLocked&) {
            }
        }
        if (!taken)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(taken);
    ::close(other);
    ::close(fd);
}

// A lock another program never lets go is waited for within the safety net of every wait for
// files, however slow its tries: the strip names the file whose lock is waited for, and the
// wait ends at the net with the lock not taken.
TEST_F(FileLockTest, AWaitForALockNeverLetGoEndsAtTheNetNamingTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("shared.dat");
    const int held = holdLock(path);
    rt::Form& f = tk::standIn("frmLockNet").form();
    f.Show();
    // Each try waits until the wait is over: only the net can end it. The tries given up go on
    // on the executor after the test, so what they look at is their own.
    const auto waitEnded = std::make_shared<std::atomic<bool>>(false);
    rt::setLockPatience(0, [waitEnded] {
        while (!*waitEnded)
            std::this_thread::yield();
    });
    qint64 now = 0;
    QString shown;
    rt::setFileWaitClock([&] {
        now += now < 3'000 ? 1'000 : 9'000;
        if (now == 3'000)   // the strip shows from the round after a second's wait
            if (const auto* text = rt::Seam::window(f)->findChild<QLabel*>(QStringLiteral("fileWaitText")))
                shown = text->text();
        return now;
    });
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_THROW(rt::lockWhole(fd, rt::LockKind::Exclusive), rt::FileLocked);
    *waitEnded = true;
    // The net ended it, counted from the wait's first round: in the round it passed.
    EXPECT_GE(now, 1'000 + rt::kFileWaitNetMs);
    EXPECT_LT(now, 10'000 + rt::kFileWaitNetMs);
    EXPECT_EQ(shown.toStdString(), (QStringLiteral("Waiting for another program to let go of the file ") + path).toStdString());
    ::close(fd);
    ::close(held);
}

} // namespace
