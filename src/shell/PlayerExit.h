#pragma once
// How the player takes back an exercise whose own window closed: the player's start page
// says what to do, the exercise window (the quiz) asks for it without knowing the player.
#include <functional>

namespace playerexit {

// The player's way back after an exercise window closed; an empty one forgets it.
void setExerciseClosed(std::function<void()> closed);
// Runs the way back: to the demo course's unit page when one is open, else the player's
// way; false, with nothing done, when there is neither.
bool exerciseClosed();

} // namespace playerexit
