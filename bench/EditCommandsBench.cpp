// The edit commands on the clipboard, the arrow keys and the properties panel, on the mixed
// table of 100,000 planets and 10,000 named races: Paste of 10,000 planets (reading the
// clipboard's text, planning and the step) into a map of 90,000, an edit of one field of
// 10,000 selected planets (the editor's checks and the step), and one arrow-key step of
// 10,000 selected planets.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "BenchMaps.h"
#include "core/document/MapDocument.h"
#include "core/editing/PlanetClipboard.h"
#include "core/editing/PlanetNudge.h"
#include "core/editing/PlanetProperties.h"
#include "core/rules/GalaxyConfig.h"

namespace {

constexpr uint32_t Selected = 10000;

// Every tenth planet selected, the others not.
void SelectEveryTenth(TMapDocument& Doc) {
    Doc.ClearSelection();
    for (uint32_t I = 0; I < Doc.PlanetCount(); I += Doc.PlanetCount() / Selected)
        Doc.SetSelected(I, true);
}

void BM_PasteTenThousand(benchmark::State& State) {
    TMapDocument Source;
    FillMixedTable(Source, 1);
    SelectEveryTenth(Source);
    const std::string Text = EncodePlanetClip(CopySelectedPlanets(Source));
    TMapImage Image = MixedTableImage(2);
    Image.Planets.resize(MaxPlanets - Selected);
    TMapDocument Doc;
    CommitBenchMap(Doc, std::move(Image));
    for (auto _ : State) {
        const TResult<TPlanetClip> Clip = DecodePlanetClip(Text, Doc.GalaxySize());
        const TResult<TPastePlan> Plan = PlanPaste(Doc, Clip.Value(), 500, 500);
        Doc.Apply(MakePasteStep(Plan->Planets));
        State.PauseTiming();
        Doc.Undo();
        State.ResumeTiming();
    }
    State.counters["pasted"] = Selected;
}

// A template of three types whose ranges the mixed table's planets break (so every planet
// is checked before and after the edit: the slowest case).
struct TBenchTemplates {
    std::filesystem::path File = std::filesystem::temp_directory_path() /
                                 ("orvandel-bench-" + std::to_string(::getpid()) + ".cfg");
    std::unique_ptr<TGalaxyConfig> Config;
    TBenchTemplates() {
        std::ofstream(File)
            << "[T]\r\nItem0=HW, 100-200, 10-20, 1, Home\r\n"
               "Item1=DW, 1-50, 0-5, 1, Daughter\r\nItem2=Other, 1-9, 0-5, 1, Other\r\n";
        Config = std::make_unique<TGalaxyConfig>(File.string());
        Config->SelectTemplate("T");
    }
    ~TBenchTemplates() {
        Config.reset();
        std::filesystem::remove(File);
    }
};

void BM_PropertyEditTenThousand(benchmark::State& State) {
    TBenchTemplates Templates;
    TMapDocument Doc;
    FillMixedTable(Doc, 1);
    SelectEveryTenth(Doc);
    for (auto _ : State) {
        std::string Text = "5";
        const TFieldProblem Problem =
            CheckPropertyEdit(Doc, TPlanetField::Col, Text, *Templates.Config);
        if (Problem.Field != TPlanetField::None)
            State.SkipWithError(Problem.Text.c_str());
        Doc.Apply(MakePropertyEditStep(Doc, TPlanetField::Col, Text));
        State.PauseTiming();
        Doc.Undo();
        State.ResumeTiming();
    }
    State.counters["edited"] = Doc.CountSelected();
}

void BM_NudgeStepTenThousand(benchmark::State& State) {
    TMapDocument Doc;
    FillMixedTable(Doc, 1);
    SelectEveryTenth(Doc);
    TPlanetNudge Nudge(Doc);
    int64_t Now = 0;
    for (auto _ : State)
        Nudge.NudgeBy(0.5, -0.5, Now += 10); // one burst: every press merges
    State.counters["moved"] = Doc.CountSelected();
    State.counters["steps"] = static_cast<double>(Doc.History().Count());
}

} // namespace

BENCHMARK(BM_PasteTenThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropertyEditTenThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NudgeStepTenThousand)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
