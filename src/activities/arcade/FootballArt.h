#pragma once
// The football pictures drawn for the game itself: the players of both teams facing either way,
// the big team figures of the question windows, and the ball.
#include "activities/arcade/FootballRules.h"
#include "runtime/Canvas.h"

namespace footballart {

// A player of 450 x 705 twips on the olive of the pitch, facing right (or left when mirrored).
const rt::Picture& player(football::Team team, bool mirrored);
// A big team figure of 2415 x 4215 twips on a transparent ground, facing the middle of the
// window: blue looks right, red looks left.
const rt::Picture& bigFigure(football::Team team);
// The ball, round on a transparent ground.
const rt::Picture& ball();

} // namespace footballart
