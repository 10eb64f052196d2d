/*
 * Stands in for the media library in tests: probes of a clip's length and reads of its file wait
 * on a test-driven clock and on the test's holds. SlowMedia shares one Library with the runtime
 * through the file wait clock and through the media service it makes. Each look at that clock
 * moves the time on by kStepMs, but only while a probe or read waits or alsoWhile says so. Probes
 * answer by file name once their delay has passed on that clock; reads of held names wait until
 * released or the SlowMedia ends.
 */
#include "testkit/SlowMedia.h"

#include "runtime/FileAccess.h"

#include <QFileInfo>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace tk {

namespace {

// A clip that is never loaded in place: its length is always asked of the library.
class LoadingClip : public rt::ModuleClip {
public:
    void give(const QString& path, std::unique_ptr<rt::ClipDevice>) override
    {
        path_ = path;
        playing_ = false;
    }
    void play() override { playing_ = !path_.isEmpty(); }
    void stop() override { playing_ = false; }
    double duration() override { return 0; }
    bool playing() const override { return playing_; }
    // An empty clip reports length 0; a clip given any path leaves its length unknown, so the
    // library is always probed for it.
    std::optional<qint64> loadedLength() override
    {
        return path_.isEmpty() ? std::optional<qint64>(0) : std::nullopt;
    }

private:
    QString path_;
    bool playing_ = false;
};

} // namespace

struct SlowMedia::Library : rt::MediaModule {
    struct Answer {
        qint64 lengthMs = 2'000;
        // Counted on the library's clock from when the probe was asked; by default a probe answers
        // 2000 ms at once.
        qint64 afterMs = 0;   // < 0: never
    };

    std::mutex mutex;
    std::condition_variable changed;
    qint64 now = 0;
    std::map<QString, Answer> answers;
    int probes = 0;
    int givenUp = 0;
    std::set<QString> held;   // files whose reads wait
    bool ending = false;
    int readsHeld = 0;
    int waitingNow = 0;   // answers and reads waiting for the clock or the test
    std::function<bool()> alsoWhile;

    // Each look advances the clock by kStepMs only while something waits (or alsoWhile holds);
    // with nothing waiting the time stands still, so delays pass only through looks.
    qint64 look()
    {
        std::lock_guard lock(mutex);
        if (waitingNow > 0 || (alsoWhile && alsoWhile()))
            now += kStepMs;
        changed.notify_all();
        return now;
    }

    std::unique_ptr<rt::ModuleClip> createClip() override { return std::make_unique<LoadingClip>(); }

    // Lets the clip at `path` be read, once the test lets it when it holds its reads.
    void waitToRead(const QString& path)
    {
        const QString name = QFileInfo(path).fileName();
        std::unique_lock lock(mutex);
        // Holds match the file name alone, in any folder; once ending, no read waits.
        if (!held.count(name) || ending)
            return;
        ++readsHeld;
        ++waitingNow;
        changed.notify_all();
        changed.wait(lock, [&] { return !held.count(name) || ending; });
        --waitingNow;
    }

    std::optional<qint64> probeDevice(const QString& path, std::unique_ptr<rt::ClipDevice>, rt::ProbeStop& stop) override
    {
        Answer answer;
        qint64 asked;
        {
            std::lock_guard lock(mutex);
            ++probes;
            asked = now;
            if (const auto it = answers.find(QFileInfo(path).fileName()); it != answers.end())
                answer = it->second;
        }
        // The stop is told how to end the wait with no lock of the library held.
        bool stopped = false;
        // When the stop does not take the callback, the probe gives no length and does not wait.
        if (!stop.whileWaiting([this, &stopped] {
                std::lock_guard lock(mutex);
                stopped = true;
                ++givenUp;
                changed.notify_all();
            }))
            return std::nullopt;
        std::unique_lock lock(mutex);
        ++waitingNow;
        // With afterMs < 0 only a stop ends this wait; with 300 and asked at 0, it answers once a
        // look has moved now to 300 or past.
        changed.wait(lock, [&] { return stopped || (answer.afterMs >= 0 && now - asked >= answer.afterMs); });
        --waitingNow;
        const bool answered = !stopped;
        // The lock is let go before the stop is cleared, as the callback handed to the stop takes
        // this same mutex.
        lock.unlock();
        stop.clear();
        return answered ? std::optional<qint64>(answer.lengthMs) : std::nullopt;
    }
};

SlowMedia::SlowMedia() : library_(std::make_shared<Library>())
{
    // The clock holds its own share of the library, so it stays valid while the runtime keeps the
    // clock.
    rt::setFileWaitClock([library = library_] { return library->look(); });
}

SlowMedia::~SlowMedia()
{
    {
        std::lock_guard lock(library_->mutex);
        // Wakes every held read; they go on and read their file.
        library_->ending = true;
        library_->changed.notify_all();
    }
    rt::setFileWaitClock({});
}

void SlowMedia::answer(const QString& fileName, qint64 lengthMs, qint64 afterMs)
{
    std::lock_guard lock(library_->mutex);
    library_->answers[fileName] = {lengthMs, afterMs};
}

// Such a probe ends only when its stop gives up.
void SlowMedia::neverAnswer(const QString& fileName) { answer(fileName, 0, -1); }

void SlowMedia::moveAlsoWhile(std::function<bool()> waiting)
{
    std::lock_guard lock(library_->mutex);
    library_->alsoWhile = std::move(waiting);
}

void SlowMedia::holdReads(const QString& fileName)
{
    std::lock_guard lock(library_->mutex);
    library_->held.insert(fileName);
}

void SlowMedia::releaseReads(const QString& fileName)
{
    std::lock_guard lock(library_->mutex);
    library_->held.erase(fileName);
    library_->changed.notify_all();
}

int SlowMedia::readsHeld() const
{
    std::lock_guard lock(library_->mutex);
    return library_->readsHeld;
}

std::unique_ptr<rt::MediaService> SlowMedia::media() const
{
    // Each opening of a clip's file first waits while its name is held.
    return rt::makeMediaOf(library_, [library = library_](const QString& path) {
        library->waitToRead(path);
        return rt::openClipFile(path);
    });
}

ReleasedWhileDrawing::ReleasedWhileDrawing(SlowMedia& slow, const QString& fileName)
{
    // A zero timer fires at each pass of the event loop; it releases the name only once a read is
    // actually held, counting each release in fired_.
    timer_.callOnTimeout([this, &slow, fileName] {
        if (slow.readsHeld() > 0) {
            ++fired_;
            slow.releaseReads(fileName);
        }
    });
    timer_.start(0);
}

void SlowMedia::install() const { rt::services().media = media(); }

int SlowMedia::probes() const
{
    std::lock_guard lock(library_->mutex);
    return library_->probes;
}

int SlowMedia::givenUp() const
{
    std::lock_guard lock(library_->mutex);
    return library_->givenUp;
}

} // namespace tk
