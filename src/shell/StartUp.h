#pragma once
// The start-up steps both programs share: the display check, the last-folder setting and
// the file-type registration of the player.
#include <QString>
#include <QStringList>

namespace startup {

// The windows need a screen of at least 800 x 600 pixels.
bool screenIsLargeEnough();
// Tells the user the screen is too small and ends the program when it is; returns otherwise.
void refuseSmallDisplay();

// The last folder (application "Corvandel", section "Run", key "Third"). On a first run,
// when the setting is empty, the documents folder is stored there (without its trailing
// separator) and returned.
QString readLastFolder();
// Stores `exerciseFolder` as the last folder when it is not empty.
void storeLastFolder(const QString& exerciseFolder);

// The player's path beside the running program, and the extensions registered for it.
QString playerPath();
// Registers the player as the opener of the fourteen extensions, in the background: the screen
// neither waits nor shows a wait for it, and failures are ignored.
void registerFileTypes();

} // namespace startup
