// The generation dialog's core: the templates of every plug-in, the counts a template
// proposes, loading a template's plug-in, and the preview generated on a worker thread into
// a document of its own.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "GenerationTestSupport.h"
#include "RecordingPlugin.h"
#include "StoreCopy.h"
#include "core/document/MapDocument.h"
#include "core/generation/GenerationPreview.h"
#include "core/generation/GeneratorHost.h"
#include "core/generation/TemplateChoice.h"
#include "core/map/MapStore.h"
#include "core/rules/GalaxyConfig.h"

namespace {

const char* const Templates =
    "[Plain]\r\nItem0=H,1,1,0,Home\r\n"
    "[Own]\r\nGenerator=Recorder.dll\r\nRaces=40\r\nPlanets=900\r\nSize=1234.5\r\n"
    "Item0=H,1,1,0,Home\r\n"
    "[Child]\r\nMode=CORRECTION\r\nParent=Own\r\nGenerator=RECORDER.DLL\r\nPlanets=700\r\n"
    "[Loop]\r\nMode=CORRECTION\r\nParent=Loop\r\nGenerator=Recorder.dll\r\n"
    "[Huge]\r\nGenerator=Recorder.dll\r\nRaces=99999\r\nPlanets=5\r\n"
    "[Std]\r\nHW=1\r\nDW=2\r\nItem0=HW,1000,10,0,Home\r\nItem1=DW,500,10,0,Daughter\r\n"
    "Item2=ST,200-800,0.5-5,20,Standard\r\n";

class GenerationPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir.AddPlugin(RECORDER_PLUGIN, "Recorder.dll");
        Dir.AddPlugin(INTERNAL_PLUGIN, "Internal.dll");
        Dir.WriteFile("Orvandel.CFG", Templates);
        Config = std::make_unique<TGalaxyConfig>(Dir.Path() + "Orvandel.CFG");
    }

    TTempAppDir Dir;
    TGeneratorHost Host{Dir.Path()};
    std::unique_ptr<TGalaxyConfig> Config;
    TMapDocument Open;
};

TEST_F(GenerationPreviewTest, ListsEveryTemplateWithItsPlugin) {
    const std::vector<TTemplateChoice> Choices = ListTemplateChoices(*Config);
    ASSERT_EQ(Choices.size(), 6u);
    EXPECT_EQ(Choices[0].Name, "Plain");
    EXPECT_EQ(Choices[0].Generator, "Internal.dll"); // no Generator key
    EXPECT_EQ(Choices[1].Generator, "Recorder.dll");
    EXPECT_EQ(Choices[2].Name, "Child");
    EXPECT_EQ(Choices[2].Generator, "RECORDER.DLL"); // as the file spells it
}

TEST_F(GenerationPreviewTest, ProposesTheTemplatesOwnCountsOrDerivesThem) {
    const struct {
        const char* Template;
        uint32_t StartPlanets;
        double Size;
        uint32_t Races, Planets;
    } Cases[] = {
        {"Own", 3, 1234.5, 40, 900},
        {"Child", 3, 1234.5, 40, 700},    // its own Planets, the rest from its parent
        {"Loop", 3, 900, 25, 250},        // a parent chain coming back to itself ends
        {"Plain", 3, 900, 25, 250},       // 25 races, ten planets each, 60 x sqrt(250)
        {"Plain", 8, 1200, 25, 400},      // at least twice the start planets per race
        {"Huge", 3, 10400, 10000, 30000}, // races within the limit, planets at least the needed
        {"Plain", 200000, 0, 0, 0},       // more than the table holds for one race: see below
    };
    for (const auto& C : Cases) {
        const TProposedCounts Counts = ProposeCounts(*Config, C.Template, C.StartPlanets);
        if (C.StartPlanets > MaxPlanets) {
            EXPECT_EQ(Counts.Races, 1u);
            EXPECT_EQ(Counts.Planets, MaxPlanets);
            continue;
        }
        EXPECT_EQ(Counts.Size, C.Size) << C.Template;
        EXPECT_EQ(Counts.Races, C.Races) << C.Template;
        EXPECT_EQ(Counts.Planets, C.Planets) << C.Template;
        // A proposal passes the generation check.
        EXPECT_GE(uint64_t{Counts.Planets}, uint64_t{Counts.Races} * C.StartPlanets);
        EXPECT_LE(Counts.Planets, MaxPlanets);
    }
}

