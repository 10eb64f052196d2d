// Opening a text pelmanism of 16 pairs: every one of its 32 faces fitted on the measuring form.
#include "activities/matching/frmTextPel1.h"
#include "shell/RORozoModule.h"

#include <benchmark/benchmark.h>

namespace {

// Sixteen pairs of everyday lengths: single words, short phrases and a few that need two lines.
void fillSixteenPairsPelmanism()
{
    const QStringList prompts{"the kitchen", "the bedroom", "the garden", "the bathroom", "the living room",
                              "the garage", "the attic", "the cellar", "the hall", "the dining room", "the study",
                              "the playroom", "the staircase", "the balcony", "the laundry",
                              "the conservatory with the old piano"};
    const QStringList answers{"la cuisine", "la chambre", "le jardin", "la salle de bains", "le salon",
                              "le garage", "le grenier", "la cave", "l'entrée", "la salle à manger", "le bureau",
                              "la salle de jeux", "l'escalier", "le balcon", "la buanderie",
                              "la véranda avec le vieux piano"};
    auto& m = RORozoModule;
    m.ItemCount = 16;
    // Sized for 17 entries, though the loop fills only indexes 0 to 15; index 16 keeps its
    // default.
    m.FixedItems.resize(17);
    m.JumbledItems.resize(17);
    m.ShuffledItems.resize(17);
    for (int i = 0; i < 16; ++i) {
        m.FixedItems[i] = prompts[i];
        m.JumbledItems[i] = answers[i];
        // Reversed order: index 0 gets answer 15 and index 7 gets answer 8, so no shuffled answer
        // stays at its own pair's index.
        m.ShuffledItems[i] = answers[15 - i];
    }
    m.CaptionBanner = "Corvandel";
    m.ExerciseFileName = "rooms.QXL";
}

void LoadSixteenPairTextPelmanism(benchmark::State& state)
{
    // The module is filled once, before timing, so every timed Load reads the same sixteen pairs.
    fillSixteenPairsPelmanism();
    for (auto _ : state) {
        frmTextPel1& f = rt::F<frmTextPel1>();
        f.Load();
        // Reading a value from index 15 keeps the load's result in use, so the timed work is not
        // dropped.
        benchmark::DoNotOptimize(f.Label6(15).FontSize());
        // Unloading and flushing happen untimed, so each iteration's Load starts from no leftover
        // form.
        state.PauseTiming();
        f.Unload();
        rt::Forms::flushGraveyard();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadSixteenPairTextPelmanism)->Unit(benchmark::kMillisecond);

} // namespace
