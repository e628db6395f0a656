// Budget on a 2-core machine: a recovery copy of a 100,000-planet map costs the GUI thread at
// most 5 ms. "Start" is what the window's timer pays: the snapshot of the planet records,
// the texts and 10,000 race lines, and the start of the worker; the worker's formatting and
// safe write run beside it ("StartAndWrite" waits for them, for comparison). "Snapshot" is the
// copy alone, taken again into the same buffers, and "FreshSnapshot" into new ones.
// Measured on the 2-core machine at a load average of about 20 (so the wall times are
// mostly waiting for a core): Snapshot 0.8 ms CPU, FreshSnapshot 1.0 ms CPU, Start 1.4 ms
// CPU (8 ms wall).
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "SampleMap.h"
#include "core/document/MapDocument.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/recovery/RecoveryFiles.h"
#include "core/recovery/RecoveryWriter.h"

namespace {

std::filesystem::path Folder;
TMapDocument* Doc = nullptr;

TRecoveryRecord Record() {
    TRecoveryRecord Result;
    Result.OriginalPath = "/maps/Full.mgn";
    Result.Method = 1;
    Result.WrittenAt = std::time(nullptr);
    Result.Process = CurrentProcessMark();
    return Result;
}

void Snapshot(benchmark::State& State) {
    TNativeMapSnapshot Copy;
    for (auto _ : State) {
        TakeNativeMapSnapshot(*Doc, "Standard", Copy);
        benchmark::DoNotOptimize(Copy.Records.get());
    }
}
BENCHMARK(Snapshot)->Unit(benchmark::kMillisecond);

void FreshSnapshot(benchmark::State& State) {
    for (auto _ : State) {
        TNativeMapSnapshot Copy;
        TakeNativeMapSnapshot(*Doc, "Standard", Copy);
        benchmark::DoNotOptimize(Copy.Records.get());
    }
}
BENCHMARK(FreshSnapshot)->Unit(benchmark::kMillisecond);

// The GUI thread's part; the write is waited for outside the measured time.
void Start(benchmark::State& State) {
    TRecoveryWriter Writer(RecoverySlotFor(Folder.string(), 1, 1));
    const TRecoveryRecord Written = Record();
    for (auto _ : State) {
        if (!Writer.Start(*Doc, "Standard", Written))
            State.SkipWithError("a write was still running");
        State.PauseTiming();
        Writer.Wait();
        State.ResumeTiming();
    }
    if (Writer.LastFailure())
        State.SkipWithError(Writer.LastFailure()->c_str());
}
BENCHMARK(Start)->Unit(benchmark::kMillisecond);

void StartAndWrite(benchmark::State& State) {
    TRecoveryWriter Writer(RecoverySlotFor(Folder.string(), 1, 2));
    const TRecoveryRecord Written = Record();
    for (auto _ : State) {
        Writer.Start(*Doc, "Standard", Written);
        Writer.Wait();
    }
}
BENCHMARK(StartAndWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Folder = std::filesystem::temp_directory_path() / "orvandel-recovery-bench";
    TMapDocument Full;
    BuildFullMap(Full);
    Doc = &Full;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code Ignored;
    std::filesystem::remove_all(Folder, Ignored);
    return 0;
}
