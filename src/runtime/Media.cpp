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
                             // Delivered from the event loop: the handler may delete this clip.
                             QTimer::singleShot(0, &context_, [this] { ended(); });
                         });
        // Without any audio device the player cannot run (the ffmpeg backend of Qt 6.4
        // crashes); the clip then plays silently for its length.
        silent_.setSingleShot(true);
        QObject::connect(&silent_, &QTimer::timeout, &context_, [this] {
            playing_ = false;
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
            playing_ = true;
            silent_.start(static_cast<int>(duration() * 1000));
            return;
        }
        if (player_.mediaStatus() == QMediaPlayer::EndOfMedia)
            player_.setPosition(0);
        playing_ = true;
        player_.play();
    }

    void stop() override
    {
        playing_ = false;
        silent_.stop();
        player_.stop();
    }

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
