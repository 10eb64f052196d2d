// A program that plays one clip with its real services, run by bench_clip_memory as a process
// of its own: loads the media module with a second's clip (the program's own memory is then
// taken), opens the clip named by its argument as a ▶ does, measures and plays it, and has the
// media library read it through to its end from the device the clip plays from (decoded on the
// library's own threads: where no sound device is, a clip plays silently and reads nothing).
// Prints three numbers: the program's own memory (kB, the most it held before the clip), the
// most it held in all (kB), and the clip's length in seconds.
#include "runtime/ClipSource.h"
#include "runtime/Form.h"
#include "runtime/MediaModule.h"
#include "runtime/Services.h"

#include <QApplication>
#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>

namespace {

class frmClipPlayer : public rt::Form {
    RT_FORM(frmClipPlayer)
public:
    frmClipPlayer() : Form(FormName) { MediaPlayer1.Move(120, 120, 1815, 375); }
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
};
RT_REGISTER_FORM(frmClipPlayer)

qint64 peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// A second of silence as a WAV file, 8 kHz, mono, 8 bits.
QByteArray secondWav()
{
    QByteArray wav("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\0\0\0\0", 44);
    qToLittleEndian(quint32(36 + 8000), wav.data() + 4);
    qToLittleEndian(quint32(8000), wav.data() + 40);
    return wav + QByteArray(8000, char(128));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: clip_player clip.wav\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::App::init();
    rt::installRealServices();
    rt::setMediaModuleFolder(QStringLiteral(CORVANDEL_MODULE_DIR));
    const QString path = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();

    frmClipPlayer& form = rt::F<frmClipPlayer>();
    rt::MediaPlayer& player = form.MediaPlayer1;
    player.setAutoStart(false);
    {
        QTemporaryDir dir;
        QFile second(dir.filePath(QStringLiteral("second.wav")));
        if (!second.open(QIODevice::WriteOnly) || second.write(secondWav()) <= 0)
            return 1;
        second.close();
        rt::dispatch([&] {
            player.setFileName(second.fileName());
            player.Play();
            player.Stop();
            player.setFileName(QString());
        });
    }
    const qint64 own = peakMemoryKb();

    double seconds = 0;
    rt::dispatch([&] {
        player.setFileName(path);
        seconds = player.Duration();
        player.Play();
        player.Stop();
        player.setFileName(QString());
    });

    // The library reads the clip through, as it does while the clip plays to its end.
    const std::unique_ptr<rt::ClipSource> source = rt::ClipSource::openFile(path);
    QAudioDecoder decoder;
    decoder.setSourceDevice(source.get());
    bool failed = false;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, &decoder, [&decoder] { decoder.read(); });
    QObject::connect(&decoder, &QAudioDecoder::finished, &app, &QCoreApplication::quit);
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &app, [&] {
        failed = true;
        app.quit();
    });
    decoder.start();
    app.exec();
    if (failed || seconds <= 0) {
        std::fprintf(stderr, "the clip did not play: %s\n", qPrintable(decoder.errorString()));
        return 1;
    }
    std::printf("%lld %lld %.1f\n", static_cast<long long>(own), static_cast<long long>(peakMemoryKb()), seconds);
    std::fflush(stdout);
    std::_Exit(0);   // the measurement is taken; no teardown to wait for
}
