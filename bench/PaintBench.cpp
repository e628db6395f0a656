// Paints a full table into an off-screen picture the way the paint area does: 100,000
// planets of mixed sizes (dots and discs) in a 1000 x 800 view, at the fit, zoomed in, and
// zoomed in far enough for the race names of 10,000 races, in each of the View menu's
// modes (the usual picture, colour by race, smooth drawing, both).
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "BenchMaps.h"
#include "core/editing/PlanetEdits.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"
#include "core/view/MapView.h"
#include "gui/painting/MapPainter.h"

namespace {

// The mixed table in a 1000 x 800 view at the fit, with a distance line.
struct TPaintedMap {
    TMapDocument Doc;
    TMapView View{Doc};
    const TColors Colors;

    TPaintedMap() {
        FillMixedTable(Doc, 7);
        View.SetPaintSize(1000, 800);
        View.Reset();
        View.PickedPlanet = 0;
        View.TargetPlanet = 1;
    }
};

// State.range(0): zoom steps from the fit; State.range(1): colour by race; State.range(2):
// smooth drawing.
void BM_Paint(benchmark::State& State) {
    TPaintedMap Map;
    for (int I = 0; I < State.range(0); ++I)
        Map.View.ZoomInStep();
    const TPaintOptions Options = {State.range(1) != 0, State.range(2) != 0};
    QImage Image(Map.View.PaintWidth, Map.View.PaintHeight, QImage::Format_RGB32);
    // The race colours of an unchanged map are kept after this.
    PaintMap(Image, Map.Doc, Map.View, Map.Colors, Options);
    for (auto _ : State) {
        PaintMap(Image, Map.Doc, Map.View, Map.Colors, Options);
        benchmark::DoNotOptimize(Image.constBits());
    }
    State.counters["planets"] = Map.Doc.PlanetCount();
}

// The race colours computed again on every repaint, while a home world is dragged.
void BM_PaintColourByRaceChangingMap(benchmark::State& State) {
    TPaintedMap Map;
    QImage Image(Map.View.PaintWidth, Map.View.PaintHeight, QImage::Format_RGB32);
    const TPaintOptions Options = {true, false};
    uint32_t Home = 0;
    while (Map.Doc.Planet(Home).PType != 0)
        ++Home;
    Map.Doc.ClearSelection();
    Map.Doc.SetSelected(Home, true);
    TPlanetMove Drag(Map.Doc, Map.Doc.TakeSelection());
    for (auto _ : State) {
        Drag.MoveBy(1, 0);
        PaintMap(Image, Map.Doc, Map.View, Map.Colors, Options);
        benchmark::DoNotOptimize(Image.constBits());
    }
}

// The map window's picture: the selected planets (one in a hundred) with their rings.
void BM_PaintWithSelectionRings(benchmark::State& State) {
    TPaintedMap Map;
    for (int I = 0; I < State.range(0); ++I)
        Map.View.ZoomInStep();
    TPaintOptions Options;
    Options.SelectionRings = true;
    QImage Image(Map.View.PaintWidth, Map.View.PaintHeight, QImage::Format_RGB32);
    for (auto _ : State) {
        PaintMap(Image, Map.Doc, Map.View, Map.Colors, Options);
        benchmark::DoNotOptimize(Image.constBits());
    }
    State.counters["selected"] = Map.Doc.CountSelected();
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
