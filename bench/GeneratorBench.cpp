// Internal.dll on a full table: 100,000 planets for 10,000 races (budget 0.2 s), and the
// same records filled with unconstrained random positions for comparison. The quality
// figures of the generated map are reported as counters.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include <benchmark/benchmark.h>

#include "MapFairness.h"
#include "generation/GeneratorHost.h"
#include "map/MapStore.h"
#include "settings/Startup.h"

namespace {

constexpr uint32_t Races = 10000;
constexpr uint32_t Count = 100000;
constexpr double Size = 20000;

bool GenerateFullTable(const char* Template) {
    GalaxySize = Size;
    GalaxyHalfSize = Size / 2;
    RaceCount = Races;
    PlanetCount = Count;
    return CallGenerate(Template);
}

// What any generator must do at least: write every record once.
void FillUnconstrained(std::mt19937_64& Random) {
    std::uniform_real_distribution<double> Position(0, Size), Unit(0, 1);
    for (uint32_t I = 0; I < Count; ++I) {
        TPlanetRecord& P = Planets[I];
        std::memset(&P, 0, sizeof(P));
        P.Number = static_cast<int32_t>(I + 1);
        P.Race = I < Races ? static_cast<int32_t>(I + 1) : 0;
        P.PType = I < Races ? 0 : 2;
        P.X = Position(Random);
        P.Y = Position(Random);
        P.Size = 10 + 990 * Unit(Random);
        P.Res = 0.1 + 9.9 * Unit(Random);
        SetPlanetName(P, "P" + std::to_string(I + 1));
    }
    PlanetCount = Count;
}

template <typename F> double SecondsPerRun(F Run, int Runs) {
    const auto Start = std::chrono::steady_clock::now();
    for (int I = 0; I < Runs; ++I)
        Run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count() / Runs;
}

void LoadInternal() {
    if (GeneratorLoaded())
        return;
    AppDir = ORVANDEL_APPDIR;
    LoadGenerator("Internal.dll");
}

void BM_InternalGenerate(benchmark::State& State, const char* Template) {
    LoadInternal();
    for (auto _ : State)
        if (!GenerateFullTable(Template))
            State.SkipWithError("generation failed");
    // Same-run comparison and the quality of the last map, outside the timed loop.
    const TMapFairness F = MeasureFairness(Planets, PlanetCount, Races, Size);
    const double Generate = SecondsPerRun([&] { GenerateFullTable(Template); }, 3);
    std::mt19937_64 Random(1);
    const double Fill = SecondsPerRun([&] { FillUnconstrained(Random); }, 3);
    State.counters["ratio_to_random_fill"] = Generate / Fill;
    State.counters["spread_ratio"] = F.SpreadRatio;
    State.counters["vicinity_per_race"] = F.ExpectedPerRace;
    State.counters["cv_count"] = F.CountVariation;
    State.counters["cv_resources"] = F.ResourceVariation;
    State.counters["min_separation"] = F.MinSeparation;
    State.counters["min_sep_per_mean_spacing"] = F.MinSeparation / (Size / std::sqrt(Count));
}
BENCHMARK_CAPTURE(BM_InternalGenerate, Standard, "Standard")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InternalGenerate, Frontier, "Frontier")->Unit(benchmark::kMillisecond);

void BM_UnconstrainedFill(benchmark::State& State) {
    std::mt19937_64 Random(1);
    for (auto _ : State)
        FillUnconstrained(Random);
}
BENCHMARK(BM_UnconstrainedFill)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
