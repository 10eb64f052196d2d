// The test share itself: what it holds waits until released, and nothing else does; it slows
// what it is told to; it answers locks, or refuses them as a share without locks does; and it
// leaves no mount behind.
#include "testkit/FuseShare.h"
#include "testkit/TestKit.h"

#include "runtime/Errors.h"
#include "runtime/FileAccess.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

namespace share = tk::share;

bool mounted(const QString& path)
{
    QFile mounts("/proc/self/mountinfo");
    return mounts.open(QIODevice::ReadOnly) && mounts.readAll().contains(' ' + QFile::encodeName(path) + ' ');
}

struct Held {
    const char* what;
    std::uint32_t ops;
    // What a thread of the program does on the share: the size it found.
    qint64 (*look)(const QString& path);
};

const Held kHeld[] = {
    {"stat", share::Stat, [](const QString& path) {
         struct stat st;
         return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_size) : -1;
     }},
    {"read", share::Read, [](const QString& path) { return qint64(tk::fileBytes(path).size()); }},
};

TEST(FuseShareTest, WhatIsHeldWaitsOnItsThreadUntilReleasedAndNothingElseDoes)
{
    for (const Held& held : kHeld) {
        SCOPED_TRACE(held.what);
        tk::FuseShare share;
        ASSERT_TRUE(mounted(share.path()));
        tk::putFileBytes(share.folder("held.txt"), "seven b");
        tk::putFileBytes(share.folder("other.txt"), "other");
        share.hold(held.ops, {"held.txt"});

        std::atomic<qint64> found{-2};
        std::thread program([&] { found = held.look(share.path("held.txt")); });
        const bool waits = share.waitHeld();
        EXPECT_TRUE(waits);
        EXPECT_EQ(found, -2);
        EXPECT_EQ(share.heldCount(), 1);
        // Another name, and the same name's other operations, go on meanwhile.
        EXPECT_EQ(tk::fileBytes(share.path("other.txt")), "other");
        if (held.ops != share::Stat) {
            EXPECT_TRUE(QFile::exists(share.path("held.txt")));
        }
        EXPECT_GT(share.callsFrom(), 0);

        share.release();
        program.join();
        EXPECT_EQ(found, 7);
        EXPECT_EQ(share.heldCount(), 0);
        EXPECT_EQ(share.heldTotal(), 1);
        // Released is released: the same look goes through now.
        EXPECT_EQ(held.look(share.path("held.txt")), 7);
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
        share.hold(share::Open | share::Read);
        program = std::thread([&, file = share.path("clip.wav")] {
            QFile clip(file);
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
    share.slow(60, share::Open);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(tk::fileBytes(share.path("a.txt")), "a");
    EXPECT_EQ(tk::fileBytes(share.path("a.txt")), "a");
    // A lower bound: the share waited at least its delay at each of the two opens.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
    share.slow(0);
}

TEST(FuseShareTest, LocksConflictAcrossOpensAndAShareWithoutLocksRefusesThem)
{
    tk::FuseShare share;
    tk::putFileBytes(share.folder("Corvandel.conf.lock"), "");
    const QString file = share.path("Corvandel.conf.lock");
    rt::RegularFile first(file, rt::RegularFile::ReadWrite);
    rt::RegularFile second(file, rt::RegularFile::ReadWrite);
    EXPECT_EQ(rt::lockWhole(first.fd(), rt::LockKind::Exclusive, false), rt::Locked::Held);
    EXPECT_TRUE(rt::lockedElsewhere(second.fd()));
    EXPECT_THROW(rt::lockWhole(second.fd(), rt::LockKind::Exclusive, false), rt::FileLocked);

    share.noLocks();
    rt::RegularFile third(file, rt::RegularFile::ReadWrite);
    EXPECT_EQ(rt::lockWhole(third.fd(), rt::LockKind::Exclusive, false), rt::Locked::NoLocks);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const int result = ::fcntl(third.fd(), F_OFD_SETLK, &lock);
    const int error = errno;
    EXPECT_EQ(result, -1);
    EXPECT_EQ(error, ENOLCK);
}

} // namespace
