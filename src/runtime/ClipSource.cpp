#include "runtime/ClipSource.h"

#include "runtime/ApartJobs.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/FileExecutor.h"
#include "runtime/Jobs.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include <unistd.h>

namespace rt {

struct ClipSource::State {
    ~State()
    {
        // Closing a file on a share may wait for the share: whoever lets go of a clip (the
        // player on the screen's thread, a check of the clip on the share's own) leaves it to
        // the executor's threads of that share, and goes on.
        if (file)
            detail::runOnLane(share, [closing = std::shared_ptr<RegularFile>(std::move(file))]() mutable { closing.reset(); },
                              kThreadsPerShare, false);
    }

    std::unique_ptr<RegularFile> file;
    QString path;      // where it was opened, for the waits for its parts
    QString share;     // the share the open file lies on: its parts are read on its threads
    qint64 size = 0;
    QByteArray head;   // the first kHeadParts parts, or the whole of a smaller file

    std::mutex mutex;
    std::condition_variable changed;
    std::map<qint64, QByteArray> parts;   // by number, the head's not among them
    qint64 reading = 0;                   // the part the library read last
    bool fetching = false;                // a job reads ahead
    int failure = 0;                      // the error of a read of the file
    bool interrupted = false;
    bool closed = false;
    qint64 held = 0, mostHeld = 0;        // bytes of the parts, now and at most

    qint64 partCount() const { return (size + kPartBytes - 1) / kPartBytes; }

    // Part `n` read from the file (shorter at its end, or where the file has shrunk).
    QByteArray readPart(qint64 n) const
    {
        const qint64 start = n * kPartBytes;
        QByteArray bytes(qsizetype(std::clamp<qint64>(size - start, 0, kPartBytes)), Qt::Uninitialized);
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t r = ::pread(file->fd(), bytes.data() + got, size_t(bytes.size() - got), start + got);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                throw RuntimeError(fileErrorFromErrno(errno));
            if (r == 0)
                break;
            got += r;
        }
        bytes.truncate(got);
        return bytes;
    }

    // Whether part `n` is one to hold now (under `mutex`): the one read, the one before it and
    // those ahead.
    bool wanted(qint64 n) const { return n >= std::max<qint64>(kHeadParts, reading - 1) && n <= reading + kPartsAhead && n < partCount(); }

    // The first part ahead not held yet (under `mutex`).
    std::optional<qint64> nextToFetch() const
    {
        for (qint64 n = std::max<qint64>(reading, kHeadParts); n <= reading + kPartsAhead && n < partCount(); ++n)
            if (!parts.count(n))
                return n;
        return std::nullopt;
    }

    void store(qint64 n, QByteArray bytes)
    {
        if (closed || !wanted(n) || parts.count(n))
            return;
        held += bytes.size();
        mostHeld = std::max(mostHeld, held);
        parts.emplace(n, std::move(bytes));
    }

    // The library reads part `n` (under `mutex`): the parts it left behind go, and a job reads
    // on ahead of it.
    void readingAt(const std::shared_ptr<State>& self, qint64 n)
    {
        reading = n;
        for (auto it = parts.begin(); it != parts.end();) {
            if (wanted(it->first)) {
                ++it;
                continue;
            }
            held -= it->second.size();
            it = parts.erase(it);
        }
        if (fetching || closed || failure || !nextToFetch())
            return;
        fetching = true;
        startOnShare(share, [self] { self->fetchAhead(); });
    }

    // The job that reads ahead: part after part, until the parts wanted are all held.
    void fetchAhead()
    {
        std::unique_lock lock(mutex);
        while (!closed && !failure) {
            const std::optional<qint64> n = nextToFetch();
            if (!n)
                break;
            lock.unlock();
            QByteArray bytes;
            int error = 0;
            try {
                bytes = readPart(*n);
            } catch (const RuntimeError& e) {
                error = e.number();
            }
            lock.lock();
            if (error)
                failure = error;
            else
                store(*n, std::move(bytes));
            changed.notify_all();
        }
        fetching = false;
        changed.notify_all();
    }
};

