#pragma once
// How the program looks at files that may lie on a share that slows or stalls: every stat,
// open, read and copy of such a file runs on the job layer while the screen's thread draws, and
// a safety net far above any real wait ends it.
#include <QtGlobal>
#include <functional>

namespace rt {

// The safety net on one look at a file (milliseconds): past it the file is taken as out of
// reach, never as read or copied.
constexpr qint64 kFileWaitNetMs = 120'000;

// Runs `job` on a thread of the job layer kept for waits (runApart), the calling thread waiting
// as Jobs::wait does, the screen's thread drawing the windows shown. True once `job` is done
// (what it threw is thrown here); false when the safety net passed first, and `job` then runs
// on to its end on its own: it must own everything it touches (capture by value or through a
// shared_ptr).
bool runOnFiles(std::function<void()> job);

// The clock the safety net is measured by (milliseconds, steady); a test gives its own. An empty
// one gives the steady clock back.
void setFileWaitClock(std::function<qint64()> clock);

} // namespace rt
