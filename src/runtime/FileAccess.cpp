#include "FileAccess.h"

#include "Jobs.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

std::function<qint64()>& waitClock()
{
    static std::function<qint64()> clock;
    return clock;
}

qint64 waitClockNow()
{
    if (const auto& clock = waitClock())
        return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool runOnFiles(std::function<void()> job)
{
    const qint64 start = waitClockNow();
    return runApart(std::move(job), [start] { return waitClockNow() - start >= kFileWaitNetMs; });
}

void setFileWaitClock(std::function<qint64()> clock)
{
    waitClock() = std::move(clock);
}

// ---- Opening and reading ------------------------------------------------------------------

namespace {

int g_openForWritingFailure = 0;

}  // namespace

RefusedFile::RefusedFile(Why why)
    : RuntimeError(why == NotRegular ? err::PathFileAccessError : err::Overflow), why_(why)
{
}

RegularFile::RegularFile(const QString& path, Access access)
{
    const QByteArray p = QFile::encodeName(path);
    // Not blocking: a pipe without a writer is refused below instead of waited on.
    fd_ = access == ReadWrite && g_openForWritingFailure != 0
              ? (errno = g_openForWritingFailure, -1)
              : ::open(p.constData(), (access == ReadWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        const int e = errno;
        // A missing folder on the way is told apart from a missing file.
        const qsizetype slash = p.lastIndexOf('/');
        const QByteArray folder = slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : p.left(slash);
        struct stat st;
        if (e == ENOENT && !(::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode)))
            throw RuntimeError(err::PathNotFound);
        throw RuntimeError(fileErrorFromErrno(e));
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0) {
        const int e = errno;
        ::close(fd_);
        throw RuntimeError(fileErrorFromErrno(e));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        throw RefusedFile(RefusedFile::NotRegular);
    }
    size_ = st.st_size;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

RegularFile::~RegularFile() { ::close(fd_); }

qint64 RegularFile::read(char* buffer, qint64 size)
{
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size_t(size));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            throw RuntimeError(fileErrorFromErrno(errno));
    }
}

QByteArray readCapped(int fd, qint64 maxBytes)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        throw RuntimeError(fileErrorFromErrno(errno));
    if (st.st_size > maxBytes)
        throw RefusedFile(RefusedFile::TooLarge);
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size) + 1);
    for (;;) {
        const qsizetype got = bytes.size();
        // One byte past the cap shows a file that grew while it was read.
        const qsizetype room = qsizetype(std::min<qint64>(64 * 1024, maxBytes + 1 - got));
        bytes.resize(got + room);
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(room), got);
        if (n < 0) {
            const int e = errno;
            bytes.truncate(got);
            if (e == EINTR)
                continue;
            throw RuntimeError(fileErrorFromErrno(e));
        }
        bytes.truncate(got + n);
        if (bytes.size() > maxBytes)
            throw RefusedFile(RefusedFile::TooLarge);
        if (n == 0)
            return bytes;
    }
}

// ---- Locks --------------------------------------------------------------------------------

namespace {

// A wait for a lock: far longer than a change holds one, counted in tries.
constexpr int kLockTries = 1200;
constexpr std::chrono::milliseconds kLockPause{25};
int g_lockTries = 0;   // 0: kLockTries
std::function<void()> g_lockPause;
int g_lockFailure = 0;

enum class Try { Held, KeptOut, NoLocks };

// One try, per open file where the system has such locks (`perFile` cleared where it has not).
Try tryLock(int fd, short type, bool& perFile)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    int e = g_lockFailure;
    if (e == 0) {
        if (::fcntl(fd, perFile ? F_OFD_SETLK : F_SETLK, &fl) == 0)
            return Try::Held;
        e = errno;
    }
    if (e == EINVAL && perFile) {   // a system without locks per open file
        perFile = false;
        return tryLock(fd, type, perFile);
    }
    // Any other failure (ENOLCK above all): a file system that keeps no locks.
    return e == EAGAIN || e == EACCES ? Try::KeptOut : Try::NoLocks;
}

}  // namespace

FileLocked::FileLocked() : RuntimeError(err::PermissionDenied) {}

Locked lockWhole(int fd, LockKind kind, bool wait)
{
    const short type = kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK;
    bool perFile = true;
    Try result = tryLock(fd, type, perFile);
    if (result == Try::KeptOut && wait) {
        // Waited for off the screen's thread, which draws meanwhile.
        runOnPool([&] {
            const int tries = g_lockTries > 0 ? g_lockTries : kLockTries;
            for (int t = 1; t < tries && result == Try::KeptOut; ++t) {
                if (g_lockPause)
                    g_lockPause();
                else
                    std::this_thread::sleep_for(kLockPause);
                result = tryLock(fd, type, perFile);
            }
        });
    }
    if (result == Try::KeptOut)
        throw FileLocked();
    return result == Try::Held ? Locked::Held : Locked::NoLocks;
}

bool lockedElsewhere(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (g_lockFailure != 0)
        return false;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) {
        if (errno != EINVAL)
            return false;
        fl = {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        if (::fcntl(fd, F_GETLK, &fl) != 0)
            return false;
    }
    return fl.l_type != F_UNLCK;
}

LockFile::LockFile(const QString& path)
{
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat st;
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0)
        return;
    try {
        lockWhole(fd_, LockKind::Exclusive);
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

LockFile::~LockFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void setLockPatience(int tries, std::function<void()> pause)
{
    g_lockTries = tries;
    g_lockPause = std::move(pause);
}

void setLockFailure(int error) { g_lockFailure = error; }

void setOpenForWritingFailure(int error) { g_openForWritingFailure = error; }

} // namespace rt