std::unique_ptr<ClipSource> ClipSource::openFile(const QString& path)
{
    auto state = std::make_shared<State>();
    try {
        state->file = std::make_unique<RegularFile>(path);
    } catch (const RefusedFile& e) {
        if (e.why() != RefusedFile::NotRegular)
            throw;
        throw RuntimeError(err::FileNotFound, QStringLiteral("File not found"));
    }
    state->path = path;
    state->share = shareOfOpenFile(state->file->fd());
    state->size = state->file->size();
    state->head = state->readPart(0);
    for (qint64 n = 1; n < kHeadParts && state->head.size() == n * kPartBytes; ++n)
        state->head += state->readPart(n);
    std::unique_ptr<ClipSource> source(new ClipSource(std::move(state)));
    source->QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // The player that reads it lives on the screen's thread.
    if (const QCoreApplication* app = QCoreApplication::instance())
        source->moveToThread(app->thread());
    return source;
}

ClipSource::ClipSource(std::shared_ptr<State> state) : state_(std::move(state)) {}

ClipSource::~ClipSource()
{
    // A job still reading ahead ends after its read; what it holds goes now.
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
    state_->parts.clear();
    state_->held = 0;
    state_->changed.notify_all();
}

qint64 ClipSource::size() const { return state_->size; }

int ClipSource::fd() const { return state_->file->fd(); }

void ClipSource::interrupt()
{
    std::lock_guard lock(state_->mutex);
    state_->interrupted = true;
    state_->changed.notify_all();
}

void ClipSource::resume()
{
    std::lock_guard lock(state_->mutex);
    state_->interrupted = false;
}

qint64 ClipSource::mostHeld() const
{
    std::lock_guard lock(state_->mutex);
    return state_->head.size() + state_->mostHeld;
}

qint64 ClipSource::readData(char* data, qint64 maxSize)
{
    State& s = *state_;
    const qint64 at = pos();
    const bool screen = onScreensThread();
    std::unique_lock lock(s.mutex);
    if (!screen && s.interrupted)
        return -1;
    if (at >= s.size || maxSize <= 0)
        return 0;
    const qint64 part = at / kPartBytes;
    // Also in the head: the parts after it are there before the library reaches them.
    s.readingAt(state_, part);
    if (at < s.head.size()) {
        const qint64 n = std::min<qint64>(maxSize, s.head.size() - at);
        std::memcpy(data, s.head.constData() + at, size_t(n));
        return n;
    }
    QByteArray bytes;
    if (const auto it = s.parts.find(part); it != s.parts.end()) {
        bytes = it->second;   // shared, not copied
    } else if (screen) {
        // Read on the threads of the file's share as a wait for the open file (no walk of its
        // path again), the windows drawing: past a second the wait shows its strip with a
        // Cancel, and a share the action already gave up on answers at once. The state is held
        // here: the device may go meanwhile.
        lock.unlock();
        const std::shared_ptr<State> state = state_;
        const auto read = std::make_shared<QByteArray>();
        try {
            std::vector<FileLook> look;
            look.push_back({state->path, [state, part, read] { *read = state->readPart(part); }, state->file->fd()});
            if (waitOnEach(std::move(look)).front() != FileWait::Done)
                return -1;
        } catch (const RuntimeError&) {
            return -1;
        }
        bytes = *read;
        std::lock_guard stored(state->mutex);
        state->store(part, bytes);
        const qint64 offset = at - part * kPartBytes;
        const qint64 n = std::clamp<qint64>(bytes.size() - offset, 0, maxSize);
        std::memcpy(data, bytes.constData() + offset, size_t(n));
        return n;
    } else {
        s.changed.wait(lock, [&] { return s.parts.count(part) || s.interrupted || s.failure || s.closed; });
        const auto it = s.parts.find(part);
        if (it == s.parts.end() || s.interrupted)
            return -1;
        bytes = it->second;
    }
    lock.unlock();
    const qint64 offset = at - part * kPartBytes;
    const qint64 n = std::clamp<qint64>(bytes.size() - offset, 0, maxSize);
    std::memcpy(data, bytes.constData() + offset, size_t(n));
    return n;
}

// The module's library never opens a file itself: a file that does not open is no clip it
// could load.
std::optional<qint64> MediaModule::probe(const QString& path, ProbeStop& stop)
{
    std::unique_ptr<ClipDevice> file;
    try {
        file = ClipSource::openFile(path);
    } catch (...) {
        file.reset();
    }
    return probeDevice(path, std::move(file), stop);
}

} // namespace rt
