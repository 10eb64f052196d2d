/*
 * Makes copies of one source file block at their first read until the share is given back, and
 * drives the file wait clock forward without the wall clock. One State, guarded by its mutex and
 * condition variable, is shared by the copy watch, the clock and the query methods. The watch
 * counts each copy that waits and each of those that ends, and back() uses these counts to wait
 * for them. The destructor calls back() before it removes the watch and the clock, so no copy is
 * left blocked.
 */
#include "testkit/StalledShare.h"

#include "runtime/FileAccess.h"
#include "runtime/TextFile.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tk {

struct StalledShare::State {
    QString source;
    std::mutex mutex;
    std::condition_variable changed;
    bool back = false;
    bool onScreen = false;
    int waiting = 0;   // copies at a read now
    int waited = 0;    // copies that waited at all
    int ended = 0;     // of these, the copies that ended
    std::atomic<qint64> now{0};
};

// The callbacks capture the state by shared_ptr, not `this`, so they refer only to the State and
// not to the StalledShare object.
StalledShare::StalledShare(const QString& source) : state_(std::make_shared<State>())
{
    state_->source = source;
    rt::setCopyWatch([state = state_](const QString& from, bool ended) {
        if (from != state->source)
            return;
        // A copy runs on one thread from its first read to its end.
        static thread_local bool waitedHere = false;
        std::unique_lock lock(state->mutex);
        // A copy's end is counted only if it waited, which keeps `ended` comparable with `waited`
        // in back(); notifying lets back() check its condition again.
        if (ended) {
            if (waitedHere)
                ++state->ended;
            waitedHere = false;
            state->changed.notify_all();
            return;
        }
        // Once the share is back, reads pass through at once.
        if (state->back)
            return;
        // Blocking the application's own thread would hold its event loop, so the read there is
        // only recorded and let through.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
            state->onScreen = true;
            return;
        }
        ++state->waiting;
        ++state->waited;
        waitedHere = true;
        // The mutex is released while blocked; the predicate makes a wakeup before back()
        // harmless.
        state->changed.wait(lock, [&] { return state->back; });
        --state->waiting;
    });
    // fetch_add returns the value before the step, so successive looks read 0, 30000, 60000 and so
    // on.
    rt::setFileWaitClock([state = state_] { return state->now.fetch_add(kStepMs); });
}

StalledShare::~StalledShare()
{
    // Blocked copies are released before the watch that blocks them is removed.
    back();
    rt::setCopyWatch({});
    rt::setFileWaitClock({});
}

bool StalledShare::stalled() const
{
    std::lock_guard lock(state_->mutex);
    return state_->waiting > 0;
}

bool StalledShare::readOnScreensThread() const
{
    std::lock_guard lock(state_->mutex);
    return state_->onScreen;
}

// Releases every blocked copy, then waits up to a minute until no copy is at a read and ended has
// reached waited; with waited 2 and ended 1 it keeps waiting, and it returns false if the minute
// runs out.
bool StalledShare::back()
{
    std::unique_lock lock(state_->mutex);
    state_->back = true;
    state_->changed.notify_all();
    return state_->changed.wait_for(lock, std::chrono::minutes(1),
                                    [&] { return state_->ended >= state_->waited && state_->waiting == 0; });
}

} // namespace tk
