// Opening against the clock and multi-match on 16 text pairs: the clock's 16 squares fitted on
// the measuring form and 16 prompts shrunk to their rows; multi-match's options drawn for all
// 16 questions and the first question fitted.
#include "activities/matching/frmMultiMatch.h"
#include "activities/matching/frmTextClock.h"
#include "shell/RORozoModule.h"

#include <benchmark/benchmark.h>

namespace {

// Sixteen pairs of everyday lengths, a few long enough to shrink or wrap.
void fillSixteenPairs()
{
    const QStringList prompts{"the kitchen", "the bedroom", "the garden", "the bathroom", "the living room",
                              "the garage", "the attic", "the cellar", "the hall", "the dining room", "the study",
                              "the playroom", "the staircase", "the balcony", "the laundry",
                              "the conservatory with the old piano and the plants"};
    const QStringList answers{"la cuisine", "la chambre", "le jardin", "la salle de bains", "le salon",
                              "le garage", "le grenier", "la cave", "l'entrée", "la salle à manger", "le bureau",
                              "la salle de jeux", "l'escalier", "le balcon", "la buanderie",
                              "la véranda avec le vieux piano"};
    auto& m = RORozoModule;
    m.ItemCount = 16;
    m.FixedItems.resize(17);
    m.JumbledItems.resize(17);
    m.ShuffledItems.resize(17);
    for (int i = 0; i < 16; ++i) {
        m.FixedItems[i] = prompts[i];
        m.JumbledItems[i] = answers[i];
        m.ShuffledItems[i] = answers[15 - i];
    }
    m.CaptionBanner = "Corvandel";
    m.ExerciseFileName = "rooms.QXL";
}

template <class Screen>
void loadSixteenPairs(benchmark::State& state)
{
    fillSixteenPairs();
    for (auto _ : state) {
        Screen& f = rt::F<Screen>();
        f.Load();
        benchmark::DoNotOptimize(f.Caption());
        state.PauseTiming();
        f.Unload();
        rt::Forms::flushGraveyard();
        state.ResumeTiming();
    }
}

void LoadSixteenPairTextClock(benchmark::State& state) { loadSixteenPairs<frmTextClock>(state); }
BENCHMARK(LoadSixteenPairTextClock)->Unit(benchmark::kMillisecond);

void LoadSixteenPairMultiMatch(benchmark::State& state) { loadSixteenPairs<frmMultiMatch>(state); }
BENCHMARK(LoadSixteenPairMultiMatch)->Unit(benchmark::kMillisecond);

} // namespace
