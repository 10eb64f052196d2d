// The real media service asks a loading clip's length without running the program's event
// loop: no timer and no posted event fires in the middle of the handler that asks.
#include "formats/PicSoundFile.h"
#include "formats/SoundMatchFile.h"
#include "runtime/ClipSource.h"
#include "runtime/FileAccess.h"
#include "runtime/MediaModule.h"
#include "runtime/Services.h"
#include "shell/ClipLength.h"
#include "testkit/FuseShare.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <thread>

#include <gtest/gtest.h>

namespace {

// A PCM WAV file of `seconds` of silence, 8 kHz, mono, 8 bits.
QByteArray silentWav(double seconds)
{
    const QByteArray data(int(8000 * seconds), char(128));
    QByteArray wav;
    auto u32 = [&wav](quint32 v) { wav.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 4); };
    auto u16 = [&wav](quint16 v) { wav.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 2); };
    wav += "RIFF";
    u32(quint32(36 + data.size()));
    wav += "WAVEfmt ";
    u32(16);
    u16(1);      // PCM
    u16(1);      // mono
    u32(8000);   // samples per second
    u32(8000);   // bytes per second
    u16(1);      // block
    u16(8);      // bits
    wav += "data";
    u32(quint32(data.size()));
    return wav + data;
}

TEST(RealClipLengthTest, ALoadingClipsLengthIsKnownWithoutAnyHandlerOfTheProgramRunning)
{
    // The backend the programs use (installRealServices).
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.wav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(silentWav(1.5));
    file.close();

    rt::setMediaModuleFolder(QStringLiteral(CORVANDEL_MODULE_DIR));
    const std::unique_ptr<rt::MediaService> media = rt::makeRealMedia();
    const std::unique_ptr<rt::MediaClip> clip = media->createClip();
    int fired = 0;
    QTimer::singleShot(0, [&fired] { ++fired; });                                  // a due timer
    QMetaObject::invokeMethod(qApp, [&fired] { ++fired; }, Qt::QueuedConnection);   // a posted event
    clip->open(path);
    EXPECT_NEAR(clip->duration(), 1.5, 0.01);
    EXPECT_NEAR(clip->duration(), 1.5, 0.01);   // asked again: the same
    EXPECT_EQ(fired, 0);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 2);   // both were due all along
    clip->open(QString());
    EXPECT_EQ(clip->duration(), 0);
}

TEST(RealClipLengthTest, AClipOpensWhateverLettersAndBlanksItsFileNameHolds)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QTemporaryDir dir;
    rt::setMediaModuleFolder(QStringLiteral(CORVANDEL_MODULE_DIR));
    const std::unique_ptr<rt::MediaService> media = rt::makeRealMedia();
    const std::unique_ptr<rt::MediaClip> clip = media->createClip();
    for (const char* name : {"cafe.wav", "ab_\u00e9.mp3", "ad \u00e9.wav", "bore da \u00e9.mp3", "b\u0175 d\u00e2.wav",
                             "100%.wav", "\u732b.wav"}) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(silentWav(1.5));
        file.close();
        clip->open(path);
        EXPECT_NEAR(clip->duration(), 1.5, 0.01) << name;
        // A fresh clip, whose length is asked while it still loads.
        const std::unique_ptr<rt::MediaClip> fresh = media->createClip();
        fresh->open(path);
        EXPECT_NEAR(fresh->duration(), 1.5, 0.01) << name;
    }
}

// What the library says decides whether a file is a clip: a clip with a length plays; a text
// under a clip's name, and a WAV header with no samples, do not.
TEST(RealClipLengthTest, TheLibrarySaysWhetherAFileIsAClip)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QTemporaryDir dir;
    rt::setMediaModuleFolder(QStringLiteral(CORVANDEL_MODULE_DIR));
    const std::unique_ptr<rt::MediaService> media = rt::makeRealMedia();
    const struct {
        const char* name;
        QByteArray bytes;
        rt::ClipCheck check;
    } cases[] = {
        {"b\u0175.wav", silentWav(1.5), rt::ClipCheck::Plays},
        {"apple.mp3", "Apples are red or green.\r\n", rt::ClipCheck::DoesNotPlay},
        {"empty.wav", silentWav(0), rt::ClipCheck::DoesNotPlay},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(media->check(path), c.check) << c.name;
    }
}

