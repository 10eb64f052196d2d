#pragma once
// A clip's file as the media library reads it: a device over the regular file, read in parts
// on the job layer, so that a clip of any length holds a few megabytes however long it plays.
// Its head is read as it opens and kept: the library reads the clip's header and its first
// sound there on the screen's thread (as it loads the clip, and again at each stop and rewind).
// Parts beyond it are read ahead of the library by one job at a time and dropped once read
// past. A read of a part not yet there waits for it: on the screen's thread as a wait for the
// clip's file (waitOnFiles: read on the job layer, the windows drawing, within the action's
// memory of shares, its strip and Cancel past a second, up to the safety net; a wait that ends
// first fails the read); on another thread until it comes, the file fails, or interrupt().
#include "runtime/MediaModule.h"

#include <QString>

#include <memory>

namespace rt {

class ClipSource : public ClipDevice {
public:
    static constexpr qint64 kPartBytes = qint64(1) << 20;
    // The head kept: more than the library reads of any clip's header while it loads it.
    static constexpr int kHeadParts = 4;
    // How far the reads run ahead of the library.
    static constexpr int kPartsAhead = 4;
    // The most of the file held at once: the head, the part read and the parts ahead of it,
    // and the one before it that the library may step back into.
    static constexpr qint64 kMostHeldBytes = (kHeadParts + kPartsAhead + 2) * kPartBytes;

    // Opens the regular file at `path` (a link followed) and reads its head; waits for the file
    // however long it takes, so it is run on the job layer. A missing file, or anything but a
    // regular file, is error 53; a file that cannot be read, the error of its read.
    static std::unique_ptr<ClipSource> openFile(const QString& path);
    ~ClipSource() override;

    bool isSequential() const override { return false; }
    qint64 size() const override;
    void interrupt() override;
    void resume() override;

    // The most bytes of the file this device has held at once (its memory for the clip).
    qint64 mostHeld() const;
    // The open file's descriptor, for looks at it that walk nothing (FileLook::fd): it stays
    // open while this device lives.
    int fd() const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct State;
    explicit ClipSource(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

} // namespace rt
