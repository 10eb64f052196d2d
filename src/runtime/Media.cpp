// The real media clips. They are played by a module of their own (src/media), loaded the
// first time a clip is made: Qt Multimedia and the libraries it brings (sound server, codecs,
// network) take a fifth of a program's start, and most screens play nothing.
#include "runtime/Services.h"
#include "runtime/Errors.h"
#include "runtime/Installed.h"
#include "runtime/MediaModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <memory>
#include <mutex>

namespace rt {
namespace {

// The module's file name, as the build names it. It stands beside the programs in the build
// folder and in the module folder of an installed program (runtime/Installed.h), and is
// opened by its whole path, never looked for.
constexpr char kModule[] = "corvandel_media.so";

// The clips of the module, or why it could not be loaded. Loaded once; never unloaded.
struct Module {
    MediaService* service = nullptr;
    QString failure;
};

QString& moduleFolder()
{
    static QString folder;
    return folder;
}

const Module& module()
{
    static Module loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        const QString program = QCoreApplication::applicationDirPath();
        const QString folder = !moduleFolder().isEmpty()
                                   ? moduleFolder()
                                   : folderHolding(QLatin1String(kModule), program, installedModuleFolder(program));
        const QString path = folder + u'/' + QLatin1String(kModule);
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            loaded.failure = QString::fromLocal8Bit(dlerror());
            return;
        }
        using Factory = MediaService* (*)();
        auto factory = reinterpret_cast<Factory>(dlsym(handle, "corvandel_media_service"));
        if (!factory) {
            loaded.failure = QString::fromLocal8Bit(dlerror());
            return;
        }
        loaded.service = factory();
    });
    return loaded;
}

// A clip of the module, given only files that are there, by their absolute path.
class FoundClip : public MediaClip {
public:
    explicit FoundClip(std::unique_ptr<MediaClip> clip) : clip_(std::move(clip))
    {
        clip_->onEnd = [this] {
            if (auto handler = onEnd)
                handler();
        };
    }

    void open(const QString& path) override
    {
        if (path.isEmpty()) {
            clip_->open(QString());
            return;
        }
        const QFileInfo info(path);
        if (!info.isFile())
            throw RuntimeError(err::FileNotFound, QStringLiteral("File not found"));
        clip_->open(info.absoluteFilePath());
    }
    void play() override { clip_->play(); }
    void stop() override { clip_->stop(); }
    double duration() override { return clip_->duration(); }
    bool playing() const override { return clip_->playing(); }
    void pause() override { clip_->pause(); }
    bool paused() const override { return clip_->paused(); }
    void setAutoRewind(bool on) override { clip_->setAutoRewind(on); }

private:
    std::unique_ptr<MediaClip> clip_;
};

// Without the module no clip plays: opening one says why.
class UnplayableClip : public MediaClip {
public:
    explicit UnplayableClip(QString why) : why_(std::move(why)) {}
    void open(const QString& path) override
    {
        if (!path.isEmpty())
            throw RuntimeError(err::DeviceUnavailable, QStringLiteral("Device unavailable: %1").arg(why_));
    }
    void play() override {}
    void stop() override {}
    double duration() override { return 0; }
    bool playing() const override { return false; }

private:
    QString why_;
};

class RealMedia : public MediaService {
public:
    std::unique_ptr<MediaClip> createClip() override
    {
        const Module& m = module();
        if (!m.service)
            return std::make_unique<UnplayableClip>(m.failure);
        return std::make_unique<FoundClip>(m.service->createClip());
    }
};

} // namespace

std::unique_ptr<MediaService> makeRealMedia()
{
    return std::make_unique<RealMedia>();
}

void setMediaModuleFolder(const QString& folder)
{
    moduleFolder() = folder;
}

} // namespace rt
