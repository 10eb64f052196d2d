// Metafiles: clip art read and drawn; a Picture Match screen of sixteen hostile metafiles;
// the busiest metafile within every limit; and a 640 x 480 photograph shrunk into a
// 97-pixel frame by averaging, once per size.
//
// Sixteen hostile metafiles on Click & Match (four each of 300,000 texts, 500,000 saved
// states, 200,000 objects and a 60 MB file), on the 8-core machine under load (load
// average 10-12):
//   with the separate converter given 2.5 s a file: one such file 5.3-11.5 s, and the
//     sixteen converter runs alone took 31 s;
//   with the metafile player reading them one after another, each refused as it is read:
//     2.0 s;
//   tried side by side on the cores, each refusal kept for the exercise: 0.6-1.2 s.
// Clip art of 600 records is read in about 3 ms.
//
// Files at the limits on what a metafile may hold (HeavyMetafileReadAndDrawn), before there
// was any bound on the work of drawing them: 30 polygons of 32,767 random points not drawn
// after 20 minutes at load average 80; 20,000 texts of 50 letters 27-39 s; 240,000
// ellipses 19.5 s. Each is now refused as it is read, within the time limit on reading.
//
// CostlyMetafileReadAndDrawn: one file read (and so drawn at its own size) then drawn on a
// tile, at load average 17 on 8 cores: 600 texts of huge letters refused in 0.71 s of CPU
// (was read in 1.5 s and drawn in 1.5 s more), 4,000 holes cut and restored refused in
// 0.72 s (was read in 1.05 s), the slowest real clip art of 210 (a horse of 42,000 points in
// 5 polygon sets) shown in 88 ms, the busiest file kept shown in 0.37 s.
// SixteenMetafilesOnAScreen and SixteenBusiestMetafilesOnAScreen (sixteen files of the
// same bytes, read once and drawn once at the tile's size), each run alone for its own peak,
// at load average 12 on 8 cores: the huge letters refused in 0.86 s (41 MB), the holes in
// 0.99 s (67 MB), the horse shown in 0.38 s (48 MB), the busiest file in 0.29 s (60 MB; was
// 3.2-3.9 s and, read once a file, 238 MB).
//
// One drawing per metafile (1024 pixels on its longer side, timed; every size shown is made
// from it). CraftedMetafileShownOrRefused, each crafted file read, shown at 97, 185 and 194
// pixels and on paper, in processor time of the reading thread, at load average 16-20 on 8
// cores: wide polylines refused in 0.70-0.72 s, hatches and patterns 0.70 s, dashed zigzags
// 0.70-0.71 s, arcs on huge boxes 0.70 s, huge turned texts shown in 0.16-0.18 s, the
// run-length bitmap shown in 0.18-0.20 s, at own size 1 x 1 and 1024 x 768 alike (before:
// accepted at own size 1 x 1, then more than 60 s drawing them at a tile's size; huge texts
// 22 s; the dashed and arc files refused after 5-6 s).
// SixteenDifferentCostlyMetafilesOnAScreen, at load average 16-20: the crafted and costly
// files 7.6-11.5 s of wall time (about 8.6 s of processor time in all, 0.7 s at most a file,
// so about 1.5 s on 8 idle cores), 143-149 MB at the peak; sixteen run-length bitmaps 2.6-4.7 s,
// 136-138 MB (397 MB while the reading threads' heaps kept what the decodes freed).
//
// Then the painter was found spreading every large fill and scaling over Qt's shared pool
// of threads, whose processor time the limit did not see: the crafted and costly screen took
// about 15 s of the process's processor time, not 8.6 s. Read on the pool's own threads
// (where the painter keeps its work on the thread), files plainly too costly given up after
// a quarter of the limit, a bitmap of a palette kept at a byte a pixel, at load average 7-13
// on cores 2-7 (taskset), before and after, the same runs:
//   SixteenDifferentCostlyMetafilesOnAScreen/0: 5.2-6.8 s of wall time, 127-150 MB ->
//     2.0-3.5 s, 5.5-6.2 s of processor time in all, 119-137 MB; on 8 idle cores that is
//     about 0.8 s (the longest of the files, refused at the limit, 0.7 s);
//   SixteenDifferentCostlyMetafilesOnAScreen/1: 2.2-5.3 s, 135-166 MB -> 0.5-1.3 s, 1.1-1.6 s
//     of processor time, 132-151 MB;
//   the same two at load average 6: 3.8 s and 1.8-1.9 s (145-162 MB) -> 1.55-1.6 s and
//     0.5-0.6 s (119-138 MB);
//   CraftedMetafileShownOrRefused, processor time of the process: hatches and patterns
//     refused in 0.27-0.31 s, dashed zigzags 0.29-0.33 s, arcs on huge boxes 0.33-0.35 s
//     (each 0.70 s before), wide polylines 0.71 s, the run-length bitmap shown in 0.07-0.11 s
//     (was 0.18-0.27 s).
//
// Then the count decided, not the clock: a file is refused when the work of reading and
// drawing it, counted before anything is drawn, passes Metafile::kMaxWork (a clock of 5 s of
// processor time stays as a safety net). At load average 45 on 8 cores, one core (taskset),
// processor time of the process:
//   the star of 91 points joined every 34th (one polygon set, filled and outlined, 654
//     bytes): 0.42-1.25 s (refused at load 45), the cost of the painter's smoothed filling
//     going over every long edge again for each band of rows its pool holds -> 47-110 ms,
//     filled a band of rows at a time (a test program of the painter alone: 390 ms -> 21 ms);
//   real clip art kept with the tests: 20-153 ms, counting 11-31 million; the star 39 million;
//   CraftedMetafileShownOrRefused, each kind at both own sizes: all refused by the count
//     in 12-250 ms, the run-length bitmap shown in 68-137 ms;
//   CraftedMetafileAtTheMostWork (each kind cut to the most work the count accepts, the
//     limit 400 million then): 14-731 ms, the slowest the stars, the slivers and the hatches
//     at own size 1 x 1 (before the count weighed hatches, scaled patterns, shapes far beyond
//     the picture and shapes cut into bands: up to 5 s, caught by the clock);
//   CostlyMetafileReadAndDrawn: huge letters refused in 45 ms, 4,000 holes in 0.43 s (the
//     clipping areas are made as the file is read), the busiest file shown in 0.30 s.
// SixteenDifferentCostlyMetafilesOnAScreen at load average 38-52, two cores (taskset), peak
// counted from the screen on: the crafted and costly files 1.7 s of wall time, 1.8 s of
// processor time, 75 MB; sixteen run-length bitmaps 1.6 s, 1.4 s, 130 MB; sixteen
// photographs of 2048 x 2048 (12.6 MB each) 3.3 s, 3.2 s, 331 MB (the pictures keep each
// file's bytes, 200 MB, to know a file of the same bytes again; 522 MB while the benchmark
// held its own copies), each bitmap decoded at half its size.
// Then a file's bytes were known again by their length and a strong hash (not kept), and a
// metafile's bitmaps counted in the decoding memory at the size they decode to (not their
// full size, which let one photograph be read at a time). Sixteen photographs, two cores
// (taskset), load average 5-7: 1.1-1.3 s of wall time, 2.1-2.2 s of processor time (1.8-1.9 s
// before: the hash costs 20-30 ms a file), 129 MB (321 MB before); four cores: 1.1 s. At load
// average 11: 1.8-2.1 s, 2.8-3.2 s (before: 1.8-1.9 s, 2.3-2.6 s, 321 MB).
#include "activities/matching/frmNewPicOut.h"
#include "runtime/Controls.h"
#include "runtime/Errors.h"
#include "runtime/Metafile.h"
#include "runtime/Picture.h"
#include "shell/RORozoModule.h"
#include "testkit/CostlyMetafiles.h"
#include "testkit/Metafiles.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <ctime>

