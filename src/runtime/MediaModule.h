#pragma once
// The module that plays the media clips (src/media) is loaded with the first clip made by the
// real media service (makeRealMedia), from the program's own folder or, installed, from its
// module folder (runtime/Installed.h). A test or benchmark, which lies elsewhere in the build
// folder, names the module's folder before that.
//
// The module answers what the media library says; the program decides how long to wait for
// it. Whether a file is a clip is asked of a player of the module's own (MediaModule::probe),
// on a thread of the job layer (runOnFiles, runtime/FileAccess.h), the windows drawing
// meanwhile, for as long as the library takes, up to the safety net of every wait for a file
// (kFileWaitNetMs): past it the file is taken as not checked, never as no clip.
//
// A clip to play is read whole by the program on the job layer (runOnFiles, runtime/
// FileAccess.h), the windows drawing, and given to the module as its bytes: the library never
// waits for a file on the screen's thread. A clip whose file does not come within the safety
// net does not play.
#include "runtime/Services.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace rt {

void setMediaModuleFolder(const QString& folder);

// Ends a probe (MediaModule::probe) from the thread that waits for it.
class ProbeStop {
public:
    // The probe ends as soon as it can: at once while it waits for the library's answer.
    void request()
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
        if (end_)
            end_();
    }
    // The probe's side: `end` ends its wait (called from another thread) until clear(); false
    // when the stop was requested already.
    bool whileWaiting(std::function<void()> end)
    {
        std::lock_guard lock(mutex_);
        if (requested_)
            return false;
        end_ = std::move(end);
        return true;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        end_ = nullptr;
    }

private:
    std::mutex mutex_;
    bool requested_ = false;
    std::function<void()> end_;
};

// The largest file a clip is read from: far above any sound clip of an exercise (an hour of
// CD sound as WAV is 600 MB). A larger one does not play.
constexpr qint64 kLargestClipBytes = qint64(1) << 30;

// A clip of the module.
class ModuleClip : public MediaClip {
public:
    // Lets go of the clip: the program gives a clip its file's bytes (give), never a file to
    // open.
    void open(const QString&) final { give(QString(), QByteArray()); }
    // The clip of the file at `path` (its absolute path, the hint of the clip's format) whose
    // bytes are `bytes`, read whole; an empty path lets go of the clip held.
    virtual void give(const QString& path, QByteArray bytes) = 0;
    // The clip's length in milliseconds once the library has loaded it (0 when it has none or
    // does not load); nothing while it still loads. duration() gives this, 0 while it loads.
    virtual std::optional<qint64> loadedLength() = 0;
};

// What the module gives the program.
class MediaModule {
public:
    virtual ~MediaModule() = default;
    virtual std::unique_ptr<ModuleClip> createClip() = 0;
    // What the library makes of the clip at `path` (the absolute path of a regular file): its
    // length in milliseconds, 0 when it does not load or has no length. Asked of a player of
    // its own that runs an event loop on the calling thread, which is therefore never the
    // screen's thread; it waits for the library's answer however long it takes. Only `stop`
    // ends the wait sooner, and then nothing is returned.
    virtual std::optional<qint64> probe(const QString& path, ProbeStop& stop) = 0;
};

// The bytes a clip plays from: the regular file at `path` read whole. A missing file, or
// anything but a regular file, is error 53; one larger than kLargestClipBytes is refused
// (RefusedFile). Run on the job layer: it waits for the file however long it takes.
QByteArray readClipFile(const QString& path);
using ClipReader = std::function<QByteArray(const QString& path)>;

// The program's media as made of the module it loads (makeRealMedia), here of `module`, its
// clips read by `read`: a test gives stand-ins.
std::unique_ptr<MediaService> makeMediaOf(std::shared_ptr<MediaModule> module, ClipReader read = readClipFile);

} // namespace rt
