#include "shell/PlayerExit.h"

namespace playerexit {

namespace {
std::function<void()>& closedHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void setExerciseClosed(std::function<void()> closed) { closedHandler() = std::move(closed); }

bool exerciseClosed()
{
    const std::function<void()> handler = closedHandler();
    if (!handler)
        return false;
    handler();
    return true;
}

} // namespace playerexit
