#pragma once
// A real shared folder that slows or stops answering, for the tests: a FUSE file system of our
// own (the program corvandel_fuse_share, built with the tests, tests/testkit/FuseShareMain.cpp)
// that passes a temporary folder through at a temporary mount point, and holds or slows the
// operations a test names. Nothing on the way is cached: every stat, open, read and listing the
// program under test makes reaches the share, as on a network share.
//
//   tk::FuseShare share;                                  // mounted, or the test fails saying why
//   tk::putFileBytes(share.folder("clip.wav"), bytes);    // a fixture laid beside the share
//   share.hold(tk::share::Read, {"clip.wav"});            // reads of clip.wav wait from now on
//   std::thread reader([&] { tk::fileBytes(share.path("clip.wav")); });
//   EXPECT_TRUE(share.waitHeld());                        // the reader waits on the share now
//   share.release();                                      // it goes on; nothing is held any more
//   reader.join();
//
// - path() is the share, where the program under test finds its files; folder() is the folder
//   it passes through: a test lays its fixtures and checks its results there, so that its own
//   looks never count as the program's nor wait on what it holds.
// - Operations are the flags of tk::share::Op (FuseShareOps.h). A stat of a path is a Lookup of
//   its last name (and of each folder on the way) and at times a Getattr: hold Stat for both.
//   Names are the last part of a path ("clip.wav", a folder's own name); an operation on two
//   names (rename, link) matches either. Looks in one folder go on side by side, but a held
//   Create, Mkdir, Unlink, Rmdir, Rename or Symlink holds every other look in its folder too, as
//   on any file system (the kernel locks the folder for a change of its names).
// - While the screen's thread itself waits for the program (Jobs::wait, runOnFiles), let it go
//   on from there: ReleasedWhenHeld below, or a QTimer of the test's own that reads heldCount().
//   The screen's thread handles its events while it waits only with a window shown: show one.
//   waitHeld() blocks the calling thread: call it only where the program runs on another one.
// - With CORVANDEL_SHARE_TRACE naming a file in its environment, the share's program writes each
//   operation there as it comes (when, which thread, what, on which names): where the round
//   trips of a look on a slow share go.
// - callsFrom(thread) counts the operations a thread asked for (a Linux thread id, gettid()):
//   callsFrom() on the screen's thread after a click tells whether it touched the share itself.
// - Locks are kept per open file, as a share that passes locks on keeps them; noLocks() makes
//   every lock call answer ENOLCK, as a share mounted without locks does.
// - Where the share cannot be mounted (no /dev/fuse, neither root nor fusermount3) the
//   constructor throws, and the test fails with the reason; it never skips itself.
// - A held operation that nothing releases goes on after 30 seconds, and the test fails: one
//   whose program waits on the share where the test cannot release it (on the test's own
//   thread) fails instead of hanging.
// - The destructor releases everything, unmounts (lazily where a file is still open on the share)
//   and ends the share's program, also when the test fails; a test that dies leaves no mount
//   either: the share's program sees its test end and unmounts.
#include "testkit/FuseShareOps.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace tk {

class FuseShare {
public:
    // Mounts an empty folder; throws std::runtime_error saying why when it cannot.
    FuseShare();
    ~FuseShare();
    FuseShare(const FuseShare&) = delete;
    FuseShare& operator=(const FuseShare&) = delete;

    // The share's mount point, and a name in it.
    const QString& path() const { return path_; }
    QString path(const QString& name) const { return path_ + '/' + name; }
    // The folder the share passes through, and a name in it.
    const QString& folder() const { return folder_; }
    QString folder(const QString& name) const { return folder_ + '/' + name; }

    // From now on, the operations in `ops` (on a file or folder named one of `names`; any name
    // when there are none) wait until release(). Holds add up.
    void hold(std::uint32_t ops, const QStringList& names = {});
    // Every waiting operation goes on, and nothing is held any more.
    void release();
    // Each operation in `ops` first waits `ms` milliseconds (0: none does).
    void slow(int ms, std::uint32_t ops = share::All);
    // Lock calls answer ENOLCK (on), or lock again (off).
    void noLocks(bool on = true);

    // How many operations wait now, and how many have waited since the share was mounted.
    int heldCount() const;
    int heldTotal() const;
    // Blocks this thread until `count` operations wait at once: true; false when none came
    // within a safety net of 30 seconds (a test that would hang fails instead).
    bool waitHeld(int count = 1) const;
    // How many operations the thread `thread` asked of the share (the calling one by default).
    int callsFrom(pid_t thread = ::gettid()) const;
    // How many operations in `ops` the share was asked, since it was mounted, on a file or
    // folder named `name` (a last name with no blank).
    int operationsOn(std::uint32_t ops, const QString& name) const;
    // How many held operations went on unreleased after 30 seconds, the share's safety net
    // against a test that hangs (its end fails the test when any did).
    int overdue() const;

private:
    std::string ask(const std::string& line, int timeoutMs = 20'000) const;
    std::string readLine(int timeoutMs) const;
    std::string log() const;
    void stop();

    QTemporaryDir dir_;
    QString folder_;
    QString path_;
    int control_ = -1;
    pid_t program_ = -1;
    mutable std::string buffer_;
    mutable std::mutex mutex_;
};

// A timer of the screen's thread that, while it lives, releases the share once `count`
// operations wait on it: it fires only while the screen's thread handles its events, so what it
// lets go on was waited for with the windows drawing.
class ReleasedWhenHeld {
public:
    explicit ReleasedWhenHeld(FuseShare& share, int count = 1);
    // How often it released the share.
    int fired() const { return fired_; }

private:
    QTimer timer_;
    int fired_ = 0;
};

} // namespace tk
