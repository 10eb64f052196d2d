// Looks at many files of a share that answers slowly (the test share slowed to 0.5 s for every
// operation, keeping no names or attributes between them): a folder of 16 clips listed and each
// clip looked at, and 16 clips checked as a save checks the clips it copies. The looks at the
// files of one folder run side by side on the share's threads and share the walk to their
// folder, so the cost grows with the round trips one file takes, not with the files: 16 cost
// what one costs, within one round trip. (On this share one file two names below its root takes
// 4 round trips to be looked at and 7 at least to be opened and read, 2 s and 3.5 s: the seconds
// and the round trips are reported beside the bound.) And a folder of 300 exercises listed as the
// file dialog lists it, its names first and then every size and date, at 0.1 s and 0.5 s an
// operation.
#include "runtime/FileExecutor.h"
#include "runtime/FolderListing.h"
#include "runtime/TextFile.h"
#include "testkit/FuseShare.h"

#include <QCoreApplication>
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
