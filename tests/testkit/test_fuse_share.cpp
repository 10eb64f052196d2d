// The test share itself: what it holds waits until released, and nothing else does; it slows
// what it is told to; it answers locks, or refuses them as a share without locks does; and it
// leaves no mount behind.
#include "testkit/FuseShare.h"
#include "testkit/TestKit.h"

#include "runtime/Errors.h"
#include "runtime/FileAccess.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

namespace share = tk::share;

// Reads this process's mount table and looks for the path with a space on each side, as mountinfo
// separates its fields by spaces. The spaces keep a mount at /tmp/ab from passing for /tmp/a. A
// table that cannot be opened counts as not mounted.
bool mounted(const QString& path)
{
    QFile mounts("/proc/self/mountinfo");
    return mounts.open(QIODevice::ReadOnly) && mounts.readAll().contains(' ' + QFile::encodeName(path) + ' ');
}

// One kind of hold the first test tries. It has a name for the trace, the share's operation bits
// to hold, and the look a program thread makes at the held file.
struct Held {
    const char* what;
    std::uint32_t ops;
    // What a thread of the program does on the share: the size it found.
    qint64 (*look)(const QString& path);
};

// Both looks give the file's size, 7 for "seven b". A failed stat gives -1, so no look can return
// the -2 the test starts from.
const Held kHeld[] = {
    {"stat", share::Stat, [](const QString& path) {
         struct stat st;
         return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_size) : -1;
     }},
    {"read", share::Read, [](const QString& path) { return qint64(tk::fileBytes(path).size()); }},
};

TEST(FuseShareTest, WhatIsHeldWaitsOnItsThreadUntilReleasedAndNothingElseDoes)
{
    // Each kind runs on a share of its own, so no hold or count carries over from the previous
    // kind.
    for (const Held& held : kHeld) {
        SCOPED_TRACE(held.what);
        tk::FuseShare share;
        ASSERT_TRUE(mounted(share.path()));
        tk::putFileBytes(share.folder("held.txt"), "seven b");
        tk::putFileBytes(share.folder("other.txt"), "other");
        share.hold(held.ops, {"held.txt"});

        // -2 is a value neither look returns. Still finding it after waitHeld shows the look is
        // stuck inside the share.
        std::atomic<qint64> found{-2};
        std::thread program([&] { found = held.look(share.path("held.txt")); });
        // These are EXPECTs, not ASSERTs. An ASSERT returning here would leave `program` joinable,
        // and destroying a joinable std::thread ends the process.
        const bool waits = share.waitHeld();
        EXPECT_TRUE(waits);
        EXPECT_EQ(found, -2);
        EXPECT_EQ(share.heldCount(), 1);
        // Another name, and the same name's other operations, go on meanwhile.
        EXPECT_EQ(tk::fileBytes(share.path("other.txt")), "other");
        // With stat held, QFile::exists would itself stat held.txt and wait. So the same name's
        // other operations are only tried when reads are held.
        if (held.ops != share::Stat) {
            EXPECT_TRUE(QFile::exists(share.path("held.txt")));
        }
        EXPECT_GT(share.callsFrom(), 0);

        // Release comes before join. Joining first would wait forever on the held look.
        share.release();
        program.join();
        EXPECT_EQ(found, 7);
        EXPECT_EQ(share.heldCount(), 0);
        // heldTotal keeps counting holds met over the share's life, while heldCount drops back to
        // 0 on release.
        EXPECT_EQ(share.heldTotal(), 1);
        // Released is released: the same look goes through now.
        EXPECT_EQ(held.look(share.path("held.txt")), 7);
    }
}

