#pragma once
// How the program reaches its files, one rule each: a file is opened as a regular file without
// ever waiting on a pipe or a device, read no further than its reader needs, and locked with
// one kind of lock that a wait for never holds up the window. A look at a file that may lie on
// a share that slows or stalls (stat, open, read, copy) runs on the job layer while the
// screen's thread draws, and a safety net far above any real wait ends it.
// (The atomic replacement keeping group, access control list and mode, writeFileAtomically,
// and the two text forms are in runtime/TextFile.h.)
#include "runtime/Errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace rt {

// ---- Waiting for files ---------------------------------------------------------------------

// The safety net on one wait for a job on files (milliseconds, by the wait clock): past it the
// share the job looks at is out of reach, and what the job was to read or copy is taken as not
// read, never as read or copied.
constexpr qint64 kFileWaitNetMs = 120'000;
// How long a wait goes on (by the wait clock) before it shows what it waits for, with a Cancel.
constexpr qint64 kFileWaitShownMs = 1'000;

// How a wait for a job on files ended.
enum class FileWait {
    Done,        // the job ran to its end (what it threw was thrown, and nothing returned)
    OutOfReach,  // the share gave no answer within the safety net, in this wait or earlier in
                 // the same FileAction
    Cancelled,   // the user ended the wait (Cancel, Escape, closing the window), in this wait or
                 // earlier in the same FileAction
};

// The share `path` lies on: the mount point of the mount that holds it, the longest one whose
// folder `path` (made absolute and clean, links not followed) lies in, as /proc/self/mountinfo
// gives them. Found without touching `path` or its folders: no stat, no open.
QString shareOf(const QString& path);

// Runs `job`, which looks at `path` (a file, or the folder it lists when `path` ends in '/'),
// on the executor's threads of the share the walk of `path` reaches (runtime/FileExecutor.h),
// never on the calling thread, which waits: the screen's thread drawing the windows and firing
// their timers meanwhile. Past kFileWaitShownMs the active form shows what the wait is for
// (the share, and the folder on it, where the walk of `path` stopped, in the
// form's language) with a Cancel; Cancel, Escape or closing that window ends the wait at once.
// While it waits the screen's thread takes no click but on that Cancel; keys typed meanwhile
// into the window's other controls are kept and reach them, in order, once the wait is over.
//   Done: the job is done; what it threw is thrown here.
//   OutOfReach: the safety net passed first. Cancelled: the user ended the wait.
// In either the job runs on to its end on its own, so it must own everything it touches
// (capture by value or through a shared_ptr), and is counted against no later job. Inside a
// FileAction, a share out of reach or cancelled answers every later wait of the action at once,
// with the same outcome, without running the job.
FileWait waitOnFiles(const QString& path, std::function<void()> job);
// waitOnFiles for work on the file at `path` that takes more than the share's answer (a media
// library making out a clip): a share already out of reach in the FileAction answers at once,
// and a Cancel ends the action's later waits there, but a net that passes tells only that the
// work was slow, not that the share is out of reach. Look at the file itself with waitOnFiles
// first, so that a share that stalls is found out there.
FileWait waitOnWorkAt(const QString& path, std::function<void()> job);
// waitOnFiles(path, job) == FileWait::Done: for callers to whom out of reach and cancelled are
// alike (the file is taken as not read).
bool runOnFiles(const QString& path, std::function<void()> job);

// A user's action that may reach many files (a save, an editor's Open, a player's front page,
// a play, a chooser's listing), made on the screen's thread where the action starts, on the
// stack, for as long as it runs. While it lives, a share that gave no answer within the safety
// net, or whose wait the user cancelled, is out of reach for the rest of the action: later
// waits there (waitOnFiles on the same thread) answer at once. So one action waits at most one
// net per share. Nested, an inner FileAction joins the outer one: one action, one memory.
class FileAction {
public:
    FileAction();
    // An action of its own inside another, such as a folder opened in a file dialog that a save
    // shows: it starts with no memory of shares, and what it finds out of reach (a Cancel
    // above all) stays out of the outer action, whose memory comes back when it ends.
    struct Apart {};
    explicit FileAction(Apart);
    ~FileAction();
    FileAction(const FileAction&) = delete;
    FileAction& operator=(const FileAction&) = delete;

    struct Unreached {
        QString share;   // shareOf() the path waited for
        QString folder;  // the folder the wait named (the first one on that share)
        FileWait why;    // OutOfReach or Cancelled
    };
    // The shares found out of reach in the whole action so far, each once, in the order found:
    // what its message names.
    std::vector<Unreached> unreached() const;
    // Whether the user ended a wait in this action (Cancel, Escape, closing the window).
    bool cancelled() const;
    // Shares an earlier action gave up on (a screen's earlier pages or plays) are out of reach
    // in this one too: their waits answer at once, as they ended then.
    void carry(const std::vector<Unreached>& earlier);

