// Opening a gap fill of 200 words and 60 gaps: the size estimate, the bank and the flow of
// labels and boxes that the pupil waits for.
#include "activities/reconstruction/frmGapOutput.h"
#include "shell/RORozoModule.h"

#include <benchmark/benchmark.h>

namespace {

void fillLongGapText()
{
    auto& m = RORozoModule;
    m.WordCount = 200;
    m.TextWords.resize(201);
    m.WordLengths.resize(201);
    for (int p = 1; p <= 200; ++p) {
        m.TextWords[p] = p % 9 == 0 ? QStringLiteral("morning.") : QStringLiteral("word%1").arg(p);
        m.WordLengths[p] = int(m.TextWords[p].size());
    }
    m.GapCount = 60;
    for (int k = 1; k <= 60; ++k) {
        m.GapPositions[k] = 3 * k;
        m.GapWords[k] = m.TextWords[3 * k];
    }
    m.GapInstructions = "Fill in the gaps.";
    m.CaptionBanner = "Corvandel";
}

void LoadLongGapFill(benchmark::State& state)
{
    fillLongGapText();
    for (auto _ : state) {
        frmGapOutput& f = rt::F<frmGapOutput>();
        f.Load();
        benchmark::DoNotOptimize(f.Text1(60).Left());
        state.PauseTiming();
        f.Unload();
        rt::Forms::flushGraveyard();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadLongGapFill)->Unit(benchmark::kMillisecond);

} // namespace
