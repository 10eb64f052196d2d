#pragma once
// A folder's entries as the file dialog and the file, folder and drive lists show them. A folder
// is read by its names first, each with the kind the folder gives it, in one pass from the
// folder's open handle: a list shows at once. What a name leads to (a link followed, its size
// and date) is looked at afterwards, each on the executor's threads of the share it lies on, side
// by side: a link into a share that stalls, or a mount point, waits there, never in the list.
// Only folders and regular files are listed: a pipe, a device, a socket or a link to one, or to
// nothing, is neither.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace rt {

struct Volume;   // runtime/Controls.h

// ---- Names first ---------------------------------------------------------------------------

// One name of a folder and the kind its folder gives it, before any look at what it names.
struct FolderName {
    enum Kind {
        Folder,
        File,      // a regular file
        Link,      // what it leads to is looked at apart
        Unknown,   // the file system does not say: looked at apart
        Other,     // a pipe, a device, a socket
    };
    QString name;
    Kind kind = Unknown;
};

struct FolderNames {
    enum State {
        Listed,
        NotAFolder,   // nothing there, or no folder
        NoAccess,     // a folder this account may not read
    } state = NotAFolder;
    std::vector<FolderName> names;   // as the folder gave them, hidden ones (".x") among them
};

// Reads the names of the folder at `path` on the calling thread, however long it takes: a job's
// work, started from the folder the job's walk reached when it is that one.
FolderNames readFolderNames(const QString& path);

// ---- What a name leads to ------------------------------------------------------------------

struct EntryLook {
    enum Kind {
        Missing,    // nothing there, or a link to nothing
        Folder,
        File,       // a regular file
        Other,      // a pipe, a device, a socket
        NoAccess,   // in a folder this account may not search
    } kind = Missing;
    qint64 size = 0;
    QDateTime modified;
};

// What `path` leads to, its links followed, on the calling thread: a job's work, which looks
// from the file its walk reached when it is that one.
EntryLook lookAtEntry(const QString& path);

// Looks at names of one folder, on the executor, side by side within each share's bound, with
// nothing waiting for them: the folder's own names are walked once, and each look walks on by its
// own name to the share it leads to. `found` runs on an executor thread as each look answers
// (the name's index among `names`, and what it is). The looks not answered yet are given up when
// it goes: a walk stops at its next name, a look not started never runs.
class EntryLooks {
public:
    EntryLooks(const QString& folder, const QStringList& names, std::function<void(int, const EntryLook&)> found);
    ~EntryLooks();
    EntryLooks(const EntryLooks&) = delete;
    EntryLooks& operator=(const EntryLooks&) = delete;

    // How many looks have not answered yet.
    int waiting() const;
    // The folder where the first look not answered yet waits: where its walk got, on the share
    // that has not answered (never the folder listed, once its names are read); "" when none.
    QString waitingIn() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// The user's Documents and Desktop folders that are there, as the desktop names them: a job's
// work (the home folder may lie on a share).
QStringList userFolders();

// ---- The lists' read -----------------------------------------------------------------------

struct FolderListing {
    enum State {
        Listed,       // the folder was read (a folder that may not be read lists nothing)
        NotAFolder,   // nothing there, or no folder
        OutOfReach,   // no answer within the safety net of a wait for a file (FileAccess.h)
    } state = NotAFolder;
    QString path;          // the folder, as it was asked for
    QStringList folders;   // names, sorted without regard to case; hidden ones (".x") left out
    QStringList files;
};

// The folder at `path`, read on the executor, the calling thread waiting with the windows
// drawing: its names first, then what each link leads to, side by side (waitOnEach). A link whose
// share gives no answer before the wait is ended is left out.
FolderListing listFolder(const QString& path);

// The names among `names` that match one of the ";"-joined wildcard patterns of `patterns`,
// without regard to case ("*.*" matches every name).
QStringList matchingNames(const QStringList& names, const QString& patterns);

// The volumes of `mountInfo`, the text of /proc/self/mountinfo, as the drive list takes them:
// read without touching any volume, which may be a share that stalls.
std::vector<Volume> mountedVolumes(const QByteArray& mountInfo);
// The volumes mounted now, read from the system's mount table (no look at any volume).
std::vector<Volume> mountedVolumesNow();

// ---- Test seams ----------------------------------------------------------------------------

// The folder `path` reads as one this account may not read or search (EACCES), as chmod 000
// makes it for any account but root; "" for none.
void setUnreadableFolder(const QString& path);

} // namespace rt
