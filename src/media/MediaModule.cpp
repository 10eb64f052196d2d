// The sound and video clips of the programs: QMediaPlayer with its own audio output. Built as a
// module of its own that the runtime loads the first time a clip is made (runtime/Media.cpp),
// so that Qt Multimedia and what it brings (sound server, codecs, network) are not loaded
// while a program starts.
#include "runtime/Services.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace rt {
namespace {

// How long duration() waits at most for a clip to load.
constexpr int kLoadWaitMs = 3000;

// Gives `player` the clip at `path` (an absolute path) to read through `file`, opened here:
// the ffmpeg backend of Qt 6.4 spoils a local file's URL whose name holds a letter outside
// ASCII ("é.mp3", "bŵ dâ.wav") and then finds no such file, while a file read through a device
// opens by any name. The URL goes with it as the hint of the clip's format. A file that does
// not open is given by its URL, so the player reports it as any clip it cannot load.
void giveClip(QMediaPlayer& player, QFile& file, const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    file.setFileName(path);
    if (file.open(QIODevice::ReadOnly))
        player.setSourceDevice(&file, url);
    else
        player.setSource(url);
}

// The length in milliseconds of the clip at `source`, asked of a player of its own on a thread
// of its own, with that thread's own event loop, while the caller waits: the program's event
// loop does not run meanwhile, so no timer, posted event or other screen's handler can fire in
// the middle of the handler that asked. 0 when the clip does not load within kLoadWaitMs or
// has no length.
qint64 probeLength(const QString& path)
{
    qint64 length = 0;
    std::unique_ptr<QThread> thread(QThread::create([&length, path] {
        QFile file;            // outlives the player that reads it
        QMediaPlayer player;   // no audio output: it only loads
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&player, &QMediaPlayer::durationChanged, &loop, [&loop](qint64 d) {
            if (d > 0)
                loop.quit();
        });
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&loop](QMediaPlayer::MediaStatus s) {
            if (s != QMediaPlayer::NoMedia && s != QMediaPlayer::LoadingMedia)
                loop.quit();
        });
        giveClip(player, file, path);
        guard.start(kLoadWaitMs);
        if (player.duration() <= 0 && (player.mediaStatus() == QMediaPlayer::NoMedia ||
                                       player.mediaStatus() == QMediaPlayer::LoadingMedia))
            loop.exec();
        length = std::max<qint64>(0, player.duration());
    }));
    thread->start();
    thread->wait();
    return length;
}

class RealClip : public MediaClip {
public:
    RealClip()
    {
        player_.setAudioOutput(&audio_);
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &context_,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status != QMediaPlayer::EndOfMedia)
                                 return;
                             playing_ = false;
                             paused_ = false;
                             if (autoRewind_)
                                 player_.setPosition(0);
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
        player_.stop();
    }

    void open(const QString& path) override
    {
        probedMs_ = -1;
        playing_ = false;
        paused_ = false;
        silentLeftMs_ = -1;
        silent_.stop();
        player_.stop();
        // The player lets go of the file it read before the file is closed.
        player_.setSource(QUrl());
        file_.close();
        path_ = path;
        if (path.isEmpty())
            return;
        // The program has found the file: `path` is its absolute path.
        giveClip(player_, file_, path);
    }

    void play() override
    {
        if (player_.source().isEmpty())
            return;
        if (QMediaDevices::audioOutputs().isEmpty()) {
            if (playing_)
                return;
            playing_ = true;
            const int left = paused_ && silentLeftMs_ >= 0 ? silentLeftMs_ : static_cast<int>(duration() * 1000);
            paused_ = false;
            silentLeftMs_ = -1;
            silent_.start(left);
            return;
        }
        paused_ = false;
        if (player_.mediaStatus() == QMediaPlayer::EndOfMedia)
            player_.setPosition(0);
        playing_ = true;
        player_.play();
    }

    void stop() override
    {
        playing_ = false;
        paused_ = false;
        silentLeftMs_ = -1;
        silent_.stop();
        player_.stop();
    }

    void pause() override
    {
        if (!playing_)
            return;
        playing_ = false;
        paused_ = true;
        if (silent_.isActive()) {
            silentLeftMs_ = std::max(0, silent_.remainingTime());
            silent_.stop();
            return;
        }
        player_.pause();
    }

    bool paused() const override { return paused_; }

    void setAutoRewind(bool on) override { autoRewind_ = on; }

    double duration() override
    {
        if (player_.source().isEmpty())
            return 0;
        // While the clip still loads, its length is asked of a player on a thread of its own
        // (once per clip), never by running the program's event loop here.
        if (player_.duration() <= 0 && loading()) {
            if (probedMs_ < 0)
                probedMs_ = probeLength(path_);
            return probedMs_ / 1000.0;
        }
        return std::max<qint64>(0, player_.duration()) / 1000.0;
    }

    bool playing() const override { return playing_; }

private:
    void ended()
    {
        if (auto handler = onEnd)
            handler();
    }

    bool loading() const
    {
        const auto s = player_.mediaStatus();
        return s == QMediaPlayer::NoMedia || s == QMediaPlayer::LoadingMedia;
    }

    QObject context_;
    QTimer silent_;
    QAudioOutput audio_;
    QString path_;
    QFile file_;            // the clip the player reads; outlives the player
    QMediaPlayer player_;
    bool playing_ = false;
    bool paused_ = false;
    bool autoRewind_ = false;
    int silentLeftMs_ = -1;   // what a paused silent clip has left to play
    qint64 probedMs_ = -1;    // the length asked on a thread while the clip loaded; -1 not asked
};

class RealMedia : public MediaService {
public:
    std::unique_ptr<MediaClip> createClip() override { return std::make_unique<RealClip>(); }
};

} // namespace
} // namespace rt

// What the program looks up once it has loaded this module.
extern "C" Q_DECL_EXPORT rt::MediaService* corvandel_media_service()
{
    return new rt::RealMedia;
}
