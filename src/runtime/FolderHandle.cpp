#include "runtime/FolderHandle.h"

#include "runtime/FileAccess.h"
#include "runtime/PathText.h"
#include "runtime/ScreenFileGuard.h"
#include "runtime/TextFile.h"

#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <mutex>
#include <thread>

#include <acl/libacl.h>
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <stdio.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rt {

namespace {

std::mutex g_watchMutex;
std::function<void(const QString&)> g_placingWatch;

[[noreturn]] void fail(int error)
{
    if (error == ENOENT)
        throw RuntimeError(err::PathNotFound);
    throw RuntimeError(fileErrorFromErrno(error));
}

QByteArray nameBytes(const QString& name)
{
    const QByteArray bytes = pathtext::encode(name);
    // A bare name only: nothing that walks out of the folder or into another.
    if (bytes.isEmpty() || bytes == "." || bytes == ".." || bytes.contains('/') || bytes.contains('\0'))
        throw RuntimeError(err::BadFileName);
    return bytes;
}

// The path the system takes for the open file `fd` itself, so that the calls that have no form
// for a handle (access lists) reach that very file, never a name that may change meanwhile.
QByteArray procPath(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

FolderEntry::Kind kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return FolderEntry::Folder;
    if (S_ISREG(mode))
        return FolderEntry::File;
    if (S_ISLNK(mode))
        return FolderEntry::Link;
    return FolderEntry::Device;
}

void addNamed(acl_t acl, bool isDefault, Permissions& p)
{
    if (!acl)
        return;
    unsigned mask = 7;
    bool hasMask = false;
    std::vector<Permissions::Named> named;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        acl_permset_t set;
        if (::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &set) != 0)
            continue;
        const unsigned granted = (::acl_get_perm(set, ACL_READ) == 1 ? 4u : 0u) |
                                 (::acl_get_perm(set, ACL_WRITE) == 1 ? 2u : 0u) |
                                 (::acl_get_perm(set, ACL_EXECUTE) == 1 ? 1u : 0u);
        if (tag == ACL_MASK) {
            mask = granted;
            hasMask = true;
        } else if (tag == ACL_USER || tag == ACL_GROUP) {
            void* q = ::acl_get_qualifier(entry);
            const unsigned id = q ? unsigned(tag == ACL_USER ? *static_cast<uid_t*>(q) : *static_cast<gid_t*>(q)) : 0;
            if (q)
                ::acl_free(q);
            named.push_back({tag == ACL_GROUP, isDefault, id, granted});
        }
    }
    for (Permissions::Named& n : named) {
        if (hasMask)
            n.granted &= mask;
        p.named.push_back(n);
    }
    ::acl_free(acl);
}

Permissions permissionsOf(int fd, bool withDefault)
{
    guardFileCall("fstat", fd);
    struct stat st;
    if (::fstat(fd, &st) != 0)
        fail(errno);
    Permissions p{st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), {}};
    const QByteArray path = procPath(fd);
    addNamed(::acl_get_file(path.constData(), ACL_TYPE_ACCESS), false, p);
    if (withDefault && S_ISDIR(st.st_mode))
        addNamed(::acl_get_file(path.constData(), ACL_TYPE_DEFAULT), true, p);
    return p;
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Runs `make` with no umask: the umask belongs to the whole program, so it is set aside only on
// a thread with a file system context of its own, where nothing else is made meanwhile.
int withoutUmask(const std::function<int()>& make, int* error)
{
    int made = -1;
    std::thread([&] {
        if (::unshare(CLONE_FS) == 0)
            ::umask(0);
        made = make();
        *error = errno;
    }).join();
    return made;
}

QByteArray temporaryName(const QByteArray& name)
{
    return '.' + name.left(120) + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".writing";
}

// A new file of this account's own in `folder`, named after `name` (which it is given back in),
// that no other account may open: the open file.
int makeOwnFile(int folder, QByteArray* name)
{
    const QByteArray base = *name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = temporaryName(base);
        const int fd = ::openat(folder, name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

void writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        data += n;
        size -= n;
    }
}

// Writes `data` into the new file `fd`, as the write seam allows, and flushes it to the disk.
void fill(int fd, const QByteArray& data)
{
    guardFileCall("write", fd);
    // Whatever default access list the folder passes on, the file is its owner's alone until
    // it is placed.
    if (acl_t own = ::acl_from_mode(0600)) {
        const int set = ::acl_set_fd(fd, own);
        const int e = errno;
        ::acl_free(own);
        if (set != 0 && e != ENOTSUP && e != EOPNOTSUPP)
            fail(e);
    }
    if (::fchmod(fd, 0600) != 0)
        fail(errno);
    if (const auto seam = beginSeamedWrite(); seam && data.size() > seam->afterBytes) {
        writeAll(fd, data.constData(), qMax<qint64>(0, seam->afterBytes));
        throw RuntimeError(fileErrorFromErrno(seam->error));
    }
    writeAll(fd, data.constData(), data.size());
    if (::fsync(fd) != 0)
        fail(errno);
}

