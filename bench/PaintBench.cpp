// Paints a full table into an off-screen picture the way the paint area does: 100,000
// planets of mixed sizes (dots and discs) in a 1000 x 800 view, at the fit, zoomed in, and
// zoomed in far enough for the race names of 10,000 races, in each of the View menu's
// modes (the usual picture, colour by race, smooth drawing, both).
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "BenchMaps.h"
#include "core/map/MapStore.h"
#include "core/view/MapView.h"
#include "gui/painting/MapPainter.h"

namespace {

void FillTable() {
    FillMixedTable(7);
    SetPaintSize(1000, 800);
    ResetView();
    PickedPlanet = 0;
    TargetPlanet = 1;
}

// State.range(0): zoom steps from the fit; State.range(1): colour by race; State.range(2):
// smooth drawing.
void BM_Paint(benchmark::State& State) {
    FillTable();
    for (int I = 0; I < State.range(0); ++I)
        ZoomInStep();
    const TPaintOptions Options = {State.range(1) != 0, State.range(2) != 0};
    QImage Image(PaintWidth, PaintHeight, QImage::Format_RGB32);
    PaintMap(Image, Options); // the race colours of an unchanged map are kept after this
    for (auto _ : State) {
        PaintMap(Image, Options);
        benchmark::DoNotOptimize(Image.constBits());
    }
    State.counters["planets"] = PlanetCount;
}

// The race colours computed again on every repaint, as while a home world is dragged.
void BM_PaintColourByRaceChangingMap(benchmark::State& State) {
    FillTable();
    QImage Image(PaintWidth, PaintHeight, QImage::Format_RGB32);
    const TPaintOptions Options = {true, false};
    uint32_t Home = 0;
    while (Planets[Home].PType != 0)
        ++Home;
    for (auto _ : State) {
        Planets[Home].X = Planets[Home].X < 999 ? Planets[Home].X + 1 : 0;
        PaintMap(Image, Options);
        benchmark::DoNotOptimize(Image.constBits());
    }
}

// The map window's picture: the selected planets (one in a hundred) with their rings.
void BM_PaintWithSelectionRings(benchmark::State& State) {
    FillTable();
    for (int I = 0; I < State.range(0); ++I)
        ZoomInStep();
    TPaintOptions Options;
    Options.SelectionRings = true;
    QImage Image(PaintWidth, PaintHeight, QImage::Format_RGB32);
    for (auto _ : State) {
        PaintMap(Image, Options);
        benchmark::DoNotOptimize(Image.constBits());
    }
    State.counters["selected"] = PlanetCount / 100.0;
}

} // namespace

// Zoom steps: 0 the fit, 3 zoomed in, 5 zoomed in with race names (at 10,000 races).
BENCHMARK(BM_Paint)
    ->ArgNames({"zoom", "byrace", "smooth"})
    ->ArgsProduct({{0, 3, 5}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWithSelectionRings)
    ->ArgNames({"zoom"})
    ->Arg(0)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintColourByRaceChangingMap)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication Application(argc, argv); // QPainter on images needs the font system only
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
