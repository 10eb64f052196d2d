/*
 * Keeps the player's one way back in a function-local static. exerciseClosed tries the demo
 * course's unit page first, and only then that way.
 */
#include "shell/PlayerExit.h"

#include "shell/FrontPage.h"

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
    if (leaving::backToUnitPage())
        return true;
    // The handler is called through a copy, so a handler that replaces itself while it runs still
    // finishes.
    const std::function<void()> handler = closedHandler();
    if (!handler)
        return false;
    handler();
    return true;
}

} // namespace playerexit
