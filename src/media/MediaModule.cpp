// The sound and video clips of the programs: QMediaPlayer with its own audio output. Built as a
// module of its own that the runtime loads the first time a clip is made (runtime/Media.cpp),
// so that Qt Multimedia and what it brings (sound server, codecs, network) are not loaded
// while a program starts.
#include "runtime/MediaModule.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>

namespace rt {
namespace {

// The hint of a clip's format the player is given with its device: the file's suffix alone.
// A local file's URL would be looked at by the player (whether it exists) on the calling
// thread, and the ffmpeg backend of Qt 6.4 spoils one whose name holds a letter outside ASCII
// ("é.mp3", "bŵ dâ.wav"), while a device is read by any name.
QUrl formatHint(const QString& path)
{
    const QString name = path.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return QUrl(QStringLiteral("clip.") + (dot < 0 ? QString() : name.mid(dot + 1)));
}

bool stillLoading(const QMediaPlayer& player)
{
    const auto s = player.mediaStatus();
    return s == QMediaPlayer::NoMedia || s == QMediaPlayer::LoadingMedia;
}

// The length in milliseconds of the clip at `path`, asked of a player of its own that runs an
// event loop of its own on the calling thread until the library answers, however long that
// takes; nothing when `stop` ends the wait first.
std::optional<qint64> probeLength(const QString& path, std::unique_ptr<ClipDevice> file, ProbeStop& stop)
{
    if (!file)
        return 0;
    // The file outlives the player that reads it.
    QMediaPlayer player;   // no audio output: it only loads
    QEventLoop loop;
    QObject::connect(&player, &QMediaPlayer::durationChanged, &loop, [&loop](qint64 d) {
        if (d > 0)
            loop.quit();
    });
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&loop](QMediaPlayer::MediaStatus s) {
        if (s != QMediaPlayer::NoMedia && s != QMediaPlayer::LoadingMedia)
            loop.quit();
    });
    player.setSourceDevice(file.get(), formatHint(path));
    if (player.duration() <= 0 && stillLoading(player)) {
        if (!stop.whileWaiting([&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); }))
            return std::nullopt;
        loop.exec();
        stop.clear();
        if (player.duration() <= 0 && stillLoading(player))
            return std::nullopt;
    }
    return std::max<qint64>(0, player.duration());
}