// Each kind of operation a test may hold is held where a program meets it, and goes on once
// released: a kind the share passed on under another name would never hold what it says.
TEST(FuseShareTest, EachKindOfOperationIsHeldWhereAProgramMeetsIt)
{
    using Path = const std::string&;
    // Every open gets O_CLOEXEC. The 0644 mode only matters when O_CREAT is among the flags.
    const auto openFile = [](Path path, int flags) { return ::open(path.c_str(), flags | O_CLOEXEC, 0644); };
    // Opens the file, does `then` with it, closes it: true when each step succeeded.
    const auto with = [openFile](Path path, int flags, const std::function<bool(int)>& then) {
        // `then` runs only on a good descriptor, and its result is taken before close. The
        // descriptor is closed whether or not `then` succeeded.
        const int fd = openFile(path, flags);
        const bool done = fd >= 0 && then(fd);
        return fd >= 0 && ::close(fd) == 0 && done;
    };
    struct Case {
        const char* what;
        std::uint32_t ops;
        std::function<bool(Path dir)> act;   // on the file or folder named "it" in `dir`
    };
    // Each case does the least that reaches its operation. For example, getattr goes through fstat
    // on an open file, and setattr through ftruncate. The xattr cases read, set or remove the
    // "user.k" attribute made during set-up, and getxattr expects its one byte back.
    const Case cases[] = {
        {"lookup", share::Lookup, [](Path dir) { return ::access((dir + "/it").c_str(), F_OK) == 0; }},
        {"getattr", share::Getattr, [with](Path dir) {
             struct stat st;
             return with(dir + "/it", O_RDONLY, [&](int fd) { return ::fstat(fd, &st) == 0; });
         }},
        {"setattr", share::Setattr, [with](Path dir) {
             return with(dir + "/it", O_WRONLY, [](int fd) { return ::ftruncate(fd, 1) == 0; });
         }},
        {"open", share::Open, [with](Path dir) { return with(dir + "/it", O_RDONLY, [](int) { return true; }); }},
        {"write", share::Write, [with](Path dir) {
             return with(dir + "/it", O_WRONLY, [](int fd) { return ::write(fd, "w", 1) == 1; });
         }},
        {"fsync", share::Fsync, [with](Path dir) { return with(dir + "/it", O_WRONLY, [](int fd) { return ::fsync(fd) == 0; }); }},
        {"flush and release", share::Flush | share::Release,
         [with](Path dir) { return with(dir + "/it", O_RDONLY, [](int) { return true; }); }},
        {"lock", share::Lock, [with](Path dir) {
             // A zeroed flock with SEEK_SET asks for the whole file (start 0, length 0).
             // F_OFD_SETLK does not wait, so a refusal returns at once instead of hanging the
             // case.
             return with(dir + "/it", O_RDWR, [](int fd) {
                 struct flock lock = {};
                 lock.l_type = F_WRLCK;
                 lock.l_whence = SEEK_SET;
                 return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
             });
         }},
        {"create", share::Create, [openFile](Path dir) {
             // O_EXCL fails if "it" already exists, which is why set-up leaves "it" unmade for
             // Create.
             const int fd = openFile(dir + "/it", O_WRONLY | O_CREAT | O_EXCL);
             return fd >= 0 && ::close(fd) == 0;
         }},
        {"rename", share::Rename, [](Path dir) { return ::rename((dir + "/it").c_str(), (dir + "/moved").c_str()) == 0; }},
        {"unlink", share::Unlink, [](Path dir) { return ::unlink((dir + "/it").c_str()) == 0; }},
        {"mkdir", share::Mkdir, [](Path dir) { return ::mkdir((dir + "/it").c_str(), 0755) == 0; }},
        {"listing", share::Listing, [](Path dir) {
             DIR* folder = ::opendir((dir + "/it").c_str());
             const bool read = folder && ::readdir(folder) != nullptr;
             return folder && ::closedir(folder) == 0 && read;
         }},
        {"setxattr", share::Setxattr, [](Path dir) { return ::setxattr((dir + "/it").c_str(), "user.k", "v", 1, 0) == 0; }},
        {"getxattr", share::Getxattr, [](Path dir) {
             char value[4];
             return ::getxattr((dir + "/it").c_str(), "user.k", value, sizeof value) == 1;
         }},
        {"removexattr", share::Removexattr, [](Path dir) { return ::removexattr((dir + "/it").c_str(), "user.k") == 0; }},
        {"statfs", share::Statfs, [](Path dir) {
             struct statvfs st;
             return ::statvfs((dir + "/it").c_str(), &st) == 0;
         }},
        {"symlink", share::Symlink, [](Path dir) { return ::symlink("elsewhere", (dir + "/it").c_str()) == 0; }},
    };
    // One share serves every case. The hold names only "it", which matches the "it" in each case's
    // own folder, and each case releases before the next one holds.
    tk::FuseShare share;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case in a folder of its own, which holds "it" (a folder for a listing), unless the
        // case makes it.
        const QString folder = c.what;
        ASSERT_TRUE(QDir().mkpath(share.folder(folder)));
        const QString it = share.folder(folder + "/it");
        if (c.ops == share::Listing) {
            ASSERT_TRUE(QDir().mkpath(it + "/inside"));
        } else if (!(c.ops & (share::Create | share::Mkdir | share::Symlink))) {
            tk::putFileBytes(it, "it");
            ASSERT_EQ(::setxattr(QFile::encodeName(it).constData(), "user.k", "v", 1, 0), 0);
        }
        share.hold(c.ops, {"it"});
        std::atomic<bool> done{false};
        bool succeeded = false;
        // The folder is captured by value, already encoded, so the thread needs nothing from the
        // loop's QString.
        std::thread program([&, dir = QFile::encodeName(share.path(folder)).toStdString()] {
            succeeded = c.act(dir);
            done = true;
        });
        EXPECT_TRUE(share.waitHeld());
        EXPECT_FALSE(done);
        share.release();
        program.join();
        // `succeeded` is a plain bool. It is read only after join, which orders it after the
        // thread's write.
        EXPECT_TRUE(succeeded);
    }
}

