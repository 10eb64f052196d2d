// One tick of the white ball on the pool screen, reading the window's colours: the worst case,
// a slow ball against the red one that backs off through every fraction of its step reading
// all 11 points each time, and an ordinary tick across the open cloth.
#include "activities/pool_type/frmTextPool.h"
#include "runtime/Numbers.h"
#include "shell/RORozoModule.h"

#include <benchmark/benchmark.h>

namespace {

using Ball = PoolTable::Ball;

frmTextPool& openPool()
{
    auto& m = RORozoModule;
    m.ItemCount = 8;
    m.FixedItems.resize(9);
    m.JumbledItems.resize(9);
    for (int i = 0; i < 8; ++i) {
        m.FixedItems[i] = QStringLiteral("prompt %1").arg(i + 1);
        m.JumbledItems[i] = QStringLiteral("answer %1").arg(i + 1);
    }
    m.CaptionBanner = "Corvandel";
    frmTextPool& f = rt::F<frmTextPool>();
    f.Show();
    // Play is on: the answers and the question are out of the way.
    f.answerClick(f.quiz().rightSlot(f.item()));
    return f;
}

void place(PoolTable::BallState& b, float left, float top, int vx, int vy, int tick)
{
    b.left = left;
    b.top = top;
    b.speedX = vx;
    b.speedY = vy;
    b.tick = int16_t(tick);
    b.rolling = true;
    b.centreX = rt::roundHalfEven(left + 247.5);
    b.centreY = rt::roundHalfEven(top + 247.5);
}

void runTicks(benchmark::State& state, bool worst)
{
    frmTextPool& f = openPool();
    PoolTable& t = f.table();
    for (auto _ : state) {
        if (worst) {
            // Late in its run the white ball creeps left with the red ball right beneath it:
            // the side of its leading half circle finds red, and no fraction of so short a step
            // clears it.
            place(t.white, 5000, 2000, -10000, 0, 100);
            place(t.red, 5000, 2000 + 480, 0, 0, 1);
            t.red.rolling = false;
        } else {
            place(t.white, 3000, 2000, 7071, 7071, 5);
            t.red.rolling = false;
        }
        f.showTable();
        t.tick(Ball::White);
        benchmark::DoNotOptimize(t.white.left);
    }
    f.Timer1.setEnabled(false);
    f.Timer2.setEnabled(false);
    f.Unload();
}

void PoolWhiteTickWorstBackOff(benchmark::State& state) { runTicks(state, true); }
void PoolWhiteTickOrdinary(benchmark::State& state) { runTicks(state, false); }
BENCHMARK(PoolWhiteTickWorstBackOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(PoolWhiteTickOrdinary)->Unit(benchmark::kMicrosecond);

} // namespace
