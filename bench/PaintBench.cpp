// Paints a full table into an off-screen picture the way the paint area does: 100,000
// planets of mixed sizes (dots and discs) in a 1000 x 800 view at the fit and zoomed in.
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <random>

#include "mainwindow/MapPainter.h"
#include "view/MapView.h"
#include "map/MapStore.h"

namespace {

void FillTable() {
    ResetMapStore();
    ResetViewState();
    GalaxySize = 1000;
    std::mt19937 Random(7);
    std::uniform_real_distribution<double> Position(0, GalaxySize);
    std::uniform_int_distribution<int> Kind(0, 99);
    PlanetCount = MaxPlanets;
    for (uint32_t I = 0; I < PlanetCount; ++I) {
        TPlanetRecord& P = Planets[I];
        P.X = Position(Random);
        P.Y = Position(Random);
        const int K = Kind(Random);
        P.PType = K < 10 ? 0 : K < 30 ? 1 : 2;
        // At the fit home worlds are discs of radius 3, daughter worlds of radius 2, the rest dots.
        P.Size = P.PType == 0 ? 100000 : P.PType == 1 ? 30000 : 10;
        P.Selected = K == 99 ? 255 : 0;
    }
    MapLoaded = true;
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
