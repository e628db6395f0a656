// Internal.dll (regular and natural layout) and Spiral.dll on a full table: 100,000 planets
// for 10,000 races (budget 0.2 s), and smaller maps of 25, 60, 100 and 1,000 races, each beside a
// fill of the same records with unconstrained random positions. The quality figures of the
// generated map are reported as counters.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include <benchmark/benchmark.h>

#include "MapFairness.h"
#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/generation/MapGeneration.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"

namespace {

struct TBenchMap {
    const char* Template;
    const char* Generator;
    uint32_t Races;
    uint32_t Count;
    double Size;
};

constexpr TBenchMap Full = {"Standard", "Internal.dll", 10000, 100000, 20000};
constexpr TBenchMap FullFrontier = {"Frontier", "Internal.dll", 10000, 100000, 20000};
constexpr TBenchMap Thousand = {"Standard", "Internal.dll", 1000, 10000, 6000};
constexpr TBenchMap Few = {"Standard", "Internal.dll", 25, 250, 1000};
constexpr TBenchMap Sixty = {"Standard", "Internal.dll", 60, 600, 1500};
constexpr TBenchMap FullNatural = {"Natural", "Internal.dll", 10000, 100000, 20000};
constexpr TBenchMap ThousandNatural = {"Natural", "Internal.dll", 1000, 10000, 6000};
constexpr TBenchMap SixtyNatural = {"Natural", "Internal.dll", 60, 600, 1500};
constexpr TBenchMap FullSpiral = {"Spiral", "Spiral.dll", 10000, 100000, 20000};
constexpr TBenchMap ThousandSpiral = {"Spiral", "Spiral.dll", 1000, 16000, 6000};
constexpr TBenchMap HundredSpiral = {"Spiral", "Spiral.dll", 100, 1600, 2000};

// The working folder's settings, the document the plug-ins generate into and the host.
struct TGeneration {
    TSettings Settings{ORVANDEL_APPDIR};
    TMapDocument Doc;
    TGeneratorHost Host{ORVANDEL_APPDIR};
};

TGeneration& Bench() {
    static TGeneration Generation;
    return Generation;
}

// A generation as the dialog runs it: into a document of its own, the result checked.
bool Generate(const TBenchMap& Map) {
    TGeneration& G = Bench();
    return GenerateMap(G.Doc, G.Settings.GalaxyConfig(), G.Host, Map.Size, Map.Races, Map.Count,
                       Map.Template);
}

// What any generator must do at least: write every record of a table once.
void FillUnconstrained(const TBenchMap& Map, std::mt19937_64& Random) {
    static const TPlanetTable Table = NewPlanetTable();
    std::uniform_real_distribution<double> Position(0, Map.Size), Unit(0, 1);
    for (uint32_t I = 0; I < Map.Count; ++I) {
        TPlanetRecord& P = Table[I];
        std::memset(&P, 0, sizeof(P));
        P.Number = static_cast<int32_t>(I + 1);
        P.Race = I < Map.Races ? static_cast<int32_t>(I + 1) : 0;
        P.PType = I < Map.Races ? 0 : 2;
        P.X = Position(Random);
        P.Y = Position(Random);
        P.Size = 10 + 990 * Unit(Random);
        P.Res = 0.1 + 9.9 * Unit(Random);
        SetPlanetName(P, "P" + std::to_string(I + 1));
    }
    benchmark::DoNotOptimize(Table.get());
}

// Processor time, so that other work on a shared machine does not skew the ratio.
template <typename F> double SecondsPerRun(F Run, int Runs) {
    const std::clock_t Start = std::clock();
    for (int I = 0; I < Runs; ++I)
        Run();
    return static_cast<double>(std::clock() - Start) / CLOCKS_PER_SEC / Runs;
}

void Load(const char* Generator) {
    TGeneration& G = Bench();
    if (G.Host.Loaded() && G.Host.Name() == Generator)
        return;
    G.Host.Load(Generator, G.Doc);
}

void BM_Generate(benchmark::State& State, const TBenchMap* Map) {
    Load(Map->Generator);
    for (auto _ : State)
        if (!Generate(*Map))
            State.SkipWithError("generation failed");
    // Same-run comparison and the quality of the last map, outside the timed loop.
    const TMapDocument& Doc = Bench().Doc;
    const TMapFairness F =
        MeasureFairness(Doc.Planets(), Doc.MapPlanetCount(), Map->Races, Map->Size);
    const int Runs = Map->Count >= 100000 ? 5 : 50;
    const double Generated = SecondsPerRun([&] { Generate(*Map); }, Runs);
    std::mt19937_64 Random(1);
    const double Filled = SecondsPerRun([&] { FillUnconstrained(*Map, Random); }, Runs);
    State.counters["ratio_to_random_fill"] = Generated / Filled;
    State.counters["spread_ratio"] = F.SpreadRatio;
    State.counters["hex_order"] = F.HexagonalOrder;
    State.counters["nearest_rival_cv"] = F.NearestRivalVariation;
    State.counters["vicinity_per_race"] = F.ExpectedPerRace;
    State.counters["cv_count"] = F.CountVariation;
    State.counters["cv_resources"] = F.ResourceVariation;
    State.counters["territory_count_span"] = F.TerritoryCountSpan;
    State.counters["territory_res_span"] = F.TerritoryResourceSpan;
    State.counters["min_sep_per_mean_spacing"] =
        F.MinSeparation / (Map->Size / std::sqrt(static_cast<double>(Map->Count)));
}
BENCHMARK_CAPTURE(BM_Generate, Standard, &Full)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate, Frontier, &FullFrontier)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate, Standard1000Races, &Thousand)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate, Standard25Races, &Few)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate, Standard60Races, &Sixty)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate, Natural, &FullNatural)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate, Natural1000Races, &ThousandNatural)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate, Natural60Races, &SixtyNatural)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate, Spiral, &FullSpiral)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate, Spiral1000Races, &ThousandSpiral)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate, Spiral100Races, &HundredSpiral)->Unit(benchmark::kMillisecond);

void BM_UnconstrainedFill(benchmark::State& State) {
    std::mt19937_64 Random(1);
    for (auto _ : State)
        FillUnconstrained(Full, Random);
}
BENCHMARK(BM_UnconstrainedFill)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
