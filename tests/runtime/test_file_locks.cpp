// The one lock the programs take on their files: what a wait for it does, and what a change of
// the settings does while another program holds their lock.
#include "runtime/FileAccess.h"
#include "runtime/SettingsFile.h"
#include "testkit/TestKit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cerrno>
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
    rt::setLockPatience(3, [&] { offScreen.push_back(QThreadPool::globalInstance()->contains(QThread::currentThread())); });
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
    EXPECT_TRUE(rt::lockedElsewhere(fd));
    EXPECT_THROW(rt::lockWhole(fd, rt::LockKind::Shared, false), rt::FileLocked);

    rt::setLockFailure(ENOLCK);
    EXPECT_EQ(rt::lockWhole(fd, rt::LockKind::Exclusive), rt::Locked::NoLocks);
    EXPECT_FALSE(rt::lockedElsewhere(fd));
    rt::setLockFailure(0);

    ::close(held);
    EXPECT_FALSE(rt::lockedElsewhere(fd));
    EXPECT_EQ(rt::lockWhole(fd, rt::LockKind::Exclusive, false), rt::Locked::Held);
    ::close(fd);
}

} // namespace
