#pragma once
// The program's one executor of file work. Every look at a file that a user's action reaches
// (stat, open, read, write, list, lock) runs on its threads, never on Qt's shared pool, whose
// threads Qt's own painting and image scaling wait for: that pool keeps to work of the
// processor (runtime/Jobs.h).
//
// Each share has threads of its own, started as its work needs them and ended once idle: at
// most kThreadsPerShare for the looks started from threads outside the executor, and one more
// for each job of the executor that waits for a look of its own (a nested look never waits
// for the threads its own waiter holds). Work on one share never queues behind another's, and
// work given up while it waits on a share that does not answer keeps a thread of that share
// only, given back when the share answers. A share is what a file lies on once its links are
// followed: the mount the walk of the path reached, name by name from an open folder, on the
// executor itself (launchLook), so that a link into a share that stalls waits on, and is named
// by, that share.
#include "runtime/FileAccess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace rt {

// The threads one share may have at once: enough for the looks at a screenful of files to
// run side by side, so that a slow share costs round trips, not files.
constexpr int kThreadsPerShare = 16;

// What a wait is for, as its strip says: a folder it lists or a file in it, a file, or a lock
// another program holds.
enum class WaitFor { Folder, File, Lock };

// A path with its links followed, as far as the share answered.
struct ResolvedPath {
    QString path;     // the path with every link followed (what no longer answered kept as written)
    QString share;    // the mount point of the mount that holds it
    QString folder;   // the folder a wait for it names: the folder it lists, or the one it lies in
};

// One file's look in a batch (waitOnEach): `job` looks at `path` (a folder it lists when
// `path` ends in '/'); it must own all it touches. With `fd`, a file already open, the look
// walks nothing: it runs on the threads of the share that file lies on, and a wait for it
// names that file.
struct FileLook {
    QString path;
    std::function<void()> job;
    int fd = -1;
};

// Runs every look of `looks` on the executor, side by side within each share's bound, while
// this thread waits once for all of them, as waitOnFiles does for one: past kFileWaitShownMs
// the front window shows what is still waited for (the folder of a look not done, on a share
// that has not answered) with a Cancel. A Cancel or the net ends the looks not done yet only:
// their shares are out of reach for the rest of the FileAction, the others' stay in reach.
// Each look's outcome, in order; a look whose job threw has Done, its failure thrown by
// `rethrow` (none: dropped).
std::vector<FileWait> waitOnEach(std::vector<FileLook> looks);
// waitOnEach for work on each file that takes more than its share's answer (a media library
// making out clips), as waitOnWorkAt is for one: a Cancel ends the action's later waits on the
// shares of the looks not done, but a net that passes tells only that the work was slow.
std::vector<FileWait> waitOnWorkAtEach(std::vector<FileLook> looks);

// Whether `a` and `b` lie on one share once their links are followed, found by walks on the
// executor, this thread waiting as waitOnFiles does: a walk that reaches a share the FileAction on this thread gave up
// on stops there, at once, and that share is the one it lies on.
bool onOneShare(const QString& a, const QString& b);

// Starts `job`, which looks at `path`, on the executor's threads of the share `path` lies on,
// with nothing waiting for it: it must own all it touches.
void startOnFiles(const QString& path, std::function<void()> job);

// Within a look's job on the executor: what the job waits for now, when it is not its share
// (a lock another program holds on the file `what`), so that the wait's strip says so; none
// when it waits for its share again.
void noteWaitingFor(std::optional<std::pair<WaitFor, QString>> what);

// The executor's threads now of the share at mount point `share`.
int fileThreadsOf(const QString& share);

// The share the open file `fd` lies on (the mount point of its mount), read from /proc
// without a look at the file itself.
QString shareOfOpenFile(int fd);
// Starts `job`, which works on a file already open that lies on `share` (shareOfOpenFile),
// on the executor's threads of that share, with nothing waiting for it: it must own all it
// touches.
void startOnShare(const QString& share, std::function<void()> job);

// Closes `file` on the executor's threads of the share it lies on, with nothing waiting for
// it: a close may wait for the share (a flush), and what read the file is done with it.
void closeOnItsShare(std::unique_ptr<RegularFile> file);

// The executor's threads leave once they find no work, and are joined: before a test program
// ends, so that its leak check finds no thread but its own, or before a test counts what the
// program holds open. Work started later has threads of its own again. False when some were
// still at work after `most` (those leave once their work is done).
bool endFileThreads(std::chrono::milliseconds most);

