// Jobs off the screen's thread: run once each, on the pool or, when no thread of the pool takes
// them, on the thread that waits; the screen's thread draws while it waits.
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/Jobs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>

namespace {

// Holds `count` threads of the pool busy until it goes.
class BusyPool {
public:
    explicit BusyPool(int count)
    {
        for (int i = 0; i < count; ++i)
            QThreadPool::globalInstance()->start([this] {
                std::unique_lock lock(mutex_);
                ++busy_;
                changed_.notify_all();
                changed_.wait(lock, [this] { return released_; });
            });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return busy_ == count; });
    }
    ~BusyPool()
    {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        QThreadPool::globalInstance()->waitForDone();
    }
    BusyPool(const BusyPool&) = delete;
    BusyPool& operator=(const BusyPool&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int busy_ = 0;
    bool released_ = false;
};

bool onPool() { return QThreadPool::globalInstance()->contains(QThread::currentThread()); }

TEST(JobsTest, EveryJobRunsOnceAndTheFirstFailureIsThrownWhenAllAreDone)
{
    std::vector<std::atomic<int>> runs(100);
    rt::Jobs jobs;
    for (size_t i = 0; i < runs.size(); ++i)
        jobs.add([&runs, i] { ++runs[i]; });
    jobs.wait();
    EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](const auto& r) { return r == 1; }));

    std::atomic<int> done{0};
    rt::Jobs failing;
    for (int i = 0; i < 20; ++i)
        failing.add([&done, i] {
            ++done;
            if (i % 5 == 2)
                throw rt::RuntimeError(482, "Printer error");
        });
    EXPECT_THROW(failing.wait(), rt::RuntimeError);
    EXPECT_EQ(done, 20);
    failing.wait();   // thrown once

    // A job hands back what it made, from the pool's thread.
    bool pooled = false;
    rt::runOnPool([&] { pooled = onPool(); });
    EXPECT_TRUE(pooled);
}

// Every thread of the pool busy elsewhere (as when no thread can start): the screen's thread
// runs the job itself, and a job of the pool runs the jobs it waits for itself, so every wait
// ends.
TEST(JobsTest, AJobNoThreadTakesRunsOnTheThreadThatWaitsForIt)
{
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    {
        BusyPool busy(threads);
        QThread* ranOn = nullptr;
        rt::runOnPool([&] { ranOn = QThread::currentThread(); });
        EXPECT_EQ(ranOn, QThread::currentThread());
    }
    {
        BusyPool busy(threads - 1);
        QThread* outerOn = nullptr;
        std::mutex mutex;
        std::set<QThread*> innerOn;
        rt::Jobs outer;
        outer.add([&] {
            outerOn = QThread::currentThread();
            rt::Jobs jobs;
            for (int i = 0; i < 8; ++i)
                jobs.add([&] {
                    std::lock_guard lock(mutex);
                    innerOn.insert(QThread::currentThread());
                });
            jobs.wait();
        });
        outer.wait();
        EXPECT_FALSE(innerOn.empty());
        // On the one thread of the pool left, the outer job ran the inner ones itself.
        if (QThreadPool::globalInstance()->contains(outerOn)) {
            EXPECT_EQ(innerOn, std::set<QThread*>{outerOn});
        }
    }
}

// While the screen's thread waits for a job, the windows draw: what was posted to the screen's
// thread meanwhile is handled before the job ends.
TEST(JobsTest, TheScreensThreadDrawsWhileItWaits)
{
    QWidget window;
    window.resize(100, 100);
    window.show();
    struct Receiver : QObject {
        std::mutex mutex;
        std::condition_variable handled;
        bool got = false;
        bool event(QEvent* e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            std::lock_guard lock(mutex);
            got = true;
            handled.notify_all();
            return true;
        }
    } receiver;
    bool handledWhileWaiting = false;
    rt::runOnPool([&] {
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        std::unique_lock lock(receiver.mutex);
        // A safety net only: the event is handled within a round of the wait.
        handledWhileWaiting = receiver.handled.wait_for(lock, std::chrono::seconds(60), [&] { return receiver.got; });
    });
    EXPECT_TRUE(handledWhileWaiting);
}

