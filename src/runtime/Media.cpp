// The real media clips. They are played by a module of their own (src/media), loaded the
// first time a clip is made: Qt Multimedia and the libraries it brings (sound server, codecs,
// network) take a fifth of a program's start, and most screens play nothing.
#include "runtime/Services.h"
#include "runtime/ClipSource.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/FileExecutor.h"
#include "runtime/FileSteps.h"
#include "runtime/Installed.h"
#include "runtime/Jobs.h"
#include "runtime/MediaModule.h"
#include "runtime/PathText.h"
#include "runtime/TextFile.h"

#include <QCoreApplication>

#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>

namespace rt {
namespace {

// The module's file name, as the build names it. It stands beside the programs in the build
// folder and in the module folder of an installed program (runtime/Installed.h), and is
// opened by its whole path, never looked for.
constexpr char kModule[] = "corvandel_media.so";

// The clips of the module, or why it could not be loaded. Loaded once; never unloaded.
struct Module {
    std::shared_ptr<MediaModule> module;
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
        void* handle = dlopen(pathtext::encode(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            loaded.failure = QString::fromLocal8Bit(dlerror());
            return;
        }
        using Factory = MediaModule* (*)();
        auto factory = reinterpret_cast<Factory>(dlsym(handle, "corvandel_media_module"));
        if (!factory) {
            loaded.failure = QString::fromLocal8Bit(dlerror());
            return;
        }
        // The module stays loaded while the program runs: what it made is never deleted.
        loaded.module = std::shared_ptr<MediaModule>(factory(), [](MediaModule*) {});
    });
    return loaded;
}

// `path` made absolute and clean, by its text; empty for none.
QString absoluteOf(const QString& path) { return path.isEmpty() ? QString() : pathtext::absolute(path); }

// What the library of `module` says of the clip at `path` (an absolute path): its length in
// milliseconds, 0 when it does not load or has none; nothing when it gave no answer within the
// safety net. Asked on a thread of the job layer while this one waits as for a job.
std::optional<qint64> askLibrary(const std::shared_ptr<MediaModule>& module, const QString& path)
{
    // What the probe touches is its own: it runs on when the wait is given up.
    struct Asked {
        ProbeStop stop;
        std::optional<qint64> length;
    };
    const auto asked = std::make_shared<Asked>();
    // Whether it is a file is the share's answer; what the library makes of it is not: a library
    // that takes too long over a clip leaves the folder it lies in within reach.
    const auto isFile = std::make_shared<std::atomic<bool>>(false);
    if (!runOnFiles(path, [isFile, path] { *isFile = lookAfterLinks(path).kind == PathLook::File; }))
        return std::nullopt;
    if (!*isFile)
        return 0;
    const bool done = waitOnWorkAt(path, [asked, module, path] { asked->length = module->probe(path, asked->stop); }) ==
                      FileWait::Done;
    if (!done) {
        asked->stop.request();
        return std::nullopt;
    }
    return asked->length;
}

// The library's answers for each clip side by side, each on the threads of its clip's share;
// none for a clip whose answer was given up or not had; 0 for one that is no regular file or
// cannot be read.
std::vector<std::optional<qint64>> askLibraryAtEach(const std::shared_ptr<MediaModule>& module, const QStringList& paths)
{
    // What the probe of a clip touches is its own: it runs on when the wait is given up.
    struct Asked {
        QString path;
        std::unique_ptr<ClipSource> file;
        ProbeStop stop;
        std::optional<qint64> length;
    };
    std::vector<std::shared_ptr<Asked>> asked;
    // First each clip's file, as any look at a file waits for it (a share that gives no answer
    // is named, and out of reach for the rest of the action): opened, its size taken and its
    // head read in the look its walk ended in, the looks at one folder's clips sharing the walk
    // to it. A file that is not there (its walk did not get there), or no regular file, or one
    // that cannot be read, is no clip.
    std::vector<FileLook> opens;
    for (const QString& path : paths) {
        const auto one = std::make_shared<Asked>();
        one->path = absoluteOf(path);
        asked.push_back(one);
        opens.push_back({one->path, [one] {
                             // A walk that did not get there found nothing an open would.
                             if (detail::walkedFd(one->path) < 0)
                                 return;
                             try {
                                 one->file = ClipSource::openFile(one->path);
                             } catch (...) {
                                 one->file.reset();
                             }
                         }});
    }
    const std::vector<FileWait> opened = waitOnEach(std::move(opens));
    // Then what the library makes of each open file, read from the head in memory and, past
    // it, from the open file: no walk again. A library slow to answer leaves the shares within
    // reach: only a Cancel gives them up.
    std::vector<std::optional<qint64>> lengths(asked.size());
    std::vector<FileLook> probes;
    std::vector<size_t> probed;
    for (size_t i = 0; i < asked.size(); ++i) {
        if (opened[i] != FileWait::Done)
            continue;
        if (!asked[i]->file) {
            lengths[i] = 0;
            continue;
        }
        const int fd = asked[i]->file->fd();
        probed.push_back(i);
        probes.push_back({asked[i]->path,
                          [one = asked[i], module] {
                              one->length = module->probeDevice(one->path, std::move(one->file), one->stop);
                          },
                          fd});
    }
    if (probes.empty())
        return lengths;
    const std::vector<FileWait> waits = waitOnWorkAtEach(std::move(probes));
    for (size_t k = 0; k < probed.size(); ++k) {
        const std::shared_ptr<Asked>& one = asked[probed[k]];
        if (waits[k] != FileWait::Done || !one->length)
            one->stop.request();
        else
            lengths[probed[k]] = one->length;
    }
    return lengths;
}

// A clip of the module, given files that are there, opened on the job layer.
class FoundClip : public MediaClip {
public:
    FoundClip(std::shared_ptr<MediaModule> module, std::unique_ptr<ModuleClip> clip, ClipOpener open)
        : module_(std::move(module)), clip_(std::move(clip)), open_(std::move(open))
    {
        clip_->onEnd = [this] {
            if (auto handler = onEnd)
                handler();
        };
    }

