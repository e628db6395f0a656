// The generation dialog's preview of a 1,000-race galaxy with the counts the template
// proposes: a request handed to the preview's worker thread until its result is back, as
// the dialog waits for it (budget 150 ms), and the run alone on the calling thread.
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include <benchmark/benchmark.h>

#include "core/document/MapDocument.h"
#include "core/generation/GenerationPreview.h"
#include "core/generation/GeneratorHost.h"
#include "core/generation/TemplateChoice.h"
#include "core/settings/Settings.h"

namespace {

// The working folder's settings and a host with the template's plug-in, bound to an open
// map as in the program.
struct TPreviewBench {
    TSettings Settings{ORVANDEL_APPDIR};
    TMapDocument Open;
    TGeneratorHost Host{ORVANDEL_APPDIR};
    TPreviewRequest Request(const char* Template) {
        TMapDocument Scratch;
        LoadTemplatePlugin(Host, Settings.GalaxyConfig(), Template, Scratch, &Open);
        TPreviewRequest Made;
        // As the dialog proposes them for 1,000 races: ten planets a race (at least twice
        // the start planets), a galaxy of 60 x the square root of the planets.
        Made.Races = 1000;
        Made.Planets = 1000 * std::max<uint32_t>(10, 2 * Host.StartPlanets(Template));
        Made.Size = std::round(60 * std::sqrt(double(Made.Planets)) / 100) * 100;
        Made.Template = Template;
        Made.Retries = 5000;
        return Made;
    }
};

TPreviewBench& Bench() {
    static TPreviewBench Instance;
    return Instance;
}

void BM_PreviewOnWorker(benchmark::State& State, const char* Template) {
    TPreviewBench& B = Bench();
    const TPreviewRequest Request = B.Request(Template);
    std::mutex Lock;
    std::condition_variable Arrived;
    bool Done = false;
    size_t Planets = 0;
    TGenerationPreview Preview(B.Host, [&](TPreviewResult Result) {
        const std::lock_guard Guard(Lock);
        Planets = Result.Problem ? 0 : Result.Planets.size();
        Done = true;
        Arrived.notify_all();
    });
    for (auto _ : State) {
        {
            const std::lock_guard Guard(Lock);
            Done = false;
        }
        Preview.Request(Request);
        std::unique_lock Guard(Lock);
        Arrived.wait(Guard, [&] { return Done; });
    }
    if (Planets != Request.Planets)
        State.SkipWithError("the preview made no map");
    State.counters["planets"] = double(Planets);
}

void BM_PreviewRun(benchmark::State& State, const char* Template) {
    TPreviewBench& B = Bench();
    const TPreviewRequest Request = B.Request(Template);
    TMapDocument Scratch;
    for (auto _ : State) {
        const TPreviewResult Result = RunPreview(B.Host, Scratch, Request);
        benchmark::DoNotOptimize(Result.Planets.data());
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_PreviewOnWorker, Standard1000Races, "Standard")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PreviewOnWorker, Natural1000Races, "Natural")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PreviewOnWorker, Spiral1000Races, "Spiral")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PreviewRun, Standard1000Races, "Standard")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
