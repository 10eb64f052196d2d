#include "FileAccess.h"

#include "Jobs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// ---- Shares --------------------------------------------------------------------------------

namespace {

// A field of /proc/self/mountinfo, its blanks, tabs, line feeds and backslashes given back
// (they stand there as \ooo).
QByteArray unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int value = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3 && value < 256) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

// The mount points of the program's mounts, as the system lists them now.
std::vector<QByteArray> mountPoints()
{
    std::vector<QByteArray> points;
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return points;
    QByteArray text;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    ::close(fd);
    for (const QByteArray& line : text.split('\n')) {
        // id, parent id, major:minor, root, mount point, ...
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4)
            points.push_back(unescapeMountField(fields[4]));
    }
    return points;
}

} // namespace

QString shareOf(const QString& path)
{
    const QByteArray p = QFile::encodeName(QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path)));
    QByteArray best = QByteArrayLiteral("/");
    for (const QByteArray& point : mountPoints()) {
        const bool holds = point == "/" || p == point || (p.startsWith(point) && p.size() > point.size() && p[point.size()] == '/');
        if (holds && point.size() > best.size())
            best = point;
    }
    return QFile::decodeName(best);
}

// ---- Waiting for files ---------------------------------------------------------------------

struct FileAction::State {
    std::vector<Unreached> unreached;
    bool cancelled = false;

    const Unreached* find(const QString& share) const
    {
        for (const Unreached& u : unreached)
            if (u.share == share)
                return &u;
        return nullptr;
    }
};

namespace {

// The action running on this thread, the outermost one's memory; none outside an action.
thread_local std::shared_ptr<FileAction::State> t_action;

// The folder a wait for `path` names: the folder it lists, or the one its file lies in.
QString waitedFolder(const QString& path)
{
    if (path.endsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    return QFileInfo(path).absolutePath();
}

} // namespace

FileAction::FileAction() : state_(t_action ? t_action : std::make_shared<State>()), outermost_(!t_action)
{
    if (outermost_)
        t_action = state_;
}

FileAction::~FileAction()
{
    // The outermost action ends: the thread's memory of shares goes with it.
    if (outermost_)
        t_action.reset();
}

std::vector<FileAction::Unreached> FileAction::unreached() const { return state_->unreached; }

bool FileAction::cancelled() const { return state_->cancelled; }

FileWait waitOnFiles(const QString& path, std::function<void()> job)
{
    const std::shared_ptr<FileAction::State> action = t_action;
    QString share;
    if (action) {
        share = shareOf(path);
        if (const FileAction::Unreached* known = action->find(share))
            return known->why;
    }
    const qint64 start = waitClockNow();
    if (runApart(std::move(job), [start] { return waitClockNow() - start >= kFileWaitNetMs; }))
        return FileWait::Done;
    if (action)
        action->unreached.push_back({share, waitedFolder(path), FileWait::OutOfReach});
    return FileWait::OutOfReach;
}

bool runOnFiles(const QString& path, std::function<void()> job)
{
    return waitOnFiles(path, std::move(job)) == FileWait::Done;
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
