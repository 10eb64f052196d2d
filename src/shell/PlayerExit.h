#pragma once
// How the player takes back an exercise whose own window closed: the player's start page
// says what to do, the exercise window (the quiz) asks for it without knowing the player.
#include <functional>

namespace playerexit {

// The player's way back after an exercise window closed; an empty one forgets it.
void setExerciseClosed(std::function<void()> closed);
// Runs the way back; false, with nothing done, when no player set one.
bool exerciseClosed();

} // namespace playerexit
