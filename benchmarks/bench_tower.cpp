// The tower block's busiest ticks: a celebration tick that recolours fifteen storeys and
// bounces the sun's face, and a tick of the crane lowering a storey.
#include "activities/arcade/frmTextMillion.h"
#include "shell/RORozoModule.h"

#include <benchmark/benchmark.h>

namespace {

// Sizes the three lists to 16 but sets ItemCount to 15 and fills only indices 0 to 14, so index 15
// stays default-constructed.
void fillFifteenPairs()
{
    auto& m = RORozoModule;
    m.ItemCount = 15;
    m.FixedItems.resize(16);
    m.JumbledItems.resize(16);
    m.ShuffledItems.resize(16);
    for (int i = 0; i < 15; ++i) {
        m.FixedItems[i] = QStringLiteral("town %1").arg(i + 1);
        m.JumbledItems[i] = QStringLiteral("la ville numéro %1").arg(i + 1);
    }
    m.CaptionBanner = "Corvandel";
    m.ExerciseFileName = "towns.QXL";
    m.LaunchCode = 123;
}

void TowerCelebrationTick(benchmark::State& state)
{
    // The shared module is filled before the form is fetched and shown, so each benchmark starts
    // from the same fifteen pairs.
    fillFifteenPairs();
    frmTextMillion& f = rt::F<frmTextMillion>();
    f.Show();
    // All fifteen labels are made visible before timing, so that setup stays out of the measured
    // loop.
    for (int i = 0; i < 15; ++i)
        f.Label3(i).setVisible(true);
    for (auto _ : state) {
        f.Timer1_Timer();
        benchmark::DoNotOptimize(f.Label3(14).BackColor());
    }
    f.Unload();
    rt::Forms::flushGraveyard();
}
BENCHMARK(TowerCelebrationTick)->Unit(benchmark::kMicrosecond);

void TowerLoweringTick(benchmark::State& state)
{
    fillFifteenPairs();
    frmTextMillion& f = rt::F<frmTextMillion>();
    f.Show();
    for (auto _ : state) {
        // Resetting the top inside the loop makes every timed tick start from 600, not from
        // wherever the previous tick left it.
        f.hook().setTop(600);
        f.Timer6_Timer();
        benchmark::DoNotOptimize(f.Line5.Y2());
    }
    // Teardown runs after the timed loop, so it is not measured.
    f.Unload();
    rt::Forms::flushGraveyard();
}
BENCHMARK(TowerLoweringTick)->Unit(benchmark::kMicrosecond);

} // namespace
