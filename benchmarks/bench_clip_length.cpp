// Measuring the clips of a full Sound Match exercise when it is saved: sixteen one-second
// WAV clips through the real media service, which the teacher waits for.
#include "shell/ClipLength.h"
#include "runtime/Form.h"
#include "runtime/MediaModule.h"
#include "runtime/Services.h"
#include "Wav.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

class frmClipBench : public rt::Form {
    RT_FORM(frmClipBench)
public:
    frmClipBench() : Form(FormName) { MediaPlayer1.Move(120, 120, 1815, 375); }
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
};
RT_REGISTER_FORM(frmClipBench)

// One second of a 440 Hz tone, 16-bit mono PCM at 22050 Hz.
QByteArray oneSecondWav(int pitch)
{
    constexpr quint32 rate = 22050;
    QByteArray pcm;
    pcm.reserve(int(rate) * 2);
    for (quint32 i = 0; i < rate; ++i) {
        const auto sample = qint16(8000 * std::sin(2 * M_PI * pitch * double(i) / rate));
        pcm.append(char(sample & 0xFF)).append(char((sample >> 8) & 0xFF));
    }
    return bench::monoWav(pcm, rate);
}

void SixteenOneSecondClips(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QTemporaryDir dir;
    QStringList clips;
    for (int i = 0; i < 16; ++i) {
        const QString path = dir.filePath(QStringLiteral("clip%1.wav").arg(i));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(oneSecondWav(300 + 20 * i)) <= 0) {
            state.SkipWithError("cannot write the clips");
            return;
        }
        clips << path;
    }

    // The real player for this benchmark only; the doubles come back after it.
    auto& media = rt::services().media;
    std::unique_ptr<rt::MediaService> doubles = std::move(media);
    rt::setMediaModuleFolder(QStringLiteral(CORVANDEL_MODULE_DIR));
    media = rt::makeRealMedia();
    {
        frmClipBench& form = rt::F<frmClipBench>();
        int total = 0;
        for (auto _ : state) {
            total = ClipLength::totalSeconds(form.MediaPlayer1, clips, form);
            benchmark::DoNotOptimize(total);
        }
        if (total != 16)
            state.SkipWithError("the clips did not measure one second each");
        state.counters["seconds"] = total;
        form.Unload();
    }
    media = std::move(doubles);
}
BENCHMARK(SixteenOneSecondClips)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