    struct State;

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<State> outer_;
    bool outermost_ = false;
};

// While it lives, the waits of the screen's thread show their strip at the foot of `window` (a
// dialog of the runtime's own, which is no form), and Escape or closing there ends them; keys
// typed meanwhile reach that window's controls once the wait is over, without waiting for the
// handler that showed the dialog to end.
class WaitsShownIn {
public:
    explicit WaitsShownIn(QWidget* window);
    ~WaitsShownIn();
    WaitsShownIn(const WaitsShownIn&) = delete;
    WaitsShownIn& operator=(const WaitsShownIn&) = delete;

private:
    QWidget* before_;
};

// The clock waits are measured by (milliseconds, steady); a test gives its own, and may act in
// it (it is asked on the waiting thread in each round of the wait). An empty one gives the
// steady clock back.
void setFileWaitClock(std::function<qint64()> clock);
// The wait clock's time now (milliseconds): for a screen that tells of work it does not wait for.
qint64 fileWaitClockNow();

// ---- Opening and reading ------------------------------------------------------------------

// A file a reader refuses before reading it: no regular file (a folder, a pipe, a device) or
// larger than the reader can need. Numbered 75 and 6, so that callers may show either as a
// damaged file.
class RefusedFile : public RuntimeError {
public:
    enum Why { NotRegular, TooLarge };
    explicit RefusedFile(Why why);
    Why why() const { return why_; }

private:
    Why why_;
};

// A regular file opened for reading (or reading and writing), a link followed, closed when it
// goes. A pipe without a writer, a device or a folder is never waited on: RefusedFile
// (NotRegular). Throws RuntimeError for a file that cannot be opened (53, 75, 76 for a missing
// folder ...).
class RegularFile {
public:
    enum Access { Read, ReadWrite };
    explicit RegularFile(const QString& path, Access access = Read);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    int fd() const { return fd_; }
    // Its size when it was opened.
    qint64 size() const { return size_; }
    // Reads on from where the last read ended; 0 at the end of the file.
    qint64 read(char* buffer, qint64 size);

private:
    int fd_ = -1;
    qint64 size_ = 0;
};

// The whole of the open regular file `fd` from its start, at most `maxBytes` bytes: RefusedFile
// (TooLarge) for a larger one, also when it grows while it is read.
QByteArray readCapped(int fd, qint64 maxBytes);

// ---- Locks --------------------------------------------------------------------------------

// The one lock the programs take on a file: an advisory lock of the whole file, per open file
// where the system has those (else per program), a lock that network file systems pass on to
// the server. It goes with the file's closing.
enum class LockKind { Shared, Exclusive };
enum class Locked {
    Held,      // the lock is held
    NoLocks,   // the file system keeps no locks (a share mounted without them): the file is
               // used as it is, and a change has to find out for itself whether it was kept
};

// Another program has held the lock far longer than any change of the file takes. Numbered 70
// (a file in use).
class FileLocked : public RuntimeError {
public:
    FileLocked();
};

// Takes the lock on the open file `fd` (opened for writing for an exclusive one). While another
// program holds one that keeps it out, the lock is tried again on the job layer, the window
// drawing, for far longer than any change holds one (1200 tries 25 ms apart); FileLocked when
// it is still held then, or at once when `wait` is false.
Locked lockWhole(int fd, LockKind kind, bool wait = true);

// An exclusive lock of `path`, a file kept only to be locked: for a file that is replaced
// whole, whose own lock would go with the file it replaces. The file is made when it is not
// there. One that cannot be opened or made, or a file system without locks, leaves the change
// unlocked (its writing then meets what is wrong). Throws FileLocked as lockWhole does, at once
// when `wait` is false.
class LockFile {
public:
    explicit LockFile(const QString& path, bool wait = true);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

private:
    int fd_ = -1;
};

// ---- Resources and descriptors -----------------------------------------------------------

// The bytes of the resource `name` (":/..."), built into the program; empty when there is none.
QByteArray resourceBytes(const QString& name);
// The names of the resources in the resource folder `folder` (":/...") that end in `ending`,
// in the order of their names.
QStringList resourceNames(const QString& folder, const QString& ending);
// The path the system gives the open file `fd` now, read from /proc without a look at the file
// itself; empty when it gives none.
QString pathOfOpenFile(int fd);

// ---- Test seams ---------------------------------------------------------------------------

// A wait for a lock tries `tries` times in all, running `pause` between tries instead of
// sleeping; (0, nullptr): as the program does.
void setLockPatience(int tries, std::function<void()> pause);
// Every lock fails with errno `error` (ENOLCK: a share mounted without locks); 0: none does.
void setLockFailure(int error);
// Every RegularFile opened for writing fails with errno `error` (EROFS: a file system mounted
// read-only); 0: none does.
void setOpenForWritingFailure(int error);

} // namespace rt
