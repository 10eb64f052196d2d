// Jobs run on Qt's shared pool, waited for by drawing or by taking part.
#include "runtime/Jobs.h"

#include "runtime/ApartJobs.h"
#include "runtime/Form.h"

#include <QGuiApplication>
#include <QThread>
#include <QThreadPool>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include <pthread.h>

namespace rt {

namespace {

// How long a thread waits for jobs before it draws or runs one itself.
constexpr std::chrono::milliseconds kRound{50};

// A process forked from this one has none of its threads: the pools' threads it believes it has
// would never take a job. There a job runs on the thread that asks for it.
std::atomic<bool> g_forkedChild{false};
const int g_forkWatch = pthread_atfork(nullptr, nullptr, [] { g_forkedChild = true; });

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
    if (g_forkedChild) {
        (void)g_forkWatch;
        return;   // run by its waiter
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
    std::unique_lock lock(s.mutex);
    while (s.left > 0) {
        if (poolThread) {
            // Taking part: a thread of the pool never waits for a job it could run.
            if (const auto i = s.takeUnstarted())
                s.run(*i, lock);
            else
                s.changed.wait(lock);
            continue;
        }
        if (!g_forkedChild && s.changed.wait_for(lock, kRound, [&] { return s.left == 0; }))
            break;
        if (s.running == 0 || g_forkedChild) {
            if (const auto i = s.takeUnstarted()) {
                s.run(*i, lock);
                continue;
            }
        }
        if (screen && !drawFailure && windowsShown()) {
            lock.unlock();
            try {
                drawWhileBusy();
            } catch (...) {
                drawFailure = std::current_exception();   // thrown once the jobs are done
            }
            lock.lock();
        }
    }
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

// The threads of the jobs that run an event loop of their own, one more for each job given up
// while it runs. Never destroyed: a job given up on may still run when the program ends.
constexpr int kApartThreads = 4;
QThreadPool& apartPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(kApartThreads, QThread::idealThreadCount()));
        return p;
    }();
    return *pool;
}

// Changes the threads of the apart pool by `change` (a job given up, a given-up job ended).
void growApartPool(int change)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    QThreadPool& pool = apartPool();
    pool.setMaxThreadCount(pool.maxThreadCount() + change);
}

} // namespace

bool runApartWaiting(std::function<void()> job, const std::function<bool()>& round)
{
    if (g_forkedChild) {
        (void)g_forkWatch;
        job();
        return true;
    }
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool started = false, done = false, givenUp = false;
        std::exception_ptr failure;
    };
    const auto state = std::make_shared<State>();
    QRunnable* runnable = QRunnable::create([state, job = std::move(job)]() mutable {
        {
            std::lock_guard lock(state->mutex);
            state->started = true;
        }
        std::exception_ptr failed;
        try {
            job();
        } catch (...) {
            failed = std::current_exception();
        }
        job = nullptr;
        bool givenUp;
        {
            std::lock_guard lock(state->mutex);
            state->done = true;
            state->failure = failed;
            givenUp = state->givenUp;
            state->changed.notify_all();
        }
        if (givenUp)
            growApartPool(-1);   // its thread is no longer one of the pool's own
    });
    apartPool().start(runnable);
    std::unique_lock lock(state->mutex);
    for (;;) {
        if (state->changed.wait_for(lock, kRound, [&] { return state->done; }))
            break;
        lock.unlock();
        bool stop = true;
        std::exception_ptr roundFailure;   // the wait ends with it, the job given up
        try {
            stop = round();
        } catch (...) {
            roundFailure = std::current_exception();
        }
        lock.lock();
        if (state->done && !roundFailure)
            break;
        if (!stop)
            continue;
        // Given up: a job no thread started yet is dropped; one running gets a thread put
        // beside it, taken back as it ends.
        if (!state->done) {
            state->givenUp = true;
            if (!state->started && apartPool().tryTake(runnable)) {
                delete runnable;
            } else {
                lock.unlock();
                growApartPool(1);
            }
        }
        if (roundFailure)
            std::rethrow_exception(roundFailure);
        return false;
    }
    const std::exception_ptr failure = state->failure;
    lock.unlock();
    if (failure)
        std::rethrow_exception(failure);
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
    // It may wait on a share for as long as the share is silent: it gets a thread of its own,
    // so that the waits of the job layer never queue behind it.
    growApartPool(1);
    apartPool().start([job = std::move(job)] {
        struct Back {
            ~Back() { growApartPool(-1); }
        } back;
        job();
    });
}

void startInBackground(std::function<void()> job)
{
    // A forked process has no thread of the pool to take it: it is done now.
    if (g_forkedChild) {
        job();
        return;
    }
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->start(std::move(job));
}

} // namespace rt
