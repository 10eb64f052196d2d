#pragma once
// A folder reached once and then held by its handle: the names in it are looked at, opened,
// made, written and renamed through that handle, never by walking its path again. A folder
// that another account may swap for a link, or for a folder of its own, between a look and a
// write is thus the folder that was looked at, whatever happens to its name meanwhile.
// Blocking calls: run them on the job layer (FileAccess.h), never on the screen's thread.
#include "runtime/Errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

// The kinds and mode bits of entries (S_ISGID, S_IRWXU ...) that its permissions are told in.
#include <sys/stat.h>
#include <sys/types.h>

namespace rt {

// What stands at a name in a folder, looked at without following a link there.
struct FolderEntry {
    enum Kind { None, Folder, File, Device, Link };   // Device: a pipe, a device or a socket
    Kind kind = None;
    Kind leadsTo = None;   // what a link leads to (None: nothing)
    uid_t owner = 0;       // of the entry itself: a link's own owner for a link
    gid_t group = 0;
    mode_t mode = 0;       // permissions, set-group and sticky bits
};

// Who may do what with an open folder or file.
struct Permissions {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;   // permissions, set-user, set-group and sticky bits
    // The entries of its access list for named accounts and groups, and of its default one
    // (a folder's), each with what the list's mask leaves it (r 4, w 2, x 1).
    struct Named {
        bool isGroup = false;
        bool isDefault = false;
        unsigned id = 0;
        unsigned granted = 0;
    };
    std::vector<Named> named;
};

// The name of account `uid`, else its number.
QString accountName(uid_t uid);

class FolderHandle {
public:
    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // The folder at `path`, links on the way followed. Throws RuntimeError (76 when it is
    // missing, 75 when it is no folder or may not be opened ...).
    static FolderHandle open(const QString& path);

    bool isOpen() const { return fd_ >= 0; }
    // The path it was reached by, for messages.
    const QString& path() const { return path_; }

    // What stands at `name` in it.
    FolderEntry entry(const QString& name) const;
    // The folder `name` in it. A link there is followed only when `followLink`; otherwise it
    // throws as for anything that is no folder (75), 76 when nothing is there.
    FolderHandle folder(const QString& name, bool followLink) const;
    Permissions permissions() const;

    // Makes the folder `name` in it with exactly `mode` (permissions, set-group and sticky
    // bits: the umask takes nothing, the set-group bit of this folder passes on), an access list
    // of that mode alone and no default one, whatever default list this folder carries, and the
    // group `group` when given (one this account belongs to). False when something stood at
    // `name` already, or took it meanwhile (another program making the same folder). Throws
    // RuntimeError.
    bool makeFolder(const QString& name, mode_t mode, gid_t group = gid_t(-1)) const;

    // Puts `data` in a new file of this account at `name` whole or not at all: written in a
    // file of its own no other account may open, with an access list of `mode` alone, flushed;
    // `beforePlacing` (may throw, and the file is then dropped) is shown what the written file
    // is just before it gets `mode` and takes its name. Unless `replace`, a name that is
    // taken meanwhile throws 58 and nothing is replaced. Throws RuntimeError.
    void writeFile(const QString& name, const QByteArray& data, mode_t mode, bool replace,
                   const std::function<void(const Permissions&)>& beforePlacing = {}) const;
    // Finds out whether `bytes` bytes can be written in it now: writes them in a file of its
    // own there, flushes it and removes it. Throws as writeFile would.
    void checkWritable(qint64 bytes) const;

    // Removes the empty folder `name` (no link); false when it could not.
    bool removeEmptyFolder(const QString& name) const;

    // The names it holds, "." and ".." left out. Throws RuntimeError (70 when this account
    // may not list it).
    std::vector<QString> names() const;

    // The regular file `name` (no link, pipe or device), read whole up to `maxBytes`, with its
    // permissions and when it was last written. Throws RuntimeError, RefusedFile for no
    // regular file or a larger one.
    struct ReadFile {
        QByteArray bytes;
        Permissions permissions;
        QDateTime modified;
    };
    ReadFile readFile(const QString& name, qint64 maxBytes) const;
    // The permissions and date of the regular file `name` without reading it; false when no
    // regular file stands there.
    bool fileFacts(const QString& name, Permissions* permissions, QDateTime* modified) const;

private:
    FolderHandle(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    QString path_;
};

// Test seam: called with the name a new folder is about to take, once it is made and ready,
// just before makeFolder renames it into place; none: nothing.
void setFolderPlacingWatch(std::function<void(const QString& name)> watch);

} // namespace rt
