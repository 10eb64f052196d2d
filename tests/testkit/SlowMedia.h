#pragma once
// A stand-in for the media module whose library takes its time: what it says of a file comes
// only once the clock the program measures its waits for files by (rt::setFileWaitClock) has
// moved on as far as the test asks. That clock moves on kStepMs each time the waiting program
// looks at it (after each round of its wait) while the library keeps an answer or a read waiting,
// so a wait of minutes takes a few rounds and no test waits on the wall clock; it stands still
// otherwise, so that a wait for anything else (a file the save writes, however slowly the
// machine runs) never passes the safety net. The reads of a clip's file that the test holds wait
// until it lets them go on.
#include "runtime/MediaModule.h"

#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace tk {

class SlowMedia {
public:
    static constexpr qint64 kStepMs = 30'000;

    // Installs its clock as the media answer clock and the file wait clock; the steady clock
    // is given back when it goes, and the reads it holds go on.
    SlowMedia();
    ~SlowMedia();
    SlowMedia(const SlowMedia&) = delete;
    SlowMedia& operator=(const SlowMedia&) = delete;

    // The file named `fileName` is a clip of `lengthMs` (0: none), said `afterMs` after the
    // library is asked. Other files are clips of 2 seconds, said at once.
    void answer(const QString& fileName, qint64 lengthMs, qint64 afterMs);
    // The library never says what the file named `fileName` is.
    void neverAnswer(const QString& fileName);
    // The clock moves on also while `waiting` says so (a test share holds a call).
    void moveAlsoWhile(std::function<bool()> waiting);

    // The reads of the clip files named `fileName` wait until releaseReads(fileName), or
    // until this goes: as on a shared folder that stalls.
    void holdReads(const QString& fileName);
    void releaseReads(const QString& fileName);
    // How many reads have waited.
    int readsHeld() const;

    // The program's media made of this module (rt::makeMediaOf), reading its clips' files
    // with the reads held as asked.
    std::unique_ptr<rt::MediaService> media() const;
    // Puts media() in the place of the media double until the test's doubles are installed
    // again (tk::reset).
    void install() const;

    // How often the library was asked, and how often a wait for it was given up.
    int probes() const;
    int givenUp() const;

private:
    struct Library;
    std::shared_ptr<Library> library_;
};

// A timer of the screen's thread that, while it lives, lets the held reads of `fileName` go on
// once one of them waits: it fires only while the screen's thread handles its events, so a
// read it lets go on was waited for with the windows drawing.
class ReleasedWhileDrawing {
public:
    ReleasedWhileDrawing(SlowMedia& slow, const QString& fileName);
    // How often it fired with a read waiting.
    int fired() const { return fired_; }

private:
    QTimer timer_;
    int fired_ = 0;
};

} // namespace tk
