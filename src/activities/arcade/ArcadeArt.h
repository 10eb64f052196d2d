#pragma once
// The pictures the arcade games draw for themselves: monsters, life icons, ship headings and
// explosion frames, made at their sizes in pixels so the colour probe reads them exactly.
#include "runtime/Canvas.h"

namespace arcadeart {

// A monster of 65 x 65 pixels (975 twips). It fills its whole square and shows no pure red,
// white, black or yellow, so it blocks the other monster and never reads as a wall.
rt::Picture monster(int which);
// A life icon of `pixels` square: a small yellow box with a face.
rt::Picture lifeIcon(int pixels);
// The ship pointing at heading h (0 up, then clockwise in steps of 22.5 degrees), 49 pixels
// square, transparent around it.
rt::Picture ship(int heading);
// Frame f (0..6) of an explosion, 133 x 73 pixels, transparent around it.
rt::Picture explosion(int frame);
// The ship's life icon, 25 pixels square.
rt::Picture shipIcon();

} // namespace arcadeart
