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
// A clip to play is opened by the program on the job layer (runOnFiles, runtime/FileAccess.h),
// the windows drawing, and given to the module as a device that reads the file in parts
// (ClipSource, runtime/ClipSource.h): a clip of any length holds a few megabytes, and the
// library never waits for a share on the screen's thread without the windows drawing. A clip
// whose file does not come within the safety net does not play.
#include "runtime/Services.h"

#include <QByteArray>
#include <QIODevice>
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

// The file of a clip as the library reads it: a device that can be read from any thread, one
// at a time, and sought in.
class ClipDevice : public QIODevice {
public:
    // A read that waits for the file on a thread other than the screen's ends at once, failing,
    // and so do those that follow on such threads, until resume(): the library's own lock,
    // which a read holds, is then free for a stop, a seek or the end of the clip, which the
    // screen's thread asks for.
    virtual void interrupt() = 0;
    virtual void resume() = 0;
};

// A clip of the module.
class ModuleClip : public MediaClip {
public:
    // Lets go of the clip: the program gives a clip its file as a device (give), never a file
    // to open.
    void open(const QString&) final { give(QString(), nullptr); }
    // The clip of the file at `path` (its absolute path, the hint of the clip's format) read
    // through `file`, which the clip keeps until it lets go of it; an empty path lets go of the
    // clip held.
    virtual void give(const QString& path, std::unique_ptr<ClipDevice> file) = 0;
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
    // length in milliseconds, 0 when it does not load or has no length. The file is opened by
    // the program (openClipFile) and read by the library through a device (probeDevice), on
    // the calling thread, which is therefore never the screen's thread; it waits for the
    // library's answer however long it takes. Only `stop` ends the wait sooner, and then
    // nothing is returned.
    std::optional<qint64> probe(const QString& path, ProbeStop& stop);
    // The same of the clip read through `file` (`path` the hint of its format), which the
    // program opened; none when it did not open.
    virtual std::optional<qint64> probeDevice(const QString& path, std::unique_ptr<ClipDevice> file,
                                              ProbeStop& stop) = 0;
};

// The file a clip plays from: the regular file at `path`, of any size, opened with its head
// read (ClipSource::open). A missing file, or anything but a regular file, is error 53. Run on
// the job layer: it waits for the file however long it takes.
std::unique_ptr<ClipDevice> openClipFile(const QString& path);
using ClipOpener = std::function<std::unique_ptr<ClipDevice>(const QString& path)>;

// The program's media as made of the module it loads (makeRealMedia), here of `module`, its
// clips opened by `open`: a test gives stand-ins.
std::unique_ptr<MediaService> makeMediaOf(std::shared_ptr<MediaModule> module, ClipOpener open = openClipFile);

} // namespace rt
