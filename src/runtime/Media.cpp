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
        m_player.setAudioOutput(&m_audio);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_context,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status != QMediaPlayer::EndOfMedia)
                                 return;
                             m_playing = false;
                             // Delivered from the event loop: the handler may delete this clip.
                             QTimer::singleShot(0, &m_context, [this] { ended(); });
                         });
        // Without any audio device the player cannot run (the ffmpeg backend of Qt 6.4
        // crashes); the clip then plays silently for its length.
        m_silent.setSingleShot(true);
        QObject::connect(&m_silent, &QTimer::timeout, &m_context, [this] {
            m_playing = false;
            ended();
        });
    }

    ~RealClip() override
    {
        m_player.stop();
    }

    void open(const QString& path) override
    {
        m_playing = false;
        m_silent.stop();
        if (path.isEmpty()) {
            m_player.stop();
            m_player.setSource(QUrl());
            return;
        }
        const QFileInfo info(path);
        if (!info.isFile())
            throw RuntimeError(53, QStringLiteral("File not found"));
        m_player.stop();
        m_player.setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    }

    void play() override
    {
        if (m_player.source().isEmpty())
            return;
        if (QMediaDevices::audioOutputs().isEmpty()) {
            m_playing = true;
            m_silent.start(static_cast<int>(duration() * 1000));
            return;
        }
        if (m_player.mediaStatus() == QMediaPlayer::EndOfMedia)
            m_player.setPosition(0);
        m_playing = true;
        m_player.play();
    }

    void stop() override
    {
        m_playing = false;
        m_silent.stop();
        m_player.stop();
    }

    double duration() override
    {
        if (m_player.source().isEmpty())
            return 0;
        if (m_player.duration() <= 0 && loading()) {
            QEventLoop loop;
            QTimer guard;
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
            QObject::connect(&m_player, &QMediaPlayer::durationChanged, &loop, [&loop](qint64 d) {
                if (d > 0)
                    loop.quit();
            });
            QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &loop, [this, &loop] {
                if (!loading())
                    loop.quit();
            });
            guard.start(kLoadWaitMs);
            if (m_player.duration() <= 0 && loading())
                loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        return std::max<qint64>(0, m_player.duration()) / 1000.0;
    }

    bool playing() const override { return m_playing; }

private:
    void ended()
    {
        if (auto handler = onEnd)
            handler();
    }

    bool loading() const
    {
        const auto s = m_player.mediaStatus();
        return s == QMediaPlayer::NoMedia || s == QMediaPlayer::LoadingMedia;
    }

    QObject m_context;
    QTimer m_silent;
    QAudioOutput m_audio;
    QMediaPlayer m_player;
    bool m_playing = false;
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
