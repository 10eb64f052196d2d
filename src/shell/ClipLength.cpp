#include "shell/ClipLength.h"

#include "runtime/Errors.h"
#include "runtime/FileWaits.h"
#include "runtime/Form.h"
#include "runtime/Numbers.h"

#include <QFileInfo>

#include <cmath>

using namespace rt;

namespace {

// The length of the clip the player holds; 0 when it holds none or reports nonsense. `reached`
// turns false when a wait for its file ended first (within `action`, or earlier in it).
double lengthOf(MediaPlayer& player, const QString& path, const FileAction& action, bool& reached)
{
    reached = true;
    if (path.isEmpty())
        return 0;
    const size_t sharesOut = action.unreached().size();
    try {
        player.setFileName(path);
        const double seconds = player.Duration();
        reached = action.unreached().size() == sharesOut;
        return reached && std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    } catch (const RuntimeError& e) {
        // A share the action gave up on answers at once, saying the device is not there.
        reached = action.unreached().size() == sharesOut &&
                  !(e.number() == err::DeviceUnavailable && sharesOut > 0);
        return 0;
    }
}

} // namespace

int ClipLength::addSeconds(int total, double seconds)
{
    return roundHalfEven(std::min<double>(total + seconds, kMaxSeconds));
}

int ClipLength::totalSeconds(MediaPlayer& player, const QStringList& paths, Form& form, QStringList* unmeasured)
{
    const FileAction action;   // a share that gives no answer is waited for once
    const int pointer = form.MousePointer();
    const bool autoStart = player.AutoStart();
    form.setMousePointer(vbHourglass);
    player.Stop();
    player.setAutoStart(false);

    int total = 0;
    for (const QString& path : paths) {
        if (total >= kMaxSeconds)
            break;
        bool reached = true;
        total = addSeconds(total, lengthOf(player, path, action, reached));
        if (!reached && unmeasured)
            *unmeasured << QFileInfo(path).fileName();
    }

    try {
        player.setFileName(QString());
    } catch (const RuntimeError&) {
    }
    player.setAutoStart(autoStart);
    form.setMousePointer(pointer);
    return std::min(total, kMaxSeconds);
}

int ClipLength::savedSeconds(MediaPlayer& player, const QStringList& paths, Form& form, int held, bool allReached)
{
    QStringList unmeasured;
    const int measured = totalSeconds(player, paths, form, &unmeasured);
    return (allReached && unmeasured.isEmpty()) || held <= 0 ? measured : std::min(held, int(kMaxSeconds));
}
