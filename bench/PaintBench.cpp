// Paints a full table into an off-screen picture the way the paint area does: 100,000
// planets of mixed sizes (dots and discs) in a 1000 x 800 view at the fit and zoomed in.
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "BenchMaps.h"
#include "mainwindow/MapPainter.h"
#include "map/MapStore.h"
#include "view/MapView.h"

namespace {

void FillTable() {
    FillMixedTable(7);
    SetPaintSize(1000, 800);
    ResetView();
    PickedPlanet = 0;
    TargetPlanet = 1;
}

void Paint(benchmark::State& State, int ZoomSteps) {
    FillTable();
    for (int I = 0; I < ZoomSteps; ++I)
        ZoomInStep();
    QImage Image(PaintWidth, PaintHeight, QImage::Format_RGB32);
    for (auto _ : State) {
        PaintMap(Image);
        benchmark::DoNotOptimize(Image.constBits());
    }
    State.counters["planets"] = PlanetCount;
}

void BM_PaintAtFit(benchmark::State& State) {
    Paint(State, 0);
}
void BM_PaintZoomed(benchmark::State& State) {
    Paint(State, 3);
}

} // namespace

BENCHMARK(BM_PaintAtFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintZoomed)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication Application(argc, argv); // QPainter on images needs the font system only
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
