// 100,000 planets in a 1000 x 800 view at the fit: a measuring move (nearest planet and
// status text) from the grid and from the full scan, Find by number and by name, the
// rectangle selection, one dragging step of 100 selected
// planets including the repaint, and the memory the undo history keeps for 100 steps.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

#include "core/document/MapDocument.h"
#include "core/editing/EditHistory.h"
#include "core/editing/PlanetEdits.h"
#include "core/editing/PlanetGrid.h"
#include "core/editing/PlanetSearch.h"
#include "core/editing/PointerInput.h"
#include "core/editing/Selection.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"
#include "core/view/MapView.h"
#include "gui/painting/MapPainter.h"

namespace {

// A full table in a 1000 x 800 view at the fit, with its pointer; Selected planets spread
// evenly are selected.
struct TEditedMap {
    TMapDocument Doc;
    TMapView View{Doc};
    TPointerInput Pointer{Doc, View};
    const TColors Colors;

    explicit TEditedMap(uint32_t Selected) {
        TMapImage Image;
        Image.GalaxySize = 1000;
        std::mt19937 Random(7);
        std::uniform_real_distribution<double> Position(0, Image.GalaxySize);
        Image.Planets.resize(MaxPlanets);
        TSelectionSnapshot Selection;
        for (uint32_t I = 0; I < MaxPlanets; ++I) {
            TPlanetRecord& P = Image.Planets[I];
            P.Number = static_cast<int32_t>(I + 1);
            P.X = Position(Random);
            P.Y = Position(Random);
            P.PType = I % 10 == 0 ? 0 : 2;
            P.Size = P.PType == 0 ? 100000 : 10;
            P.Res = 1;
            if (I % (MaxPlanets / Selected) == 0) {
                Selection.Indices.push_back(I);
                Selection.Values.push_back(SelectedMark);
            }
        }
        Doc.Commit(std::move(Image), nullptr, {});
        Doc.RestoreSelection(Selection);
        View.SetPaintSize(1000, 800);
        View.Reset();
    }
};

// Pointer positions spread over the view, the same for both variants.
std::vector<std::pair<int32_t, int32_t>> Positions() {
    std::mt19937 Random(3);
    std::uniform_int_distribution<int32_t> Column(0, 999), Row(0, 799);
    std::vector<std::pair<int32_t, int32_t>> Result(4096);
    for (auto& P : Result)
        P = {Column(Random), Row(Random)};
    return Result;
}

void BM_MeasuringMove(benchmark::State& State) {
    TEditedMap Map(1);
    Map.Pointer.Down(TPointerButton::Left, {}, 500, 400); // pick: measuring starts at the move
    const auto At = Positions();
    size_t K = 0;
    for (auto _ : State) {
        const auto& [X, Y] = At[K++ % At.size()];
        TPointerResult Result = Map.Pointer.Move({}, X, Y);
        benchmark::DoNotOptimize(Result);
    }
}

void BM_NearestPlanetGrid(benchmark::State& State) {
    TEditedMap Map(1);
    const auto At = Positions();
    Map.Doc.NearestPlanet(0, 0); // builds the grid
    size_t K = 0;
    for (auto _ : State) {
        const auto& [X, Y] = At[K++ % At.size()];
        benchmark::DoNotOptimize(
            Map.Doc.NearestPlanet(Map.View.ScreenToWorldX(X), Map.View.ScreenToWorldY(Y)));
    }
}

void BM_NearestPlanetFullScan(benchmark::State& State) {
    TEditedMap Map(1);
    // The scan works on raw map state: a copy of the document's map.
    TMapState Copy;
    Copy.Counters = Map.Doc.Counters();
    std::copy(Map.Doc.Planets(), Map.Doc.Planets() + Map.Doc.MapPlanetCount(), Copy.Table.get());
    const auto At = Positions();
    size_t K = 0;
    for (auto _ : State) {
        const auto& [X, Y] = At[K++ % At.size()];
        benchmark::DoNotOptimize(
            NearestPlanetScan(Copy, Map.View.ScreenToWorldX(X), Map.View.ScreenToWorldY(Y)));
    }
}

// Ctrl+press keeps the 100 selected planets, then each step moves the pointer by a pixel
// and repaints the whole view.
void BM_DragStepWithRepaint(benchmark::State& State) {
    TEditedMap Map(100);
    QImage Image(Map.View.PaintWidth, Map.View.PaintHeight, QImage::Format_RGB32);
    Map.Pointer.Down(TPointerButton::Left, {false, true, false}, 500, 400);
    int32_t X = 500;
    for (auto _ : State) {
        X = X == 500 ? 501 : 500;
        TPointerResult Result = Map.Pointer.Move({false, true, false}, X, 400);
        PaintMap(Image, Map.Doc, Map.View, Map.Colors);
        benchmark::DoNotOptimize(Result);
        benchmark::DoNotOptimize(Image.constBits());
    }
    State.counters["selected"] = Map.Doc.CountSelected();
    Map.Pointer.Up(TPointerButton::Left, {}, X, 400);
}

// Find among 100,000 named planets, each the worst case: the match is the last planet
// searched, or there is none and the whole table is read.
void FindWorstCase(benchmark::State& State, const std::string& Query) {
    TEditedMap Map(1);
    TMapImage Named;
    Named.GalaxySize = Map.Doc.GalaxySize();
    Named.Planets.assign(Map.Doc.Planets(), Map.Doc.Planets() + Map.Doc.MapPlanetCount());
    for (uint32_t I = 0; I < Named.Planets.size(); ++I)
        SetPlanetName(Named.Planets[I], "Planet of race " + std::to_string(I % 10000));
    SetPlanetName(Named.Planets.back(), "Zorgon Prime");
    Map.Doc.Commit(std::move(Named), nullptr, {});
    for (auto _ : State)
        benchmark::DoNotOptimize(FindPlanet(Map.Doc, Query, -1));
}
void BM_FindPlanetByNumber(benchmark::State& State) {
    FindWorstCase(State, std::to_string(MaxPlanets));
}
void BM_FindPlanetByName(benchmark::State& State) {
    FindWorstCase(State, "zorgon");
}
void BM_FindPlanetNoMatch(benchmark::State& State) {
    FindWorstCase(State, "no such planet");
}

// A rubber band over the whole view at the fit: every planet is tested and selected.
void BM_RectangleSelectWholeView(benchmark::State& State) {
    TEditedMap Map(1);
    for (auto _ : State)
        benchmark::DoNotOptimize(SelectInScreenRectangle(Map.Doc, Map.View, 0, 0, 999, 799, false));
}

// 100 steps of one kind on a full table; the history's own count of its memory.
void History(benchmark::State& State, uint32_t Selected, bool Delete) {
    size_t Steps = 0, Bytes = 0;
    for (auto _ : State) {
        TEditedMap Map(Selected);
        TMapDocument& Doc = Map.Doc;
        for (int Step = 0; Step < 100; ++Step) {
            if (Delete) {
                Doc.ClearSelection();
                const uint32_t Count = Doc.PlanetCount();
                for (uint32_t I = Step; I < Count; I += Count / Selected + 1)
                    Doc.SetSelected(I, true);
                DeleteSelectedPlanets(Doc);
            } else {
                TPlanetMove Move(Doc, Doc.TakeSelection());
                Move.MoveBy(1, 1);
            }
        }
        Steps = Doc.History().Count();
        Bytes = Doc.History().Bytes();
    }
    State.counters["steps_kept"] = static_cast<double>(Steps);
    State.counters["history_MB"] = Bytes / (1024.0 * 1024.0);
}

void BM_History100MovesOf100(benchmark::State& State) {
    History(State, 100, false);
}
void BM_History100MovesOfAll(benchmark::State& State) {
    History(State, MaxPlanets, false);
}
void BM_History100DeletesOf500(benchmark::State& State) {
    History(State, 500, true);
}

} // namespace

BENCHMARK(BM_MeasuringMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestPlanetGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestPlanetFullScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepWithRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPlanetByNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPlanetByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPlanetNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RectangleSelectWholeView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_History100MovesOf100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_History100MovesOfAll)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_History100DeletesOf500)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication Application(argc, argv); // QPainter on images needs the font system only
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
