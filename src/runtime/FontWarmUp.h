#pragma once
// Reads the system's font configuration on a thread of its own while a program starts up.

namespace rt {

// Starts reading the font configuration in the background, so that the first text measured
// does not wait for it. Called once, first thing in main(), before the application object:
// the reading then overlaps the connection to the display. Any later call does nothing; the
// thread is joined when the program ends.
void warmUpFontsInBackground();

// Waits for that reading to end, so the toolkit does not read the configuration a second time
// side by side with it. Called before the first text is measured; returns at once when no
// reading was started.
void awaitFontWarmUp();

} // namespace rt
