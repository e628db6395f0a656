// The fairness figures of 100,000 planets and 10,000 races: computed whole, and brought up
// to date after one edit step (a move of 100 selected planets, its undo step included), as
// the fairness panel does after every change: uninhabited planets only (the figures follow
// the planets that changed), a selection that holds home worlds, and one home world dragged
// alone (territories, vicinities and rivals re-decided around its old and new place).
// With the painter, the overlay over a 1000 x 800 view at the fit.
#include <benchmark/benchmark.h>

#include "BenchMaps.h"
#include "core/document/MapDocument.h"
#include "core/editing/PlanetEdits.h"
#include "core/fairness/Fairness.h"

#ifdef ORVANDEL_BENCH_OVERLAY
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "core/settings/Settings.h"
#include "gui/painting/FairnessOverlay.h"
#include "gui/painting/MapPainter.h"
#endif

namespace {

// The mixed table with resources, one planet in a hundred selected.
void FillFairnessMap(TMapDocument& Doc) {
    TMapImage Image = MixedTableImage(5);
    for (uint32_t I = 0; I < Image.Planets.size(); ++I)
        Image.Planets[I].Res = (I % 17) * 0.5;
    CommitBenchMap(Doc, std::move(Image));
}

void BM_FairnessWholeMap(benchmark::State& State) {
    TMapDocument Doc;
    FillFairnessMap(Doc);
    TFairness Fairness;
    for (auto _ : State) {
        Fairness.Reset();
        Fairness.Refresh(Doc);
        benchmark::DoNotOptimize(Fairness.Summary().TerritoryPlanetsSpan);
    }
    State.counters["races"] = Fairness.Summary().Races;
}
BENCHMARK(BM_FairnessWholeMap)->Unit(benchmark::kMillisecond);

// Moves the selected planets at every iteration and refreshes the figures.
void MoveAndRefresh(benchmark::State& State, TMapDocument& Doc) {
    TFairness Fairness;
    Fairness.Refresh(Doc);
    size_t Full = 0;
    for (auto _ : State) {
        TPlanetMove Move(Doc, Doc.TakeSelection());
        Move.MoveBy(0.5, 0.25);
        Fairness.Refresh(Doc);
        Full += Fairness.LastRefreshWasFull();
        benchmark::DoNotOptimize(Fairness.Summary().TerritoryPlanetsSpan);
    }
    State.counters["whole"] = static_cast<double>(Full) / static_cast<double>(State.iterations());
}

void BM_FairnessAfterMoveOfUninhabited(benchmark::State& State) {
    TMapDocument Doc;
    FillFairnessMap(Doc);
    Doc.ClearSelection();
    for (uint32_t I = 0, Chosen = 0; I < Doc.PlanetCount() && Chosen < 100; I += 997)
        if (Doc.Planet(I).Race == 0) {
            Doc.SetSelected(I, true);
            ++Chosen;
        }
    MoveAndRefresh(State, Doc);
}
BENCHMARK(BM_FairnessAfterMoveOfUninhabited)->Unit(benchmark::kMillisecond);

void BM_FairnessAfterMoveWithHomeWorlds(benchmark::State& State) {
    TMapDocument Doc;
    FillFairnessMap(Doc);
    Doc.ClearSelection();
    for (uint32_t I = 0; I < Doc.PlanetCount(); I += MaxPlanets / 100)
        Doc.SetSelected(I, true);
    MoveAndRefresh(State, Doc);
}
BENCHMARK(BM_FairnessAfterMoveWithHomeWorlds)->Unit(benchmark::kMillisecond);

void BM_FairnessAfterHomeWorldMove(benchmark::State& State) {
    TMapDocument Doc;
    FillFairnessMap(Doc);
    Doc.ClearSelection();
    for (uint32_t I = 0; I < Doc.PlanetCount(); ++I)
        if (Doc.Planet(I).PType == 0 && Doc.Planet(I).Race > 0) {
            Doc.SetSelected(I, true);
            break;
        }
    MoveAndRefresh(State, Doc);
}
BENCHMARK(BM_FairnessAfterHomeWorldMove)->Unit(benchmark::kMillisecond);

#ifdef ORVANDEL_BENCH_OVERLAY
void BM_FairnessOverlay(benchmark::State& State) {
    int Argc = 1;
    char Name[] = "bench";
    char* Argv[] = {Name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0); // no screen needed, as orvandel-cli render
    QGuiApplication Application(Argc, Argv);
    TMapDocument Doc;
    FillFairnessMap(Doc);
    TFairness Fairness;
    Fairness.Refresh(Doc);
    const TColors Colors;
    const TMapFrame Frame = WholeGalaxyFrame(Doc, 1000, 800);
    QImage Image(1000, 800, QImage::Format_RGB32);
    const TFairnessOverlayOptions Options;
    PaintMap(Image, Doc, Frame, Colors);
    for (auto _ : State) {
        QPainter Painter(&Image);
        PaintFairnessOverlay(Painter, Doc, Frame, Colors, Fairness, Options);
    }
}
BENCHMARK(BM_FairnessOverlay)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
