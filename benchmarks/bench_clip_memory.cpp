// The memory of playing a clip of an hour (CD sound as WAV, 635 MB): at most 64 MB above the
// program's own, whatever the clip's length. Earlier, the clip read whole before it played:
// 691 MB at the player's peak. Read in parts, on the 8-core machine under load: 11.8 MB above
// the program's own (56 MB), 68 MB at its peak, the clip read through in 20-40 s; a clip of
// five minutes takes as much (11 MB above).
//
// OneHourClip runs clip_player on its own (real services) on a WAV of an hour's silence written
// for it, and reports above_own_MB (the most memory the process held above its own before the
// clip) and peak_MB; a figure over the bound fails it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

namespace {

constexpr double kBoundMb = 64;

// An hour of silence as a WAV file, 44.1 kHz, stereo, 16 bits: the samples are never written
// (a file's unwritten bytes read as zeros).
bool writeHourOfSilence(const QString& path)
{
    constexpr quint32 rate = 44100, bytesPerSecond = rate * 4, data = bytesPerSecond * 3600;
    QByteArray header("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\0\0\0\0\0\0\0\0\x04\0\x10\0data\0\0\0\0", 44);
    qToLittleEndian(quint32(36 + data), header.data() + 4);
    qToLittleEndian(rate, header.data() + 24);
    qToLittleEndian(bytesPerSecond, header.data() + 28);
    qToLittleEndian(data, header.data() + 40);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size() && file.resize(header.size() + data);
}

void OneHourClip(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("hour.wav"));
    if (!writeHourOfSilence(clip)) {
        state.SkipWithError("cannot write the clip");
        return;
    }
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("clip_player"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    double above = 0, peak = 0, seconds = 0;
    for (auto _ : state) {
        QProcess player;
        player.setProcessEnvironment(env);
        player.start(program, {clip});
        if (!player.waitForFinished(600000) || player.exitStatus() != QProcess::NormalExit || player.exitCode() != 0) {
            state.SkipWithError(("clip_player failed: " + player.readAllStandardError()).constData());
            return;
        }
        const QList<QByteArray> figures = player.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3) {
            state.SkipWithError("clip_player printed no figures");
            return;
        }
        above = std::max(above, (figures[1].toDouble() - figures[0].toDouble()) / 1024.0);
        peak = std::max(peak, figures[1].toDouble() / 1024.0);
        seconds = figures[2].toDouble();
    }
    state.counters["above_own_MB"] = above;
    state.counters["peak_MB"] = peak;
    state.counters["seconds"] = seconds;
    if (seconds < 3599 || seconds > 3601)
        state.SkipWithError("the clip did not measure an hour");
    else if (above > kBoundMb)
        state.SkipWithError("the clip took more than 64 MB above the program's own");
}
BENCHMARK(OneHourClip)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
