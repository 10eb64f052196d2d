#pragma once
// Work a program's first window needs, started on other threads while the program starts up.

namespace rt {

// Starts reading the font configuration in the background, so that the first text measured
// does not wait for it. Called once, first thing in main(), before the application object:
// the reading then overlaps the connection to the display. Any later call does nothing; a
// reading still under way when the program ends is waited for.
void warmUpFontsInBackground();

// Waits for that reading to end, so the toolkit does not read the configuration a second time
// side by side with it. Called before the first text is measured; returns at once when no
// reading was started.
void awaitFontWarmUp();

// Connects to the session bus on a thread of the application's pool. The accessibility bridge
// asks that bus for the accessibility bus when the first control gets its text; connected
// here, the asking no longer waits for the connection. Called once the application object
// exists: the first thread to make a Qt object becomes Qt's main thread. A later use of the
// bus waits for this connection and never makes a second.
void connectSessionBusInBackground();

} // namespace rt