class RealClip : public ModuleClip {
public:
    RealClip()
    {
        player_.setAudioOutput(&audio_);
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &context_,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (silentWaiting_ && !loading()) {
                                 silentWaiting_ = false;
                                 silent_.start(static_cast<int>(duration() * 1000));
                             }
                             // An end that a stop brought about (a read it interrupted) is
                             // no end of the clip.
                             if (status != QMediaPlayer::EndOfMedia || !playing_)
                                 return;
                             playing_ = false;
                             paused_ = false;
                             if (autoRewind_)
                                 seekStart();
                             // Delivered from the event loop: the handler may delete this clip.
                             QTimer::singleShot(0, &context_, [this] { ended(); });
                         });
        // Without any audio device the player cannot run (the ffmpeg backend of Qt 6.4
        // crashes); the clip then plays silently for its length.
        silent_.setSingleShot(true);
        QObject::connect(&silent_, &QTimer::timeout, &context_, [this] {
            playing_ = false;
            paused_ = false;
            silentLeftMs_ = -1;
            ended();
        });
    }

    ~RealClip() override
    {
        interrupted([this] {
            player_.stop();
            player_.setSource(QUrl());
        });
    }

    void give(const QString& path, std::unique_ptr<ClipDevice> file) override
    {
        playing_ = false;
        paused_ = false;
        silentLeftMs_ = -1;
        silentWaiting_ = false;
        silent_.stop();
        // The player lets go of the file it read before it goes.
        interrupted([this] {
            player_.stop();
            player_.setSource(QUrl());
        });
        file_ = std::move(file);
        if (path.isEmpty() || !file_) {
            file_.reset();
            return;
        }
        // The program opened the file on the job layer; the player reads it through the
        // device, which reads it in parts and never waits for a share on the screen's thread
        // without the windows drawing. (Qt 6.4's ffmpeg backend loads the clip, and seeks in it
        // at a stop or rewind, on the calling thread, and reads on while it plays on a thread of
        // its own.) The ffmpeg backend reads a device by any file name (a local file's URL whose
        // name holds a letter outside ASCII it spoils); the URL goes with it as the hint of the
        // clip's format.
        // The hint is the file's suffix alone: a local file's URL is looked at by the player
        // (whether it exists) on this thread, and the file may lie on a share that stalls.
        player_.setSourceDevice(file_.get(), formatHint(path));
    }

    void play() override
    {
        if (player_.source().isEmpty())
            return;
        if (QMediaDevices::audioOutputs().isEmpty()) {
            if (playing_)
                return;
            playing_ = true;
            const bool resumed = paused_ && silentLeftMs_ >= 0;
            const int left = resumed ? silentLeftMs_ : static_cast<int>(duration() * 1000);
            paused_ = false;
            silentLeftMs_ = -1;
            // A clip that still loads plays for its length once it is known.
            if (!resumed && loading())
                silentWaiting_ = true;
            else
                silent_.start(left);
            return;
        }
        paused_ = false;
        if (player_.mediaStatus() == QMediaPlayer::EndOfMedia)
            seekStart();
        playing_ = true;
        player_.play();
    }

    void stop() override
    {
        playing_ = false;
        paused_ = false;
        silentLeftMs_ = -1;
        silentWaiting_ = false;
        silent_.stop();
        interrupted([this] { player_.stop(); });
    }

    void pause() override
    {
        if (!playing_)
            return;
        playing_ = false;
        paused_ = true;
        silentWaiting_ = false;
        if (silent_.isActive()) {
            silentLeftMs_ = std::max(0, silent_.remainingTime());
            silent_.stop();
            return;
        }
        player_.pause();
    }

    bool paused() const override { return paused_; }

    void setAutoRewind(bool on) override { autoRewind_ = on; }

    std::optional<qint64> loadedLength() override
    {
        if (player_.source().isEmpty())
            return 0;
        if (player_.duration() <= 0 && loading())
            return std::nullopt;
        return std::max<qint64>(0, player_.duration());
    }

    // What the player knows now, without waiting: the program asks a loading clip's length
    // of a player on a thread of its own (MediaModule::probe).
    double duration() override { return loadedLength().value_or(0) / 1000.0; }

    bool playing() const override { return playing_; }

private:
    void ended()
    {
        if (auto handler = onEnd)
            handler();
    }

    bool loading() const { return stillLoading(player_); }

    // Runs `control`, which takes the lock the player's own thread holds while it reads the
    // file (a stop, a seek, a new source), with that thread's reads ended at once meanwhile:
    // one waiting for a share would hold the screen's thread as long.
    template <class Control>
    void interrupted(Control control)
    {
        if (file_)
            file_->interrupt();
        control();
        if (file_)
            file_->resume();
    }

    void seekStart()
    {
        interrupted([this] { player_.setPosition(0); });
    }

    QObject context_;
    QTimer silent_;
    QAudioOutput audio_;
    std::unique_ptr<ClipDevice> file_;   // the clip's file the player reads; outlives the player
    QMediaPlayer player_;
    bool playing_ = false;
    bool paused_ = false;
    bool autoRewind_ = false;
    int silentLeftMs_ = -1;        // what a paused silent clip has left to play
    bool silentWaiting_ = false;   // a silent clip plays once its length is known
};

class RealMedia : public MediaModule {
public:
    std::unique_ptr<ModuleClip> createClip() override { return std::make_unique<RealClip>(); }
    std::optional<qint64> probeDevice(const QString& path, std::unique_ptr<ClipDevice> file, ProbeStop& stop) override
    {
        return probeLength(path, std::move(file), stop);
    }
};

} // namespace
} // namespace rt

// What the program looks up once it has loaded this module.
extern "C" Q_DECL_EXPORT rt::MediaModule* corvandel_media_module()
{
    return new rt::RealMedia;
}
