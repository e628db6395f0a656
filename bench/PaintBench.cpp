// Paints a full table into an off-screen picture the way the paint area does: 100,000
// planets of mixed sizes (dots and discs) in a 1000 x 800 view, at the fit, zoomed in, and
// zoomed in far enough for the race names of 10,000 races, in each of the View menu's
// modes (the usual picture, colour by race, smooth drawing, both).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "BenchMaps.h"
#include "core/editing/PlanetEdits.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"
#include "core/view/MapView.h"
#include "gui/painting/MapPainter.h"
#include "gui/painting/OverviewPicture.h"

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

// The map window's picture at any zoom: sized planets, the selection rings and the planets'
// names once they fit (from about 9 steps in at 100,000 planets). State.range(1): colour by
// race, with the race names.
void BM_PaintWindow(benchmark::State& State) {
    TPaintedMap Map;
    for (int I = 0; I < State.range(0); ++I)
        Map.View.ZoomInStep();
    TPaintOptions Options;
    Options.ColourByRace = State.range(1) != 0;
    Options.SelectionRings = true;
    Options.PlanetNames = true;
    QImage Image(Map.View.PaintWidth, Map.View.PaintHeight, QImage::Format_RGB32);
    PaintMap(Image, Map.Doc, Map.View, Map.Colors, Options);
    for (auto _ : State) {
        PaintMap(Image, Map.Doc, Map.View, Map.Colors, Options);
        benchmark::DoNotOptimize(Image.constBits());
    }
    State.counters["scale"] = Map.View.Scale;
}

// The overview dock's repaint (200 x 200): the kept picture of the galaxy and the view's
// rectangle. State.range(0) 1: the map changed, the galaxy is drawn again.
void BM_PaintOverview(benchmark::State& State) {
    TPaintedMap Map;
    Map.View.ZoomInStep();
    TOverviewPicture Overview;
    QImage Image(200, 200, QImage::Format_RGB32);
    const TPaintOptions Options;
    for (auto _ : State) {
        if (State.range(0) != 0)
            Overview.Invalidate();
        QPainter Painter(&Image);
        Overview.Paint(Painter, Map.View, Map.Colors, Options, Image.size());
        Painter.end();
        benchmark::DoNotOptimize(Image.constBits());
    }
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
// Zoom steps from the fit (1.25 units per pixel) to the closest (13: 0.0064).
BENCHMARK(BM_PaintWindow)
    ->ArgNames({"zoom", "byrace"})
    ->ArgsProduct({{0, 3, 6, 8, 9, 10, 11, 13}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintOverview)->ArgNames({"redraw"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication Application(argc, argv); // QPainter on images needs the font system only
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
