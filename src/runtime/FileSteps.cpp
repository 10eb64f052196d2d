/*
 * Single file-system steps, each reported to guardFileCall under a step name with its path or
 * descriptor before it touches the file. Looks follow links and turn failure into an empty or
 * false outcome, or an errno. placeNewFile throws RuntimeError for any failure except a name
 * already taken. The writes at an open descriptor return an errno, zero when they succeed.
 */
#include "runtime/FileSteps.h"

#include "runtime/Errors.h"
#include "runtime/PathText.h"
#include "runtime/ScreenFileGuard.h"
#include "runtime/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace rt {

// ---- Looks ---------------------------------------------------------------------------------

bool existsAfterLinks(const QString& path)
{
    guardFileCall("existsAfterLinks", path);
    return QFileInfo::exists(path);
}

QString canonicalPath(const QString& path)
{
    guardFileCall("canonicalPath", path);
    return QFileInfo(path).canonicalFilePath();
}

PathLook lookAfterLinks(const QString& path)
{
    guardFileCall("stat", path);
    struct stat st;
    PathLook look;
    if (::stat(pathtext::encode(path).constData(), &st) != 0) {
        look.error = errno;
        return look;
    }
    // stat follows links, so a link to a folder counts as a Folder; devices, sockets and pipes
    // count as Other.
    look.kind = S_ISDIR(st.st_mode) ? PathLook::Folder : S_ISREG(st.st_mode) ? PathLook::File : PathLook::Other;
    return look;
}

std::optional<FileStamp> stampAfterLinks(const QString& path, bool* denied)
{
    guardFileCall("stat", path);
    struct stat st {};
    if (::stat(pathtext::encode(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (denied)
            *denied = errno == EACCES;
        return std::nullopt;
    }
    // Times are in nanoseconds: a modification time of 2 s and 5 ns gives 2000000005.
    return FileStamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

bool maySearch(const QString& path)
{
    guardFileCall("access", path);
    // On a folder, X_OK is the right to enter it and reach the names inside.
    return ::access(pathtext::encode(path).constData(), X_OK) == 0;
}

bool mayWrite(const QString& path)
{
    guardFileCall("access", path);
    return ::access(pathtext::encode(path).constData(), W_OK) == 0;
}

QString standardFolder(QStandardPaths::StandardLocation where) { return QStandardPaths::writableLocation(where); }

QString executableOnPath(const QString& name)
{
    // A look at each folder of PATH, any of which may lie on a share.
    guardFileCall("findExecutable", name);
    return QStandardPaths::findExecutable(name);
}

bool volumeReady(const QString& root)
{
    guardFileCall("statvfs", root);
    struct statvfs st;
    // isDir is checked first, so a root that is missing or is not a folder gives false without a
    // statvfs.
    return QFileInfo(root).isDir() && ::statvfs(pathtext::encode(root).constData(), &st) == 0;
}

// ---- Files put in place ---------------------------------------------------------------------

bool removeFile(const QString& path)
{
    guardFileCall("remove", path);
    return QFile::remove(path);
}

bool writeWholeOrNot(const QString& path, const QByteArray& data)
{
    guardFileCall("write", path);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(data);
    return f.commit();
}

bool pointLinkAt(const QString& link, const QString& target)
{
    guardFileCall("link", link);
    const QFileInfo there(link);
    // isSymLink also catches a link whose target is gone, which exists() misses. A name that is
    // not a link is left alone (false); a link already at `target` stays as it is (true).
    if (there.exists() || there.isSymLink()) {
        if (!there.isSymLink())
            return false;
        if (there.symLinkTarget() == target)
            return true;
    }
    // The new link is made under a name carrying the process id and then renamed over the old one,
    // so `link` never goes missing in between.
    const QString made = link + QStringLiteral(".%1.new").arg(QCoreApplication::applicationPid());
    QFile::remove(made);
    if (!QFile::link(target, made))
        return false;
    if (::rename(pathtext::encode(made).constData(), pathtext::encode(link).constData()) != 0) {
        QFile::remove(made);
        return false;
    }
    return true;
}

bool placeNewFile(const QString& path, const QByteArray& data, mode_t mode)
{
    guardFileCall("create", path);
    const qsizetype cut = path.lastIndexOf(u'/');
    // For "/a/b.txt" (cut 2) this gives a hidden name in the same folder such as
    // "/a/.b.txt.new-123-1f3a", with the process id and a random hex number.
    const QString beside = path.left(cut + 1) + u'.' + path.mid(cut + 1) +
                           QStringLiteral(".new-%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate(), 0, 16);
    const QByteArray from = pathtext::encode(beside), to = pathtext::encode(path);
    // Made empty first with its mode through its own open (no umask of the whole process): the
    // atomic write that fills it gives its temporary that mode before a byte is written.
    const int made = ::open(from.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (made < 0)
        throw RuntimeError(fileErrorFromErrno(errno));
    // fchmod sets the full mode that open's umask may have cut. EPERM and ENOTSUP are let pass for
    // file systems that keep no modes.
    const bool moded = ::fchmod(made, mode) == 0 || errno == EPERM || errno == ENOTSUP;
    // errno is kept before close, which may overwrite it.
    const int modeError = errno;
    ::close(made);
    try {
        if (!moded)
            throw RuntimeError(fileErrorFromErrno(modeError));
        writeFileAtomically(beside, data);
    } catch (...) {
        ::unlink(from.constData());
        throw;
    }
    // link fails with EEXIST when `path` is taken, so an existing file is never replaced; the
    // temporary is unlinked on every path after this.
    int e = ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
    if (e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK) {
        // A file system without hard links: renamed into place, over nothing.
        e = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
        // When RENAME_NOREPLACE is not understood, entryAbsent is asked first, and a name already
        // there gives EEXIST instead of a rename.
        if (e == EINVAL || e == ENOSYS)
            e = !entryAbsent(path) ? EEXIST : ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    }
    ::unlink(from.constData());
    // false only for a name already taken; every other failure throws.
    if (e == EEXIST)
        return false;
    if (e != 0)
        throw RuntimeError(fileErrorFromErrno(e));
    // The folder is synced so the new name itself is on disk. cut is -1 for a bare name (the
    // current folder) and 0 for a file in the root.
    const int folder = ::open(cut > 0 ? pathtext::encode(path.left(cut)).constData() : cut == 0 ? "/" : ".",
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

// ---- Writes where an open file stands -------------------------------------------------------

int writeAt(int fd, const char* data, qint64 size, qint64 offset)
{
    guardFileCall("write", fd);
    // pwrite leaves the file position alone; the loop moves the offset by what is done until all
    // `size` bytes are written. EINTR is tried again, and a write of zero bytes ends with ENOSPC
    // so the loop cannot spin.
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

int syncFile(int fd)
{
    guardFileCall("fsync", fd);
    return ::fsync(fd) != 0 ? errno : 0;
}

int cutFile(int fd, qint64 size)
{
    guardFileCall("truncate", fd);
    // The cut is synced too; the errno returned is that of whichever call failed.
    return ::ftruncate(fd, off_t(size)) != 0 || ::fsync(fd) != 0 ? errno : 0;
}

void closeToOthers(int fd)
{
    guardFileCall("fchmod", fd);
    struct stat st;
    // 07770 clears only the bits of other accounts, keeping the owner, group and special bits.
    // fchmod runs only when one of those bits is set, and its failure is ignored.
    if (::fstat(fd, &st) == 0 && (st.st_mode & S_IRWXO) != 0)
        (void)::fchmod(fd, st.st_mode & 07770);
}

} // namespace rt
