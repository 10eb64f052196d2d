// Jobs of the processor run on Qt's shared pool, waited for by drawing or by taking part; work
// that waits (runApart, startApart) runs on the program's executor (runtime/FileExecutor.h).
#include "runtime/Jobs.h"

#include "runtime/ApartJobs.h"
#include "runtime/FileExecutor.h"
#include "runtime/Form.h"

#include <QGuiApplication>
#include <QThread>
#include <QThreadPool>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace rt {

namespace {

bool onPoolThread(QThreadPool* pool) { return !pool || pool->contains(QThread::currentThread()); }

} // namespace

bool onScreensThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

namespace {

// Whether a window is on show, with something to draw (none is while the program starts).
bool windowsShown()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QWindow* w) { return w->isVisible(); });
}

} // namespace

struct Jobs::State {
    struct Job {
        std::function<void()> work;
        bool started = false;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;
    size_t running = 0, left = 0;
    std::exception_ptr failure;

    // Takes job `i` for the calling thread unless a thread has started it (under `mutex`).
    bool take(size_t i)
    {
        if (jobs[i].started)
            return false;
        jobs[i].started = true;
        ++running;
        return true;
    }
    // A job no thread has started, taken for the calling thread (under `mutex`).
    std::optional<size_t> takeUnstarted()
    {
        for (size_t i = 0; i < jobs.size(); ++i)
            if (take(i))
                return i;
        return std::nullopt;
    }
    // Runs job `i`, taken by the calling thread, with `lock` (on `mutex`) released meanwhile.
    void run(size_t i, std::unique_lock<std::mutex>& lock)
    {
        std::function<void()> work = std::move(jobs[i].work);
        lock.unlock();
        std::exception_ptr failed;
        try {
            work();
        } catch (...) {
            failed = std::current_exception();
        }
        work = nullptr;   // what the job holds goes before its waiter goes on
        lock.lock();
        if (failed && !failure)
            failure = failed;
        --running;
        --left;
        changed.notify_all();
    }
};

Jobs::Jobs() : state_(std::make_shared<State>()) {}

Jobs::~Jobs()
{
    std::unique_lock lock(state_->mutex);
    for (State::Job& job : state_->jobs) {
        if (!job.started) {
            job.started = true;
            job.work = nullptr;
            --state_->left;
        }
    }
    state_->changed.wait(lock, [this] { return state_->left == 0; });
}

void Jobs::add(std::function<void()> job)
{
    size_t i;
    {
        std::lock_guard lock(state_->mutex);
        i = state_->jobs.size();
        state_->jobs.push_back({std::move(job), false});
        ++state_->left;
    }
    if (QThreadPool* pool = QThreadPool::globalInstance()) {
        pool->start([state = state_, i] {
            std::unique_lock lock(state->mutex);
            if (state->take(i))
                state->run(i, lock);
        });
    }
}

void Jobs::wait()
{
    State& s = *state_;
    const bool poolThread = onPoolThread(QThreadPool::globalInstance());
    const bool screen = !poolThread && onScreensThread();
    std::exception_ptr drawFailure;
    if (poolThread) {
        // Taking part: a thread of the pool never waits for a job it could run.
        std::unique_lock lock(s.mutex);
        while (s.left > 0) {
            if (const auto i = s.takeUnstarted())
                s.run(*i, lock);
            else
                s.changed.wait(lock);
        }
    } else {
        detail::waitInRounds(
            [&](int waitMs) {
                std::unique_lock lock(s.mutex);
                if (s.changed.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return s.left == 0; }))
                    return true;
                // None running and one not started (no thread could start it, or every one is
                // busy elsewhere): this thread runs it itself, so the wait always ends.
                if (s.running == 0)
                    if (const auto i = s.takeUnstarted())
                        s.run(*i, lock);
                return s.left == 0;
            },
            [&] {
                if (screen && !drawFailure && windowsShown()) {
                    try {
                        drawWhileBusy();
                    } catch (...) {
                        drawFailure = std::current_exception();   // thrown once the jobs are done
                    }
                }
                return false;
            });
    }
    std::unique_lock lock(s.mutex);
    const std::exception_ptr failure = std::exchange(s.failure, nullptr);
    lock.unlock();
    if (drawFailure)
        std::rethrow_exception(drawFailure);
    if (failure)
        std::rethrow_exception(failure);
}

void runOnPool(const std::function<void()>& job)
{
    if (onPoolThread(QThreadPool::globalInstance())) {
        job();
        return;
    }
    Jobs one;
    one.add(job);
    one.wait();
}

namespace {

// The executor's lanes of work that looks at no file of its own: jobs that run an event loop
// of their own (a media library's), and jobs started with nothing waiting for them. Bounded
// like a share's: a job given up keeps a thread of its lane only, until it ends.
const QString kWorkLane = QStringLiteral("(work)");
const QString kApartLane = QStringLiteral("(apart)");
constexpr int kWorkThreads = 32;

} // namespace

bool runApartWaiting(std::function<void()> job, const std::function<bool()>& round)
{
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
        std::exception_ptr failure;
    };
    const auto state = std::make_shared<State>();
    const auto handle = detail::runOnLane(kWorkLane, [state, job = std::move(job)]() mutable {
        std::exception_ptr failed;
        try {
            job();
        } catch (...) {
            failed = std::current_exception();
        }
        job = nullptr;
        std::lock_guard lock(state->mutex);
        state->done = true;
        state->failure = failed;
        state->changed.notify_all();
    }, kWorkThreads);
    std::exception_ptr roundFailure;   // the wait ends with it, the job given up
    const bool done = detail::waitInRounds(
        [&](int waitMs) {
            std::unique_lock lock(state->mutex);
            return state->changed.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return state->done; });
        },
        [&] {
            try {
                return round();
            } catch (...) {
                roundFailure = std::current_exception();
                return true;
            }
        });
    if (!done || roundFailure) {
        // Given up: a job no thread started yet is dropped; one running runs on alone.
        handle->drop();
        if (roundFailure)
            std::rethrow_exception(roundFailure);
        return false;
    }
    std::lock_guard lock(state->mutex);
    if (state->failure)
        std::rethrow_exception(state->failure);
    return true;
}

bool runApart(std::function<void()> job, const std::function<bool()>& giveUp)
{
    const bool screen = onScreensThread();
    std::exception_ptr drawFailure;
    bool done = false;
    try {
        done = runApartWaiting(std::move(job), [&] {
            if (screen && !drawFailure && windowsShown()) {
                try {
                    drawWhileBusy();
                } catch (...) {
                    drawFailure = std::current_exception();   // thrown once the wait is over
                }
            }
            return giveUp();
        });
    } catch (...) {
        if (drawFailure)
            std::rethrow_exception(drawFailure);
        throw;
    }
    if (drawFailure)
        std::rethrow_exception(drawFailure);
    return done;
}

void startApart(std::function<void()> job)
{
    // It may wait on a share for as long as the share is silent: it runs on the executor,
    // where the waits of the job layer never queue behind it.
    detail::runOnLane(kApartLane, std::move(job), kWorkThreads);
}

void startInBackground(std::function<void()> job)
{
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->start(std::move(job));
}

} // namespace rt
