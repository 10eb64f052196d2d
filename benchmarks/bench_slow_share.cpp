// Looks at many files of a share that answers slowly (the test share slowed to 0.5 s for every
// operation): a folder of 16 clips listed and its 16 clips checked, as a save checks the clips
// it copies. The looks run side by side on the share's threads, so each costs a few round
// trips, not one for each file: each must stay within 2 s.
#include "runtime/FileExecutor.h"
#include "runtime/FolderListing.h"
#include "runtime/TextFile.h"
#include "testkit/FuseShare.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <memory>
#include <vector>

namespace {

constexpr int kClips = 16;
constexpr int kSlowMs = 500;

// A share holding `kClips` clips of a few bytes each, in the folder sounds16, slowed.
struct SlowShare {
    tk::FuseShare share;
    SlowShare()
    {
        QDir(share.folder()).mkpath(QStringLiteral("sounds16"));
        for (int i = 0; i < kClips; ++i) {
            QFile clip(share.folder(QStringLiteral("sounds16/clip%1.wav").arg(i)));
            if (clip.open(QIODevice::WriteOnly))
                clip.write(QByteArrayLiteral("RIFF\x24\0\0\0WAVEfmt "));
        }
        share.slow(kSlowMs);
    }
};

void reportSeconds(benchmark::State& state, std::chrono::steady_clock::duration took)
{
    const double seconds = std::chrono::duration<double>(took).count();
    state.counters["seconds"] = seconds;
    if (seconds > 2.0)
        state.SkipWithError(("took " + std::to_string(seconds) + " s, more than 2 s").c_str());
}

void ListSixteenClipsOnASlowShare(benchmark::State& state)
{
    SlowShare slow;
    const QString folder = slow.share.path(QStringLiteral("sounds16/"));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const rt::FolderListing listed = rt::listFolder(folder);
        const auto listedAt = std::chrono::steady_clock::now();
        // Each clip listed is looked at, as a chooser does before it offers it.
        std::vector<rt::FileLook> looks;
        for (const QString& name : listed.files)
            looks.push_back({folder + name, [path = folder + name] { (void)rt::isRegularFile(path); }});
        const std::vector<rt::FileWait> waits = rt::waitOnEach(std::move(looks));
        state.counters["listing"] = std::chrono::duration<double>(listedAt - start).count();
        reportSeconds(state, std::chrono::steady_clock::now() - listedAt);
        if (listed.files.size() != kClips || waits.size() != size_t(kClips))
            state.SkipWithError("not every clip was listed");
    }
}
BENCHMARK(ListSixteenClipsOnASlowShare)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void CheckSixteenClipsOnASlowShare(benchmark::State& state)
{
    SlowShare slow;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A save checks each clip it copies: a regular file, and its head read.
        const auto heads = std::make_shared<std::vector<QByteArray>>(kClips);
        std::vector<rt::FileLook> looks;
        for (int i = 0; i < kClips; ++i) {
            const QString path = slow.share.path(QStringLiteral("sounds16/clip%1.wav").arg(i));
            looks.push_back({path, [heads, i, path] { (*heads)[size_t(i)] = rt::readFileBytes(path, 64); }});
        }
        const std::vector<rt::FileWait> waits = rt::waitOnEach(std::move(looks));
        reportSeconds(state, std::chrono::steady_clock::now() - start);
        for (int i = 0; i < kClips; ++i)
            if (waits[size_t(i)] != rt::FileWait::Done || !(*heads)[size_t(i)].startsWith("RIFF"))
                state.SkipWithError("a clip was not checked");
    }
}
BENCHMARK(CheckSixteenClipsOnASlowShare)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
