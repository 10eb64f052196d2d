#pragma once
// What a wait for a file on a share leaves to the work that waited (runtime/FileAccess.h,
// waitOnFiles): the error of a file or folder that was not reached, and a file read ahead on the
// job layer for a reader on the screen's thread.
//
// From the screen's thread, writeFileAtomically (and so writeTextFile) runs on the job layer as
// a wait for its file (waitOnFiles), the windows drawing: a wait that ends first throws
// NotReached, and the write then stops and drops its temporary before it would take the file's
// name, so that nothing new appears there. A SaveUndo closed on the screen's thread removes what
// the save made on the job layer too; one whose share gives no answer goes on alone once it does.
#include "runtime/FileAccess.h"
#include "runtime/FileExecutor.h"
#include "runtime/TextFile.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace rt {

// A file, or a folder, the program stopped waiting for: the share it lies on gave no answer
// within the safety net, or the user ended the wait (waitOnFiles). Nothing was put under its
// name. Numbered 57 (a device input/output error); its description names the folder.
class NotReached : public RuntimeError {
public:
    NotReached(const QString& path, FileWait why);
    // The file or folder waited for, and how the wait ended (OutOfReach or Cancelled).
    const QString& path() const { return path_; }
    FileWait why() const { return why_; }
    // The folder the wait named: `path` itself when it ends in '/', else the folder it lies in.
    QString folder() const;

private:
    QString path_;
    FileWait why_;
};

// Reads the file at `path` ahead, for a reader on this thread (an exercise's reader), on the
// job layer (waitOnFiles), the windows drawing: a file that may lie on a share is never read on
// the screen's thread. While this lives, readFileBytes(path, maxBytes) on this thread gives what
// was read (or throws what the read met) instead of reading the file again; a read of more than
// `maxBytes` reads the file itself. When the wait did not end with the read done,
// readFileBytes(path) throws NotReached. The file is closed on its share's threads, not waited
// for.
class FileReadAhead {
public:
    explicit FileReadAhead(const QString& path, qint64 maxBytes = kMaxTextFileBytes);
    // The same, with `beside` (looks at other files that the read does not depend on) run side
    // by side with the read and waited for with it, as waitOnEach does; what one throws is
    // dropped.
    FileReadAhead(const QString& path, std::vector<FileLook> beside, qint64 maxBytes = kMaxTextFileBytes);
    ~FileReadAhead();
    FileReadAhead(const FileReadAhead&) = delete;
    FileReadAhead& operator=(const FileReadAhead&) = delete;

    FileWait outcome() const { return outcome_; }

    struct Read;

private:
    std::shared_ptr<Read> read_;
    FileReadAhead* outer_ = nullptr;
    FileWait outcome_ = FileWait::Done;
    friend QByteArray readFileBytes(const QString& path, qint64 maxBytes);
};

// copyFileOnFiles (TextFile.h); when it returns false, `atTarget` tells whether the copy was
// waiting at dst (making, writing or placing the copy) rather than at src: the folder it copies
// into gave no answer, not the source.
bool copyFileOnFiles(const QString& src, const QString& dst, AtLink atLink, bool* atTarget);

} // namespace rt

namespace rt {

// Where `path` lies once its links are followed (a link to a folder on the way, or the file
// itself a link), found on the job layer one share at a time: each wait (waitOnFiles) looks only
// at the folders of the path as it stands up to its next link, so that a share that stalls is
// the one waited for, named and put out of reach in the FileAction, not the folder a link to it
// lies in. A path that leads nowhere (a missing file, a loop of links) comes back with what
// could be followed and the rest as it stands; a trailing '/' is kept. Empty when a wait did not
// end with the look done; `why` then tells how it ended. `regular` tells whether it leads to a
// regular file.
QString pathAfterLinks(const QString& path, FileWait* why = nullptr, bool* regular = nullptr);

// The folder a wait for `path` names, as its strip does, with a trailing '/': the folder `path`
// lists (a trailing '/') or lies in, its links followed as far as the shares answer, so that a
// local link into a share that stalls gives the folder on that share where the walk stopped (the
// share itself where its own root gives no answer). Walked as pathAfterLinks walks, within the
// FileAction on this thread: a share the action gave up on stops the walk there at once.
QString folderNamedByWait(const QString& path);

} // namespace rt

namespace rt {

// Once a user's action is over, the files it could not use because a wait for them ended first:
// each of `names` once, in one message box titled `title` (`one` after the name of a single file,
// `many` before a list of several), followed by each folder waited for in `unreached` (the
// FileAction's) as a save or an Open names it: "The folder ... gave no answer for too long. ..."
// or "The wait for the folder ... was cancelled.". Nothing when `names` is empty.
void reportNotReached(QStringList names, const QString& one, const QString& many,
                      const std::vector<FileAction::Unreached>& unreached, const QString& title);

} // namespace rt
