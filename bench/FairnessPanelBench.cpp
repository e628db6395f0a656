// The fairness panel after one edit step of 100,000 planets and 10,000 races, as the map
// window runs it during a drag: the figures brought up to date, the outliers marked, the
// lines sorted again (here by territory resources, the costliest order to keep) and the
// summary set. A move of 100 uninhabited planets, one that holds home worlds, and a home
// world dragged alone.
#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "BenchMaps.h"
#include "core/document/MapDocument.h"
#include "core/editing/PlanetEdits.h"
#include "gui/mainwindow/FairnessPanel.h"

namespace {

void FillMap(TMapDocument& Doc) {
    TMapImage Image = MixedTableImage(5);
    for (uint32_t I = 0; I < Image.Planets.size(); ++I)
        Image.Planets[I].Res = (I % 17) * 0.5;
    CommitBenchMap(Doc, std::move(Image));
}

void MoveAndRefreshPanel(benchmark::State& State, TMapDocument& Doc) {
    TFairnessPanel Panel(Doc, nullptr);
    Panel.List->sortByColumn(TFairnessModel::TerritoryResourcesColumn, Qt::AscendingOrder);
    Panel.Refresh();
    for (auto _ : State) {
        TPlanetMove Move(Doc, Doc.TakeSelection());
        Move.MoveBy(0.5, 0.25);
        Panel.Refresh();
        benchmark::DoNotOptimize(Panel.Model().OutlierCount());
    }
    State.counters["rows"] = Panel.Model().rowCount();
}

void BM_PanelAfterMoveOfUninhabited(benchmark::State& State) {
    TMapDocument Doc;
    FillMap(Doc);
    Doc.ClearSelection();
    for (uint32_t I = 0, Chosen = 0; I < Doc.PlanetCount() && Chosen < 100; I += 997)
        if (Doc.Planet(I).Race == 0) {
            Doc.SetSelected(I, true);
            ++Chosen;
        }
    MoveAndRefreshPanel(State, Doc);
}
BENCHMARK(BM_PanelAfterMoveOfUninhabited)->Unit(benchmark::kMillisecond);

void BM_PanelAfterMoveWithHomeWorlds(benchmark::State& State) {
    TMapDocument Doc;
    FillMap(Doc);
    Doc.ClearSelection();
    for (uint32_t I = 0; I < Doc.PlanetCount(); I += MaxPlanets / 100)
        Doc.SetSelected(I, true);
    MoveAndRefreshPanel(State, Doc);
}
BENCHMARK(BM_PanelAfterMoveWithHomeWorlds)->Unit(benchmark::kMillisecond);

void BM_PanelAfterHomeWorldMove(benchmark::State& State) {
    TMapDocument Doc;
    FillMap(Doc);
    Doc.ClearSelection();
    for (uint32_t I = 0; I < Doc.PlanetCount(); ++I)
        if (Doc.Planet(I).PType == 0 && Doc.Planet(I).Race > 0) {
            Doc.SetSelected(I, true);
            break;
        }
    MoveAndRefreshPanel(State, Doc);
}
BENCHMARK(BM_PanelAfterHomeWorldMove)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
