// A picture file of the whole galaxy: 100,000 planets painted into 4000 x 4000 pixels and
// written as PNG, as orvandel-cli render and the window's Export picture do, in each of the
// View menu's modes.
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchMaps.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"
#include "core/view/MapFrame.h"
#include "core/view/MapView.h"
#include "gui/painting/MapPicture.h"

namespace {

// Shared body of the four benchmarks below, which differ only in Options. Map, colours and folder
// are set up before the loop, so the measured time covers working out the frame, painting it, and
// encoding and writing the PNG.
void RenderPng4000(benchmark::State& State, const TPaintOptions& Options) {
    TMapDocument Doc;
    FillMixedTable(Doc, 11);
    const TColors Colors;
    QTemporaryDir Dir;
    const QString File = Dir.filePath("map.png");
    // Each pass saves to the same path, so the folder holds one picture however many iterations
    // run.
    for (auto _ : State) {
        const TResult<void, QString> Saved =
            SaveMapPicture(Doc, File, WholeGalaxyFrame(Doc, 4000, 4000), Colors, Options, {});
        if (!Saved)
            State.SkipWithError(Saved.Error().toUtf8().constData());
    }
    // The size has to be read here, while Dir still exists: its destructor deletes the folder with
    // the picture. The counter is a plain value, not divided by the iterations.
    State.counters["bytes"] = static_cast<double>(QFileInfo(File).size());
}

void BM_RenderPng4000(benchmark::State& State) {
    RenderPng4000(State, {});
}
void BM_RenderPng4000ColourByRace(benchmark::State& State) {
    // Options not named in the braces keep their defaults.
    RenderPng4000(State, {.ColourByRace = true});
}
void BM_RenderPng4000Smooth(benchmark::State& State) {
    RenderPng4000(State, {.Smooth = true});
}
void BM_RenderPng4000Both(benchmark::State& State) {
    RenderPng4000(State, {.ColourByRace = true, .Smooth = true});
}

} // namespace

BENCHMARK(BM_RenderPng4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPng4000ColourByRace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPng4000Smooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPng4000Both)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt chooses its platform plug-in while the application object is constructed, so this must
    // come first for the run to need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
