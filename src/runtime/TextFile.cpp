#include "runtime/FileExecutor.h"
#include "runtime/TextFile.h"

#include "runtime/ApartJobs.h"
#include "runtime/FileAccess.h"
#include "runtime/FileWaits.h"
#include "runtime/FolderStream.h"
#include "runtime/Jobs.h"
#include "runtime/ServicesImpl.h"
#include "runtime/ScreenFileGuard.h"
#include "runtime/SharedFiles.h"
#include "runtime/Variant.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <acl/libacl.h>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rt {

namespace {

using detail::HeldFolder;

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// What `path` leads to, walked once and looked at from the folder reached: as stat(2) sees it
// with `followLast`, else as lstat(2) does. False with errno set when nothing can be looked at.
bool lookAt(const QString& path, bool followLast, struct stat& st)
{
    return HeldFolder(path, followLast).look(st);
}

bool isDirectory(const QByteArray& path)
{
    struct stat st;
    return lookAt(QFile::decodeName(path), true, st) && S_ISDIR(st.st_mode);
}

QByteArray parentOf(const QByteArray& path)
{
    QByteArray p = path;
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return p.left(slash);
}

// Throws the error of errno `e` met on `path`; a missing folder gives 76, not 53.
[[noreturn]] void fail(int e, const QByteArray& path)
{
    if (e == ENOENT && !isDirectory(parentOf(path)))
        throw RuntimeError(err::PathNotFound);
    throw RuntimeError(fileErrorFromErrno(e));
}

// Where the link `path` itself leads (one step), as a path from the root or from the link's
// folder. Throws the error of a link that cannot be read.
QByteArray linkStep(const QByteArray& path)
{
    const HeldFolder at(QFile::decodeName(path), false);
    if (!at.reached())
        fail(at.error(), path);
    if (at.name().isEmpty())
        throw RuntimeError(fileErrorFromErrno(EINVAL));   // a folder, no link
    QByteArray to(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(at.fd(), at.name().constData(), to.data(), size_t(to.size()));
    if (n < 0)
        fail(errno, path);
    if (n >= to.size())
        throw RuntimeError(fileErrorFromErrno(ENAMETOOLONG));
    to.truncate(n);
    return to.startsWith('/') ? to : parentOf(path) + '/' + to;
}

// What a link at `path` says it leads to, as a message shows it to the user: each link's own
// text taken in turn while it names another link, the folders on the way as they are written
// ("/proc/self/mem", not the number of a process). It reaches no file: the walk does that.
// Throws 75 past kMostLinks links.
QByteArray linkTextChain(QByteArray path)
{
    for (int hops = 0; hops <= detail::kMostLinks; ++hops) {
        struct stat st;
        if (!lookAt(QFile::decodeName(path), false, st) || !S_ISLNK(st.st_mode))
            return path;
        path = linkStep(path);
    }
    throw RuntimeError(fileErrorFromErrno(ELOOP));
}

struct WriteFailure {
    qint64 afterBytes;
    int error;
    int filesLeft;   // files still written whole before the failure begins
};
std::optional<WriteFailure> g_writeFailure;

bool g_groupChangeRefused = false;

thread_local SaveUndo* t_saveUndo = nullptr;
thread_local FileReadAhead* t_readAhead = nullptr;

// A write that the thread waiting for it may give up on (writeFileAtomically, copyFileOnFiles):
// a copy counts as copied only once Placed.
enum CopyState { Copying, Placing, Placed, GivenUp };

using detail::accountName;
using detail::groupName;

// The temporaries this program writes beside a file: "." + the file's name + kTemporaryMarker +
// 8 lower-case hexadecimal digits, carrying the extended attribute kTemporaryMark. Only a file
// of such a name that carries the mark is ever cleaned: a teacher's file of that name is not
// (a file system that keeps no such attribute has nothing cleaned).
//
// A save holds the lock of its temporary from before the mark is on it (where the file system
// can, the file is made without a name, locked and marked, and only then given its name) until
// the file is in place or dropped: a marked temporary whose lock no one holds was left by a
// save that was killed, and goes at once. The file put in place must not keep the mark, which
// so leaves the temporary before it is flushed and renamed; from just before that, a second,
// empty file of the same name with kPlacingMarker in place of kTemporaryMarker carries the mark
// and the lock for it, and is removed once the temporary has its place. A placing file that is
// left marks the temporary of its name as this program's, marked or not.
const QByteArray kTemporaryMarker = QByteArrayLiteral(".corvandel-tmp");
const QByteArray kPlacingMarker = QByteArrayLiteral(".corvandel-put");
constexpr int kTemporaryDigits = 8;
constexpr const char* kTemporaryMark = "user.corvandel.temporary";
// The mark's value on a file that was locked before it was marked. The temporaries of earlier
// versions carry the mark without a value, put on before their lock: only their age tells
// that no save holds them.
const QByteArray kLockedFirst = QByteArrayLiteral("locked");

std::function<void(SaveStep)>& saveStepWatch()
{
    static std::function<void(SaveStep)> watch;
    return watch;
}

void reachStep(SaveStep step)
{
    if (const auto& watch = saveStepWatch())
        watch(step);
}

QByteArray temporaryName(QByteArray base, quint32 number, const QByteArray& marker)
{
    // A name may have at most NAME_MAX bytes: a long file name is cut (at a character's start)
    // in its temporary, which stays of the same form.
    const qsizetype room = NAME_MAX - 1 - marker.size() - kTemporaryDigits;
    if (base.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (uchar(base[cut]) & 0xC0) == 0x80)
            --cut;
        base.truncate(cut);
    }
    return '.' + base + marker + QByteArray::number(number, 16).rightJustified(kTemporaryDigits, '0');
}

enum class TemporaryForm { Temporary, Placing };

// Where the marker of a name of either form begins; -1 for a name of neither.
qsizetype markerAt(const QByteArray& name)
{
    static_assert(sizeof ".corvandel-tmp" == sizeof ".corvandel-put", "both forms have one length");
    const qsizetype at = name.size() - kTemporaryDigits - kTemporaryMarker.size();
    // A base of at least one byte, and not "." or "..", between the dot and the marker.
    if (at < 2 || !name.startsWith('.'))
        return -1;
    const QByteArray marker = name.mid(at, kTemporaryMarker.size());
    if (marker != kTemporaryMarker && marker != kPlacingMarker)
        return -1;
    const QByteArray base = name.mid(1, at - 1);
    if (base == "." || base == "..")
        return -1;
    for (qsizetype i = name.size() - kTemporaryDigits; i < name.size(); ++i)
        if (!std::isxdigit(uchar(name[i])) || std::isupper(uchar(name[i])))
            return -1;
    return at;
}

std::optional<TemporaryForm> temporaryFormOf(const QByteArray& name)
{
    const qsizetype at = markerAt(name);
    if (at < 0)
        return std::nullopt;
    return name.mid(at, kPlacingMarker.size()) == kPlacingMarker ? TemporaryForm::Placing : TemporaryForm::Temporary;
}

bool isTemporaryName(const QByteArray& name) { return temporaryFormOf(name).has_value(); }

// The temporary that the placing file `name` stands for.
QByteArray temporaryOfPlacing(const QByteArray& name)
{
    const qsizetype at = markerAt(name);
    return name.left(at) + kTemporaryMarker + name.mid(at + kPlacingMarker.size());
}

// Where the lock of a temporary does not tell (a file system without locks, the temporary of
// an earlier version), it is stale once it has not changed for this long: a save writes its
// file in one go, so a temporary unchanged for two minutes has no writer. Taking one that is
// still being written fails that save, which then says so and keeps the old file.
constexpr qint64 kStaleAfterSeconds = 120;

// Whether a running save holds the lock of the open file `fd` (or another program a lock of
// it); nothing on a file system that keeps no locks, where no one can tell. Found out by taking
// a shared lock of it, which goes when the file is closed.
std::optional<bool> heldElsewhere(int fd)
{
    try {
        if (lockWhole(fd, LockKind::Shared, false) == Locked::NoLocks)
            return std::nullopt;
        return false;
    } catch (const FileLocked&) {
        return true;
    }
}

enum class Mark { None, Unlocked, LockedFirst };

// The mark the open file carries: none, the mark of an earlier version or one put on under the
// file's lock. `keepsMarks`: the file system keeps such marks (a file without one could have one).
Mark markOf(int fd, bool* keepsMarks = nullptr)
{
    char value[16];
    const ssize_t n = ::fgetxattr(fd, kTemporaryMark, value, sizeof value);
    if (keepsMarks)
        *keepsMarks = n >= 0 || errno == ENODATA || errno == ERANGE;
    if (n < 0)
        return errno == ERANGE ? Mark::Unlocked : Mark::None;
    return QByteArrayView(value, n) == kLockedFirst ? Mark::LockedFirst : Mark::Unlocked;
}

// Makes the new regular file `name` in the open folder `dirFd` for writing, as open with
// O_CREAT | O_EXCL does, holding its lock and carrying the mark (`marked`, false on a file
// system that keeps no extended attributes) before its name appears: it is made without a
// name, locked, marked and then linked in where the file system can; elsewhere it is locked
// and marked as soon as it is made. -1 with errno when it cannot be made (EEXIST: the name is
// taken).
int makeMarkedFile(int dirFd, const QByteArray& name, bool& marked)
{
    const auto lockAndMark = [&marked](int fd) {
        QByteArray value = kLockedFirst;
        try {
            lockWhole(fd, LockKind::Exclusive, false);
        } catch (const FileLocked&) {   // a file that no one else has open: never so, else its age tells
            value.clear();
        }
        marked = ::fsetxattr(fd, kTemporaryMark, value.constData(), size_t(value.size()), 0) == 0;
    };
    int fd = ::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        lockAndMark(fd);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        if (::linkat(AT_FDCWD, self.constData(), dirFd, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return fd;
        const int e = errno;
        ::close(fd);
        if (e == EEXIST) {
            errno = e;
            return -1;
        }
        // No /proc to link it through: it is made under its name.
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return -1;
    }
    fd = ::openat(dirFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0)
        lockAndMark(fd);
    return fd;
}

// The regular file `name` of the folder `dirFd`, opened to be looked at; -1 for anything else
// (no link, pipe or device is opened). `st`: what stood under the name.
int openRegularAt(int dirFd, const char* name, struct stat& st)
{
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return -1;
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat opened;
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != st.st_dev ||
                    opened.st_ino != st.st_ino)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes `name` when it still names the file `st` describes.
void unlinkIfSame(int dirFd, const char* name, const struct stat& st)
{
    struct stat now;
    if (::fstatat(dirFd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
        ::unlinkat(dirFd, name, 0);
}

// Removes the regular file `name` when it is stale: with `marked`, only one that carries
// kTemporaryMark (a placing file with the temporary it stands for); without, by its lock and
// its age alone.
void removeIfStale(int dirFd, const QByteArray& name, bool marked)
{
    struct stat st;
    const int fd = openRegularAt(dirFd, name.constData(), st);
    if (fd < 0)
        return;
    // The mark is read before the lock is looked at (a file without it is never locked here):
    // a save locks its file before it marks it, so a file so marked that no one holds has lost
    // its save.
    bool keepsMarks = false;
    const Mark mark = markOf(fd, &keepsMarks);
    bool stale = false;
    bool unmarkedEmpty = false;
    if (marked && mark == Mark::None && keepsMarks && st.st_size == 0) {
        // A save killed between making its file and marking it, where the file system cannot
        // make a file without a name first: an empty file of this form (which holds nothing of
        // anybody's) without the mark, that no save holds and that has not changed for two
        // minutes, while a save marks its file at once.
        unmarkedEmpty = true;
        const qint64 age = qint64(::time(nullptr)) - qint64(st.st_mtime);
        stale = !heldElsewhere(fd).value_or(false) && age >= kStaleAfterSeconds;
    } else if (!marked || mark != Mark::None) {
        const std::optional<bool> held = heldElsewhere(fd);
        const qint64 age = qint64(::time(nullptr)) - qint64(st.st_mtime);
        if (held.value_or(false))
            stale = false;
        else if (marked && mark == Mark::LockedFirst && held.has_value())
            stale = true;
        else
            stale = age >= kStaleAfterSeconds;
    }
    if (stale && marked && !unmarkedEmpty && temporaryFormOf(name) == TemporaryForm::Placing) {
        const QByteArray temporary = temporaryOfPlacing(name);
        struct stat tst;
        const int tfd = openRegularAt(dirFd, temporary.constData(), tst);
        if (tfd >= 0) {
            // Never held while its placing file is free; if it were, both stay.
            stale = !heldElsewhere(tfd).value_or(false);
            if (stale)
                unlinkIfSame(dirFd, temporary.constData(), tst);
            ::close(tfd);
        }
    }
    if (stale)
        unlinkIfSame(dirFd, name.constData(), st);
    ::close(fd);
}

// Whether `name` is what a write of `file` through QSaveFile leaves when it is killed: the
// file's name, a dot and the six letters or digits of its temporary.
bool isSaveFileTemporaryOf(const QByteArray& name, const QByteArray& file)
{
    constexpr qsizetype kLetters = 6;
    if (name.size() != file.size() + 1 + kLetters || !name.startsWith(file) || name[file.size()] != '.')
        return false;
    for (qsizetype i = file.size() + 1; i < name.size(); ++i)
        if (!std::isalnum(uchar(name[i])))
            return false;
    return true;
}

// Sweeps the open folder `dirFd`: listed from that handle, what is stale removed from it.
template <typename Ours>
void removeStaleTemporariesIn(int dirFd, Ours ours, bool marked)
{
    DIR* dir = openFolderStream(dirFd);
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (ours(name))
            removeIfStale(::dirfd(dir), name, marked);
    }
    ::closedir(dir);
}

void removeStaleTemporariesIn(int dirFd) { removeStaleTemporariesIn(dirFd, isTemporaryName, true); }

// The walk of `path` (HeldFolder) of a primitive that the guard is told of first.
HeldFolder walkGuarded(const char* call, const QString& path, bool followLast)
{
    guardFileCall(call, path);
    return HeldFolder(path, followLast);
}

// A file written beside its target and renamed over it by commit(); dropped otherwise.
class AtomicFile {
public:
    // The target's folder is walked once (a link at the target followed by that walk, or
    // replaced) and held: everything after works from its handle, so that a folder swapped
    // for a link meanwhile never takes the file elsewhere.
    AtomicFile(const QString& target, AtLink atLink) : folder_(walkGuarded("open", target, atLink == AtLink::Follow))
    {
        target_ = nativePath(target);
        if (!folder_.reached()) {
            const int e = folder_.error();
            if (e == ENOENT || e == ENOTDIR)
                throw RuntimeError(err::PathNotFound);
            fail(e, target_);
        }
        reachStep(SaveStep::Walked);
        const int dirFd = folder_.fd();
        name_ = folder_.name();
        struct stat st;
        const bool isLink = !name_.isEmpty() && ::fstatat(dirFd, name_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                            S_ISLNK(st.st_mode);
        if (folder_.followedLink()) {
            // The file is written where the link leads, also when nothing is there yet: the
            // link itself is never replaced.
            target_ = nativePath(folder_.path());
        }
        // A link that is replaced says nothing about the new file: its target is not looked at.
        struct stat old;
        const bool replaces = !(isLink && atLink == AtLink::Replace) && folder_.look(old);
        if (replaces) {
            if (S_ISDIR(old.st_mode) || name_.isEmpty())
                throw RuntimeError(err::PathFileAccessError);
            if (::faccessat(dirFd, name_.constData(), W_OK, AT_EACCESS) != 0) {
                const int e = errno;
                if (e == EACCES && old.st_uid != ::geteuid())
                    throw FileOfAnotherAccount(QFile::decodeName(target_), accountName(old.st_uid));
                failHere(e);
            }
        }
        removeStaleTemporariesIn(dirFd);
        // Locked and marked from its start: a later cleaning tells it from a teacher's file, and
        // leaves it alone while this save goes on.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const quint32 number = QRandomGenerator::global()->generate();
            temp_ = temporaryName(name_, number, kTemporaryMarker);
            placing_ = temporaryName(name_, number, kPlacingMarker);
            fd_ = makeMarkedFile(dirFd, temp_, marked_);
            if (fd_ >= 0 || errno != EEXIST)
                break;
        }
        if (fd_ < 0) {
            const int e = errno;
            temp_.clear();
            if (e == ENOENT || e == ENOTDIR)
                throw RuntimeError(err::PathNotFound);
            failHere(e);
        }
        if (replaces) {
            try {
                takeAccessOf(old);
            } catch (...) {
                ::close(fd_);
                fd_ = -1;
                ::unlinkat(dirFd, temp_.constData(), 0);
                throw;
            }
        }
        if (g_writeFailure && g_writeFailure->filesLeft > 0) {
            --g_writeFailure->filesLeft;
            spared_ = true;
        }
        reachStep(SaveStep::Made);
    }

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    ~AtomicFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!temp_.isEmpty())
            ::unlinkat(folder_.fd(), temp_.constData(), 0);
        dropPlacing();
    }

    void write(const char* data, qint64 size)
    {
        if (g_writeFailure && !spared_ && written_ + size > g_writeFailure->afterBytes) {
            const qint64 allowed = qMax<qint64>(0, g_writeFailure->afterBytes - written_);
            writeAll(data, allowed);
            throw RuntimeError(fileErrorFromErrno(g_writeFailure->error));
        }
        writeAll(data, size);
    }

    // Flushes what was written to the disk, where a full disk or a lost device shows.
    void flush()
    {
        if (::fsync(fd_) != 0)
            throw RuntimeError(fileErrorFromErrno(errno));
    }

    // Puts the file in place. `mayPlace`, when given, is asked just before: false drops the
    // file, its temporary removed, and returns false.
    bool commit(const std::function<bool()>& mayPlace = {})
    {
        if (marked_) {
            // The file put in place is no temporary: the placing file carries the mark for it
            // from here until it has its place.
            makePlacing();
            if (::fremovexattr(fd_, kTemporaryMark) != 0 && errno != ENODATA)
                throw RuntimeError(fileErrorFromErrno(errno));
            reachStep(SaveStep::Unmarked);
        }
        flush();
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            throw RuntimeError(fileErrorFromErrno(errno));
        const int dirFd = folder_.fd();
        struct stat st;
        const bool isNew = ::fstatat(dirFd, name_.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
        if (mayPlace && !mayPlace())
            return false;   // the temporary goes with this
        reachStep(SaveStep::Renaming);
        if (::renameat(dirFd, temp_.constData(), dirFd, name_.constData()) != 0)
            failHere(errno);
        temp_.clear();
        reachStep(SaveStep::Placed);
        dropPlacing();
        if (isNew)
            SaveUndo::note(target_, dirFd, name_, false);
        // The held handle opens no file: the folder is opened from it to be flushed.
        const int flushed = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (flushed >= 0) {
            ::fsync(flushed);
            ::close(flushed);
        }
        return true;
    }

    // Takes from the file every permission to read it that `mode` lacks (no one may read a
    // copy who could not read its source; a replaced file's access list loses it through its
    // mask). Before anything is written, so that no byte is ever more open.
    void narrowReadingTo(mode_t mode)
    {
        struct stat made;
        if (::fstat(fd_, &made) != 0)
            throw RuntimeError(fileErrorFromErrno(errno));
        const mode_t narrowed = made.st_mode & 07777 & (mode | ~mode_t(0444));
        // A file system that keeps no modes (a FAT stick) refuses it: it gives no one more either.
        if (narrowed != (made.st_mode & 07777) && ::fchmod(fd_, narrowed) != 0 && errno != EPERM && errno != ENOTSUP)
            throw RuntimeError(fileErrorFromErrno(errno));
    }

    // Gives the file `mode` (its permission bits) before anything is written, whatever the
    // umask, the folder's default access list or the file it replaces gave it: its access list
    // is the mode's own, with no entry of another account or group.
    void setMode(mode_t mode)
    {
        if (acl_t acl = ::acl_from_mode(mode & 0777)) {
            const int set = ::acl_set_fd(fd_, acl);
            const int e = errno;
            ::acl_free(acl);
            if (set != 0 && e != ENOTSUP && e != EPERM)
                throw RuntimeError(fileErrorFromErrno(e));
        }
        if (::fchmod(fd_, mode & 07777) != 0 && errno != EPERM && errno != ENOTSUP)
            throw RuntimeError(fileErrorFromErrno(errno));
    }

private:
    // The placing file of the temporary (kPlacingMarker), made, locked and marked as the
    // temporary was; where it cannot be (a teacher's file of its name), the temporary is put
    // in place without it.
    void makePlacing()
    {
        bool marked = false;
        placingFd_ = makeMarkedFile(folder_.fd(), placing_, marked);
        if (placingFd_ >= 0 && !marked)
            dropPlacing();
    }

    void dropPlacing()
    {
        if (placingFd_ < 0)
            return;
        ::unlinkat(folder_.fd(), placing_.constData(), 0);
        ::close(placingFd_);
        placingFd_ = -1;
    }

    // Throws the error of errno `e` met in the held folder: a missing name there gives 53,
    // the folder itself removed meanwhile 76.
    [[noreturn]] void failHere(int e) const
    {
        struct stat st;
        if (e == ENOENT && ::fstat(folder_.fd(), &st) == 0 && st.st_nlink == 0)
            throw RuntimeError(err::PathNotFound);
        throw RuntimeError(fileErrorFromErrno(e));
    }

    // Gives the temporary what decides who may use the file it replaces, `old`: its group, its
    // access control list, then its mode (last, since a change of group may clear the set-group
    // bit, and the group bits of the mode are the list's mask). Throws GroupNotKept when this
    // account may not give the file that group.
    void takeAccessOf(const struct stat& old)
    {
        struct stat made;
        if (::fstat(fd_, &made) != 0)
            throw RuntimeError(fileErrorFromErrno(errno));
        if (made.st_gid != old.st_gid) {
            const int e = g_groupChangeRefused ? EPERM : ::fchown(fd_, uid_t(-1), old.st_gid) == 0 ? 0 : errno;
            if (e == EPERM)
                throw GroupNotKept(QFile::decodeName(target_), groupName(old.st_gid));
            if (e != 0)
                throw RuntimeError(fileErrorFromErrno(e));
        }
        // A file system without access control lists gives the list of the mode, which is set
        // as the mode. Read from the file `old` is, opened (O_PATH) from the held folder.
        const int at = ::openat(folder_.fd(), name_.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat opened;
        if (at < 0 || ::fstat(at, &opened) != 0 || opened.st_dev != old.st_dev || opened.st_ino != old.st_ino) {
            const int e = at < 0 ? errno : ENOENT;   // replaced meanwhile: what was looked at is gone
            if (at >= 0)
                ::close(at);
            throw RuntimeError(fileErrorFromErrno(e));
        }
        acl_t acl = ::acl_get_file(("/proc/self/fd/" + QByteArray::number(at)).constData(), ACL_TYPE_ACCESS);
        const int aclError = errno;
        ::close(at);
        if (!acl && aclError != ENOTSUP)
            throw RuntimeError(fileErrorFromErrno(aclError));
        if (acl) {
            const int set = ::acl_set_fd(fd_, acl);
            const int e = errno;
            ::acl_free(acl);
            if (set != 0 && e != ENOTSUP)
                throw RuntimeError(fileErrorFromErrno(e));
        }
        // A file system that keeps no modes (a FAT stick) refuses it, and loses nothing by that.
        (void)::fchmod(fd_, old.st_mode & 07777);
    }

    void writeAll(const char* data, qint64 size)
    {
        while (size > 0) {
            const ssize_t n = ::write(fd_, data, size_t(size));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw RuntimeError(fileErrorFromErrno(errno));
            }
            data += n;
            size -= n;
            written_ += n;
        }
    }

    HeldFolder folder_;
    QByteArray target_;    // the path, for messages and the save's undo
    QByteArray name_;      // the target's name in folder_
    QByteArray temp_;      // the temporary's and the placing file's names in folder_
    QByteArray placing_;
    int fd_ = -1;
    int placingFd_ = -1;
    bool marked_ = false;   // the temporary carries the mark
    qint64 written_ = 0;
    bool spared_ = false;   // written whole under the write-failure seam
};

// The files copied and compared are opened as every reader opens one.
using ReadFile = RegularFile;

}  // namespace

void setWriteFailure(qint64 afterBytes, int error, int afterFiles)
{
    g_writeFailure = WriteFailure{afterBytes, error, afterFiles};
}
void clearWriteFailure() { g_writeFailure.reset(); }

std::optional<SeamedWrite> beginSeamedWrite()
{
    if (!g_writeFailure)
        return std::nullopt;
    if (g_writeFailure->filesLeft > 0) {
        --g_writeFailure->filesLeft;
        return std::nullopt;
    }
    return SeamedWrite{g_writeFailure->afterBytes, g_writeFailure->error};
}
void setGroupChangeRefused(bool refused) { g_groupChangeRefused = refused; }

FileOfAnotherAccount::FileOfAnotherAccount(QString path, QString owner)
    : RuntimeError(err::PathFileAccessError,
                   QStringLiteral("%1 belongs to the account %2, which has not let this account change it").arg(path, owner)),
      path_(std::move(path)),
      owner_(std::move(owner))
{
}

namespace {

// The folder a wait for `path` names: `path` itself when it ends in '/', else its folder.
QString folderWaitedFor(const QString& path)
{
    return path.endsWith(u'/') ? path : path.left(path.lastIndexOf(u'/') + 1);
}

} // namespace

NotReached::NotReached(const QString& path, FileWait why)
    : RuntimeError(err::DeviceIOError,
                   (why == FileWait::Cancelled
                        ? QStringLiteral("The wait for the folder %1 was cancelled.")
                        : QStringLiteral("The folder %1 gave no answer for too long. Please try again once it can be "
                                         "reached."))
                       .arg(QDir::toNativeSeparators(folderWaitedFor(path)))),
      path_(path),
      why_(why)
{
}

QString NotReached::folder() const { return folderWaitedFor(path_); }

GroupNotKept::GroupNotKept(QString path, QString group)
    : RuntimeError(err::PathFileAccessError,
                   QStringLiteral("%1 belongs to the group %2, which this account may not give a file").arg(path, group)),
      path_(std::move(path)),
      group_(std::move(group))
{
}

// ---- Windows-1252 -------------------------------------------------------------------

namespace {

// Unicode of the bytes 0x80 to 0x9F; the unassigned ones keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<char16_t, 256> makeTable()
{
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = char16_t(b);
    for (int b = 0; b < 32; ++b)
        table[0x80 + b] = kHighControls[b];
    return table;
}

constexpr std::array<char16_t, 256> kCp1252 = makeTable();

// The Windows-1252 byte of the UTF-16 unit `u`; none for a character the code page lacks.
std::optional<char> cp1252Byte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u < 0x100))
        return char(u);
    const auto* at = std::find(kHighControls.begin(), kHighControls.end(), u);
    if (at == kHighControls.end())
        return std::nullopt;
    return char(0x80 + (at - kHighControls.begin()));
}

