#include "FileAccess.h"

#include "Jobs.h"

#include <chrono>

namespace rt {

namespace {

std::function<qint64()>& waitClock()
{
    static std::function<qint64()> clock;
    return clock;
}

qint64 waitClockNow()
{
    if (const auto& clock = waitClock())
        return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool runOnFiles(std::function<void()> job)
{
    const qint64 start = waitClockNow();
    return runApart(std::move(job), [start] { return waitClockNow() - start >= kFileWaitNetMs; });
}

void setFileWaitClock(std::function<qint64()> clock)
{
    waitClock() = std::move(clock);
}

} // namespace rt
