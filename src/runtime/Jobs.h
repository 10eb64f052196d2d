#pragma once
// Work off the screen's thread. Jobs of the processor (Jobs, runOnPool, startInBackground)
// run on the threads of Qt's shared pool (where the painter and the image scaler keep their
// work on the thread that asks for it), or on the thread that waits for them when no thread
// of the pool takes them: they never look at a file, for a painting may wait for that pool.
// Work that may wait (on a file, a share, a library's own event loop: runApart, startApart)
// runs on the program's executor (runtime/FileExecutor.h), never on the thread that waits.
#include <functional>
#include <memory>

namespace rt {

// Jobs handed to the pool and waited for together.
class Jobs {
public:
    Jobs();
    // The jobs no thread has started are dropped; those running are waited for.
    ~Jobs();
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    // Hands `job` to the pool.
    void add(std::function<void()> job);
    // Returns once every job added is done, then throws the first exception a job threw.
    // A thread of the pool runs the jobs no thread has started itself. Any other thread waits
    // in rounds of 50 ms, the screen's thread drawing the windows shown after each
    // (drawWhileBusy: the busy pointer, no click or key taken); a round that ends with none of the jobs
    // running and one not started (no thread could start, or every one is busy elsewhere) has
    // the waiting thread run that job itself. So the wait always ends.
    void wait();

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Runs `job` on a thread of the pool: here when this is one, else on one while this thread
// waits as Jobs::wait does (and throws what it threw).
void runOnPool(const std::function<void()>& job);

// Runs `job`, which runs an event loop of its own (a player of the media library answers
// through one), on the executor's lane of such jobs (never Qt's pool), never on the calling
// thread, which waits as Jobs::wait does: in rounds of 50 ms, the screen's thread drawing the
// windows shown after each. After each round `giveUp` is asked: once it says so the wait ends, false is
// returned and the job runs on to its end on its own, so it must own all it touches. True
// when the job is done; what it threw is then thrown here.
bool runApart(std::function<void()> job, const std::function<bool()>& giveUp);

// Starts `job` on the pool with nothing waiting for it: work of the processor done ahead of
// its need (never a look at a file: startOnFiles), which is done when needed if no thread
// took it.
void startInBackground(std::function<void()> job);

// Starts `job`, which may wait for long, on the executor's lane of such jobs (runApart's),
// with nothing waiting for it: it must own all it touches. Work on a file of a known path
// goes through startOnFiles (runtime/FileExecutor.h), on the lane of its share.
void startApart(std::function<void()> job);

} // namespace rt
