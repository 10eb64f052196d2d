#pragma once
// What the timed games share on top of every activity's window: stopping all their timers at
// once, the Help that restarts the game, the flash after a lost life, and the colour probe
// through which their rules read the window.
#include "activities/ActivityScreen.h"
#include "activities/ColourProbe.h"

#include <functional>

class TimedActivity : public ActivityScreen {
public:
    using ActivityScreen::ActivityScreen;

    // The notice of a timed game's Help, titled "Restarting Game.".
    static const QString kRestartNotice;

protected:
    // Stops every timer of the window.
    void stopTimers();
    // Help of a timed game: every timer stops, the clip (when the screen has one) stops, the
    // help text shows titled "Instructions", then `notice` titled "Restarting Game.", then
    // `restart` runs (the screen's Restart).
    void timedHelp(int helpId, rt::MediaPlayer* player, const std::function<void()>& restart,
                   const QString& notice = kRestartNotice);
    // Only the restart notice: for games whose Help restarts on a condition of their own.
    static void announceRestart(const QString& notice = kRestartNotice);

    // One tick of the flash after a lost life, on its own timer: 30 ticks paint a colour drawn
    // from the five flash colours; the next tick stops `timer`, starts the count again and
    // runs `done`.
    void flashTick(rt::Timer& timer, const std::function<void(rt::OleColor)>& paint,
                   const std::function<void()>& done);
    int flashTicks() const { return flash_.ticks(); }

    // The window's colours as the game's rules read them.
    ColourProbe probe() { return [this](double x, double y) { return Point(x, y); }; }

private:
    LivesFlash flash_;
};
