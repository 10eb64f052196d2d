// The executor's lanes (threads per share) and the resolving of links on them.
#include "runtime/FileExecutor.h"

#include "runtime/ApartJobs.h"
#include "runtime/Form.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace rt {

// ---- Lanes ---------------------------------------------------------------------------------

namespace {

constexpr int kIdleMs = 5'000;

struct Task : detail::LaneJob {
    std::mutex mutex;
    std::function<void()> work;
    bool taken = false;

    bool drop() override
    {
        std::lock_guard lock(mutex);
        if (taken)
            return false;
        taken = true;
        work = nullptr;
        return true;
    }
    // The work, for the thread that takes it; none when it was dropped.
    std::function<void()> take()
    {
        std::lock_guard lock(mutex);
        if (taken)
            return nullptr;
        taken = true;
        return std::move(work);
    }
};

struct Lane {
    std::deque<std::shared_ptr<Task>> queue;
    int threads = 0;
    int idle = 0;
    std::condition_variable more;
};

// Never destroyed: a job given up on may still run when the program ends.
struct Lanes {
    std::mutex mutex;
    std::map<QString, Lane> lanes;
    int threads = 0;
    std::condition_variable left;   // a thread left its lane
    bool ending = false;            // threads leave once they find no work (endFileThreads)
    std::map<std::thread::id, std::thread> running;
    // Threads that left their lane, joined by the next that starts one (or by endFileThreads):
    // what a thread does after its last job is over before anyone counts on it.
    std::vector<std::thread> ended;

    void joinEnded()
    {
        for (std::thread& thread : ended)
            thread.join();
        ended.clear();
    }
};

Lanes& lanes()
{
    static Lanes* const all = new Lanes;
    return *all;
}

// Whether this thread is one of the executor's.
thread_local bool t_laneThread = false;

void laneLoop(QString name)
{
    t_laneThread = true;
    Lanes& all = lanes();
    std::unique_lock lock(all.mutex);
    Lane& lane = all.lanes[name];
    for (;;) {
        if (lane.queue.empty()) {
            ++lane.idle;
            lane.more.wait_for(lock, std::chrono::milliseconds(kIdleMs),
                               [&] { return !lane.queue.empty() || all.ending; });
            --lane.idle;
            if (lane.queue.empty()) {
                --lane.threads;
                --all.threads;
                const auto self = all.running.find(std::this_thread::get_id());
                if (self != all.running.end()) {
                    all.ended.push_back(std::move(self->second));
                    all.running.erase(self);
                }
                all.left.notify_all();
                return;
            }
        }
        const std::shared_ptr<Task> task = std::move(lane.queue.front());
        lane.queue.pop_front();
        std::function<void()> work = task->take();
        if (!work)
            continue;
        lock.unlock();
        try {
            work();
        } catch (...) {
            // A job's failure is its waiter's to know: each job catches its own.
        }
        work = nullptr;   // what the job holds goes before the thread takes the next
        lock.lock();
    }
}

} // namespace

namespace detail {

std::shared_ptr<LaneJob> runOnLane(const QString& name, std::function<void()> job, int cap)
{
    return runOnLane(name, std::move(job), cap, t_laneThread);
}

std::shared_ptr<LaneJob> runOnLane(const QString& name, std::function<void()> job, int cap, bool beyondCap)
{
    const auto task = std::make_shared<Task>();
    task->work = std::move(job);
    Lanes& all = lanes();
    std::lock_guard lock(all.mutex);
    Lane& lane = all.lanes[name];
    lane.queue.push_back(task);
    if (lane.idle > int(lane.queue.size()) - 1) {
        lane.more.notify_one();
    } else if (lane.threads < cap || beyondCap) {
        // A job of the executor that waits for another never waits for a thread its own
        // lane may not have: the nested one gets a thread, given back as it ends.
        ++lane.threads;
        ++all.threads;
        all.joinEnded();
        try {
            std::thread thread(laneLoop, name);
            const std::thread::id id = thread.get_id();
            all.running.emplace(id, std::move(thread));
        } catch (...) {
            // No thread: the lane counts none for it, and the job waits for the next thread of
            // its lane (its waiter's net ends a wait that none comes for).
            --lane.threads;
            --all.threads;
        }
    }
    return task;
}

} // namespace detail

void startOnShare(const QString& share, std::function<void()> job)
{
    detail::runOnLane(share, std::move(job));
}