// A clip of three hours, whose file is larger than a gigabyte, plays and has its whole length:
// nothing of it is held but a few parts (a WAV of silence whose samples were never written).
TEST(RealClipLengthTest, AClipOfHoursHasItsWholeLength)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QTemporaryDir dir;
    const QString path = dir.filePath("hours.wav");
    // 16-bit mono at 59,083 samples a second: 118,166 bytes a second, 10,905 s in 1.29 GB.
    constexpr quint32 rate = 59083, seconds = 10905, data = rate * 2 * seconds;
    QByteArray header = silentWav(0);
    auto put32 = [&header](int at, quint32 v) { qToLittleEndian(v, header.data() + at); };
    put32(4, 36 + data);
    put32(24, rate);
    put32(28, rate * 2);
    qToLittleEndian(quint16(2), header.data() + 32);
    qToLittleEndian(quint16(16), header.data() + 34);
    put32(40, data);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(header);
    ASSERT_TRUE(file.resize(header.size() + data));
    file.close();
    ASSERT_GT(QFileInfo(path).size(), qint64(1'288'000'000));

    rt::setMediaModuleFolder(QStringLiteral(CORVANDEL_MODULE_DIR));
    const std::unique_ptr<rt::MediaService> media = rt::makeRealMedia();
    EXPECT_EQ(media->check(path), rt::ClipCheck::Plays);
    const std::unique_ptr<rt::MediaClip> clip = media->createClip();
    clip->open(path);
    EXPECT_NEAR(clip->duration(), seconds, 0.5);
    clip->play();
    EXPECT_TRUE(clip->playing());
    clip->stop();
    EXPECT_EQ(ClipLength::addSeconds(ClipLength::addSeconds(0, 3600), clip->duration()), 3600 + 10905);
}

// A clip on a share that answers slowly is opened on the job layer and played from its file read
// in parts: the screen's thread asks nothing of the share, and the library's reading it through
// holds a few parts at a time.
TEST(RealClipLengthTest, AClipOnASlowShareIsReadInPartsOffTheScreensThread)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    tk::FuseShare share;
    const QByteArray wav = silentWav(1200);   // 9.6 MB
    {
        QFile file(share.folder("long.wav"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(wav);
    }
    share.slow(5, tk::share::Read | tk::share::Open | tk::share::Stat);
    const QString path = share.path("long.wav");

    rt::setMediaModuleFolder(QStringLiteral(CORVANDEL_MODULE_DIR));
    const std::unique_ptr<rt::MediaService> media = rt::makeRealMedia();
    const std::unique_ptr<rt::MediaClip> clip = media->createClip();
    const int before = share.callsFrom();
    clip->open(path);
    EXPECT_NEAR(clip->duration(), 1200, 0.01);
    clip->play();
    clip->stop();
    clip->open(QString());
    EXPECT_EQ(share.callsFrom(), before);

    // The library reads the clip through on a thread of its own, as it does while it plays.
    const auto opened = std::make_shared<std::unique_ptr<rt::ClipSource>>();
    ASSERT_TRUE(rt::runOnFiles(path, [opened, path] { *opened = rt::ClipSource::openFile(path); }));
    QByteArray read;
    std::thread library([&] {
        for (QByteArray part; !(part = (*opened)->read(32768)).isEmpty();)
            read += part;
    });
    library.join();
    EXPECT_TRUE(read == wav);
    EXPECT_LE((*opened)->mostHeld(), rt::ClipSource::kMostHeldBytes);
    EXPECT_EQ(share.callsFrom(), before);
}

// The demo course's clip lengths are those the editors measure and add up: saving a demo
// exercise unchanged writes its file as it ships.
TEST(RealClipLengthTest, TheDemoCoursesClipSecondsAreWhatTheEditorsWouldSave)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    rt::setMediaModuleFolder(QStringLiteral(CORVANDEL_MODULE_DIR));
    const std::unique_ptr<rt::MediaService> media = rt::makeRealMedia();
    auto total = [&media](const QString& folder, const QStringList& names) {
        int seconds = 0;
        for (const QString& name : names) {
            if (name.isEmpty())
                continue;
            const std::unique_ptr<rt::MediaClip> clip = media->createClip();
            clip->open(folder + name);
            seconds = ClipLength::addSeconds(seconds, clip->duration());
        }
        return seconds;
    };
    int checked = 0;
    QDirIterator it(QStringLiteral(CORVANDEL_SOURCE_DIR "/resources/demo/Exercises"), {"*.QXS", "*.QSS"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString base = path.left(path.size() - 4);
        if (path.endsWith(".QXS")) {
            const SoundMatchExercise ex = SoundMatchFile::read(path);
            EXPECT_EQ(ex.soundSeconds, total(base + "_sounds/", ex.soundNames)) << path.toStdString();
        } else {
            const PicSoundExercise ex = PicSoundFile::read(path);
            EXPECT_EQ(ex.soundSeconds, total(base + "_files/", QStringList(ex.soundNames.begin(), ex.soundNames.end())))
                << path.toStdString();
        }
        ++checked;
    }
    EXPECT_GE(checked, 7);
}

} // namespace