#include <cmath>
#include <random>

namespace {

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

using tk::crafted::words;

QByteArray colourBrush(int n) { return tk::metafileRecord(0x02FC, {0, (n * 40) & 0xFFFF, (n * 7) & 0xFF, 0}); }

// Clip art as drawing programs write it: 150 filled outlines of 30 points each in their own
// brushes, outlined by a pen, a few labels, and the objects deleted after use.
QByteArray clipArt()
{
    QByteArray records = tk::metafileRecord(0x0102, {1}) + tk::metafileRecord(0x02FA, {0, 1, 0, 0, 0}) +
                         tk::metafileRecord(0x012D, {0});
    for (int k = 0; k < 150; ++k) {
        QByteArray outline;
        for (int i = 0; i < 30; ++i) {
            const double a = i * 2 * M_PI / 30;
            outline += words({int(100 + (20 + k % 60) * std::cos(a + k)), int(50 + (10 + k % 30) * std::sin(a))});
        }
        records += colourBrush(k) + tk::metafileRecord(0x012D, {1}) + tk::metafileRecord(0x0324, {30}, outline) +
                   tk::metafileRecord(0x01F0, {1});
    }
    const QByteArray font = QByteArray(8, '\0') + QByteArray("Arial").leftJustified(32, '\0');
    records += tk::metafileRecord(0x02FB, {-12, 0, 0, 0, 400}, font) + tk::metafileRecord(0x012D, {1});
    for (int k = 0; k < 20; ++k)
        records += tk::metafileRecord(0x0521, {6}, QByteArray("label ") + words({10 + k * 4, 5 + k * 9}));
    return tk::metafileOf(records, 2);
}

void ClipArtRead(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = write(dir, "clipart.wmf", clipArt());
    for (auto _ : state) {
        rt::forgetPictures();   // read afresh each time, not found kept
        if (!rt::LoadPicture(path).isDrawing())
            state.SkipWithError("the metafile was not read");
    }
}
BENCHMARK(ClipArtRead)->Unit(benchmark::kMillisecond);

// A drawing shown at a size not shown before: its one drawing scaled.
void ClipArtShownAtANewSize(benchmark::State& state)
{
    QTemporaryDir dir;
    const rt::Picture picture = rt::LoadPicture(write(dir, "clipart.wmf", clipArt()));
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(picture.scaledTo(QSize(97 + n++ % 500, 97)));
}
BENCHMARK(ClipArtShownAtANewSize)->Unit(benchmark::kMillisecond);

// The hostile metafiles: 300,000 texts, 500,000 saved states, 200,000 objects, and a file
// of 60 MB (one bitmap of 20 million pixels); each copy of a kind a file of its own.
QByteArray hostile(int kind, int copy)
{
    const QByteArray mark = tk::metafileRecord(0x0201, {copy, 0});   // a background colour
    switch (kind) {
    case 0:
        return tk::metafileOf(mark + tk::metafileRecord(0x0521, {1}, QByteArray("x\0", 2) + words({20, 20})).repeated(300'000), 0);
    case 1:
        return tk::metafileOf(mark + tk::metafileRecord(0x001E, {}).repeated(500'000), 0);
    case 2:
        return tk::metafileOf(mark + tk::metafileRecord(0x02FA, {0, 1, 0, 0, 0}).repeated(200'000), 0);
    default:
        return tk::metafileOf(mark + tk::stretchedBitmap(0, 0, 200, 100, 5000, 4000, 24, {}), 0);
    }
}

void SixteenHostileMetafilesOnAScreen(benchmark::State& state)
{
    QTemporaryDir dir;
    auto& m = RORozoModule;
    m.ItemCount = 16;
    for (auto* items : {&m.FixedItems, &m.JumbledItems, &m.ShuffledItems})
        items->resize(17);
    for (int kind = 0; kind < 4; ++kind) {
        for (int copy = 0; copy < 4; ++copy) {
            const int i = kind * 4 + copy;
            m.PicturePaths[i] = write(dir, QStringLiteral("hostile%1.wmf").arg(i), hostile(kind, copy));
            m.FixedItems[i] = m.JumbledItems[i] = m.ShuffledItems[i] = QStringLiteral("picture %1").arg(i + 1);
        }
    }
    m.CaptionBanner = "Corvandel";
    m.ExerciseFileName = "hostile.QXP";
    for (auto _ : state) {
        frmNewPicOut& f = rt::F<frmNewPicOut>();
        f.Show();
        benchmark::DoNotOptimize(f.capture());
        for (int i = 0; i < 16; ++i)
            if (!f.Image1(i).Picture().isNull())
                state.SkipWithError("a hostile metafile was shown");
        state.PauseTiming();
        f.Unload();
        rt::Forms::flushGraveyard();
        rt::forgetPictures();
        state.ResumeTiming();
    }
    ResetRORozoModule();
}
BENCHMARK(SixteenHostileMetafilesOnAScreen)->Unit(benchmark::kMillisecond);

// The busiest metafile within the limits and the work a drawing may take: 40,000 small
// shapes, 500 texts of 50 letters and 120,000 points in short lines, read and drawn at its
// own size (1024 x 768), then at a tile's size.
QByteArray busiest()
{
    QByteArray records;
    for (int i = 0; i < 40'000; ++i) {
        const int x = i * 7 % 1020, y = i * 13 % 764;
        records += tk::metafileRecord(i % 2 ? 0x041B : 0x0418, {y + 4, x + 4, y, x});
    }
    const QByteArray text = QByteArray("fifty letters of a label, fifty letters of a label");
    for (int i = 0; i < 500; ++i)
        records += tk::metafileRecord(0x0521, {50}, text.left(50) + words({i * 37 % 760, i * 53 % 700}));
    for (int k = 0; k < 4; ++k) {
        QByteArray zigzag;
        for (int i = 0; i < 30'000; ++i)
            zigzag += words({i / 30 + k * 3, 100 + k * 60 + i % 3});
        records += tk::metafileRecord(0x0325, {30'000}, zigzag);
    }
    return tk::metafileOf(records, 0, QSize(1024, 768));
}

void BusiestMetafileWithinTheLimits(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = write(dir, "busy.wmf", busiest());
    if (!rt::Metafile::read(busiest())) {
        state.SkipWithError("the busiest metafile was refused");
        return;
    }
    for (auto _ : state) {
        rt::forgetPictures();
        const rt::Picture p = rt::LoadPicture(path);
        benchmark::DoNotOptimize(p.scaledTo(QSize(160, 120)));
    }
}
BENCHMARK(BusiestMetafileWithinTheLimits)->Unit(benchmark::kMillisecond);

// The slowest of the real clip art kept with the tests.
QByteArray slowestClipArt()
{
    QFile f(QStringLiteral(CORVANDEL_SOURCE_DIR "/tests/runtime/data/clipart/animals-mammals-horses-mechorse.wmf"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

enum Costly { HugeLetters, ManyHoles, SlowestClipArt, Busiest };
const char* const kCostlyNames[] = {"600 texts of huge letters", "4,000 holes cut and restored",
                                    "the slowest real clip art", "the busiest file kept"};

QByteArray costly(Costly kind)
{
    switch (kind) {
    case HugeLetters: return tk::hugeLettersMetafile();
    case ManyHoles: return tk::manyHolesMetafile();
    case SlowestClipArt: return slowestClipArt();
    case Busiest: break;
    }
    return busiest();
}

// The most memory the process has held since forgetPeak(), in MB.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}
// From here on the peak counts what is held from now (not the files made for the benchmark).
void forgetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The processor time the process has used, in seconds: a metafile is read on a thread of
// Qt's pool, not on the thread that asks for it.
double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// One file read (and so drawn at its own size) and drawn on a tile, as a screen shows it, in
// processor time of the process; the counter says whether it was shown or refused.
void readAndDrawnOnATile(benchmark::State& state, const QByteArray& file)
{
    QTemporaryDir dir;
    const QString path = write(dir, "drawing.wmf", file);
    bool shown = false;
    for (auto _ : state) {
        rt::forgetPictures();
        const double start = processSeconds();
        try {
            const rt::Picture p = rt::LoadPicture(path);
            benchmark::DoNotOptimize(p.scaledTo(QSize(160, 120)));
            shown = true;
        } catch (const rt::RuntimeError&) {
            shown = false;
        }
        state.SetIterationTime(processSeconds() - start);
    }
    state.counters["shown"] = shown;
    state.counters["work M"] = double(rt::Metafile::work(file)) / 1e6;
}

// Each drawing of the real clip art kept with the tests, and the star, read and drawn on a
// tile, with the work the count gives it.
void RealClipArtReadAndDrawn(benchmark::State& state)
{
    const QDir dir(QStringLiteral(CORVANDEL_SOURCE_DIR "/tests/runtime/data/clipart"));
    const QStringList files = dir.entryList({QStringLiteral("*.wmf")}, QDir::Files);
    if (state.range(0) >= files.size()) {
        state.SetLabel("star_91pt34step");
        readAndDrawnOnATile(state, tk::starMetafile());
        return;
    }
    QFile f(dir.filePath(files[int(state.range(0))]));
    state.SetLabel(files[int(state.range(0))].toStdString());
    readAndDrawnOnATile(state, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
}
BENCHMARK(RealClipArtReadAndDrawn)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// One star of 91 points joined every 34th, filled and outlined (testkit/CostlyMetafiles.h),
// read and drawn on a tile, in processor time of the process; the pen `range(0)` units wide.
void StarReadAndDrawn(benchmark::State& state) { readAndDrawnOnATile(state, tk::starMetafile(91, 34, int(state.range(0)), state.range(1))); }
BENCHMARK(StarReadAndDrawn)->Args({-1, 1})->Args({0, 0})->Args({0, 1})->Args({25, 0})->Args({25, 1})->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// A metafile holding a photograph of 2048 x 2048 at 24 bits a pixel (12.6 MB), read and
// drawn on a tile.
void PhotographInAMetafileReadAndDrawn(benchmark::State& state)
{
    readAndDrawnOnATile(state, tk::metafileOf(tk::stretchedBitmap(0, 0, 1024, 768, 2048, 2048, 24, {}), 0, QSize(1024, 768)));
}
BENCHMARK(PhotographInAMetafileReadAndDrawn)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// One file read and drawn at its own size (as it is read), then on a tile; shown or refused.
void CostlyMetafileReadAndDrawn(benchmark::State& state)
{
    const auto kind = Costly(state.range(0));
    state.SetLabel(kCostlyNames[kind]);
    readAndDrawnOnATile(state, costly(kind));
}
BENCHMARK(CostlyMetafileReadAndDrawn)->DenseRange(HugeLetters, Busiest)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// A Picture Match screen of sixteen such files (each a file of its own), from nothing to
// drawn; the processor time of the process it took (all threads), and the most memory the
// process held by then.
void screenOfSixteen(benchmark::State& state, std::vector<QByteArray> files)
{
    QTemporaryDir dir;
    auto& m = RORozoModule;
    m.ItemCount = 16;
    for (auto* items : {&m.FixedItems, &m.JumbledItems, &m.ShuffledItems})
        items->resize(17);
    for (int i = 0; i < 16; ++i) {
        m.PicturePaths[i] = write(dir, QStringLiteral("costly%1.wmf").arg(i), files[size_t(i)]);
        m.FixedItems[i] = m.JumbledItems[i] = m.ShuffledItems[i] = QStringLiteral("picture %1").arg(i + 1);
    }
    m.CaptionBanner = "Corvandel";
    m.ExerciseFileName = "costly.QXP";
    files.clear();
    files.shrink_to_fit();
    forgetPeak();
    int shown = 0;
    double processor = 0;
    for (auto _ : state) {
        const double start = processSeconds();
        frmNewPicOut& f = rt::F<frmNewPicOut>();
        f.Show();
        benchmark::DoNotOptimize(f.capture());
        shown = 0;
        for (int i = 0; i < 16; ++i)
            shown += !f.Image1(i).Picture().isNull();
        processor += processSeconds() - start;
        state.PauseTiming();
        f.Unload();
        rt::Forms::flushGraveyard();
        rt::forgetPictures();
        state.ResumeTiming();
    }
    state.counters["shown"] = shown;
    state.counters["CPU s"] = processor / double(state.iterations());
    state.counters["peak MB"] = peakMegabytes();
    ResetRORozoModule();
}
void sixteenOnAScreen(benchmark::State& state, Costly kind)
{
    state.SetLabel(kCostlyNames[kind]);
    screenOfSixteen(state, std::vector<QByteArray>(16, costly(kind)));
}
void SixteenMetafilesOnAScreen(benchmark::State& state) { sixteenOnAScreen(state, Costly(state.range(0))); }
BENCHMARK(SixteenMetafilesOnAScreen)->DenseRange(HugeLetters, SlowestClipArt)->Unit(benchmark::kMillisecond)->Iterations(2);
void SixteenBusiestMetafilesOnAScreen(benchmark::State& state) { sixteenOnAScreen(state, Busiest); }
BENCHMARK(SixteenBusiestMetafilesOnAScreen)->Unit(benchmark::kMillisecond)->Iterations(2);

// Files made to sit at the limits the reader once had, each in a window of 1024 x 768
// units: 30 polygons of 32,767 random points; 30 polylines of 32,767 random points in a
// pen 40 units wide; 20,000 texts of 50 letters (a million in all) 40 units tall;
// 240,000 ellipses of random sizes; and all of them at once with a bitmap of 4096 x 4096.
enum Heavy { Polygons, WidePolylines, Texts, Ellipses, Everything };

QByteArray randomPoints(std::mt19937& random, int n)
{
    std::uniform_int_distribution<int> x(0, 1023), y(0, 767);
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += words({x(random), y(random)});
    return out;
}

QByteArray heavy(Heavy kind)
{
    std::mt19937 random(57);
    const int most = 32'767;
    QByteArray records;
    if (kind == Polygons || kind == Everything)
        for (int k = 0; k < 30; ++k)
            records += tk::metafileRecord(0x0324, {most}, randomPoints(random, most));
    if (kind == WidePolylines) {
        records += tk::metafileRecord(0x02FA, {0, 40, 0, 0, 0}) + tk::metafileRecord(0x012D, {0});
        for (int k = 0; k < 30; ++k)
            records += tk::metafileRecord(0x0325, {most}, randomPoints(random, most));
    }
    if (kind == Texts || kind == Everything) {
        const QByteArray font = QByteArray(8, '\0') + QByteArray("Arial").leftJustified(32, '\0');
        records += tk::metafileRecord(0x02FB, {-40, 0, 0, 0, 400}, font) + tk::metafileRecord(0x012D, {kind == Texts ? 0 : 1});
        const QByteArray text = QByteArray("fifty letters of a label, fifty letters of a label");
        std::uniform_int_distribution<int> x(-200, 1023), y(0, 767);
        for (int i = 0; i < 20'000; ++i)
            records += tk::metafileRecord(0x0521, {50}, text.left(50) + words({y(random), x(random)}));
    }
    if (kind == Ellipses || kind == Everything) {
        std::uniform_int_distribution<int> x(0, 1023), y(0, 767);
        for (int i = 0; i < (kind == Ellipses ? 240'000 : 200'000); ++i) {
            const int x1 = x(random), x2 = x(random), y1 = y(random), y2 = y(random);
            records += tk::metafileRecord(0x0418, {qMax(y1, y2), qMax(x1, x2), qMin(y1, y2), qMin(x1, x2)});
        }
    }
    if (kind == Everything)
        records += tk::stretchedBitmap(0, 0, 1024, 768, 4096, 4096, 1, {});
    return tk::metafileOf(records, 2, QSize(1024, 768));
}

// One file read and drawn on a tile, as a screen shows it; refused or shown.
void HeavyMetafileReadAndDrawn(benchmark::State& state)
{
    const auto kind = Heavy(state.range(0));
    static const char* const names[] = {"30 polygons of 32,767 random points", "30 wide polylines of 32,767 points",
                                        "20,000 texts of 50 letters", "240,000 ellipses", "all at once"};
    state.SetLabel(names[kind]);
    readAndDrawnOnATile(state, heavy(kind));
}
BENCHMARK(HeavyMetafileReadAndDrawn)->DenseRange(Polygons, Everything)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Clip art the size of the largest real drawings: 6,400 shapes of 13 points with 1,100
// letters of labels (the most shapes), and 1,250 shapes of 250 points (the most points,
// their curves cut into lines), read and drawn on a tile; and a screen of sixteen of the
// first.
void LargestClipArtReadAndDrawn(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray art = tk::clipArtMetafile(int(state.range(0)), int(state.range(1)), 1'100);
    const QString path = write(dir, "large.wmf", art);
    if (!rt::Metafile::read(art)) {
        state.SkipWithError("the clip art was refused");
        return;
    }
    for (auto _ : state) {
        rt::forgetPictures();
        const rt::Picture p = rt::LoadPicture(path);
        benchmark::DoNotOptimize(p.scaledTo(QSize(160, 120)));
    }
}
BENCHMARK(LargestClipArtReadAndDrawn)->Args({6'400, 13})->Args({1'250, 250})->Unit(benchmark::kMillisecond);

// The crafted files (testkit/CostlyMetafiles.h), at their own size of 1 x 1 and of
// 1024 x 768, each read (and so drawn) and shown as the screens, the editor's preview and a
// worksheet show it (97, 185 and 194 pixels, and printed); shown or refused. The time is the
// processor time of the process.
void CraftedMetafileShownOrRefused(benchmark::State& state)
{
    const auto kind = tk::Crafted(state.range(0));
    const bool tiny = state.range(1);
    state.SetLabel(std::string(tk::craftedName(kind)) + (tiny ? ", own size 1 x 1" : ", own size 1024 x 768"));
    QTemporaryDir dir;
    const QString path = write(dir, "crafted.wmf", tk::craftedMetafile(kind, tiny));
    bool shown = false;
    for (auto _ : state) {
        rt::forgetPictures();
        const double start = processSeconds();
        try {
            const rt::Picture p = rt::LoadPicture(path);
            for (const int side : {97, 185, 194})
                benchmark::DoNotOptimize(p.scaledTo(QSize(side, side)));
            QImage sheet(400, 400, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&sheet);
            painter.rotate(90);   // not pixel for pixel: as on paper
            p.draw(painter, QRectF(10, -390, 380, 380));
            shown = true;
        } catch (const rt::RuntimeError&) {
            shown = false;
        }
        state.SetIterationTime(processSeconds() - start);
    }
    state.counters["shown"] = shown;
    state.counters["work M"] = double(rt::Metafile::work(tk::craftedMetafile(kind, tiny))) / 1e6;
}
BENCHMARK(CraftedMetafileShownOrRefused)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(tk::kCrafted) - 1, 1), {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

// The file cut to its first records whose work is the most the count accepts (its header
// and the records that set it up kept): the costliest file of its kind that is shown.
QByteArray justWithinTheWork(const QByteArray& file)
{
    const qsizetype start = (qFromLittleEndian<quint32>(file.constData()) == 0x9AC6CDD7u ? 22 : 0) + 18;
    std::vector<qsizetype> ends;   // where each record ends
    for (qsizetype at = start; at + 6 <= file.size();) {
        const quint32 words = qFromLittleEndian<quint32>(file.constData() + at);
        if (words < 3 || qFromLittleEndian<quint16>(file.constData() + at + 4) == 0)
            break;
        at += qsizetype(words) * 2;
        ends.push_back(at);
    }
    const QByteArray end = tk::metafileRecord(0x0000, {});
    const auto cut = [&](size_t n) { return file.left(ends[n - 1]) + end; };
    size_t low = 1, high = ends.size();   // the work of `low` records is within the count
    while (low < high) {
        const size_t middle = (low + high + 1) / 2;
        const qint64 work = rt::Metafile::work(cut(middle));
        if (work >= 0 && work <= rt::Metafile::kMaxWork)
            low = middle;
        else
            high = middle - 1;
    }
    return cut(low);
}

// Each crafted kind cut to the most work the count accepts, read and drawn on a tile; the
// time is the processor time of the process.
void CraftedMetafileAtTheMostWork(benchmark::State& state)
{
    const auto kind = tk::Crafted(state.range(0));
    const bool tiny = state.range(1);
    state.SetLabel(std::string(tk::craftedName(kind)) + (tiny ? ", own size 1 x 1" : ", own size 1024 x 768"));
    readAndDrawnOnATile(state, justWithinTheWork(tk::craftedMetafile(kind, tiny)));
}
BENCHMARK(CraftedMetafileAtTheMostWork)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(tk::kCrafted) - 1, 1), {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

// A Click & Match screen of sixteen different costly files, from nothing to drawn, in wall
// time: the crafted files at own size 1 x 1, three of them at 1024 x 768 too, and four more
// (huge letters, many holes, the slowest real clip art, the busiest file kept); or sixteen different
// run-length bitmaps of 2048 x 2048 (70 KB each); or sixteen photographs of 2048 x 2048.
// The most memory the process held by then.
void SixteenDifferentCostlyMetafilesOnAScreen(benchmark::State& state)
{
    const int bitmaps = int(state.range(0));
    state.SetLabel(bitmaps == 2 ? "photographs of 2048 x 2048" : bitmaps ? "run-length bitmaps" : "crafted and costly files");
    std::vector<QByteArray> files;
    if (bitmaps == 2) {
        // Each a bitmap of 2048 x 2048 at 24 bits a pixel (12.6 MB), as a scanned photograph.
        for (int i = 0; i < 16; ++i)
            files.push_back(tk::metafileOf(tk::metafileRecord(0x0201, {i, 0}) + tk::stretchedBitmap(0, 0, 1024, 768, 2048, 2048, 24, {}), 0,
                                           QSize(1024, 768)));
    } else if (bitmaps) {
        for (int i = 0; i < 16; ++i)
            files.push_back(tk::craftedMetafile(tk::Crafted::RunLengthBitmap, false, i));
    } else {
        for (const tk::Crafted kind : tk::kCrafted)
            files.push_back(tk::craftedMetafile(kind, true));
        for (const tk::Crafted kind : {tk::Crafted::WidePolylines, tk::Crafted::HatchesAndPatterns, tk::Crafted::ThinSlivers})
            files.push_back(tk::craftedMetafile(kind, false));
        for (const Costly kind : {HugeLetters, ManyHoles, SlowestClipArt, Busiest})
            files.push_back(costly(kind));
    }
    screenOfSixteen(state, std::move(files));
}
BENCHMARK(SixteenDifferentCostlyMetafilesOnAScreen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void PhotographShrunkIntoAFrame(benchmark::State& state)
{
    QImage photo(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    for (auto _ : state) {
        const rt::Picture p = rt::Picture::fromImage(photo);
        benchmark::DoNotOptimize(p.scaledTo(QSize(97, 97)));
    }
}
BENCHMARK(PhotographShrunkIntoAFrame)->Unit(benchmark::kMicrosecond);

} // namespace
