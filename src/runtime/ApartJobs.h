#pragma once
// The waits of runApart (runtime/Jobs.h) with the waiting left to the caller, for a wait that
// shows itself (runtime/FileAccess.h). A job given up is counted against no later one: the
// pool of such jobs grows by a thread for each job given up while it runs (and shrinks again
// as it ends), and a job given up before any thread started it never runs.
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
