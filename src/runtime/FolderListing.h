#pragma once
// A folder's entries as the file, folder and drive lists show them: read once, in one pass over
// the folder, each entry's kind taken from that pass (a link, or an entry whose kind the file
// system does not say, looked at where it leads). Only folders and regular files are listed: a
// pipe, a device, a socket or a link to one, or to nothing, is neither.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace rt {

struct Volume;   // runtime/Controls.h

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

// Reads the folder at `path` on the calling thread, however long it takes: a job's work.
FolderListing readFolder(const QString& path);
// readFolder on the job layer (runOnFiles), the calling thread waiting with the windows drawing:
// the folder may lie on a share that stalls.
FolderListing listFolder(const QString& path);

// The names among `names` that match one of the ";"-joined wildcard patterns of `patterns`,
// without regard to case ("*.*" matches every name).
QStringList matchingNames(const QStringList& names, const QString& patterns);

// The volumes of `mountInfo`, the text of /proc/self/mountinfo, as the drive list takes them:
// read without touching any volume, which may be a share that stalls.
std::vector<Volume> mountedVolumes(const QByteArray& mountInfo);

} // namespace rt