// Writes the Windows-1252 bytes of `text` from `out` on (at most one byte a character);
// returns where they end.
char* putCp1252(const QString& text, char* out)
{
    const auto* c = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = c + text.size();
    for (; c != end; ++c) {
        const char16_t u = *c;
        *out++ = cp1252Byte(u).value_or('?');
        // A surrogate pair is one character: one "?".
        if (QChar::isHighSurrogate(u) && c + 1 != end && QChar::isLowSurrogate(c[1]))
            ++c;
    }
    return out;
}

}  // namespace

QString fromCp1252(const QByteArray& bytes)
{
    // Every byte but 0x80 to 0x9F is the Latin-1 character of its value; those are looked for
    // eight bytes at a time.
    if (bytes.isEmpty())
        return QString(0, Qt::Uninitialized);
    QString text = QString::fromLatin1(bytes);
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    constexpr quint64 kOnes = 0x0101010101010101, kHighs = 0x8080808080808080, kTop3 = 0xE0E0E0E0E0E0E0E0;
    for (qsizetype at = 0; at < size; at += 8) {
        if (size - at >= 8) {
            quint64 word;
            std::memcpy(&word, data + at, 8);
            // A byte of 0x80 to 0x9F is one whose top three bits are 100: after this it is 0.
            const quint64 v = (word & kTop3) ^ kHighs;
            if (((v - kOnes) & ~v & kHighs) == 0)
                continue;
        }
        QChar* out = text.data();
        for (qsizetype i = at; i < size && i < at + 8; ++i)
            out[i] = QChar(kCp1252[uchar(data[i])]);
    }
    return text;
}

