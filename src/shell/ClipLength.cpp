#include "shell/ClipLength.h"

#include "runtime/Errors.h"
#include "runtime/FileWaits.h"
#include "runtime/Form.h"
#include "runtime/Numbers.h"
#include "runtime/PathText.h"
#include "runtime/Services.h"


#include <cmath>

using namespace rt;

int ClipLength::addSeconds(int total, double seconds)
{
    return roundHalfEven(std::min<double>(total + seconds, kMaxSeconds));
}

int ClipLength::totalSeconds(MediaPlayer& player, const QStringList& paths, Form& form, QStringList* unmeasured)
{
    const FileAction action;   // a share that gives no answer is waited for once
    const int pointer = form.MousePointer();
    form.setMousePointer(vbHourglass);
    player.Stop();

    // Every clip's length asked at once: side by side within each share's bound.
    const std::vector<std::optional<double>> lengths = ClipLengths(paths);
    // A clip whose answer did not come is one not measured when a share was given up on; a
    // library slow to answer only leaves it out.
    const bool sharesOut = !action.unreached().empty();
    int total = 0;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (total >= kMaxSeconds)
            break;
        const std::optional<double>& seconds = lengths[size_t(i)];
        if (!seconds && sharesOut && unmeasured)
            *unmeasured << pathtext::fileName(paths[i]);
        total = addSeconds(total, seconds && std::isfinite(*seconds) && *seconds > 0 ? *seconds : 0);
    }

    form.setMousePointer(pointer);
    return std::min(total, kMaxSeconds);
}

int ClipLength::savedSeconds(MediaPlayer& player, const QStringList& paths, Form& form, int held, bool allReached)
{
    QStringList unmeasured;
    const int measured = totalSeconds(player, paths, form, &unmeasured);
    return (allReached && unmeasured.isEmpty()) || held <= 0 ? measured : std::min(held, int(kMaxSeconds));
}
