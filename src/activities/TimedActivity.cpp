/*
 * Stops a window's timers by walking its control tree, runs a timed game's Help, and drives the
 * life-lost flash from a timer the caller owns. In timedHelp the timers stop before any box opens,
 * so no tick runs behind the help text or the notice, and the restart comes last.
 */
#include "activities/TimedActivity.h"

#include "runtime/Services.h"

using namespace rt;

const QString TimedActivity::kRestartNotice =
    QStringLiteral("Since you are playing a timed game, your game will now restart from the beginning.");

namespace {
void stopTimersIn(const Container& c)
{
    // Nested containers are searched recursively, so timers inside frames stop too. A child that
    // is neither a timer nor a container is passed over.
    for (Control* child : c.children()) {
        if (auto* timer = dynamic_cast<Timer*>(child))
            timer->setEnabled(false);
        else if (auto* inner = dynamic_cast<Container*>(child))
            stopTimersIn(*inner);
    }
}
} // namespace

void TimedActivity::stopTimers() { stopTimersIn(*this); }

void TimedActivity::timedHelp(int helpId, MediaPlayer* player, const std::function<void()>& restart,
                              const QString& notice)
{
    stopTimers();
    showHelp(helpId, player);
    announceRestart(notice);
    restart();
}

void TimedActivity::announceRestart(const QString& notice) { MsgBox(notice, vbOKOnly, "Restarting Game."); }

void TimedActivity::flashTick(Timer& timer, const std::function<void(OleColor)>& paint,
                              const std::function<void()>& done)
{
    // While the flash yields colours, only paint runs. The tick that yields none disables the
    // timer before calling done.
    if (const auto colour = flash_.tick()) {
        paint(*colour);
        return;
    }
    timer.setEnabled(false);
    done();
}
