// The real media clip: QMediaPlayer with its own audio output.
#include "runtime/Services.h"
#include "runtime/Errors.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace rt {
namespace {

// How long duration() waits at most for a clip to load.
constexpr int kLoadWaitMs = 3000;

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
        playing_ = false;
        paused_ = false;
        silentLeftMs_ = -1;
        silent_.stop();
        if (path.isEmpty()) {
            player_.stop();
            player_.setSource(QUrl());
            return;
        }
        const QFileInfo info(path);
        if (!info.isFile())
            throw RuntimeError(53, QStringLiteral("File not found"));
        player_.stop();
        player_.setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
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
        if (player_.duration() <= 0 && loading()) {
            QEventLoop loop;
            QTimer guard;
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
            QObject::connect(&player_, &QMediaPlayer::durationChanged, &loop, [&loop](qint64 d) {
                if (d > 0)
                    loop.quit();
            });
            QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &loop, [this, &loop] {
                if (!loading())
                    loop.quit();
            });
            guard.start(kLoadWaitMs);
            if (player_.duration() <= 0 && loading())
                loop.exec(QEventLoop::ExcludeUserInputEvents);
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
    QMediaPlayer player_;
    bool playing_ = false;
    bool paused_ = false;
    bool autoRewind_ = false;
    int silentLeftMs_ = -1;   // what a paused silent clip has left to play
};

class RealMedia : public MediaService {
public:
    std::unique_ptr<MediaClip> createClip() override { return std::make_unique<RealClip>(); }
};

} // namespace

std::unique_ptr<MediaService> makeRealMedia()
{
    return std::make_unique<RealMedia>();
}

} // namespace rt