// A job that runs an event loop of its own never runs on the thread that waits for it, even
// with every thread of the shared pool busy: an event loop there would run the program's
// handlers. The screen's thread draws meanwhile; a wait given up leaves the job running on.
TEST(JobsTest, AJobApartRunsOnAThreadOfItsOwnAndAWaitGivenUpLeavesItRunning)
{
    QWidget window;
    window.resize(100, 100);
    window.show();
    BusyPool busy(QThreadPool::globalInstance()->maxThreadCount());

    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        bool posted = false, handled = false, released = false, finished = false;
        QThread* ranOn = nullptr;
    };
    const auto shared = std::make_shared<Shared>();
    struct Receiver : QObject {
        std::shared_ptr<Shared> shared;
        bool event(QEvent* e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            std::lock_guard lock(shared->mutex);
            shared->handled = true;
            shared->changed.notify_all();
            return true;
        }
    } receiver;
    receiver.shared = shared;

    // Done: it ran apart, with an event loop of its own, while the screen's thread drew.
    bool loopRan = false;
    EXPECT_TRUE(rt::runApart(
        [&] {
            QEventLoop loop;
            QMetaObject::invokeMethod(&loop, [&] { loopRan = true; loop.quit(); }, Qt::QueuedConnection);
            loop.exec();
            QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
            std::unique_lock lock(shared->mutex);
            shared->ranOn = QThread::currentThread();
            // A safety net only: the event is handled within a round of the wait.
            shared->changed.wait_for(lock, std::chrono::seconds(60), [&] { return shared->handled; });
        },
        [] { return false; }));
    EXPECT_TRUE(loopRan);
    EXPECT_TRUE(shared->handled);
    EXPECT_NE(shared->ranOn, nullptr);
    EXPECT_NE(shared->ranOn, QThread::currentThread());
    EXPECT_FALSE(QThreadPool::globalInstance()->contains(shared->ranOn));

    // Given up after the third round: the job is still at work, and ends once released.
    int looks = 0;
    EXPECT_FALSE(rt::runApart(
        [shared] {
            std::unique_lock lock(shared->mutex);
            shared->changed.wait(lock, [&] { return shared->released; });
            shared->finished = true;
            shared->changed.notify_all();
        },
        [&looks] { return ++looks == 3; }));
    EXPECT_EQ(looks, 3);
    std::unique_lock lock(shared->mutex);
    EXPECT_FALSE(shared->finished);
    shared->released = true;
    shared->changed.notify_all();
    EXPECT_TRUE(shared->changed.wait_for(lock, std::chrono::seconds(60), [&] { return shared->finished; }));

    // What the job threw is thrown to the thread that waits.
    lock.unlock();
    EXPECT_THROW(rt::runApart([] { throw rt::RuntimeError(53, "File not found"); }, [] { return false; }),
                 rt::RuntimeError);
}

// A look at a file that never answers ends at the safety net, measured by the file clock: the
// job runs on to its end on its own, and a job that answers in time is done.
TEST(FileWaits, AStalledLookEndsAtTheSafetyNetAndAnAnsweredOneIsDone)
{
    auto now = std::make_shared<std::atomic<qint64>>(0);
    rt::setFileWaitClock([now] { return now->fetch_add(30'000); });
    struct Stall {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        bool finished = false;
    };
    const auto stall = std::make_shared<Stall>();
    EXPECT_FALSE(rt::runOnFiles(QStringLiteral("/share/one.wav"), [stall] {
        std::unique_lock lock(stall->mutex);
        stall->changed.wait(lock, [&] { return stall->released; });
        stall->finished = true;
        stall->changed.notify_all();
    }));
    EXPECT_GE(now->load(), rt::kFileWaitNetMs);
    {
        std::unique_lock lock(stall->mutex);
        EXPECT_FALSE(stall->finished);
        stall->released = true;
        stall->changed.notify_all();
        EXPECT_TRUE(stall->changed.wait_for(lock, std::chrono::seconds(60), [&] { return stall->finished; }));
    }
    int answer = 0;
    EXPECT_TRUE(rt::runOnFiles(QStringLiteral("/share/two.wav"), [&answer] { answer = 42; }));
    EXPECT_EQ(answer, 42);
    rt::setFileWaitClock({});
}

} // namespace
