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
#include "runtime/TextFile.h"

#include <QByteArray>
#include <QString>

#include <memory>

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
// readFileBytes(path) throws NotReached.
class FileReadAhead {
public:
    explicit FileReadAhead(const QString& path, qint64 maxBytes = kMaxTextFileBytes);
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
