// The maze's busiest moments on its real window: one monster tick (both monsters read their
// four sides through the colour probe, move, and the window is composed again for each) and
// one key step of the yellow box.
#include "activities/arcade/MazeScreen.h"
#include "shell/RORozoModule.h"

#include <benchmark/benchmark.h>

namespace {

frmTextPacMan& loadMaze()
{
    auto& m = RORozoModule;
    const QStringList prompts{"the kitchen", "the bedroom", "the garden", "the bathroom", "the living room"};
    const QStringList answers{"la cuisine", "la chambre", "le jardin", "la salle de bains", "le salon"};
    m.ItemCount = 5;
    m.FixedItems.resize(6);
    m.JumbledItems.resize(6);
    for (int i = 0; i < 5; ++i) {
        m.FixedItems[i] = prompts[i];
        m.JumbledItems[i] = answers[i];
    }
    m.CaptionBanner = "Corvandel";
    m.ExerciseFileName = "rooms.QXL";
    frmTextPacMan& f = rt::F<frmTextPacMan>();
    f.Load();
    f.Timer1.setEnabled(false);
    f.Timer2.setEnabled(false);
    return f;
}

void MazeMonsterTick(benchmark::State& state)
{
    frmTextPacMan& f = loadMaze();
    int ticks = 0;
    for (auto _ : state) {
        // The monsters roam the open field; every few ticks they start again from their corners.
        if (++ticks % 8 == 0) {
            f.Monster1(0).Move(480, 3480);
            f.Monster1(1).Move(10560, 5520);
        }
        f.Timer1_Timer();
        benchmark::DoNotOptimize(f.Monster1(0).Left());
    }
    f.Unload();
}
BENCHMARK(MazeMonsterTick)->Unit(benchmark::kMicrosecond);

void MazeKeyStep(benchmark::State& state)
{
    frmTextPacMan& f = loadMaze();
    bool left = false;
    for (auto _ : state) {
        int key = (left = !left) ? 'N' : 'M';
        f.Form_KeyDown(key, 0);
        benchmark::DoNotOptimize(f.Label1.Left());
    }
    f.Unload();
}
BENCHMARK(MazeKeyStep)->Unit(benchmark::kMicrosecond);

} // namespace
