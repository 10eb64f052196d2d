#pragma once
// The file-access module's locks and looks beyond the one lock (runtime/FileAccess.h), for a file
// that several programs change where a share keeps no locks, and that must be kept from other
// accounts: the lock file beside it, who outside its owner and group may use it, and the
// patience a wait for another program has. Implemented in FileAccess.cpp.
#include "runtime/FileAccess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace rt {

// An exclusive lock of the file `path` that holds where the file system keeps no record locks
// (a share mounted without them, where lockWhole gives NoLocks): the lock file beside it, the
// name the file's own (a link followed) with ".lock" added, made atomically as mail spools on
// network shares make theirs: a file of a unique name, written whole, linked to that name
// (created exclusively where the file system has no links). It names its holder: this form's
// first line, the computer, the program's process and a token of its own. One left by a
// program that died is taken away: one whose holder on this computer no longer runs, or one
// older than kStaleLockSeconds by the share's own clock (against the time of the file just
// written there, never this computer's clock). Nothing that is not a lock file of this form is
// ever taken away, and the holder takes away only its own; the lock is then tried again at once,
// without a pause. Once held, what changes killed while they made or took away such a lock left
// beside it (a lock file under its own name, one taken aside) is removed where its holder is gone,
// or, holding none, it is older than kStaleLockSeconds by the share's clock. While another program holds it, it is tried again as lockWhole tries (the patience seam's pauses), FileLocked at the end, or at once
// when `wait` is false. Throws RuntimeError when no lock file can be made there (a folder that
// takes no new file: EACCES ...).
class LockBeside {
public:
    static constexpr qint64 kStaleLockSeconds = 300;
    explicit LockBeside(const QString& path, bool wait = true);
    ~LockBeside();
    LockBeside(const LockBeside&) = delete;
    LockBeside& operator=(const LockBeside&) = delete;

    // The lock file's name.
    const QString& path() const { return lock_; }

private:
    QString lock_;
    QByteArray token_;
    int dirFd_ = -1;      // the folder the lock file lies in, held from its walk
    QByteArray name_;     // the lock file's name there
};

// Who beside a file's owner and group may use the open file `fd`, from its mode and its access
// control list, read from the file as it is, never asked of access(2) (root may use any file).
struct OutsideAccess {
    bool modeWrite = false;     // the mode lets every account write it (o+w)
    QStringList aclWriters;     // entries of its list that let another user or group write it
                                // through the mask: "u:bob", "g:pupils"
    bool othersRead = false;    // the mode lets every account read it (o+r)
    QStringList aclReaders;     // entries of its list that let another user or group read it
                                // through the mask: "u:bob", "g:pupils"
    // The owner is neither root nor a member of the file's group (an account that could write
    // the file whatever its mode, outside those it is shared with), and its name or number.
    bool ownerOutsideGroup = false;
    QString owner, group;   // names, or numbers where the system knows none
    // Accounts outside its owner and its group may write it.
    bool othersWrite() const { return modeWrite || !aclWriters.isEmpty(); }
};
OutsideAccess outsideAccess(int fd);

// ---- Patience -----------------------------------------------------------------------------

// How many tries a wait for another program gives (`usual`, or what the patience seam set), and
// the pause between two of them (the seam's pause, else 25 ms): for a lock, and for a read that
// found a file in the middle of another program's change on a file system without locks.
int patienceTries(int usual);
void patiencePause();

} // namespace rt