namespace detail {

// A field of /proc/self/mountinfo, its blanks, tabs, line feeds and backslashes given back
// (they stand there as \ooo).
QByteArray unescapeMountField(const QByteArray& field);
// The whole of a file of /proc (no look at any file on a share).
QByteArray procText(const char* path);
// The program's mounts as the system lists them now (/proc/self/mountinfo, read afresh: a
// number of a mount that went is given to the next): each mount's number and mount point.
std::vector<std::pair<int, QByteArray>> mountTable();

// The executor's queues (FileAccess.cpp, Jobs.cpp): `job` runs on a thread of the lane named
// `lane` (a share's mount point, or a name of work on no file). The returned handle drops
// the job when no thread started it yet.
class LaneJob {
public:
    virtual ~LaneJob() = default;
    // True when the job will not run (no thread took it yet); false when it runs or ran.
    virtual bool drop() = 0;
};
std::shared_ptr<LaneJob> runOnLane(const QString& lane, std::function<void()> job, int cap = kThreadsPerShare);
// The same; with `beyondCap` a thread is started for it when none is idle, whatever the bound
// (a job of the executor that waits for this one; called from any other thread of the
// executor, runOnLane does so).
std::shared_ptr<LaneJob> runOnLane(const QString& lane, std::function<void()> job, int cap, bool beyondCap);
struct SharedWalk;
// A look started on the executor (launchLook): what its walk found so far, and its end.
struct LaunchedLook {
    std::function<ResolvedPath()> known;
    std::function<void()> giveUp;   // a walk stops at its next name, a job not started never runs
    std::function<std::optional<std::pair<WaitFor, QString>>()> waitingOn;   // noteWaitingFor
};
// Follows `path`'s links on the executor, then runs `job` on the lane of the share it lies
// on; a walk that reaches a share of `outOfReach` stops there, the job not run. `ended` runs
// on the executor once it is over: with the outcome of the share it stopped at (none when
// it did not), and what the job threw.
//
// With `shared`, the look's folder is the one `shared` walks (shareWalkOf, for the looks of a
// batch at files of one folder): the look waits for that walk and walks on only by its own
// last name. The shared walk stops once every look on it gave up.
LaunchedLook launchLook(const QString& path, std::map<QString, FileWait> outOfReach, std::function<void()> job,
                        std::function<void(std::optional<FileWait>, std::exception_ptr)> ended,
                        const std::shared_ptr<SharedWalk>& shared = nullptr);
// The same for a look at the open file `fd`, which the caller keeps open while the look runs
// (its job holds what owns it): no walk; the job runs on the lane of the share
// the file lies on (not at all when that share is one of `outOfReach`), and what the look
// knows is the file's path as the system gives it.
LaunchedLook launchLookAt(int fd, std::map<QString, FileWait> outOfReach, std::function<void()> job,
                          std::function<void(std::optional<FileWait>, std::exception_ptr)> ended);
// A walk of `folder` for looks to share (launchLook); started, once they are launched, by
// startSharedWalk: a walk that reaches a share of `outOfReach` stops there, and its looks with it.
std::shared_ptr<SharedWalk> shareWalkOf(const QString& folder);
void startSharedWalk(const std::shared_ptr<SharedWalk>& walk, std::map<QString, FileWait> outOfReach);
// The one walk of a path, on the calling thread (never the screen's: it may wait on a share):
// `path` (made absolute) walked name by name from the root's handle, each name opened
// (O_PATH | O_NOFOLLOW) from the folder reached, every link followed by the walk itself, at
// most kMostLinks of them. What leads nowhere is kept as written.
constexpr int kMostLinks = 40;
struct Walked {
    QString path;        // where it leads: the path of what the walk reached, with what it did not
    QString share;       // the share (mount point) of what the walk reached
    bool whole = false;  // every name was reached
    bool loop = false;   // more than kMostLinks links: the walk stopped there
};
Walked walkHere(const QString& path);
// The folder that holds `path`'s last name, reached by the same walk and then held open
// (O_PATH), so that the name is looked at, opened, made, renamed or removed from that handle
// and the share is asked for none of the folder's names again. With `followLast`, a link at
// the last name is followed too, by the walk, to the name it finally leads to (which need not
// exist); without, the last name is not looked at. A path that ends in '/', or leads to a
// folder itself (a link to ".."), holds that folder, with no name.
class HeldFolder {
public:
    HeldFolder(const QString& path, bool followLast);
    ~HeldFolder();
    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&&) = delete;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // The folder's handle; -1 when the walk did not reach it (error() says why).
    int fd() const { return fd_; }
    bool reached() const { return fd_ >= 0; }
    // The last name, as it stands in the folder; empty when the path leads to the folder.
    const QByteArray& name() const { return name_; }
    // Why the folder was not reached: ENOENT (a name on the way missing), ENOTDIR, EACCES,
    // ELOOP (more than kMostLinks links) ...
    int error() const { return error_; }
    // Where the walk led, as a path, for messages.
    const QString& path() const { return path_; }
    // A link at the last name was followed (`followLast`).
    bool followedLink() const { return followedLink_; }
    // What stands at the name (a link's own facts: after `followLast` a link is left there only
    // when it could not be read), or the folder itself when there is no name. False with errno
    // set when nothing can be looked at.
    bool look(struct ::stat& st) const;

private:
    int fd_ = -1;
    QByteArray name_;
    int error_ = 0;
    bool followedLink_ = false;
    QString path_;
};
// The walk of `path` on the executor (launchLook), the calling thread waiting as waitOnFiles
// does, within the FileAction on this thread; then `job` runs, as a look's job, on the lane of
// the share the walk reached. What the walk reached (or where it stopped), and how the wait
// ended in `why`.
ResolvedPath walkOnFiles(const QString& path, std::function<void()> job, FileWait* why);
// An account's name and its own group, looked up so that other threads' look-ups leave it
// alone; none where the system knows no such account.
struct Account {
    QByteArray name;
    unsigned group = 0;
};
std::optional<Account> accountOf(unsigned uid);
// An account's or a group's name, or its number where the system knows none.
QString accountName(unsigned uid);
QString groupName(unsigned gid);

// Within a look's job on the executor: when `path` is the path the look was launched for and
// its walk reached it, the file or folder it reached, open (O_PATH) for as long as the job
// runs; else -1. A job's own look at its file starts there, asking the share for none of the
// names on the way again.
int walkedFd(const QString& path);
// The one wait of the screen's thread and every other: rounds of 50 ms until `done` (asked
// under no lock of the caller's); after each round not done, `round` runs (the screen's
// thread draws there, waitRound). Ends when `done`, or when `round` returns true (false is
// then returned).
bool waitInRounds(const std::function<bool(int waitMs)>& done, const std::function<bool()>& round);

} // namespace detail

} // namespace rt
