// Opening the text three in a row of 16 pairs: 16 squares fitted on the measuring form and 16
// list entries shrunk to their rows.
#include "activities/matching/frmText3inRow.h"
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
    m.QuestionSide = QString("left");
    m.CaptionBanner = "Corvandel";
    m.ExerciseFileName = "rooms.QXL";
}

void LoadSixteenPairTextThreeInRow(benchmark::State& state)
{
    fillSixteenPairs();
    for (auto _ : state) {
        frmText3inRow& f = rt::F<frmText3inRow>();
        f.Load();
        benchmark::DoNotOptimize(f.Label1(15).FontSize());
        state.PauseTiming();
        f.Unload();
        rt::Forms::flushGraveyard();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadSixteenPairTextThreeInRow)->Unit(benchmark::kMillisecond);

} // namespace
