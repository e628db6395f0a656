// The map check of 100,000 planets and 10,000 races against a template of three types and
// the production items, as the problems panel runs it after every change; and one edit (a
// move of 100 selected planets, its undo step included) followed by the whole check, as at
// the end of a drag.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "BenchMaps.h"
#include "core/check/ExportCheck.h"
#include "core/check/MapCheck.h"
#include "core/document/MapDocument.h"
#include "core/editing/EditHistory.h"
#include "core/editing/PlanetEdits.h"
#include "core/editing/Selection.h"
#include "core/rules/GalaxyConfig.h"

namespace {

class TCheckedMap {
public:
    // The mixed table with numbers, names and production items, changed by Change first.
    explicit TCheckedMap(void (*Change)(TMapImage&) = nullptr) {
        File = std::filesystem::temp_directory_path() / "orvandel-check-bench.cfg";
        std::ofstream(File) << "[Bench]\r\nItem0=HW,100000,1,1,Home\r\n"
                               "Item1=DW,30000,1,1,Daughter\r\nItem2=O,1-100,1,1,Other\r\n";
        Config = std::make_unique<TGalaxyConfig>(File.string());
        Config->SelectTemplate("Bench");
        TMapImage Image = MixedTableImage(11);
        for (uint32_t I = 0; I < Image.Planets.size(); ++I) {
            Image.Planets[I].Number = static_cast<int32_t>(I + 1);
            Image.Planets[I].Res = 1;
            SetPlanetName(Image.Planets[I], "P" + std::to_string(I + 1));
        }
        Image.HomeProduction = Image.DaughterProduction = Image.OtherProduction = "Drive";
        if (Change)
            Change(Image);
        CommitBenchMap(Doc, std::move(Image));
    }
    ~TCheckedMap() {
        Config.reset();
        std::filesystem::remove(File);
    }
    std::vector<TMapProblem> Check() { return CheckMap(Doc, *Config, &Items); }

    TMapDocument Doc;

private:
    std::filesystem::path File;
    std::unique_ptr<TGalaxyConfig> Config;
    std::vector<std::string> Items{"Drive", "Weapons", "Capital"};
};

// Checks the map at every iteration and reports the findings of the last.
void CheckEachIteration(benchmark::State& State, TCheckedMap& Map) {
    size_t Found = 0;
    for (auto _ : State) {
        const std::vector<TMapProblem> Problems = Map.Check();
        Found = Problems.size();
        benchmark::DoNotOptimize(Problems.data());
    }
    State.counters["findings"] = static_cast<double>(Found);
}

void BM_CheckFullMap(benchmark::State& State) {
    TCheckedMap Map;
    CheckEachIteration(State, Map);
}
BENCHMARK(BM_CheckFullMap)->Unit(benchmark::kMillisecond);

// Every tenth planet out of its type's range and every hundredth numbered past the count:
// a map with 11,000 findings, the panel's worst case that still reads.
void BM_CheckBrokenMap(benchmark::State& State) {
    TCheckedMap Map([](TMapImage& Image) {
        for (uint32_t I = 0; I < Image.Planets.size(); I += 10)
            Image.Planets[I].Res = 7;
        for (uint32_t I = 0; I < Image.Planets.size(); I += 100)
            Image.Planets[I].Number += static_cast<int32_t>(MaxPlanets);
    });
    CheckEachIteration(State, Map);
}
BENCHMARK(BM_CheckBrokenMap)->Unit(benchmark::kMillisecond);

void BM_MoveStepAndCheck(benchmark::State& State) {
    TCheckedMap Map;
    TMapDocument& Doc = Map.Doc;
    Doc.ClearSelection();
    for (uint32_t I = 0; I < Doc.PlanetCount(); I += MaxPlanets / 100)
        Doc.SetSelected(I, true);
    for (auto _ : State) {
        TPlanetMove Move(Doc, Doc.TakeSelection());
        Move.MoveBy(0.5, 0.25);
        const std::vector<TMapProblem> Problems = Map.Check();
        benchmark::DoNotOptimize(Problems.data());
    }
}
BENCHMARK(BM_MoveStepAndCheck)->Unit(benchmark::kMillisecond);

void BM_ExportFindings(benchmark::State& State) {
    TCheckedMap Map([](TMapImage& Image) {
        for (uint32_t I = 0; I < Image.Planets.size(); I += 100)
            Image.Planets[I].Number += static_cast<int32_t>(MaxPlanets);
    });
    for (auto _ : State) {
        const auto Findings = ExportFindings(Map.Doc, Map.Check(), TExportTarget::ExchangeSet);
        benchmark::DoNotOptimize(ExportWarning(Map.Doc, Findings, TExportTarget::ExchangeSet));
    }
}
BENCHMARK(BM_ExportFindings)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
