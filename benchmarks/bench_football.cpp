// The football board's two busiest ticks: every figure of both teams turned towards the ball,
// and one step of the ball's flight.
#include "activities/arcade/frmSoccer.h"
#include "shell/RORozoModule.h"

#include <benchmark/benchmark.h>

namespace {

frmSoccer& loadedBoard()
{
    RORozoModule.ItemCount = 12;
    RORozoModule.LaunchCode = 10;
    RORozoModule.CaptionBanner = "Corvandel";
    frmSoccer& b = rt::F<frmSoccer>();
    b.Load();
    return b;
}

void FootballFacingTick(benchmark::State& state)
{
    frmSoccer& b = loadedBoard();
    bool left = false;
    for (auto _ : state) {
        // The ball crosses the pitch each time, so every figure turns.
        b.Image3.setLeft(left ? 300 : 11000);
        left = !left;
        b.Timer4_Timer();
    }
    b.Unload();
    rt::Forms::flushGraveyard();
}
BENCHMARK(FootballFacingTick)->Unit(benchmark::kMicrosecond);

void FootballFlightTick(benchmark::State& state)
{
    frmSoccer& b = loadedBoard();
    football::BallFlight flight;
    for (auto _ : state) {
        state.PauseTiming();
        flight.start({5600, 3630}, {10040, 3990}, false);
        state.ResumeTiming();
        for (int i = 0; i < football::BallFlight::kSteps; ++i) {
            flight.step();
            b.Image3.Move(flight.ball().left, flight.ball().top);
        }
    }
    state.SetItemsProcessed(state.iterations() * football::BallFlight::kSteps);
    b.Unload();
    rt::Forms::flushGraveyard();
}
BENCHMARK(FootballFlightTick)->Unit(benchmark::kMicrosecond);

} // namespace
