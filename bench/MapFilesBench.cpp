// Budgets on a 2-core machine: native save and load of 100,000 planets 0.1 s each;
// exchange export and turn-zero report of 100,000 planets and 10,000 races 0.2 s each.
// Each writer is followed by "copy/<writer>", a plain write of as many bytes, so its
// time can be quoted as a multiple of what the disk alone costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "FileBytes.h"
#include "SampleMap.h"
#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/ExchangeExport.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/mapfiles/MapTextWriter.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/mapfiles/TurnZeroReport.h"
#include "core/settings/Settings.h"

namespace {

std::filesystem::path Folder;

std::string PathOf(const std::string& Name) {
    return (Folder / Name).string();
}

// The settings of a working folder made for the benchmarks.
std::unique_ptr<TSettings> SetUpSettings() {
    Folder = std::filesystem::temp_directory_path() / "orvandel-mapfiles-bench";
    std::filesystem::create_directories(Folder);
    WriteFileBytes(PathOf("Orvandel.CFG"), "[Standard]\r\nHW=1\r\nDW=2\r\n");
    WriteFileBytes(PathOf("Define.lst"),
                   "[Production]\r\nCount=2\r\nProd1=Drive,\"Drive Research\"\r\n"
                   "Prod2=Capital,\"Capital Goods\"\r\n");
    return std::make_unique<TSettings>((Folder / "").string());
}

uintmax_t SizeOf(const std::string& Name) {
    return std::filesystem::file_size(PathOf(Name));
}

void RunWriter(benchmark::State& State, const std::function<TMapSaveResult()>& Save,
               uintmax_t Bytes) {
    for (auto _ : State)
        if (Save() != TMapSaveResult::Written)
            State.SkipWithError("save failed");
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Bytes));
}

// The plain copy: one buffer of Bytes written to a new file and closed.
void RunCopy(benchmark::State& State, uintmax_t Bytes) {
    const std::string buffer(Bytes, 'x');
    const std::string path = PathOf("copy.bin");
    for (auto _ : State) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(buffer.data(), 1, buffer.size(), file);
        std::fclose(file);
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Bytes));
}

void RegisterPair(const std::string& Name, std::function<TMapSaveResult()> Save, uintmax_t Bytes) {
    benchmark::RegisterBenchmark(Name.c_str(), [=](benchmark::State& S) {
        RunWriter(S, Save, Bytes);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("copy/" + Name).c_str(), [=](benchmark::State& S) {
        RunCopy(S, Bytes);
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<TSettings> Settings = SetUpSettings();
    TMapDocument Doc;
    BuildFullMap(Doc);
    // One save of each kind first, to know how many bytes each writes.
    if (SaveNativeMap(Doc, *Settings, PathOf("full.mgn")).Result != TMapSaveResult::Written ||
        SaveExchangeMap(Doc, *Settings, PathOf("full.mkg")).Result != TMapSaveResult::Written ||
        SaveTurnZeroReport(Doc, PathOf("full.rep")).Result != TMapSaveResult::Written) {
        std::fprintf(stderr, "a writer failed in %s\n", Folder.c_str());
        return 1;
    }
    TSettings& Used = *Settings;
    RegisterPair(
        "SaveNativeMap", [&] { return SaveNativeMap(Doc, Used, PathOf("bench.mgn")).Result; },
        SizeOf("full.mgn"));
    RegisterPair(
        "SaveExchangeMap", [&] { return SaveExchangeMap(Doc, Used, PathOf("bench.mkg")).Result; },
        SizeOf("full.mkg") + SizeOf("full.map") + SizeOf("full.map.defs"));
    RegisterPair(
        "SaveTurnZeroReport", [&] { return SaveTurnZeroReport(Doc, PathOf("bench.rep")).Result; },
        SizeOf("full.rep"));
    TMapDocument Loaded;
    benchmark::RegisterBenchmark("LoadNativeMap", [&](benchmark::State& S) {
        for (auto _ : S)
            if (LoadNativeMap(Loaded, Used, PathOf("full.mgn"), false).Result !=
                TMapLoadResult::Done)
                S.SkipWithError("load failed");
        S.SetBytesProcessed(int64_t(S.iterations()) * int64_t(SizeOf("full.mgn")));
    })->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Settings.reset();
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
    return 0;
}