    void open(const QString& path) override
    {
        askedMs_.reset();
        path_.clear();
        clip_->give(QString(), nullptr);
        if (path.isEmpty())
            return;
        // The file is opened while the windows draw; one that does not come within the safety
        // net does not play, and what goes on opening it is dropped when it ends.
        const QString absolute = absoluteOf(path);
        const auto file = std::make_shared<std::unique_ptr<ClipDevice>>();
        if (!runOnFiles(absolute, [file, open = open_, absolute] { *file = open(absolute); }))
            throw RuntimeError(err::DeviceUnavailable, QStringLiteral("Device unavailable"));
        clip_->give(absolute, std::move(*file));
        path_ = absolute;
    }
    void play() override { clip_->play(); }
    void stop() override { clip_->stop(); }
    double duration() override
    {
        if (path_.isEmpty())
            return 0;
        if (const std::optional<qint64> loaded = clip_->loadedLength())
            return *loaded / 1000.0;
        // While the clip still loads, its length is asked of a player of the module's own (once
        // per clip); one whose answer passes the safety net has none.
        if (!askedMs_)
            askedMs_ = askLibrary(module_, path_).value_or(0);
        return *askedMs_ / 1000.0;
    }
    bool playing() const override { return clip_->playing(); }
    void pause() override { clip_->pause(); }
    bool paused() const override { return clip_->paused(); }
    void setAutoRewind(bool on) override { clip_->setAutoRewind(on); }

private:
    std::shared_ptr<MediaModule> module_;
    std::unique_ptr<ModuleClip> clip_;
    ClipOpener open_;
    QString path_;                    // the clip opened, by its absolute path
    std::optional<qint64> askedMs_;   // its length asked while it loaded
};

// The clips of a module.
class ModuleMedia : public MediaService {
public:
    ModuleMedia(std::shared_ptr<MediaModule> module, ClipOpener open) : module_(std::move(module)), open_(std::move(open)) {}
    std::unique_ptr<MediaClip> createClip() override
    {
        return std::make_unique<FoundClip>(module_, module_->createClip(), open_);
    }
    ClipCheck check(const QString& path) override
    {
        // Whether it is a file at all is asked with the library, off the screen's thread: it
        // may lie on a shared folder that stalls.
        const std::optional<qint64> length = askLibrary(module_, absoluteOf(path));
        if (!length)
            return ClipCheck::NotChecked;
        return *length > 0 ? ClipCheck::Plays : ClipCheck::DoesNotPlay;
    }
    std::vector<ClipCheck> checkEach(const QStringList& paths) override
    {
        std::vector<ClipCheck> checks;
        for (const std::optional<qint64>& length : askLibraryAtEach(module_, paths))
            checks.push_back(!length ? ClipCheck::NotChecked : *length > 0 ? ClipCheck::Plays : ClipCheck::DoesNotPlay);
        return checks;
    }
    bool looksAtFiles() override { return true; }
    std::vector<std::optional<double>> lengthsOf(const QStringList& paths) override
    {
        std::vector<std::optional<double>> lengths;
        for (const std::optional<qint64>& length : askLibraryAtEach(module_, paths)) {
            if (length)
                lengths.push_back(std::max<qint64>(0, *length) / 1000.0);
            else
                lengths.push_back(std::nullopt);
        }
        return lengths;
    }

private:
    std::shared_ptr<MediaModule> module_;
    ClipOpener open_;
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

// The clips of the module loaded the first time they are asked for.
class RealMedia : public MediaService {
public:
    std::unique_ptr<MediaClip> createClip() override
    {
        if (MediaService* media = loaded())
            return media->createClip();
        return std::make_unique<UnplayableClip>(module().failure);
    }
    ClipCheck check(const QString& path) override
    {
        MediaService* media = loaded();
        return media ? media->check(path) : ClipCheck::DoesNotPlay;
    }
    std::vector<ClipCheck> checkEach(const QStringList& paths) override
    {
        MediaService* media = loaded();
        return media ? media->checkEach(paths) : std::vector<ClipCheck>(size_t(paths.size()), ClipCheck::DoesNotPlay);
    }
    std::vector<std::optional<double>> lengthsOf(const QStringList& paths) override
    {
        MediaService* media = loaded();
        return media ? media->lengthsOf(paths) : std::vector<std::optional<double>>(size_t(paths.size()), 0.0);
    }
    bool looksAtFiles() override
    {
        MediaService* media = loaded();
        return media && media->looksAtFiles();
    }

private:
    MediaService* loaded()
    {
        if (!media_ && module().module)
            media_ = std::make_unique<ModuleMedia>(module().module, openClipFile);
        return media_.get();
    }
    std::unique_ptr<MediaService> media_;
};

} // namespace

std::vector<ClipCheck> MediaService::checkEach(const QStringList& paths)
{
    std::vector<ClipCheck> checks;
    for (const QString& path : paths)
        checks.push_back(check(path));
    return checks;
}

std::vector<std::optional<double>> MediaService::lengthsOf(const QStringList& paths)
{
    std::vector<std::optional<double>> lengths;
    for (const QString& path : paths) {
        try {
            const std::unique_ptr<MediaClip> clip = createClip();
            clip->open(path);
            const double seconds = clip->duration();
            lengths.push_back(std::isfinite(seconds) && seconds > 0 ? seconds : 0.0);
        } catch (const RuntimeError& e) {
            // A file whose share gave no answer has no length yet, rather than none.
            lengths.push_back(e.number() == err::DeviceUnavailable ? std::nullopt : std::optional<double>(0.0));
        }
    }
    return lengths;
}

namespace {

// Which of `paths` are regular files, looked at side by side (they may lie on shares that
// stall): 1 for a file, 0 for none or "", -1 where the wait ended first.
std::vector<int> regularFiles(const QStringList& paths)
{
    const auto regular = std::make_shared<std::vector<char>>(size_t(paths.size()), char(0));
    std::vector<FileLook> looks;
    std::vector<size_t> looked;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (paths[i].isEmpty())
            continue;
        const QString path = paths[i];
        looked.push_back(size_t(i));
        looks.push_back({path, [regular, path, i] { (*regular)[size_t(i)] = isRegularFile(path) ? 1 : 0; }});
    }
    std::vector<int> out(size_t(paths.size()), 0);
    const std::vector<FileWait> waits = waitOnEach(std::move(looks));
    for (size_t k = 0; k < looked.size(); ++k)
        out[looked[k]] = waits[k] != FileWait::Done ? -1 : (*regular)[looked[k]];
    return out;
}

// What of `paths` the media service is asked about: the files, and where each stands in `paths`;
// where a look at a file ended before its answer, its place in `unreached`. A service that
// looks at the files itself is given every path but "", with nothing looked at before.
struct ClipsToAsk {
    QStringList files;
    std::vector<size_t> fileAt;
    std::vector<size_t> unreached;
};

ClipsToAsk clipsToAsk(MediaService& media, const QStringList& paths)
{
    ClipsToAsk ask;
    if (media.looksAtFiles()) {
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (!paths[i].isEmpty()) {
                ask.files << paths[i];
                ask.fileAt.push_back(size_t(i));
            }
        }
        return ask;
    }
    const std::vector<int> regular = regularFiles(paths);
    for (size_t i = 0; i < regular.size(); ++i) {
        if (regular[i] < 0) {
            ask.unreached.push_back(i);
        } else if (regular[i] > 0) {
            ask.files << paths[qsizetype(i)];
            ask.fileAt.push_back(i);
        }
    }
    return ask;
}

} // namespace