TEST_F(GenerationPreviewTest, ChoosingATemplateLoadsItsPlugin) {
    Host.Load("Internal.dll", Open);
    TMapDocument Scratch;
    EXPECT_FALSE(LoadTemplatePlugin(Host, *Config, "Plain", Scratch, &Open)); // loaded already
    // The file is found without regard to case, as the template names it.
    EXPECT_TRUE(LoadTemplatePlugin(Host, *Config, "Child", Scratch, &Open));
    EXPECT_EQ(Host.Name(), "Recorder.dll");
    EXPECT_FALSE(LoadTemplatePlugin(Host, *Config, "Own", Scratch, &Open));
    EXPECT_EQ(Host.BoundDocument(), &Open);
    Dir.WriteFile("Orvandel.CFG", "[Gone]\r\nGenerator=Missing.dll\r\n");
    const TGalaxyConfig Other(Dir.Path() + "Orvandel.CFG");
    EXPECT_THROW(LoadTemplatePlugin(Host, Other, "Gone", Scratch, &Open), EOrvandelError);
    EXPECT_FALSE(Host.Loaded());
}

// The preview generates into its own document and leaves the plug-in bound to the document
// it was bound to; the open map keeps every byte.
TEST_F(GenerationPreviewTest, APreviewLeavesTheOpenMapAndItsBindingAlone) {
    Host.Load("Internal.dll", Open);
    ASSERT_TRUE(GenerateInto(Host, Open, "Std", 500, 4, 60));
    const TStoreCopy Before(Open);
    TMapDocument Scratch;
    const TPreviewResult Result = RunPreview(Host, Scratch, {800, 10, 100, "Std", 5});
    ASSERT_FALSE(Result.Problem) << *Result.Problem;
    EXPECT_EQ(Result.Planets.size(), 100u);
    EXPECT_EQ(Result.GalaxySize, 800);
    int Homes = 0;
    for (const TPreviewPlanet& P : Result.Planets) {
        Homes += P.Kind == 0;
        EXPECT_GE(P.X, 0);
        EXPECT_LE(P.X, 800);
    }
    EXPECT_EQ(Homes, 10);
    EXPECT_EQ(Host.BoundDocument(), &Open);
    EXPECT_EQ(Before.FirstDifference(Open), "");
}

TEST_F(GenerationPreviewTest, APreviewThatCannotBeMadeSaysWhy) {
    Host.Load("Recorder.dll", Open);
    TMapDocument Scratch;
    const struct {
        TPreviewRequest Request;
        const char* Problem;
    } Cases[] = {
        {{0, 1, 10, "ab"}, "Size must be a number above 0"},
        {{100, 0, 10, "ab"}, "Races must be 1 - 10000"},
        {{100, 2, 3, "ab"}, "Planets must be 4 - 100000 for 2 races"},
        {{100, 1, 10, "fail"}, "The generator could not make this galaxy"},
        {{100, 1, 10, "bad x"}, "The generator could not make this galaxy"},
    };
    for (const auto& C : Cases) {
        const TPreviewResult Result = RunPreview(Host, Scratch, C.Request);
        ASSERT_TRUE(Result.Problem) << C.Problem;
        EXPECT_EQ(*Result.Problem, C.Problem);
        EXPECT_TRUE(Result.Planets.empty());
        EXPECT_EQ(Host.BoundDocument(), &Open) << C.Problem;
    }
}

// The worker runs the newest request, shows no progress on the GUI's sink, and while it runs
// the plug-in is its alone: a call from another thread waits for the run's end.
TEST_F(GenerationPreviewTest, TheWorkerRunsTheNewestRequestAndOwnsThePluginMeanwhile) {
    Host.Load("Recorder.dll", Open);
    TRecordingSink Sink;
    SetProgressSink(&Sink);
    std::mutex Lock;
    std::vector<TPreviewResult> Results;
    {
        TGenerationPreview Preview(Host, [&](TPreviewResult Result) {
            const std::lock_guard Guard(Lock);
            Results.push_back(std::move(Result));
        });
        // Held by this thread, the plug-in keeps the worker waiting: its requests pile up
        // and only the newest runs.
        {
            const auto Exclusive = Host.Exclusive();
            Preview.Request({100, 1, 10, "progress"});
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Preview.Request({100, 2, 20, "ab"});
            Preview.Request({100, 3, 30, "progress"});
        }
        for (int Wait = 0; Wait < 500; ++Wait) {
            {
                const std::lock_guard Guard(Lock);
                if (!Results.empty() && Results.back().Request.Races == 3)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Preview.Wait();
    }
    SetProgressSink(nullptr);
    ASSERT_GE(Results.size(), 1u);
    ASSERT_LE(Results.size(), 2u); // the first request may have started before the others
    EXPECT_EQ(Results.back().Request.Races, 3u);
    EXPECT_FALSE(Results.back().Problem);
    EXPECT_EQ(Results.back().Planets.size(), 30u);
    for (const TPreviewResult& R : Results)
        EXPECT_NE(R.Request.Races, 2u); // dropped: a newer one came before it ran
    EXPECT_TRUE(Sink.Events.empty());   // the worker's progress reaches no window
    EXPECT_EQ(Host.BoundDocument(), &Open);
}

} // namespace
