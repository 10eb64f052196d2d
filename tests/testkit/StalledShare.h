#pragma once
// A stand-in for a share that stalls while a copy reads from it: a copy of the file `source`
// (rt::copyFile, rt::copyFileOnFiles) waits at its first read until the share is back(), as a
// read from a share that gives no answer does. The clock the program measures such waits by
// (rt::setFileWaitClock) moves on kStepMs each time the waiting program looks at it, so that
// the safety net passes in a few rounds and no test waits on the wall clock.
#include <QString>

#include <memory>

namespace tk {

class StalledShare {
public:
    static constexpr qint64 kStepMs = 30'000;

    explicit StalledShare(const QString& source);
    // Gives the share back and takes the watch and the clock away.
    ~StalledShare();
    StalledShare(const StalledShare&) = delete;
    StalledShare& operator=(const StalledShare&) = delete;

    // Whether a copy waits at a read of the source now.
    bool stalled() const;
    // Whether a read of the source was asked on the screen's thread, where it would have held
    // the windows: it is let through there at once, so that a test of it ends.
    bool readOnScreensThread() const;
    // The share answers again. True once every copy that waited has ended, its temporary gone
    // (waited for, at most a minute).
    bool back();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace tk
