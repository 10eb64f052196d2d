#pragma once
// Single steps on files that the runtime's services and the screens' helpers take: a look at
// what a path leads to, a file put in place or removed, a write where an open file stands.
// Each is a blocking call: run it on the job layer (FileAccess.h), never on the screen's thread.
#include <QByteArray>
#include <QStandardPaths>
#include <QString>

#include <sys/types.h>

#include <optional>

namespace rt {

// ---- Looks ---------------------------------------------------------------------------------

// True when something is at `path` once its links are followed (a link that leads nowhere is
// nothing).
bool existsAfterLinks(const QString& path);
// `path` with every link followed and "." and ".." taken away, as the system resolves it; empty
// when nothing is there.
QString canonicalPath(const QString& path);

// What `path` leads to, its links followed, as the system's look at it tells it.
struct PathLook {
    int error = 0;   // 0, else the errno of the look (ENOENT, ELOOP, ENOTDIR, EACCES ...)
    enum Kind { Folder, File, Other } kind = Other;   // File: a regular file
};
PathLook lookAfterLinks(const QString& path);

// What tells one content of a regular file from another without reading it: the file itself
// (its device and inode), its size, and when it was last written and last changed.
struct FileStamp {
    quint64 device = 0, inode = 0;
    qint64 size = 0, modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the regular file at `path`, its links followed; none for anything else or a file
// that is not there. `denied`, when given, tells whether the look was refused (EACCES): a folder
// on the way that this account may not enter is no missing file.
std::optional<FileStamp> stampAfterLinks(const QString& path, bool* denied = nullptr);

// Whether this account may search the folder at `path`, and write the file at `path`, as the
// system's check of its real ids answers.
bool maySearch(const QString& path);
bool mayWrite(const QString& path);

// The folder of `where` that this account writes to, as the desktop's settings name it (the
// documents folder is read from the user's user-dirs.dirs); empty when none is known.
QString standardFolder(QStandardPaths::StandardLocation where);
// The program `name` as the folders of PATH hold it, by its whole path; empty when none does.
QString executableOnPath(const QString& name);

// Whether `root` is a folder whose file system answers a question about itself: a drive that
// is there to be listed.
bool volumeReady(const QString& root);

// ---- Files put in place ---------------------------------------------------------------------

// Removes the file or link at `path`, never a folder; false when it could not.
bool removeFile(const QString& path);

// Writes `path` whole or not at all: a temporary beside it named by the file's name, a dot and
// six letters or digits ("corvandel-play.xml.a1B2c3"), flushed and renamed over it; a link at
// `path` is followed. False when it could not be written.
bool writeWholeOrNot(const QString& path, const QByteArray& data);

// Makes `link` a symbolic link to `target`: a link there that leads elsewhere is pointed anew,
// made beside it under a name of its own (`link`.<process id>.new) and put in its place in one
// step. False when something other than a link stands at `link`, or it could not be made.
bool pointLinkAt(const QString& link, const QString& target);

// Puts a new file holding `data`, of exactly `mode`, at `path` where nothing stands: written
// whole beside it under a name of its own, then linked into place (renamed over nothing on a
// file system without hard links), so that of two programs making the file at once one puts
// its own in place and the other sees it. False when something stood at `path` already.
// Throws RuntimeError for any other failure; nothing is left beside it.
bool placeNewFile(const QString& path, const QByteArray& data, mode_t mode);

// ---- Writes where an open file stands -------------------------------------------------------

// Writes `size` bytes from `data` in the open file `fd` from `offset`, a write cut short going
// on where it stopped: 0 once all of them are written, else the errno (ENOSPC for a write that
// writes nothing).
int writeAt(int fd, const char* data, qint64 size, qint64 offset);
// Flushes the open file `fd` to the disk: 0, else the errno.
int syncFile(int fd);
// Cuts the open file `fd` to `size` bytes and flushes it: 0, else the errno.
int cutFile(int fd, qint64 size);
// The open file `fd`, when accounts outside its owner and its group may read, write or run it,
// is closed to them: its owner's and its group's permissions stay. An account that does not own
// the file may not change its mode, and leaves it as it is.
void closeToOthers(int fd);

} // namespace rt
