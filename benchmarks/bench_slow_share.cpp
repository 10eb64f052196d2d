// Looks at many files of a share that answers slowly (the test share slowed to 0.5 s for every
// operation, keeping no names or attributes between them): a folder of 16 clips listed and each
// clip looked at, and 16 clips checked as a save checks the clips it copies. The looks at the
// files of one folder run side by side on the share's threads and share the walk to their
// folder, so the cost grows with the round trips one file takes, not with the files: 16 cost
// what one costs, within one round trip. (On this share one file two names below its root takes
// 4 round trips to be looked at and 7 at least to be opened and read, 2 s and 3.5 s: the seconds
// and the round trips are reported beside the bound.) A folder of 300 exercises listed as the
// file dialog lists it, its names first and then every size and date, at 0.1 s and 0.5 s an
// operation. Last, the Sound Match editor's Open of an exercise of 16 clips on the share, slowed
// to 0.1 s and 0.5 s an operation, with the real media library checking each clip, beside the
// Open of 2: within 10 s at 0.5 s an operation.
#include "editors/match/frmSepSoundIn.h"
#include "editors/match/frmSoundInput.h"
#include "formats/SoundMatchFile.h"
#include "runtime/FileExecutor.h"
#include "runtime/FolderListing.h"
#include "runtime/MediaModule.h"
#include "runtime/Seam.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "testkit/Doubles.h"
#include "testkit/FuseShare.h"
#include "Wav.h"

#include <QCoreApplication>
#include <QAction>
#include <QThread>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kClips = 16;
constexpr int kSlowMs = 500;

