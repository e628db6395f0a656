// 100,000 planets in a 1000 x 800 view at the fit: a measuring move (nearest planet and
// status text) from the grid and from the full scan, Find by number and by name, the
// rectangle selection, one dragging step of 100 selected
// planets including the repaint, and the memory the undo history keeps for 100 steps.
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <random>

#include "core/editing/EditHistory.h"
#include "core/editing/PlanetEdits.h"
#include "core/editing/PlanetGrid.h"
#include "core/editing/PlanetSearch.h"
#include "core/editing/PointerInput.h"
#include "core/editing/Selection.h"
#include "core/map/MapStore.h"
#include "core/view/MapView.h"
#include "gui/painting/MapPainter.h"

namespace {

void FillTable(uint32_t Selected) {
    ResetMapStore();
    ResetViewState();
    ResetPointerState();
    ClearEditHistory();
    GalaxySize = 1000;
    std::mt19937 Random(7);
    std::uniform_real_distribution<double> Position(0, GalaxySize);
    PlanetCount = MaxPlanets;
    for (uint32_t I = 0; I < PlanetCount; ++I) {
        TPlanetRecord& P = Planets[I];
        P.Number = static_cast<int32_t>(I + 1);
        P.X = Position(Random);
        P.Y = Position(Random);
        P.PType = I % 10 == 0 ? 0 : 2;
        P.Size = P.PType == 0 ? 100000 : 10;
        P.Res = 1;
        P.Selected = I % (MaxPlanets / Selected) == 0 ? 255 : 0;
    }
    MapLoaded = true;
    SetPaintSize(1000, 800);
    ResetView();
}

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
    FillTable(1);
    PointerDown(TPointerButton::Left, {}, 500, 400); // pick: measuring starts at the move
    const auto At = Positions();
    size_t K = 0;
    for (auto _ : State) {
        const auto& [X, Y] = At[K++ % At.size()];
        TPointerResult Result = PointerMove({}, X, Y);
        benchmark::DoNotOptimize(Result);
    }
}

void BM_NearestPlanetGrid(benchmark::State& State) {
    FillTable(1);
    const auto At = Positions();
    NearestPlanet(0, 0); // builds the grid
    size_t K = 0;
    for (auto _ : State) {
        const auto& [X, Y] = At[K++ % At.size()];
        benchmark::DoNotOptimize(NearestPlanet(ScreenToWorldX(X), ScreenToWorldY(Y)));
    }
}

void BM_NearestPlanetFullScan(benchmark::State& State) {
    FillTable(1);
    const auto At = Positions();
    size_t K = 0;
    for (auto _ : State) {
        const auto& [X, Y] = At[K++ % At.size()];
        benchmark::DoNotOptimize(NearestPlanetScan(ScreenToWorldX(X), ScreenToWorldY(Y)));
    }
}

// Ctrl+press keeps the 100 selected planets, then each step moves the pointer by a pixel
// and repaints the whole view.
void BM_DragStepWithRepaint(benchmark::State& State) {
    FillTable(100);
    QImage Image(PaintWidth, PaintHeight, QImage::Format_RGB32);
    PointerDown(TPointerButton::Left, {false, true, false}, 500, 400);
    int32_t X = 500;
    for (auto _ : State) {
        X = X == 500 ? 501 : 500;
        TPointerResult Result = PointerMove({false, true, false}, X, 400);
        PaintMap(Image);
        benchmark::DoNotOptimize(Result);
        benchmark::DoNotOptimize(Image.constBits());
    }
    State.counters["selected"] = CountSelected();
    PointerUp(TPointerButton::Left, {}, X, 400);
}

// Find among 100,000 named planets, each the worst case: the match is the last planet
// searched, or there is none and the whole table is read.
void FindWorstCase(benchmark::State& State, const std::string& Query) {
    FillTable(1);
    for (uint32_t I = 0; I < PlanetCount; ++I)
        SetPlanetName(Planets[I], "Planet of race " + std::to_string(I % 10000));
    SetPlanetName(Planets[PlanetCount - 1], "Zorgon Prime");
    for (auto _ : State)
        benchmark::DoNotOptimize(FindPlanet(Query, -1));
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
    FillTable(1);
    for (auto _ : State)
        benchmark::DoNotOptimize(SelectInScreenRectangle(0, 0, 999, 799, false));
}

// 100 steps of one kind on a full table; the history's own count of its memory.
void History(benchmark::State& State, uint32_t Selected, bool Delete) {
    for (auto _ : State) {
        FillTable(Selected);
        for (int Step = 0; Step < 100; ++Step) {
            if (Delete) {
                ClearSelection();
                for (uint32_t I = Step; I < PlanetCount; I += PlanetCount / Selected + 1)
                    Planets[I].Selected = 255;
                DeleteSelectedPlanets();
            } else {
                TPlanetMove Move(TakeSelection(), MapModified);
                Move.MoveBy(1, 1);
                Move.Finish();
            }
        }
    }
    State.counters["steps_kept"] = static_cast<double>(EditHistory.Count());
    State.counters["history_MB"] = EditHistory.Bytes() / (1024.0 * 1024.0);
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