// Renames `from` to `to` in `folder`, replacing nothing there: false when `to` is taken.
bool renameNoReplace(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to)
{
    if (::renameat2(fromFolder, from.constData(), toFolder, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST || errno == ENOTEMPTY || errno == EPERM)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        fail(errno);
    // A file system without that rename: the name is looked at first, and a rename that meets
    // a folder made meanwhile fails, unless that folder is empty and this account's own.
    struct stat st;
    if (::fstatat(toFolder, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    if (::renameat(fromFolder, from.constData(), toFolder, to.constData()) == 0)
        return true;
    if (errno == EEXIST || errno == ENOTEMPTY || errno == EPERM)
        return false;
    fail(errno);
}

} // namespace

QString accountName(uid_t uid)
{
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

FolderHandle::~FolderHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_))
{
    other.fd_ = -1;
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

FolderHandle FolderHandle::open(const QString& path)
{
    guardFileCall("open", path);
    const int fd = ::open(pathtext::encode(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(errno == ENOTDIR ? EACCES : errno);
    return FolderHandle(fd, pathtext::clean(path));
}

FolderEntry FolderHandle::entry(const QString& name) const
{
    guardFileCall("fstatat", fd_);
    const QByteArray n = nameBytes(name);
    FolderEntry e;
    struct stat st;
    if (::fstatat(fd_, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return e;
    e.kind = kindOf(st.st_mode);
    e.owner = st.st_uid;
    e.group = st.st_gid;
    e.mode = st.st_mode & 07777;
    if (e.kind == FolderEntry::Link) {
        struct stat to;
        e.leadsTo = ::fstatat(fd_, n.constData(), &to, 0) == 0 ? kindOf(to.st_mode) : FolderEntry::None;
    }
    return e;
}

FolderHandle FolderHandle::folder(const QString& name, bool followLink) const
{
    guardFileCall("openat", fd_);
    const QByteArray n = nameBytes(name);
    const int fd = ::openat(fd_, n.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        fail(errno == ELOOP || errno == ENOTDIR ? EACCES : errno);
    return FolderHandle(fd, path_ + u'/' + name);
}

Permissions FolderHandle::permissions() const { return permissionsOf(fd_, true); }

bool FolderHandle::makeFolder(const QString& name, mode_t mode, gid_t group) const
{
    guardFileCall("mkdirat", fd_);
    const QByteArray n = nameBytes(name);
    // Made in a folder of this account's own beside it and renamed into place ready: no other
    // account ever finds it half made. Each making has its own, so that two of this account's
    // (a wait given up, and the try after it) keep out of each other's way.
    const QByteArray own = '.' + n.left(160) + ".making-" + QByteArray::number(uint(::geteuid()));
    struct stat st;
    if (::fstatat(fd_, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    // One that a program of this account left, stopped between the making and the rename (an
    // earlier version named it so), is this account's to take away.
    if (::fstatat(fd_, own.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::geteuid()) {
        if (const int left = ::openat(fd_, own.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            left >= 0) {
            ::unlinkat(left, n.constData(), AT_REMOVEDIR);
            ::close(left);
        }
        ::unlinkat(fd_, own.constData(), AT_REMOVEDIR);
    }
    QByteArray stage;
    for (int attempt = 0;; ++attempt) {
        stage = own + '-' + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        if (::mkdirat(fd_, stage.constData(), 0700) == 0)
            break;
        if (errno != EEXIST || attempt == 100)
            fail(errno);
    }
    const Fd staged(::openat(fd_, stage.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const auto tidy = [&] {
        if (staged.get() >= 0)
            ::unlinkat(staged.get(), n.constData(), AT_REMOVEDIR);
        ::unlinkat(fd_, stage.constData(), AT_REMOVEDIR);
    };
    try {
        if (staged.get() < 0)
            fail(errno);
        // What is made in it takes no default access list: the folder gets its mode alone.
        if (::fremovexattr(staged.get(), "system.posix_acl_default") != 0 && errno != ENODATA &&
            errno != ENOTSUP && errno != EOPNOTSUPP)
            fail(errno);
        int error = 0;
        if (withoutUmask([&] { return ::mkdirat(staged.get(), n.constData(), mode & 07777); }, &error) != 0)
            fail(error);
        if (::fstatat(staged.get(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            fail(errno);
        // The group asked for, and a mode the making did not give (no set-group bit to pass on,
        // a system that kept the umask): changed by an account of that group, the set-group bit
        // stays.
        if (group != gid_t(-1) && st.st_gid != group &&
            ::fchownat(staged.get(), n.constData(), uid_t(-1), group, AT_SYMLINK_NOFOLLOW) != 0)
            fail(errno);
        const mode_t want = (mode & 07777) | (group == gid_t(-1) ? (st.st_mode & S_ISGID) : 0);
        if ((group != gid_t(-1) || (st.st_mode & 07777) != want) && ::fchmodat(staged.get(), n.constData(), want, 0) != 0)
            fail(errno);
        std::function<void(const QString&)> watch;
        {
            const std::lock_guard lock(g_watchMutex);
            watch = g_placingWatch;
        }
        if (watch)
            watch(name);
        const bool placed = renameNoReplace(staged.get(), n, fd_, n);
        tidy();
        return placed;
    } catch (...) {
        tidy();
        throw;
    }
}

void FolderHandle::writeFile(const QString& name, const QByteArray& data, mode_t mode, bool replace,
                             const std::function<void(const Permissions&)>& beforePlacing) const
{
    guardFileCall("openat", fd_);
    const QByteArray n = nameBytes(name);
    QByteArray temp = n;
    const Fd file(makeOwnFile(fd_, &temp));
    if (file.get() < 0)
        fail(errno);
    try {
        fill(file.get(), data);
        if (beforePlacing)
            beforePlacing(permissionsOf(file.get(), false));
        if (::fchmod(file.get(), mode & 0777) != 0)
            fail(errno);
        if (replace) {
            if (::renameat(fd_, temp.constData(), fd_, n.constData()) != 0)
                fail(errno);
        } else if (::renameat2(fd_, temp.constData(), fd_, n.constData(), RENAME_NOREPLACE) != 0) {
            if (errno != EINVAL && errno != ENOSYS)
                fail(errno);
            // A file system without that rename: a second name that cannot be taken twice.
            if (::linkat(fd_, temp.constData(), fd_, n.constData(), 0) != 0)
                fail(errno);
            ::unlinkat(fd_, temp.constData(), 0);
        }
    } catch (...) {
        ::unlinkat(fd_, temp.constData(), 0);
        throw;
    }
}

void FolderHandle::checkWritable(qint64 bytes) const
{
    guardFileCall("openat", fd_);
    QByteArray temp = "write-check";
    const Fd file(makeOwnFile(fd_, &temp));
    if (file.get() < 0)
        fail(errno);
    try {
        fill(file.get(), QByteArray(qsizetype(qBound<qint64>(0, bytes, qint64(1) << 20)), '\0'));
    } catch (...) {
        ::unlinkat(fd_, temp.constData(), 0);
        throw;
    }
    ::unlinkat(fd_, temp.constData(), 0);
}

bool FolderHandle::removeEmptyFolder(const QString& name) const
{
    guardFileCall("unlinkat", fd_);
    return ::unlinkat(fd_, nameBytes(name).constData(), AT_REMOVEDIR) == 0;
}

std::vector<QString> FolderHandle::names() const
{
    guardFileCall("opendir", fd_);
    const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM)
            throw RuntimeError(err::PermissionDenied);
        fail(errno);
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int e = errno;
        ::close(fd);
        fail(e);
    }
    std::vector<QString> names;
    while (const struct dirent* d = ::readdir(dir)) {
        const QByteArray n(d->d_name);
        if (n != "." && n != "..")
            names.push_back(pathtext::decode(n));
    }
    ::closedir(dir);
    return names;
}

FolderHandle::ReadFile FolderHandle::readFile(const QString& name, qint64 maxBytes) const
{
    guardFileCall("openat", fd_);
    const Fd file(::openat(fd_, nameBytes(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ELOOP)
            throw RefusedFile(RefusedFile::NotRegular);
        fail(errno);
    }
    struct stat st;
    if (::fstat(file.get(), &st) != 0)
        fail(errno);
    if (!S_ISREG(st.st_mode))
        throw RefusedFile(RefusedFile::NotRegular);
    ReadFile read;
    read.permissions = permissionsOf(file.get(), false);
    read.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000);
    read.bytes = readCapped(file.get(), maxBytes);
    return read;
}

bool FolderHandle::fileFacts(const QString& name, Permissions* permissions, QDateTime* modified) const
{
    guardFileCall("openat", fd_);
    const Fd file(::openat(fd_, nameBytes(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (permissions)
        *permissions = permissionsOf(file.get(), false);
    if (modified)
        *modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000);
    return true;
}

void setFolderPlacingWatch(std::function<void(const QString& name)> watch)
{
    const std::lock_guard lock(g_watchMutex);
    g_placingWatch = std::move(watch);
}

} // namespace rt