void closeOnItsShare(std::unique_ptr<RegularFile> file)
{
    if (!file)
        return;
    const QString share = shareOfOpenFile(file->fd());
    // Within the lane's bound: nothing waits for it, so it takes no thread a waiting job needs.
    detail::runOnLane(share, [closing = std::shared_ptr<RegularFile>(std::move(file))]() mutable { closing.reset(); },
                      kThreadsPerShare, false);
}

int fileThreadsOf(const QString& share)
{
    std::lock_guard lock(lanes().mutex);
    const auto it = lanes().lanes.find(share);
    return it == lanes().lanes.end() ? 0 : it->second.threads;
}

bool endFileThreads(std::chrono::milliseconds most)
{
    Lanes& all = lanes();
    std::unique_lock lock(all.mutex);
    all.ending = true;
    for (auto& lane : all.lanes)
        lane.second.more.notify_all();
    const bool ended = all.left.wait_for(lock, most, [&] { return all.threads == 0; });
    all.joinEnded();
    // Work from now on starts threads that wait for more as usual; threads still at work keep
    // leaving once they find none.
    if (ended)
        all.ending = false;
    return ended;
}

// ---- Mounts --------------------------------------------------------------------------------

namespace detail {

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

QByteArray procText(const char* path)
{
    QByteArray text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, n);
        if (text.size() > 64 * 1024 * 1024)
            break;
    }
    ::close(fd);
    return text;
}

std::vector<std::pair<int, QByteArray>> mountTable()
{
    std::vector<std::pair<int, QByteArray>> mounts;
    for (const QByteArray& line : procText("/proc/self/mountinfo").split('\n')) {
        // id, parent id, major:minor, root, mount point, ...
        const QList<QByteArray> fields = line.split(' ');
        bool ok = false;
        const int id = fields.size() > 4 ? fields[0].toInt(&ok) : 0;
        if (ok)
            mounts.emplace_back(id, unescapeMountField(fields[4]));
    }
    return mounts;
}

} // namespace detail

QString pathOfOpenFile(int fd)
{
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    // Asked of the kernel itself, which answers from the open file at once: no share is asked,
    // and the tests' guard of file calls does not take it for one of the program's.
    const long n = ::syscall(SYS_readlink, link.constData(), target, sizeof target - 1);
    return n <= 0 ? QString() : QFile::decodeName(QByteArray(target, n));
}

namespace {

// The mount point of the mount numbered `id`; "/" when it is not listed.
QString mountPointOf(int id)
{
    for (const auto& [number, point] : detail::mountTable())
        if (number == id)
            return QFile::decodeName(point);
    return QStringLiteral("/");
}

} // namespace

QString shareOfOpenFile(int fd)
{
    const QByteArray info = detail::procText(("/proc/self/fdinfo/" + QByteArray::number(fd)).constData());
    for (const QByteArray& line : info.split('\n'))
        if (line.startsWith("mnt_id:"))
            return mountPointOf(line.mid(7).trimmed().toInt());
    return QStringLiteral("/");
}

namespace {

QString absoluteClean(const QString& path)
{
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

QString folderNamed(const QString& resolved, bool isFolder)
{
    if (isFolder)
        return resolved;
    const qsizetype slash = resolved.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : resolved.left(slash);
}

} // namespace

// ---- Resolving -----------------------------------------------------------------------------

// The walk of one path's names, a name at a time, each looked at on the lane of the share it
// lies on: a walk that reaches another share goes on on that share's lane.
struct Resolving {
    // Set up on the waiting thread.
    QString asked;
    bool isFolder = false;
    QStringList names;   // the names still to walk
    QString start;       // the mount point the walk starts from
    int fd = -1;         // the folder reached so far (O_PATH), -1 before the walk starts
    bool ownsFd = true;  // false for a look at a file its caller keeps open (launchLookAt)
    int links = 0;
    // Shares the action already gave up on: a walk that reaches one stops there.
    std::map<QString, FileWait> outOfReach;
    std::optional<FileWait> stoppedBy;
    bool loop = false;   // more links than kMostLinks
    // A walk to the folder of the last name (HeldFolder): it stops before that name, or, with
    // `followLast`, once that name is no link.
    bool stopAtLast = false;
    bool followLast = false;
    int error = 0;   // why a name was not reached
    bool followedLast = false;   // a link at the last name was followed
    // A walk on the calling thread that no one watches (HeldFolder): what it reached is noted
    // once, at its end, and the share only when asked for.
    bool quiet = false;
    // What the look's job waits for itself now (a lock another program holds), under `mutex`.
    std::optional<std::pair<WaitFor, QString>> waitingOn;
    // Started by a job of the executor that waits for it: it may take a thread beyond its
    // lane's bound, so that the waiting job never waits for its own lane's threads.
    bool nested = false;

