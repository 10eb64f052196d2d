// Opening the gap editor on a text of 200 words with 60 gaps: the flow of word labels and
// the gaps checked against the text.
#include "editors/text/frmGapInput.h"
#include "shell/RORozoModule.h"

#include <benchmark/benchmark.h>

namespace {

void LoadGapEditor(benchmark::State& state)
{
    auto& m = RORozoModule;
    m.WordCount = 200;
    m.TextWords = QVector<QString>(201);
    m.WordLengths = QVector<int>(201);
    for (int p = 1; p <= 200; ++p) {
        m.TextWords[p] = p % 7 == 0 ? QStringLiteral("evening,") : QStringLiteral("word%1").arg(p);
        m.WordLengths[p] = int(m.TextWords[p].size());
    }
    m.GapCount = 60;
    for (int k = 1; k <= 60; ++k) {
        m.GapPositions[size_t(k)] = 3 * k;
        m.GapWords[size_t(k)] = m.TextWords[3 * k];
    }
    for (auto _ : state) {
        frmGapInput& f = rt::F<frmGapInput>();
        f.Load();
        benchmark::DoNotOptimize(f.Label2(200).Top());
        state.PauseTiming();
        f.Unload();
        rt::Forms::flushGraveyard();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadGapEditor)->Unit(benchmark::kMillisecond);

} // namespace