std::vector<std::optional<double>> ClipLengths(const QStringList& paths)
{
    MediaService& media = *services().media;
    const ClipsToAsk ask = clipsToAsk(media, paths);
    std::vector<std::optional<double>> lengths(size_t(paths.size()), 0.0);
    for (size_t i : ask.unreached)
        lengths[i] = std::nullopt;
    if (ask.files.isEmpty())
        return lengths;
    const std::vector<std::optional<double>> answered = media.lengthsOf(ask.files);
    for (size_t k = 0; k < ask.fileAt.size() && k < answered.size(); ++k)
        lengths[ask.fileAt[k]] = answered[k];
    return lengths;
}

std::vector<ClipCheck> CheckClips(const QStringList& paths)
{
    MediaService& media = *services().media;
    const ClipsToAsk ask = clipsToAsk(media, paths);
    std::vector<ClipCheck> checks(size_t(paths.size()), ClipCheck::DoesNotPlay);
    for (size_t i : ask.unreached)
        checks[i] = ClipCheck::NotChecked;
    if (ask.files.isEmpty())
        return checks;
    const std::vector<ClipCheck> answered = media.checkEach(ask.files);
    for (size_t k = 0; k < ask.fileAt.size() && k < answered.size(); ++k)
        checks[ask.fileAt[k]] = answered[k];
    return checks;
}

std::unique_ptr<MediaService> makeRealMedia()
{
    return std::make_unique<RealMedia>();
}

std::unique_ptr<ClipDevice> openClipFile(const QString& path)
{
    return ClipSource::openFile(path);
}

std::unique_ptr<MediaService> makeMediaOf(std::shared_ptr<MediaModule> module, ClipOpener open)
{
    return std::make_unique<ModuleMedia>(std::move(module), std::move(open));
}

void setMediaModuleFolder(const QString& folder)
{
    moduleFolder() = folder;
}

} // namespace rt