QByteArray toCp1252(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bytes.truncate(putCp1252(text, bytes.data()) - bytes.constData());
    return bytes;
}

bool fitsCp1252(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return cp1252Byte(c.unicode()).has_value(); });
}

// ---- The two forms of a text file ---------------------------------------------------

TextForm textFormOf(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return TextForm::Utf8;
    // Pure ASCII reads the same in both; valid UTF-8 with any other byte holds a character
    // of two to four bytes. The ASCII before the first such byte is valid UTF-8 whole.
    const auto* high = std::find_if(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
    return high != bytes.end() && QByteArrayView(high, bytes.end()).isValidUtf8() ? TextForm::Utf8 : TextForm::Cp1252;
}

qsizetype textStart(QByteArrayView bytes)
{
    return bytes.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
}

QString decodeText(QByteArrayView bytes, TextForm form)
{
    if (form == TextForm::Utf8) {
        // The file's own mark is gone already: a U+FEFF the text holds after it is kept
        // (QString::fromUtf8 would drop one at the start of every piece it decodes).
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
        return utf8.decode(bytes);
    }
    return fromCp1252(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

QString fileText(const QByteArray& bytes)
{
    const TextForm form = textFormOf(bytes);
    return form == TextForm::Utf8 ? decodeText(QByteArrayView(bytes).sliced(textStart(bytes)), form) : fromCp1252(bytes);
}

// ---- Text files ---------------------------------------------------------------------

QStringList splitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

struct FileReadAhead::Read {
    QString path;
    qint64 maxBytes = 0;
    QByteArray bytes;
    std::exception_ptr failure;
};

FileReadAhead::FileReadAhead(const QString& path, qint64 maxBytes) : FileReadAhead(path, {}, maxBytes) {}

FileReadAhead::FileReadAhead(const QString& path, std::vector<FileLook> beside, qint64 maxBytes)
{
    // Owned by the job, which may run on alone.
    const auto read = std::make_shared<Read>();
    read->path = path;
    read->maxBytes = maxBytes;
    std::vector<FileLook> looks;
    looks.push_back({path, [read] {
                         try {
                             auto file = std::make_unique<RegularFile>(read->path);
                             read->bytes = readCapped(file->fd(), read->maxBytes);
                             closeOnItsShare(std::move(file));
                         } catch (...) {
                             read->failure = std::current_exception();
                         }
                     }});
    for (FileLook& look : beside) {
        look.job = [job = std::move(look.job)] {
            try {
                job();
            } catch (...) {
            }
        };
        looks.push_back(std::move(look));
    }
    outcome_ = waitOnEach(std::move(looks)).front();
    read_ = std::make_shared<Read>();
    read_->path = path;
    read_->maxBytes = maxBytes;
    if (outcome_ == FileWait::Done)
        read_ = read;
    // Taken from here on, not by what the windows did while the file was read.
    outer_ = t_readAhead;
    t_readAhead = this;
}

FileReadAhead::~FileReadAhead() { t_readAhead = outer_; }

QByteArray readFileBytes(const QString& path, qint64 maxBytes)
{
    for (const FileReadAhead* ahead = t_readAhead; ahead; ahead = ahead->outer_) {
        const FileReadAhead::Read& read = *ahead->read_;
        if (read.path != path || maxBytes > read.maxBytes)
            continue;
        if (ahead->outcome_ != FileWait::Done)
            throw NotReached(path, ahead->outcome_);
        if (read.failure)
            std::rethrow_exception(read.failure);
        if (read.bytes.size() > maxBytes)
            throw RefusedFile(RefusedFile::TooLarge);
        return read.bytes;
    }
    const RegularFile file(path);
    return readCapped(file.fd(), maxBytes);
}

namespace {

// Writes `data` as the file at `path` (writeFileAtomically), given `mode` when there is one. With
// `state`, the write stops once it is GivenUp, and takes the name only after turning it from
// Copying to Placing.
void writeAtomically(const QString& path, const QByteArray& data, AtLink atLink, std::atomic<int>* state,
                     std::optional<mode_t> mode = std::nullopt)
{
    AtomicFile file(path, atLink);
    if (mode)
        file.setMode(*mode);
    if (state && state->load() == GivenUp)
        return;
    file.write(data.constData(), data.size());
    if (!state) {
        file.commit();
        return;
    }
    file.commit([state] {
        int copying = Copying;
        return state->compare_exchange_strong(copying, Placing);
    });
}

} // namespace

namespace {

// writeFileAtomically, on the job layer from the screen's thread.
void writeAtomicallyWaiting(const QString& path, const QByteArray& data, AtLink atLink, std::optional<mode_t> mode)
{
    if (!onScreensThread()) {
        writeAtomically(path, data, atLink, nullptr, mode);
        return;
    }
    struct Shared {
        std::atomic<int> state{Copying};
        std::vector<SaveUndo::Made> made;   // what the write made, for the save's undo
    };
    const auto shared = std::make_shared<Shared>();
    const FileWait wait = waitOnFiles(path, [path, data, atLink, shared, mode] {
        // Noted here, on the thread that waits once it is done: the undo belongs to that thread.
        SaveUndo undo;
        writeAtomically(path, data, atLink, &shared->state, mode);
        shared->made = undo.takeMade();
    });
    if (wait == FileWait::Done) {
        SaveUndo::noteMade(shared->made);
        return;
    }
    // Given up before it took the name: it takes none. Given up while it was renaming: whether
    // the new file stands there is not known, and it is not counted as saved.
    int copying = Copying;
    shared->state.compare_exchange_strong(copying, GivenUp);
    throw NotReached(path, wait);
}

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& data, AtLink atLink)
{
    writeAtomicallyWaiting(path, data, atLink, std::nullopt);
}

void writeFileAtomically(const QString& path, const QByteArray& data, AtLink atLink, mode_t mode)
{
    writeAtomicallyWaiting(path, data, atLink, mode);
}

void setSaveStepWatch(std::function<void(SaveStep)> watch) { saveStepWatch() = std::move(watch); }

namespace {

// The folder at `folder`, its trailing separators gone; empty for none.
QString folderPath(const QString& folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    return f;
}

// The folder `name` of the open folder `parentFd` (its path `folder`), never a link to one,
// when it holds nothing but temporaries this program left: they go, then the folder, from the
// parent's handle while it is still the folder that was listed.
bool removeFolderLeftBySaveAt(int parentFd, const QByteArray& name)
{
    // The folder itself, never a link to one.
    DIR* dir = openFolderStream(parentFd, name.constData(), O_NOFOLLOW);
    if (!dir)
        return false;
    struct stat listed;
    if (::fstat(::dirfd(dir), &listed) != 0) {
        ::closedir(dir);
        return false;
    }
    int ours = 0;
    bool other = false;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (isTemporaryName(name))
            ++ours;
        else
            other = true;
    }
    if (other || ours == 0) {
        ::closedir(dir);
        return false;
    }
    removeStaleTemporariesIn(::dirfd(dir));
    ::closedir(dir);
    // Only once nothing is left: a temporary a running save holds keeps it.
    struct stat now;
    if (::fstatat(parentFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != listed.st_dev ||
        now.st_ino != listed.st_ino)
        return false;
    return ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0;
}

} // namespace

void removeStaleTemporaries(const QString& folder)
{
    const QString f = folderPath(folder);
    if (f.isEmpty())
        return;
    // A look's own folder, which its walk reached, is listed where the walk got: the share is
    // asked for none of the names on the way again.
    if (const int walked = detail::walkedFd(folder); walked >= 0) {
        guardFileCall("list", f);
        removeStaleTemporariesIn(walked);
        return;
    }
    const HeldFolder held = walkGuarded("list", f + u'/', true);
    if (held.reached() && held.name().isEmpty())
        removeStaleTemporariesIn(held.fd());
}

bool removeFolderLeftBySave(const QString& folder)
{
    const QString f = folderPath(folder);
    if (f.isEmpty())
        return false;
    // The folder's own name is not followed: a link there is left alone.
    const HeldFolder parent = walkGuarded("list", folder, false);
    return parent.reached() && !parent.name().isEmpty() && removeFolderLeftBySaveAt(parent.fd(), parent.name());
}

void removeFoldersLeftBySaves(const QString& folder,
                              const std::function<bool(const QString& name, const QSet<QString>& names)>& left)
{
    const QString f = folderPath(folder);
    if (f.isEmpty())
        return;
    const HeldFolder held = walkGuarded("list", f + u'/', true);
    if (!held.reached() || !held.name().isEmpty())
        return;
    DIR* dir = openFolderStream(held.fd());
    if (!dir)
        return;
    // The names first, and which are folders of their own: a link is never looked through, so
    // that one into another share is not waited on from here.
    QSet<QString> names;
    QStringList folders;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        names.insert(QFile::decodeName(name));
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            isFolder = ::fstatat(::dirfd(dir), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (isFolder && !name.startsWith('.'))
            folders << QFile::decodeName(name);
    }
    ::closedir(dir);
    for (const QString& name : folders) {
        if (!left(name, names))
            continue;
        // Each from the handle of the folder listed, as the folder it was listed as.
        const QByteArray encoded = nativePath(name);
        guardFileCall("list", f + u'/' + name);
        if (removeFolderLeftBySaveAt(held.fd(), encoded))
            continue;
        if (DIR* sub = openFolderStream(held.fd(), encoded.constData(), O_NOFOLLOW)) {
            removeStaleTemporariesIn(::dirfd(sub));
            ::closedir(sub);
        }
    }
}

void removeStaleSaveFileTemporaries(const QString& folder, const QString& fileName)
{
    const QString f = folderPath(folder);
    const QByteArray file = nativePath(fileName);
    if (f.isEmpty() || file.isEmpty())
        return;
    const HeldFolder held = walkGuarded("list", f + u'/', true);
    if (held.reached() && held.name().isEmpty())
        removeStaleTemporariesIn(held.fd(), [&file](const QByteArray& name) { return isSaveFileTemporaryOf(name, file); },
                                 false);
}

void checkFolderWritable(const QString& folder, qint64 bytes)
{
    // Never committed: the temporary goes again when `probe` does.
    AtomicFile probe(joinPath(folder, QStringLiteral("write-check")), AtLink::Replace);
    const QByteArray zeros(qsizetype(qBound<qint64>(0, bytes, qint64(1) << 20)), '\0');
    probe.write(zeros.constData(), zeros.size());
    probe.flush();
}

QByteArray textFileBytes(const QStringList& lines)
{
    qsizetype most = 0;
    bool fits = true;
    for (const QString& line : lines) {
        most += line.size() + 2;
        fits = fits && fitsCp1252(line);
    }
    if (fits) {
        QByteArray data(most, Qt::Uninitialized);
        char* out = data.data();
        for (const QString& line : lines) {
            out = putCp1252(line, out);
            *out++ = '\r';
            *out++ = '\n';
        }
        data.truncate(out - data.constData());
        // Windows-1252 bytes that begin as the mark does ("ï»¿"), or that are valid UTF-8
        // ("Ã©"), would be read as UTF-8: such a text goes in UTF-8 behind the mark.
        if (textFormOf(data) == TextForm::Cp1252)
            return data;
    }
    QByteArray data(kUtf8Bom.data(), kUtf8Bom.size());
    for (const QString& line : lines)
        data += line.toUtf8() + "\r\n";
    return data;
}

void writeTextFile(const QString& path, const QStringList& lines)
{
    writeFileAtomically(path, textFileBytes(lines));
}

// ---- File system --------------------------------------------------------------------

bool sameFile(const QString& a, const QString& b)
{
    guardFileCall("sameFile", a);
    struct stat sa, sb;
    if (!lookAt(a, true, sa) || !lookAt(b, true, sb))
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool sameContent(const QString& a, const QString& b)
{
    guardFileCall("sameContent", a);
    try {
        ReadFile fa(a), fb(b);
        if (fa.size() != fb.size())
            return false;
        // Read no further than the size each had when opened, block by block.
        char x[65536], y[65536];
        for (qint64 left = fa.size(); left > 0;) {
            const qint64 want = qMin<qint64>(left, qint64(sizeof x));
            qint64 gotX = 0, gotY = 0;
            while (gotX < want) {
                const qint64 n = fa.read(x + gotX, want - gotX);
                if (n == 0)
                    return false;   // it shrank while being read
                gotX += n;
            }
            while (gotY < want) {
                const qint64 n = fb.read(y + gotY, want - gotY);
                if (n == 0)
                    return false;
                gotY += n;
            }
            if (std::memcmp(x, y, size_t(want)) != 0)
                return false;
            left -= want;
        }
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

namespace {

std::function<void(const QString&, bool)>& copyWatch()
{
    static std::function<void(const QString&, bool)> watch;
    return watch;
}

// Copies src to dst (copyFile). With `state`, the copy stops once it is GivenUp, and takes
// dst's name only after turning it from Copying to Placing, then Placing to Placed once the
// rename is done; false when it was dropped or given up before it was Placed.
// With `atTarget`, tells there whether it is at dst (true) or at src now.
bool copyBytes(const QString& src, const QString& dst, AtLink atLink, std::atomic<int>* state,
               std::atomic<bool>* atTarget = nullptr)
{
    const auto at = [atTarget](bool target) {
        if (atTarget)
            *atTarget = target;
    };
    guardFileCall("copy", src);
    if (sameFile(src, dst))
        throw RuntimeError(err::PermissionDenied);
    ReadFile in(src);
    at(true);
    AtomicFile out(dst, atLink);
    at(false);
    struct stat source;
    if (::fstat(in.fd(), &source) != 0)
        throw RuntimeError(fileErrorFromErrno(errno));
    out.narrowReadingTo(source.st_mode);
    const auto givenUp = [state] { return state && state->load() == GivenUp; };
    char buffer[65536];
    for (;;) {
        if (const auto& watch = copyWatch())
            watch(src, false);
        if (givenUp())
            return false;
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n == 0)
            break;
        at(true);
        out.write(buffer, n);
        at(false);
    }
    at(true);
    if (!state)
        return out.commit();
    if (!out.commit([state] {
            int copying = Copying;
            return state->compare_exchange_strong(copying, Placing);
        }))
        return false;
    // Given up while it took its name: not copied (what it made goes with the save's undo).
    int placing = Placing;
    return state->compare_exchange_strong(placing, Placed);
}

} // namespace

void copyFile(const QString& src, const QString& dst, AtLink atLink)
{
    copyBytes(src, dst, atLink, nullptr);
}

bool copyFileOnFiles(const QString& src, const QString& dst, AtLink atLink)
{
    return copyFileOnFiles(src, dst, atLink, nullptr);
}

bool copyFileOnFiles(const QString& src, const QString& dst, AtLink atLink, bool* atTarget)
{
    struct Shared {
        std::atomic<int> state{Copying};
        std::atomic<bool> atTarget{false};
        std::vector<SaveUndo::Made> made;   // what the copy made, for the save's undo
    };
    const auto shared = std::make_shared<Shared>();
    const bool done = runOnFiles(src, [src, dst, atLink, shared] {
        const auto ended = qScopeGuard([&src] {
            if (const auto& watch = copyWatch())
                watch(src, true);
        });
        // Noted here, on the thread that waits once it is done: the undo belongs to that thread.
        // A copy given up while it took its name leaves nothing there: what it put where
        // nothing stood goes with this undo (a file it replaced holds the copy, whole).
        SaveUndo undo;
        if (copyBytes(src, dst, atLink, &shared->state, &shared->atTarget))
            shared->made = undo.takeMade();
    });
    if (!done) {
        if (atTarget)
            *atTarget = shared->atTarget;
        // Given up before its rename was known done: not copied, and it leaves nothing under
        // the name (a copy that took it all the same removes what it put there).
        int state = shared->state.load();
        while (state != Placed && !shared->state.compare_exchange_weak(state, GivenUp)) {
        }
        if (state != Placed)
            return false;
        // Placed just as the wait ended: in place, though not noted for undo.
        return true;
    }
    SaveUndo::noteMade(shared->made);
    return true;
}

void setCopyWatch(std::function<void(const QString& source, bool ended)> watch)
{
    copyWatch() = std::move(watch);
}

namespace {

// The folder to be made at `path`: its parent walked once and held, the new name made from
// that handle. Throws 76 when the parent is not reached.
HeldFolder parentToMakeIn(const QString& path)
{
    guardFileCall("mkdir", path);
    HeldFolder parent(folderPath(path), false);
    if (!parent.reached()) {
        const int e = parent.error();
        if (e == ENOENT || e == ENOTDIR)
            throw RuntimeError(err::PathNotFound);
        throw RuntimeError(fileErrorFromErrno(e));
    }
    if (parent.name().isEmpty())
        throw RuntimeError(fileErrorFromErrno(EEXIST));   // the folder itself: it stands there
    return parent;
}

// Throws the error of a folder that could not be made (errno `e`): 76 when its parent is gone.
[[noreturn]] void failMaking(int e)
{
    if (e == ENOENT)
        throw RuntimeError(err::PathNotFound);
    throw RuntimeError(fileErrorFromErrno(e));
}

} // namespace

void makeDir(const QString& path)
{
    const HeldFolder parent = parentToMakeIn(path);
    if (::mkdirat(parent.fd(), parent.name().constData(), 0777) != 0)
        failMaking(errno);
    SaveUndo::note(nativePath(folderPath(path)), parent.fd(), parent.name(), true);
}

void makeDir(const QString& path, mode_t mode)
{
    const HeldFolder parent = parentToMakeIn(path);
    const int dirFd = parent.fd();
    const char* name = parent.name().constData();
    int made = -1;
    int error = 0;
    // The umask belongs to the whole program: it is set aside only on a thread with a file
    // system context of its own, where no other file is made meanwhile.
    std::thread([&] {
        if (::unshare(CLONE_FS) == 0) {
            ::umask(0);
            made = ::mkdirat(dirFd, name, mode & 07777);
            error = errno;
            return;
        }
        // Where the context cannot be had, the mode follows the making; a change of mode by an
        // account outside the folder's group may then lose the set-group bit.
        made = ::mkdirat(dirFd, name, mode & 07777);
        error = errno;
        struct stat st;
        if (made == 0 && ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            (void)::fchmodat(dirFd, name, (mode & 07777) | (st.st_mode & S_ISGID), AT_SYMLINK_NOFOLLOW);
    }).join();
    if (made != 0)
        failMaking(error);
    SaveUndo::note(nativePath(folderPath(path)), dirFd, parent.name(), true);
}

SaveUndo::SaveUndo() : outer_(t_saveUndo) { t_saveUndo = this; }

namespace {

// Removes what a save made, the newest first, each from its folder's handle.
void removeMade(const std::vector<SaveUndo::Made>& made)
{
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        const HeldFolder parent(QFile::decodeName(it->path), false);
        struct stat st;
        // Only what this save made and left as it made it: a file or folder put in its place
        // since, or a link, is someone else's.
        if (parent.name().isEmpty() || !parent.look(st) || st.st_dev != it->device || st.st_ino != it->inode)
            continue;
        if (it->folder && S_ISDIR(st.st_mode))
            ::unlinkat(parent.fd(), parent.name().constData(), AT_REMOVEDIR);
        else if (!it->folder && S_ISREG(st.st_mode))
            ::unlinkat(parent.fd(), parent.name().constData(), 0);
    }
}

} // namespace

SaveUndo::~SaveUndo()
{
    t_saveUndo = outer_;
    if (kept_ || made_.empty())
        return;
    if (!onScreensThread()) {
        removeMade(made_);
        return;
    }
    const auto started = std::make_shared<std::atomic<bool>>(false);
    const QString newest = QFile::decodeName(made_.back().path);
    auto remove = [started, made = std::move(made_)] {
        *started = true;
        removeMade(made);
    };
    try {
        if (waitOnFiles(newest, remove) == FileWait::Done)
            return;
    } catch (...) {   // a destructor throws nothing; what was not removed stays
        return;
    }
    // A share out of reach: the removal waits for it on its own.
    if (!*started)
        startOnFiles(newest, std::move(remove));
}

void SaveUndo::keep()
{
    kept_ = true;
    if (outer_)
        outer_->made_.insert(outer_->made_.end(), made_.begin(), made_.end());
}

std::vector<SaveUndo::Made> SaveUndo::takeMade()
{
    kept_ = true;
    return std::move(made_);
}

void SaveUndo::noteMade(const std::vector<Made>& made)
{
    if (t_saveUndo)
        t_saveUndo->made_.insert(t_saveUndo->made_.end(), made.begin(), made.end());
}

void SaveUndo::note(const QByteArray& path, int dirFd, const QByteArray& name, bool folder)
{
    struct stat st;
    if (!t_saveUndo || ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    t_saveUndo->made_.push_back(Made{path, folder, quint64(st.st_dev), quint64(st.st_ino)});
}

bool fileExists(const QString& path)
{
    guardFileCall("fileExists", path);
    struct stat st;
    return !path.isEmpty() && lookAt(path, true, st) && !S_ISDIR(st.st_mode);
}

bool isRegularFile(const QString& path)
{
    guardFileCall("isRegularFile", path);
    // A look's own file, which its walk reached: what it is was told by that walk (the kind of
    // a file never changes), so the share is not asked again.
    if (const int walked = detail::walkedFd(path); walked >= 0) {
        struct statx st;
        if (::statx(walked, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE, &st) == 0 && (st.stx_mask & STATX_TYPE))
            return S_ISREG(st.stx_mode);
    }
    struct stat st;
    return !path.isEmpty() && lookAt(path, true, st) && S_ISREG(st.st_mode);
}

bool dirExists(const QString& path)
{
    guardFileCall("dirExists", path);
    return !path.isEmpty() && isDirectory(nativePath(path));
}

bool entryAbsent(const QString& path)
{
    guardFileCall("entryAbsent", path);
    struct stat st;
    if (path.isEmpty() || lookAt(path, false, st))
        return false;
    // A folder on the way that may not be searched could hold it.
    return errno == ENOENT || errno == ENOTDIR;
}

QString whereLinkLeads(const QString& path)
{
    guardFileCall("whereLinkLeads", path);
    const QByteArray p = nativePath(path);
    struct stat st;
    if (path.isEmpty() || !lookAt(path, false, st) || !S_ISLNK(st.st_mode))
        return QString();
    try {
        try {
            return QFile::decodeName(linkTextChain(p));
        } catch (const RuntimeError&) {
            return QFile::decodeName(linkStep(p));   // links that go round: the first step
        }
    } catch (const RuntimeError&) {
        return QString();
    }
}

bool entryExists(const QString& path)
{
    guardFileCall("entryExists", path);
    struct stat st;
    return !path.isEmpty() && lookAt(path, false, st);
}

bool removeEmptyDir(const QString& path)
{
    guardFileCall("rmdir", path);
    const HeldFolder parent(folderPath(path), false);
    return parent.reached() && !parent.name().isEmpty() &&
           ::unlinkat(parent.fd(), parent.name().constData(), AT_REMOVEDIR) == 0;
}

namespace {

QString regularIn(const QString& folder, const QString& name)
{
    guardFileCall("isRegularFileInItsFolder", joinPath(folder, name));
    if (!isBareFileName(name) || folder.isEmpty())
        return QString();
    const QString path = joinPath(folder, name);
    // The folder walked once: the name looked at from its handle.
    const HeldFolder held(withTrailingSeparator(folder), true);
    struct stat st;
    if (!held.reached() || !held.look(st) || !S_ISDIR(st.st_mode))
        return QString();
    const QByteArray n = nativePath(name);
    if (::fstatat(held.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return QString();
    if (S_ISREG(st.st_mode))
        return path;
    if (!S_ISLNK(st.st_mode))
        return QString();
    // A link counts only when it leads to a file of the folder itself: followed by the walk,
    // it ends at a regular file whose folder is the one held.
    const HeldFolder real(path, true);
    struct stat realDir, file;
    if (!real.reached() || real.name().isEmpty() || ::fstat(real.fd(), &realDir) != 0 || !held.look(st) ||
        realDir.st_dev != st.st_dev || realDir.st_ino != st.st_ino || !real.look(file) || !S_ISREG(file.st_mode))
        return QString();
    return path;
}

}  // namespace

bool isRegularFileInItsFolder(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(u'/');
    if (cut < 0)
        return !regularIn(QStringLiteral("."), path).isEmpty();
    return !regularIn(cut == 0 ? QStringLiteral("/") : path.left(cut), path.mid(cut + 1)).isEmpty();
}

QDateTime fileDate(const QString& path)
{
    guardFileCall("fileDate", path);
    const QByteArray p = nativePath(path);
    struct stat st;
    if (!lookAt(path, true, st))
        fail(errno, p);
    const qint64 ms = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(ms);
}

bool isBareFileName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    if (name.size() >= 2 && name[1] == u':' && name[0].isLetter())
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c.category() == QChar::Other_Control)   // a backslash is a letter here
            return false;
    }
    return true;
}

// ---- Paths --------------------------------------------------------------------------

static bool endsWithSeparator(const QString& folder)
{
    return folder.endsWith(u'/');
}

QString withTrailingSeparator(const QString& folder)
{
    if (folder.isEmpty() || endsWithSeparator(folder))
        return folder;
    return folder + QDir::separator();
}

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return withTrailingSeparator(folder) + name;
}

}  // namespace rt
