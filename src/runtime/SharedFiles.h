#pragma once
// Files and folders that several accounts share (a class folder, a folder for recorded tests):
// a refusal that names whose a file is, and files and folders made with the permissions their
// sharing needs, whatever the umask. Made with the replacement of runtime/TextFile.h, and its
// test seam for what a killed save leaves.
#include "runtime/Errors.h"
#include "runtime/TextFile.h"

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/types.h>

namespace rt {

// A file this account may not replace: it belongs to another account, which has not let this
// one change it (neither its mode nor its access list lets this account write it). Numbered
// 75, as any file this account may not change. writeFileAtomically and copyFile throw it.
class FileOfAnotherAccount : public RuntimeError {
public:
    FileOfAnotherAccount(QString path, QString owner);
    // The file, and the name of the account it belongs to (its number when it has none).
    const QString& path() const { return path_; }
    const QString& owner() const { return owner_; }

private:
    QString path_;
    QString owner_;
};

// writeFileAtomically, the new file given the permissions `mode`, and an access list of that mode
// alone, before any byte is written, whatever the umask, the folder's default access list or the
// file it replaces. From the screen's thread it waits on the job layer as the other does
// (runtime/FileWaits.h).
void writeFileAtomically(const QString& path, const QByteArray& data, AtLink atLink, mode_t mode);

// makeDir, the folder given exactly `mode` (permissions and sticky bit): the umask takes nothing
// from it, and the set-group bit of the folder it is made in passes on to it.
void makeDir(const QString& path, mode_t mode);

// Test seam: the steps of a replacement (writeFileAtomically, copyFile, checkFolderWritable),
// where `watch` is called; a test may end the program there as a kill would. None: nothing.
enum class SaveStep {
    Walked,     // its folder walked and held; nothing looked at in it yet
    Made,       // the temporary is there, locked and marked, nothing written yet
    Unmarked,   // written; its placing file made and its own mark taken away, not yet flushed
    Renaming,   // flushed and closed, about to take the file's name
    Placed,     // in place; its placing file not yet removed
};
void setSaveStepWatch(std::function<void(SaveStep)> watch);

} // namespace rt