// A share holding `clips` clips of a few bytes each, in the folder sounds16, slowed.
struct SlowShare {
    tk::FuseShare share;
    explicit SlowShare(int clips)
    {
        QDir(share.folder()).mkpath(QStringLiteral("sounds16"));
        for (int i = 0; i < clips; ++i) {
            QFile clip(share.folder(QStringLiteral("sounds16/clip%1.wav").arg(i)));
            if (clip.open(QIODevice::WriteOnly))
                clip.write(QByteArrayLiteral("RIFF\x24\0\0\0WAVEfmt "));
        }
        share.slow(kSlowMs);
    }
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The seconds that `measure` took for one clip and for kClips, each on a share of its own, as
// counters; an error where the many cost more than the one and a round trip.
void compare(benchmark::State& state, const std::function<double(SlowShare&, int)>& measure)
{
    for (auto _ : state) {
        SlowShare oneShare(1);
        const double one = measure(oneShare, 1);
        SlowShare manyShare(kClips);
        const double many = measure(manyShare, kClips);
        state.counters["one_s"] = one;
        state.counters["sixteen_s"] = many;
        state.counters["round_trips"] = many * 1000 / kSlowMs;
        if (one < 0 || many < 0)
            state.SkipWithError("not every clip was looked at");
        else if (many > one + kSlowMs / 1000.0)
            state.SkipWithError(("16 clips took " + std::to_string(many) + " s, one clip " + std::to_string(one) +
                                 " s: more than a round trip apart")
                                    .c_str());
    }
}

// A folder listed and each clip in it looked at, as a chooser looks at what it offers. The
// listing itself is a few round trips whatever the folder holds.
void ListSixteenClipsOnASlowShare(benchmark::State& state)
{
    compare(state, [&state](SlowShare& slow, int clips) {
        const QString folder = slow.share.path(QStringLiteral("sounds16/"));
        const auto start = std::chrono::steady_clock::now();
        const rt::FolderListing listed = rt::listFolder(folder);
        state.counters[clips == 1 ? "listing_one_s" : "listing_sixteen_s"] = secondsSince(start);
        const auto listedAt = std::chrono::steady_clock::now();
        std::vector<rt::FileLook> looks;
        for (const QString& name : listed.files)
            looks.push_back({folder + name, [path = folder + name] { (void)rt::isRegularFile(path); }});
        const std::vector<rt::FileWait> waits = rt::waitOnEach(std::move(looks));
        const double took = secondsSince(listedAt);
        const bool all = listed.files.size() == clips &&
                         std::all_of(waits.begin(), waits.end(), [](rt::FileWait w) { return w == rt::FileWait::Done; });
        return all ? took : -1.0;
    });
}
BENCHMARK(ListSixteenClipsOnASlowShare)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A save checks each clip it copies: a regular file, and its head read.
void CheckSixteenClipsOnASlowShare(benchmark::State& state)
{
    compare(state, [](SlowShare& slow, int clips) {
        const auto start = std::chrono::steady_clock::now();
        const auto heads = std::make_shared<std::vector<QByteArray>>(size_t(clips));
        std::vector<rt::FileLook> looks;
        for (int i = 0; i < clips; ++i) {
            const QString path = slow.share.path(QStringLiteral("sounds16/clip%1.wav").arg(i));
            looks.push_back({path, [heads, i, path] { (*heads)[size_t(i)] = rt::readFileBytes(path, 64); }});
        }
        const std::vector<rt::FileWait> waits = rt::waitOnEach(std::move(looks));
        const double took = secondsSince(start);
        for (int i = 0; i < clips; ++i)
            if (waits[size_t(i)] != rt::FileWait::Done || !(*heads)[size_t(i)].startsWith("RIFF"))
                return -1.0;
        return took;
    });
}
BENCHMARK(CheckSixteenClipsOnASlowShare)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A tenth of a second of silence, 16-bit mono PCM at 8000 Hz: a clip the media library plays.
QByteArray shortWav() { return bench::monoWav(QByteArray(1600, '\0'), 8000); }

// The seconds the Sound Match editor's Open takes of an exercise of `clips` clips lying beside it
// on a share slowed to `slowMs` an operation: the file read, its media folder's leftovers looked
// for and each clip checked by the real media library, as the teacher waits for them; -1 when it
// did not open with every clip playable.
double openSoundMatchOnASlowShare(int clips, int slowMs)
{
    tk::FuseShare share;
    QDir(share.folder()).mkpath(QStringLiteral("birds_sounds"));
    SoundMatchExercise ex;
    for (int i = 0; i < clips; ++i) {
        ex.soundNames << QStringLiteral("s%1.wav").arg(i);
        ex.texts << QStringLiteral("bird %1").arg(i);
        QFile clip(share.folder(QStringLiteral("birds_sounds/") + ex.soundNames.last()));
        if (clip.open(QIODevice::WriteOnly))
            clip.write(shortWav());
    }
    ex.soundSeconds = 2;
    SoundMatchFile::write(share.folder(QStringLiteral("birds.QXS")), ex);
    // An editor holding nothing: no question before the Open.
    auto& m = RORozoModule;
    m.ExerciseFileName.clear();
    m.ItemCount = 0;
    for (int i = 0; i < kMaxMatchItems; ++i) {
        m.SoundNames[i].clear();
        m.SoundPaths[i].clear();
    }
    rt::F<frmSepSoundIn>().Show();
    share.slow(slowMs);
    tk::fileDialog().answer(share.path(QStringLiteral("birds.QXS")));
    const auto start = std::chrono::steady_clock::now();
    rt::Seam::action(rt::F<frmSepSoundIn>().mnuOpenItem)->trigger();
    const double took = secondsSince(start);
    share.slow(0);
    const bool opened = RORozoModule.ExerciseFileName == QLatin1String("birds.QXS") && RORozoModule.itemCount() == clips &&
                        tk::msgBox().history.empty();
    tk::msgBox().history.clear();
    rt::F<frmSepSoundIn>().Unload();
    rt::Forms::flushGraveyard();
    return opened ? took : -1.0;
}

// The most round trips the Open of 16 clips may take on the critical path: 10 s at 0.5 s an
// operation.
constexpr int kMostOpenRoundTrips = 20;

// That Open of 2 clips and of 16 at `state.range(0)` ms an operation, the seconds and round
// trips of each as counters. The round trips follow one another so:
//   - the exercise read (its walk, open and read: 7 on this share), side by side with the
//     leftovers sweep of its folder and of its media folder (the media folder's walk, open and
//     listing: 7 too);
//   - the clips' checks, side by side: the walk to the media folder, shared by the clips, and
//     each clip's own name (4), its open and its head read in the look its walk ended in (4);
//     then the media library makes out each clip from the head held in memory, with no round
//     trip. The files' closes are left to the share's threads, waited for by nobody.
// So 16 clips cost what 2 cost, within a round trip or two, and at 0.5 s an operation the Open
// takes at most kMostOpenRoundTrips round trips, 10 s.
void OpenSoundMatchEditorOnASlowShare(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    const int slowMs = int(state.range(0));
    auto& media = rt::services().media;
    std::unique_ptr<rt::MediaService> doubles = std::move(media);
    rt::setMediaModuleFolder(QStringLiteral(CORVANDEL_MODULE_DIR));
    media = rt::makeRealMedia();
    for (auto _ : state) {
        const double two = openSoundMatchOnASlowShare(2, slowMs);
        const double sixteen = openSoundMatchOnASlowShare(kClips, slowMs);
        state.counters["two_s"] = two;
        state.counters["sixteen_s"] = sixteen;
        state.counters["two_round_trips"] = two * 1000 / slowMs;
        state.counters["round_trips"] = sixteen * 1000 / slowMs;
        if (two < 0 || sixteen < 0)
            state.SkipWithError("the exercise did not open with every clip playable");
        else if (sixteen > two + 2.0 * slowMs / 1000)
            state.SkipWithError(("16 clips took " + std::to_string(sixteen) + " s to open, 2 clips " +
                                 std::to_string(two) + " s: more than two round trips apart")
                                    .c_str());
        else if (slowMs >= kSlowMs && sixteen > kMostOpenRoundTrips * slowMs / 1000.0)
            state.SkipWithError(("16 clips took " + std::to_string(sixteen) + " s to open at " +
                                 std::to_string(slowMs) + " ms an operation: more than " +
                                 std::to_string(kMostOpenRoundTrips) + " round trips")
                                    .c_str());
    }
    media = std::move(doubles);
}
BENCHMARK(OpenSoundMatchEditorOnASlowShare)->Arg(100)->Arg(kSlowMs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The clip chooser opened on a row whose clip lies in a folder of 16 clips on the share slowed to
// half a second an operation: the folder listed once for both lists, and the row's clip given to
// the chooser's player. Seconds and round trips as counters.
void OpenClipChooserOnASlowShare(benchmark::State& state)
{
    for (auto _ : state) {
        SlowShare slow(kClips);
        auto& m = RORozoModule;
        m.ExerciseFolder = QString();
        m.DefaultFolder = slow.share.path();
        m.MediaDrive = QString();
        m.MediaFolder = slow.share.path(QStringLiteral("sounds16"));
        m.EditRow = 0;
        m.SoundPaths[0] = slow.share.path(QStringLiteral("sounds16/clip0.wav"));
        m.SoundNames[0] = QStringLiteral("clip0.wav");
        rt::F<frmSepSoundIn>().Show();
        const auto start = std::chrono::steady_clock::now();
        frmSoundInput::OpenFor(QStringLiteral("SepSoundIn"));
        const double took = secondsSince(start);
        state.counters["seconds"] = took;
        state.counters["round_trips"] = took * 1000 / kSlowMs;
        const bool listed = rt::F<frmSoundInput>().File1.ListCount() == kClips;
        rt::F<frmSoundInput>().Unload();
        rt::F<frmSepSoundIn>().Unload();
        rt::Forms::flushGraveyard();
        m.SoundPaths[0].clear();
        m.SoundNames[0].clear();
        if (!listed)
            state.SkipWithError("the chooser did not list the folder's clips");
    }
}
BENCHMARK(OpenClipChooserOnASlowShare)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

namespace {

constexpr int kExercises = 300;

// A folder of 300 exercises on a share slowed to `ms` an operation: the seconds and round trips
// its names took (one wait), and those its details took after (looked at side by side, each on
// its share, nothing waiting); an error where a look went unanswered.
void ListThreeHundredExercises(benchmark::State& state)
{
    const int ms = int(state.range(0));
    for (auto _ : state) {
        tk::FuseShare share;
        QDir(share.folder()).mkpath(QStringLiteral("many"));
        for (int i = 0; i < kExercises; ++i) {
            QFile file(share.folder(QStringLiteral("many/ex%1.QXL").arg(i)));
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
        }
        share.slow(ms);
        const QString folder = share.path(QStringLiteral("many"));
        const auto start = std::chrono::steady_clock::now();
        const auto names = std::make_shared<rt::FolderNames>();
        const bool listed = rt::runOnFiles(folder + '/', [folder, names] { *names = rt::readFolderNames(folder); });
        const double namesTook = secondsSince(start);
        QStringList all;
        for (const rt::FolderName& n : names->names)
            all << n.name;
        const auto detailsStart = std::chrono::steady_clock::now();
        std::atomic<int> found{0};
        {
            rt::EntryLooks looks(folder, all, [&found](int, const rt::EntryLook& look) {
                if (look.kind == rt::EntryLook::File)
                    ++found;
            });
            while (looks.waiting() > 0 && secondsSince(detailsStart) < 120)
                QThread::msleep(10);
        }
        const double detailsTook = secondsSince(detailsStart);
        state.counters["names_s"] = namesTook;
        state.counters["names_round_trips"] = namesTook * 1000 / ms;
        state.counters["details_s"] = detailsTook;
        state.counters["details_round_trips"] = detailsTook * 1000 / ms;
        if (!listed || all.size() != kExercises || found.load() != kExercises)
            state.SkipWithError("not every exercise was listed and looked at");
    }
}
BENCHMARK(ListThreeHundredExercises)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