    // What is known so far, read by the waiter while the walk goes on.
    std::mutex mutex;
    ResolvedPath found;
    bool done = false;
    std::atomic<bool> givenUp{false};

    ~Resolving()
    {
        if (fd >= 0 && ownsFd)
            ::close(fd);
    }

    void note(bool finished)
    {
        if (quiet && !finished)
            return;
        const QString here = fd >= 0 ? pathOfOpenFile(fd) : QStringLiteral("/");
        QString path = here;
        for (const QString& name : names)
            path += (path.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
        std::lock_guard lock(mutex);
        found.path = QDir::cleanPath(path);
        if (!quiet)
            found.share = fd >= 0 ? shareOfOpenFile(fd) : QStringLiteral("/");
        found.folder = folderNamed(found.path, isFolder);
        done = finished;
    }

    ResolvedPath known()
    {
        std::lock_guard lock(mutex);
        return found;
    }

    // Walks on the calling thread while the names lie on `lane` (everything when `lane` is
    // null); returns the share to go on on, or none when the walk is over.
    std::optional<QString> walk(const QString* lane)
    {
        if (fd < 0) {
            // A walk that starts on a share the action gave up on stops before its first look:
            // even the share's own root may not answer.
            if (const auto it = outOfReach.find(start); it != outOfReach.end()) {
                stoppedBy = it->second;
                std::lock_guard lock(mutex);
                done = true;
                return std::nullopt;
            }
            // The walk's start, a mount point: opened by its path, the one path nothing walked.
            fd = ::open(QFile::encodeName(start).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) {
                note(true);
                return std::nullopt;
            }
        }
        note(false);
        while (!names.isEmpty() && !givenUp) {
            const QString share = known().share;
            if (const auto it = outOfReach.find(share); it != outOfReach.end()) {
                stoppedBy = it->second;
                break;
            }
            if (lane && share != *lane)
                return share;
            const QString name = names.takeFirst();
            if (name == QLatin1String(".") || name.isEmpty())
                continue;
            const bool last = stopAtLast && names.isEmpty() && name != QLatin1String("..");
            if (last && !followLast) {
                names.prepend(name);
                break;
            }
            const QByteArray encoded = QFile::encodeName(name);
            const int next = ::openat(fd, encoded.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0) {
                error = errno;
                names.prepend(name);   // not there (or not to be reached): kept as written
                break;
            }
            char target[4096];
            const ssize_t n = ::readlinkat(next, "", target, sizeof target - 1);
            if (n > 0) {
                ::close(next);
                if (++links > detail::kMostLinks) {
                    names.prepend(name);
                    loop = true;
                    break;
                }
                followedLast = followedLast || last;
                const QString to = QFile::decodeName(QByteArray(target, n));
                names = to.split(QLatin1Char('/'), Qt::SkipEmptyParts) + names;
                if (to.startsWith(QLatin1Char('/'))) {
                    const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
                    if (root < 0)
                        break;
                    ::close(fd);
                    fd = root;
                }
                note(false);
                continue;
            }
            if (last) {
                ::close(next);   // the last name, no link: looked at from its folder
                names.prepend(name);
                break;
            }
            ::close(fd);
            fd = next;
            note(false);
        }
        note(true);
        return std::nullopt;
    }
};

namespace {

std::shared_ptr<Resolving> startResolving(const QString& path)
{
    auto r = std::make_shared<Resolving>();
    r->asked = path;
    r->isFolder = path.endsWith(QLatin1Char('/'));
    const QString absolute = absoluteClean(path);
    r->start = shareOf(absolute);
    r->names = absolute.mid(r->start.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    r->found.path = absolute;
    r->found.share = r->start;
    r->found.folder = folderNamed(r->found.path, r->isFolder);
    return r;
}

} // namespace

// Walks `r` on the lane of `share`, handing it on to the next share's lane as it gets there;
// `then` runs on the lane of the share the walk ends on.
void resolveOnLanes(const std::shared_ptr<Resolving>& r, const QString& share,
                    std::function<void(const QString& share)> then)
{
    detail::runOnLane(share, [r, share, then = std::move(then)]() mutable {
        if (const std::optional<QString> next = r->walk(&share)) {
            resolveOnLanes(r, *next, std::move(then));
            return;
        }
        then(r->known().share);
    }, kThreadsPerShare, r->nested);
}

namespace detail {

Walked walkHere(const QString& path)
{
    const auto r = startResolving(path);
    r->walk(nullptr);
    const ResolvedPath at = r->known();
    return Walked{at.path, at.share, r->fd >= 0 && r->names.isEmpty() && !r->loop, r->loop};
}

HeldFolder::HeldFolder(const QString& path, bool followLast)
{
    if (path.isEmpty()) {   // names nothing, as for the kernel
        error_ = ENOENT;
        return;
    }
    const auto r = startResolving(path);
    // A path that ends in '/' names the folder itself: walked into.
    r->stopAtLast = !r->isFolder;
    r->followLast = followLast;
    r->quiet = true;
    r->walk(nullptr);
    path_ = r->known().path;
    if (r->loop) {
        error_ = ELOOP;
    } else if (r->fd < 0 || r->names.size() > (r->stopAtLast ? 1 : 0)) {
        error_ = r->error != 0 ? r->error : ENOENT;
    } else {
        fd_ = r->fd;
        r->fd = -1;
        followedLink_ = r->followedLast;
        if (!r->names.isEmpty())
            name_ = QFile::encodeName(r->names.first());
    }
}

HeldFolder::~HeldFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)), error_(other.error_),
      followedLink_(other.followedLink_), path_(std::move(other.path_))
{
}

bool HeldFolder::look(struct ::stat& st) const
{
    if (fd_ < 0) {
        errno = error_;
        return false;
    }
    if (name_.isEmpty())
        return ::fstatat(fd_, "", &st, AT_EMPTY_PATH) == 0;
    return ::fstatat(fd_, name_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace detail

void startOnFiles(const QString& path, std::function<void()> job)
{
    const auto r = startResolving(path);
    resolveOnLanes(r, r->start, [job = std::move(job)](const QString&) mutable {
        job();
        job = nullptr;
    });
}

namespace {

// The look whose job runs on this thread of the executor.
thread_local Resolving* t_look = nullptr;

} // namespace

void noteWaitingFor(std::optional<std::pair<WaitFor, QString>> what)
{
    if (!t_look)
        return;
    std::lock_guard lock(t_look->mutex);
    t_look->waitingOn = std::move(what);
}

namespace {

// Runs the look `r` (its walk already set up) and then its job, on the executor.
void runLook(const std::shared_ptr<Resolving>& r, const QString& lane, std::function<void()> job,
             std::function<void(std::optional<FileWait>, std::exception_ptr)> ended)
{
    resolveOnLanes(r, lane, [r, job = std::move(job), ended = std::move(ended)](const QString&) mutable {
        std::exception_ptr failed;
        if (!r->stoppedBy && !r->givenUp) {
            t_look = r.get();
            try {
                job();
            } catch (...) {
                failed = std::current_exception();
            }
            t_look = nullptr;
        }
        job = nullptr;
        ended(r->stoppedBy, failed);
    });
}

} // namespace

namespace detail {

// The walk of one folder, shared by the looks of a batch at the files in it: the folder's
// names are walked once, and each look walks on from there by its own last name.
struct SharedWalk {
    std::shared_ptr<Resolving> folder;
    std::mutex mutex;
    bool over = false;
    std::vector<std::function<void()>> waiting;   // what goes on once the folder's walk is over
    std::atomic<int> looks{0};                    // looks not given up yet

    // Runs `then` once the folder's walk is over: at once when it is, else on its lane then.
    void whenOver(std::function<void()> then)
    {
        {
            std::lock_guard lock(mutex);
            if (!over) {
                waiting.push_back(std::move(then));
                return;
            }
        }
        then();
    }
};

std::shared_ptr<SharedWalk> shareWalkOf(const QString& folder)
{
    const auto walk = std::make_shared<SharedWalk>();
    walk->folder = startResolving(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    walk->folder->nested = t_laneThread;
    return walk;
}

void startSharedWalk(const std::shared_ptr<SharedWalk>& walk, std::map<QString, FileWait> outOfReach)
{
    walk->folder->outOfReach = std::move(outOfReach);
    resolveOnLanes(walk->folder, walk->folder->start, [walk](const QString&) {
        std::vector<std::function<void()>> waiting;
        {
            std::lock_guard lock(walk->mutex);
            walk->over = true;
            waiting.swap(walk->waiting);
        }
        for (std::function<void()>& then : waiting)
            then();
    });
}

LaunchedLook launchLookAt(int fd, std::map<QString, FileWait> outOfReach, std::function<void()> job,
                          std::function<void(std::optional<FileWait>, std::exception_ptr)> ended)
{
    // The caller's own descriptor, never a copy: closing a copy would ask the share (a flush)
    // on whichever thread lets go of the look last, the screen's among them.
    const auto r = std::make_shared<Resolving>();
    r->fd = fd;
    r->ownsFd = false;
    r->nested = t_laneThread;
    r->start = QStringLiteral("/");
    if (r->fd >= 0) {
        r->note(false);
        r->start = r->known().share;
    }
    r->asked = r->known().path;
    LaunchedLook look;
    look.waitingOn = [r] {
        std::lock_guard lock(r->mutex);
        return r->waitingOn;
    };
    // A share the action gave up on answers at once: its file is not asked again.
    if (const auto it = outOfReach.find(r->start); it != outOfReach.end()) {
        r->stoppedBy = it->second;
        {
            std::lock_guard lock(r->mutex);
            r->done = true;
        }
        look.known = [r] { return r->known(); };
        look.giveUp = [] {};
        ended(r->stoppedBy, nullptr);
        return look;
    }
    runLook(r, r->start, std::move(job), std::move(ended));
    look.known = [r] { return r->known(); };
    look.giveUp = [r] { r->givenUp = true; };
    return look;
}

LaunchedLook launchLook(const QString& path, std::map<QString, FileWait> outOfReach, std::function<void()> job,
                        std::function<void(std::optional<FileWait>, std::exception_ptr)> ended,
                        const std::shared_ptr<SharedWalk>& shared)
{
    const auto r = startResolving(path);
    r->outOfReach = std::move(outOfReach);
    r->nested = t_laneThread;
    LaunchedLook look;
    look.waitingOn = [r] {
        std::lock_guard lock(r->mutex);
        return r->waitingOn;
    };
    if (!shared) {
        runLook(r, r->start, std::move(job), std::move(ended));
        look.known = [r] { return r->known(); };
        look.giveUp = [r] { r->givenUp = true; };
        return look;
    }
    // The look waits for its folder's walk, then walks on from the folder it reached (or from
    // where that walk stopped) by its own last name.
    const auto walkedOn = std::make_shared<std::atomic<bool>>(false);
    const QString last = QDir::cleanPath(absoluteClean(path)).section(QLatin1Char('/'), -1);
    ++shared->looks;
    shared->whenOver([r, shared, last, walkedOn, job = std::move(job), ended = std::move(ended)]() mutable {
        Resolving& folder = *shared->folder;
        if (folder.stoppedBy || r->givenUp) {
            r->stoppedBy = folder.stoppedBy;
            {
                std::lock_guard lock(r->mutex);
                r->done = true;
            }
            ended(r->stoppedBy, nullptr);
            return;
        }
        if (folder.fd >= 0) {
            r->fd = ::fcntl(folder.fd, F_DUPFD_CLOEXEC, 0);
            r->names = folder.names;
            if (!last.isEmpty())
                r->names.append(last);
            r->links = folder.links;
            r->note(false);
        }
        walkedOn->store(true);
        const QString lane = r->fd >= 0 ? r->known().share : r->start;
        runLook(r, lane, std::move(job), std::move(ended));
    });
    look.known = [r, shared, last, walkedOn] {
        if (walkedOn->load())
            return r->known();
        // Where the folder's walk got, with this look's name.
        ResolvedPath at = shared->folder->known();
        at.path = QDir::cleanPath(at.path + QLatin1Char('/') + last);
        if (r->isFolder)
            at.folder = at.path;
        return at;
    };
    look.giveUp = [r, shared] {
        if (!r->givenUp.exchange(true) && --shared->looks == 0)
            shared->folder->givenUp = true;
    };
    return look;
}

} // namespace detail

namespace {

// The walked look whose job runs on this thread, when `path` is the path it was asked for and
// its walk reached it: its open file (O_PATH), else -1.
int walkedFdHere(const QString& path)
{
    if (!t_look || t_look->fd < 0 || !t_look->names.isEmpty() || t_look->stoppedBy)
        return -1;
    return absoluteClean(path) == absoluteClean(t_look->asked) ? t_look->fd : -1;
}

} // namespace

namespace detail {

int walkedFd(const QString& path) { return walkedFdHere(path); }

} // namespace detail

// ---- The one wait --------------------------------------------------------------------------

namespace detail {

bool waitInRounds(const std::function<bool(int waitMs)>& done, const std::function<bool()>& round)
{
    const bool screen = onScreensThread();
    bool rounds = false;
    const auto over = [&](bool result) {
        if (screen && rounds)
            waitOver();
        return result;
    };
    for (;;) {
        if (done(50))
            return over(true);
        rounds = true;
        if (round && round())
            return over(done(0));
    }
}

} // namespace detail

} // namespace rt
