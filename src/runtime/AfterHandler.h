#pragma once
// What a wait in the middle of a handler leaves for the handler's end, and how it tells the
// user's input from the rest.
#include <QEvent>

#include <functional>

namespace rt {

// Runs `f` once the outermost handler running now is done and the input its slow loads held
// back is dropped (at once when no handler runs; never once the program has ended).
void whenHandled(std::function<void()> f);
// Whether an event of `type` is a click, a key or another input of the user's.
bool isUserInputEvent(QEvent::Type type);

} // namespace rt
