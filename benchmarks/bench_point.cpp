// Reading the window's colours: games test walls and pockets with hundreds of Point reads
// per timer tick, while labels move between ticks.
#include "runtime/Form.h"
#include "testkit/Doubles.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

class frmBench : public rt::Form {
    RT_FORM(frmBench)
public:
    frmBench() : Form(FormName)
    {
        Label1.add(0, 39);
        for (auto& l : Label1) {
            l.Move(200 + 280 * l.Index(), 300 + 150 * l.Index(), 600, 400);
            l.setCaption("Ball");
        }
        Shape1.Move(0, 6000, 11880, 600);
        Shape1.setFillStyle(0);
        Shape1.setFillColor(rt::RGB(0, 128, 0));
    }
    rt::ControlArray<rt::Label> Label1{this, "Label1"};
    rt::Shape Shape1{this, "Shape1"};
};
RT_REGISTER_FORM(frmBench)

void PointReadsPerTick(benchmark::State& state)
{
    frmBench& f = rt::F<frmBench>();
    f.Load();
    double shift = 0;
    for (auto _ : state) {
        // One tick: move a label, then read a ring of points around it.
        shift = shift > 3000 ? 0 : shift + 15;
        f.Label1(0).setLeft(200 + shift);
        rt::OleColor sum = 0;
        for (int i = 0; i < state.range(0); ++i)
            sum += f.Point(200 + shift + (i % 40) * 15, 300 + (i / 40) * 15);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PointReadsPerTick)->Arg(100)->Arg(500);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::App::setTestMode(true);
    rt::App::init();
    tk::installDoubles();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