TEST(FuseShareTest, ItsEndReleasesWhatWaitsAndLeavesNoMount)
{
    QString path;
    std::atomic<bool> done{false};
    std::thread program;
    {
        tk::FuseShare share;
        path = share.path();
        tk::putFileBytes(share.folder("clip.wav"), "RIFF");
        // No names are given to this hold, unlike the other tests' hold calls.
        share.hold(share::Open | share::Read);
        program = std::thread([&, file = share.path("clip.wav")] {
            QFile clip(file);
            // The open may fail once the share ends. The thread accepts either outcome, since only
            // its return is checked.
            if (clip.open(QIODevice::ReadOnly))
                clip.readAll();
            done = true;
        });
        EXPECT_TRUE(share.waitHeld());
    }
    program.join();
    EXPECT_TRUE(done);
    EXPECT_FALSE(mounted(path));
}

TEST(FuseShareTest, ASlowShareTakesItsTimeForEachOperationItSlows)
{
    tk::FuseShare share;
    tk::putFileBytes(share.folder("a.txt"), "a");
    // 60 ms for each open. Two reads make two opens, so at least 120 ms must pass. No upper bound
    // is checked, since a busy machine is only slower.
    share.slow(60, share::Open);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(tk::fileBytes(share.path("a.txt")), "a");
    EXPECT_EQ(tk::fileBytes(share.path("a.txt")), "a");
    // A lower bound: the share waited at least its delay at each of the two opens.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
    // The delay is set back to 0 before the share ends.
    share.slow(0);
}

TEST(FuseShareTest, LocksConflictAcrossOpensAndAShareWithoutLocksRefusesThem)
{
    tk::FuseShare share;
    tk::putFileBytes(share.folder("Corvandel.conf.lock"), "");
    const QString file = share.path("Corvandel.conf.lock");
    // Two separate opens of one file in one process. The test expects their locks to conflict with
    // each other.
    rt::RegularFile first(file, rt::RegularFile::ReadWrite);
    rt::RegularFile second(file, rt::RegularFile::ReadWrite);
    EXPECT_EQ(rt::lockWhole(first.fd(), rt::LockKind::Exclusive, false), rt::Locked::Held);
    EXPECT_TRUE(tk::lockedElsewhere(second.fd()));
    // The non-waiting exclusive lock on the second open throws FileLocked rather than returning a
    // Locked value.
    EXPECT_THROW(rt::lockWhole(second.fd(), rt::LockKind::Exclusive, false), rt::FileLocked);

    share.noLocks();
    // Opened after noLocks. Here lockWhole reports NoLocks instead of throwing, and a raw OFD lock
    // fails with ENOLCK.
    rt::RegularFile third(file, rt::RegularFile::ReadWrite);
    EXPECT_EQ(rt::lockWhole(third.fd(), rt::LockKind::Exclusive, false), rt::Locked::NoLocks);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const int result = ::fcntl(third.fd(), F_OFD_SETLK, &lock);
    // errno is saved at once, before any EXPECT runs code that could change it.
    const int error = errno;
    EXPECT_EQ(result, -1);
    EXPECT_EQ(error, ENOLCK);
}

} // namespace
