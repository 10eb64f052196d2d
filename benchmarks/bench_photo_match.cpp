// Picture Match exercises of sixteen phone photos (photos::Mix: baseline JPEGs of 4000 x 3000;
// the same with a progressive one, a CMYK one and three portrait ones stored on their side;
// PNGs of 3000 x 2000): Click & Match and Pelmanism clicked on the player's front page must be
// drawn with their pictures within 1 s, and the whole player process must stay under 120 MB.
// Earlier, on the 8-core machine under load (load average 10-12), baseline JPEGs only:
//   every photo decoded whole, one after another: 6.0 s in this process; the player 8.3 s
//     and 820 MB at its peak;
//   each decoded at about its tile's size, side by side on the cores: 0.16-0.21 s in this
//     process; the player 0.25-0.57 s and 68-73 MB at its peak.
// The figures of each mix before and after the decodes were bounded by their memory are in
// the project's notes of that change.
//
// PhotoScreen/<mix>/<tile> times the click in this process, the exercise opened afresh before
// each (nothing read for an earlier one is kept). WholePlayer/<mix>/<tile> runs the player on
// its own (photo_player, real services) and reports its figures: shown_ms from the click
// until the game is drawn, and peak_MB, the most memory the process ever held. Tile 0 is
// Click & Match, tile 3 Pelmanism (one player).
#include "PhotoExercise.h"

#include "player/ExerciseReaders.h"
#include "runtime/Form.h"
#include "runtime/Picture.h"
#include "shell/FrontPage.h"
#include "shell/RORozoModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void openExercise(const QString& path)
{
    ResetRORozoModule();
    rt::App::setProgram(rt::App::Program::Play);
    rt::dispatch([&] {
        if (ExerciseReaders::read(ExerciseType::PictureMatch,
                                  ExerciseToRead::chosen(ExerciseType::PictureMatch, path, QFileInfo(path).fileName())))
            rt::Forms::get(QStringLiteral("frmPicFront")).Load();
    });
}

photos::Mix mixOf(const benchmark::State& state) { return photos::Mix(state.range(0)); }

// The form a tile of the Picture Match front page opens.
const char* activityOf(int tile) { return tile == 3 ? "frmPicPel1" : "frmNewPicOut"; }

void PhotoScreen(benchmark::State& state)
{
    const QString path = photos::exercise(mixOf(state));
    const int tile = int(state.range(1));
    state.SetLabel(photos::nameOf(mixOf(state)));
    for (auto _ : state) {
        state.PauseTiming();
        rt::Forms::reset();
        rt::forgetPictures();
        openExercise(path);
        auto& front = static_cast<FrontPage&>(rt::Forms::get(QStringLiteral("frmPicFront")));
        if (!front.Visible()) {
            state.SkipWithError("the exercise did not open");
            break;
        }
        front.capture();
        state.ResumeTiming();
        rt::dispatch([&] { front.Image1_Click(tile); });
        rt::Form& game = rt::Forms::get(QString::fromLatin1(activityOf(tile)));
        // Shown means drawn: the window is painted with its pictures.
        if (!game.Visible() || game.capture().isNull()) {
            state.SkipWithError("the activity did not show");
            break;
        }
    }
    rt::Forms::reset();
    ResetRORozoModule();
    rt::App::setProgram(rt::App::Program::Create);
}
BENCHMARK(PhotoScreen)->Unit(benchmark::kMillisecond)->ArgsProduct({{0, 1, 2}, {0, 3}});

void WholePlayer(benchmark::State& state)
{
    const QString path = photos::exercise(mixOf(state));
    state.SetLabel(photos::nameOf(mixOf(state)));
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("photo_player"));
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    double worstMs = 0, worstMb = 0;
    for (auto _ : state) {
        QProcess player;
        player.setProcessEnvironment(env);
        player.start(program, {path, QString::number(state.range(1)), QString::fromLatin1(activityOf(int(state.range(1))))});
        if (!player.waitForFinished(120000) || player.exitStatus() != QProcess::NormalExit || player.exitCode() != 0) {
            state.SkipWithError(("photo_player failed: " + player.readAllStandardError()).constData());
            break;
        }
        const QList<QByteArray> figures = player.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 2) {
            state.SkipWithError("photo_player printed no figures");
            break;
        }
        worstMs = std::max(worstMs, figures[0].toDouble());
        worstMb = std::max(worstMb, figures[1].toDouble() / 1024.0);
    }
    state.counters["shown_ms"] = worstMs;
    state.counters["peak_MB"] = worstMb;
}
BENCHMARK(WholePlayer)->Unit(benchmark::kMillisecond)->Iterations(3)->ArgsProduct({{0, 1, 2}, {0, 3}});

} // namespace
