#pragma once
// The waits of runApart (runtime/Jobs.h) with the waiting left to the caller, for a wait that
// shows itself. The job runs on the executor's lane of work on no file of its own
// (runtime/FileExecutor.h), with a bound of threads: a job given up while it runs keeps its
// thread until it ends, counted against that lane only, and a job given up before any thread
// started it never runs. Every round of the wait goes through the one wait (waitInRounds).
#include <functional>

namespace rt {

// Runs `job` as runApart does; after each round of 50 ms the calling thread runs `round`
// instead of drawing, and once it returns true the job is given up: false is returned and the
// job runs on to its end on its own. True when the job is done; what it threw is then thrown
// here.
bool runApartWaiting(std::function<void()> job, const std::function<bool()>& round);

// Whether the calling thread is the screen's (the application's) thread.
bool onScreensThread();

} // namespace rt
