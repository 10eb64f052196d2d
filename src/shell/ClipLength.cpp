#include "shell/ClipLength.h"

#include "runtime/Errors.h"
#include "runtime/Form.h"
#include "runtime/Numbers.h"

#include <cmath>

using namespace rt;

namespace {

// The length of the clip the player holds; 0 when it holds none or reports nonsense.
double lengthOf(MediaPlayer& player, const QString& path)
{
    if (path.isEmpty())
        return 0;
    try {
        player.setFileName(path);
        const double seconds = player.Duration();
        return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    } catch (const RuntimeError&) {
        return 0;
    }
}

} // namespace

int ClipLength::addSeconds(int total, double seconds)
{
    return roundHalfEven(std::min<double>(total + seconds, kMaxSeconds));
}

int ClipLength::totalSeconds(MediaPlayer& player, const QStringList& paths, Form& form)
{
    const int pointer = form.MousePointer();
    const bool autoStart = player.AutoStart();
    form.setMousePointer(vbHourglass);
    player.Stop();
    player.setAutoStart(false);

    int total = 0;
    for (const QString& path : paths) {
        if (total >= kMaxSeconds)
            break;
        total = addSeconds(total, lengthOf(player, path));
    }

    try {
        player.setFileName(QString());
    } catch (const RuntimeError&) {
    }
    player.setAutoStart(autoStart);
    form.setMousePointer(pointer);
    return std::min(total, kMaxSeconds);
}
