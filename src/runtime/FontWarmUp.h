#pragma once
// Reads the system's font configuration on a thread of its own while a program starts up.

namespace rt {

// Starts reading the font configuration in the background, so that the first text measured
// does not wait for it. Called once, first thing in main(), before the application object:
// the reading then overlaps the connection to the display. Any later call does nothing; the
// thread is joined when the program ends.
void warmUpFontsInBackground();

} // namespace rt
