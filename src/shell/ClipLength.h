#pragma once
// The total length in whole seconds of an exercise's sound clips, measured when the exercise is
// saved.
#include "formats/ExerciseFile.h"

#include <QStringList>

namespace rt {
class Form;
class MediaPlayer;
}

class ClipLength {
public:
    // The largest total a file holds (a 16-bit count of seconds).
    static constexpr int kMaxSeconds = ExerciseFile::kMaxClipSeconds;

    // The total after one more clip of `seconds`: the running sum made whole after every clip
    // (halves to the even neighbour), so two clips of 2.5 seconds give 4, held at kMaxSeconds.
    // Whatever writes a clip length (the editors, the demo course) adds its clips up through
    // this, so a file saved again unchanged keeps its line.
    static int addSeconds(int total, double seconds);

    // Adds up the lengths of the clips (addSeconds), asked of the media library for all of them
    // at once (rt::ClipLengths: side by side within each share's bound); `player` is stopped
    // first. A clip that cannot be loaded adds 0. The total is held at kMaxSeconds. `form` shows
    // the hourglass meanwhile; no other handler of the program runs meanwhile, the windows only
    // drawing. The clips are measured in one rt::FileAction (joining the caller's): a share that
    // gives no answer within the safety net, or whose wait is cancelled, is waited for once, and
    // the names of the clips whose file was not reached so are added to `unmeasured`.
    static int totalSeconds(rt::MediaPlayer& player, const QStringList& paths, rt::Form& form,
                            QStringList* unmeasured = nullptr);
    // The total a save writes: totalSeconds of `paths`, unless a clip could not be measured
    // because a wait for its file ended first (here, or in the save's copy: `allReached` false),
    // where the total `held` stays (the one the file held, while no clip was changed; 0 once one
    // was, and then what could be measured is written). A wait never changes what is stored.
    static int savedSeconds(rt::MediaPlayer& player, const QStringList& paths, rt::Form& form, int held,
                            bool allReached = true);
};
