#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

#include <filesystem>

#include "GenerationTestSupport.h"
#include "RecordingPlugin.h"
#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"

namespace {

class GeneratorHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir.AddPlugin(RECORDER_PLUGIN, "Recorder.dll");
        Dir.AddPlugin(NO_GENERATE_PLUGIN, "NoGenerate.dll");
        Dir.AddPlugin(NO_STARTPLANETS_PLUGIN, "Test.dll");
        Dir.AddPlugin(NO_UNIT_PLUGIN, "NoUnit.dll");
        SetProgressSink(&Sink);
    }
    void TearDown() override { SetProgressSink(nullptr); }
    // What the recording plug-in the host loaded from DLLs has seen.
    TRecordedCalls& Recorded() { return RecordedCalls(Dir); }
    // Counted by the recording plug-ins in a file beside the template file.
    int InitializeCalls() const {
        std::ifstream Log(AppDir + "Orvandel.CFG.initialized");
        int Count = 0;
        for (std::string Line; std::getline(Log, Line);)
            Count += Line == "Initialize";
        return Count;
    }
    std::string LoadError(const std::string& Name) {
        try {
            Host.Load(Name, Doc);
        } catch (const std::runtime_error& Error) {
            return Error.what();
        }
        return "";
    }
    // Doc holding Count empty planets (no map of a test needs more than their number).
    static void CommitPlanets(TMapDocument& Into, uint32_t Count) {
        TMapImage Image;
        Image.GalaxySize = 100;
        Image.Planets.resize(Count);
        Into.Commit(std::move(Image), nullptr, {});
    }

    TTempAppDir Dir;
    const std::string AppDir = Dir.Path();
    TGeneratorHost Host{AppDir};
    TMapDocument Doc;
    TRecordingSink Sink;
};

// The plug-in writes the document's own table and counters; the counters' addresses are
// those of the document's accessors.
void ExpectBoundTo(const TRecordedCalls& Calls, const TMapDocument& Doc) {
    EXPECT_EQ(Calls.Planets, Doc.Planets());
    EXPECT_EQ(Calls.RaceCount, &Doc.Counters().RaceCount);
    EXPECT_EQ(Calls.PlanetCount, &Doc.Counters().PlanetCount);
    EXPECT_EQ(Calls.Retries, &Doc.Counters().Retries);
    EXPECT_EQ(Calls.GalaxySize, &Doc.Counters().GalaxySize);
    EXPECT_EQ(Calls.GalaxyHalfSize, &Doc.Counters().GalaxyHalfSize);
}

TEST_F(GeneratorHostTest, InitializeReceivesTheDocumentsAddresses) {
    Host.Load("Recorder.dll", Doc);
    ASSERT_TRUE(Host.Loaded());
    EXPECT_EQ(Host.Name(), "Recorder.dll");
    EXPECT_EQ(Host.BoundDocument(), &Doc);
    const TRecordedCalls& Calls = Recorded();
    EXPECT_EQ(Calls.InitializeCalls, 1);
    ExpectBoundTo(Calls, Doc);
    EXPECT_EQ(std::string(Calls.TemplateFile), AppDir + "Orvandel.CFG");
    EXPECT_EQ(std::string(Calls.ReservedText), "");
    EXPECT_EQ(Calls.Callback, reinterpret_cast<void*>(&ProgressCallback));
}

// Every call that writes a document binds it first, so a host serves whichever document it
// is given; Bind alone does the same, and without a plug-in it does nothing.
TEST_F(GeneratorHostTest, CallsBindTheDocumentTheyAreGiven) {
    TMapDocument Other;
    Host.Bind(Other);
    EXPECT_EQ(Host.BoundDocument(), nullptr);
    EXPECT_EQ(InitializeCalls(), 0);
    Host.Load("Recorder.dll", Doc);
    ASSERT_TRUE(Host.Generate(Other, "ok"));
    ExpectBoundTo(Recorded(), Other);
    EXPECT_EQ(Host.BoundDocument(), &Other);
    ASSERT_TRUE(Host.AddPlanet(Doc, "t", 0, 0, 1, 1));
    ExpectBoundTo(Recorded(), Doc);
    Host.Bind(Other);
    ExpectBoundTo(Recorded(), Other);
    EXPECT_EQ(Host.BoundDocument(), &Other);
    EXPECT_EQ(InitializeCalls(), 4);
    Host.Unload();
    EXPECT_EQ(Host.BoundDocument(), nullptr);
}

// A load takes the reader's table over without a copy, but never while a plug-in keeps the
// table's address: then the records are copied into it. An adopted generation moves the
// table, and the host hands the plug-in the new address at once.
TEST_F(GeneratorHostTest, TheBoundTableNeverMovesUnderThePlugin) {
    const auto ImageOfOnePlanet = [] {
        TMapImage Image;
        Image.GalaxySize = 100;
        Image.Planets.resize(1);
        Image.Planets[0].Number = 1;
        return Image;
    };
    TMapImage Image = ImageOfOnePlanet();
    const TPlanetRecord* Read = Image.Planets.data();
    Doc.Commit(std::move(Image), nullptr, {});
    EXPECT_EQ(Doc.Planets(), Read); // nobody kept the old address: adopted

    Host.Load("Recorder.dll", Doc);
    const TPlanetRecord* Bound = Doc.Planets();
    Doc.Commit(ImageOfOnePlanet(), nullptr, {});
    EXPECT_EQ(Doc.Planets(), Bound);
    EXPECT_EQ(Doc.Planet(0).Number, 1);
    ExpectBoundTo(Recorded(), Doc);

    TMapDocument Fresh;
    ASSERT_TRUE(Host.Generate(Fresh, "ok"));
    Doc.AdoptGenerated(Fresh);
    Host.Bind(Doc);
    ExpectBoundTo(Recorded(), Doc);
    Fresh.Commit(ImageOfOnePlanet(), nullptr, {}); // Fresh is no longer bound
    ExpectBoundTo(Recorded(), Doc);
}

TEST_F(GeneratorHostTest, ReloadingUnloadsAndInitializesAgain) {
    Host.Load("Recorder.dll", Doc);
    Host.Load("Recorder.dll", Doc);
    EXPECT_EQ(InitializeCalls(), 2);
    EXPECT_TRUE(LibraryIsMapped(Dir.DllPath("Recorder.dll")));
    // The optional GeneratorUnit may be missing.
    Host.Load("NoUnit.dll", Doc);
    EXPECT_EQ(InitializeCalls(), 3);
    EXPECT_FALSE(LibraryIsMapped(Dir.DllPath("Recorder.dll")));
    EXPECT_EQ(Host.Name(), "NoUnit.dll");
}

// Loading a plug-in drops the map, whether the load succeeds or not.
TEST_F(GeneratorHostTest, EveryLoadClearsTheDocument) {
    for (const char* Name : {"Recorder.dll", "Missing.dll", "NoGenerate.dll", "Test.dll"}) {
        SCOPED_TRACE(Name);
        TMapDocument Generated;
        Doc.AdoptGenerated(Generated); // a new map: loaded and modified
        ASSERT_TRUE(Doc.Modified());
        LoadError(Name);
        EXPECT_FALSE(Doc.Loaded());
        EXPECT_FALSE(Doc.Modified());
    }
}

TEST_F(GeneratorHostTest, MissingLibraryIsReportedWithItsPath) {
    Host.Load("Recorder.dll", Doc);
    EXPECT_EQ(LoadError("Missing.dll"), "Can't load " + AppDir + "DLLs/Missing.dll !");
    EXPECT_FALSE(Host.Loaded());
    EXPECT_EQ(Host.Name(), "");
    EXPECT_EQ(Host.BoundDocument(), nullptr);
    // The previous plug-in went first.
    EXPECT_FALSE(LibraryIsMapped(Dir.DllPath("Recorder.dll")));
}

// The loader's reason travels with the message, apart from it.
TEST_F(GeneratorHostTest, AFailedLoadGivesTheLoadersReason) {
    Dir.WriteFile("DLLs/Broken.dll", "not a library");
    try {
        Host.Load("Broken.dll", Doc);
        FAIL() << "loaded";
    } catch (const EPluginLoadError& Error) {
        EXPECT_EQ(std::string(Error.what()), "Can't load " + AppDir + "DLLs/Broken.dll !");
        EXPECT_NE(Error.Detail.find("Broken.dll"), std::string::npos) << Error.Detail;
        EXPECT_NE(Error.Detail, "");
    }
}

// A plug-in others may change is not run, as ssh treats its keys.
TEST_F(GeneratorHostTest, APluginOthersMayChangeIsRefused) {
    const std::string Path = Dir.DllPath("Recorder.dll");
    for (const auto Mode :
         {std::filesystem::perms::group_write, std::filesystem::perms::others_write}) {
        std::filesystem::permissions(Path, Mode, std::filesystem::perm_options::add);
        try {
            Host.Load("Recorder.dll", Doc);
            ADD_FAILURE() << "loaded";
        } catch (const EPluginLoadError& Error) {
            EXPECT_EQ(std::string(Error.what()), "Can't load " + Path + " !");
            EXPECT_NE(Error.Detail.find("the plug-in may be changed by others"), std::string::npos)
                << Error.Detail;
        }
        EXPECT_FALSE(Host.Loaded());
        EXPECT_FALSE(LibraryIsMapped(Path));
        std::filesystem::permissions(Path, Mode, std::filesystem::perm_options::remove);
    }
    std::filesystem::create_directory(Dir.DllPath("Folder.dll"));
    try {
        Host.Load("Folder.dll", Doc);
        ADD_FAILURE() << "loaded";
    } catch (const EPluginLoadError& Error) {
        EXPECT_EQ(Error.Detail, "the plug-in is not a regular file");
    }
    Host.Load("Recorder.dll", Doc);
    EXPECT_TRUE(Host.Loaded());
}

TEST_F(GeneratorHostTest, MissingEntryPointUnloadsAndNamesItInCapitals) {
    const struct {
        const char* Name;
        const char* Message;
    } Cases[] = {
        {"NoGenerate.dll", "Can't find function NOGENERATE.DLL:GENERATE !\r\n"
                           "Please, contact with DLL producer !"},
        {"Test.dll", "Can't find function TEST.DLL:STARTPLANETS !\r\n"
                     "Please, contact with DLL producer !"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Host.Load("Recorder.dll", Doc);
        const int Before = InitializeCalls();
        EXPECT_EQ(LoadError(Case.Name), Case.Message);
        EXPECT_EQ(InitializeCalls(), Before);
        EXPECT_FALSE(Host.Loaded());
        EXPECT_EQ(Host.Name(), "");
        // No entry point of the refused library stays: every call is the safe "none" again.
        EXPECT_FALSE(Host.Generate(Doc, "ok"));
        EXPECT_EQ(Host.StartPlanets("four"), 0u);
        EXPECT_FALSE(Host.AddPlanet(Doc, "t", 0, 0, 1, 1));
        EXPECT_FALSE(LibraryIsMapped(Dir.DllPath(Case.Name)));
        EXPECT_FALSE(LibraryIsMapped(Dir.DllPath("Recorder.dll")));
    }
}

TEST_F(GeneratorHostTest, CallsAreSafeWithoutAPlugin) {
    CommitPlanets(Doc, 7);
    EXPECT_FALSE(Host.Loaded());
    EXPECT_FALSE(Host.Generate(Doc, "any"));
    EXPECT_EQ(Host.StartPlanets("any"), 0u);
    EXPECT_FALSE(Host.AddPlanet(Doc, "any", 0, 0, 1, 1));
    EXPECT_EQ(Doc.PlanetCount(), 7u);
    EXPECT_EQ(Host.BoundDocument(), nullptr);
}

TEST_F(GeneratorHostTest, BooleansAreReadFromTheLowByte) {
    Host.Load("Recorder.dll", Doc);
    EXPECT_TRUE(Host.Generate(Doc, "ok"));    // 0x12345601
    EXPECT_FALSE(Host.Generate(Doc, "fail")); // 0x7F00
    EXPECT_EQ(std::string(Recorded().LastTemplate), "fail");
    EXPECT_TRUE(Host.AddPlanet(Doc, "t", 0, 0, 1.5, 2.5)); // 1
    EXPECT_FALSE(Host.AddPlanet(Doc, "t", 1, 3, 4, 5));    // 0x100
    EXPECT_EQ(Recorded().LastType, 3);
    EXPECT_EQ(Host.StartPlanets("four"), 4u);
}

TEST_F(GeneratorHostTest, MapLargerThanTheTableIsDropped) {
    Host.Load("Recorder.dll", Doc);
    EXPECT_FALSE(Host.Generate(Doc, "overflow"));
    EXPECT_EQ(Doc.PlanetCount(), 0u);
}

// The planet the plug-in appends comes back as a record; the document keeps its planets and
// its table as they were, for the caller to add the record as an edit step.
TEST_F(GeneratorHostTest, AddPlanetTakesTheRecordBackOutOfTheTable) {
    Host.Load("Recorder.dll", Doc);
    CommitPlanets(Doc, 4);
    const TPlanetRecord Before = Doc.Planet(4);
    const std::optional<TPlanetRecord> Made = Host.AddPlanet(Doc, "t", 0, 2, 3.5, 4.5);
    ASSERT_TRUE(Made);
    EXPECT_EQ(+Made->X, 3.5);
    EXPECT_EQ(+Made->Y, 4.5);
    EXPECT_EQ(+Made->PType, 2);
    EXPECT_EQ(Doc.PlanetCount(), 4u);
    EXPECT_EQ(std::memcmp(&Doc.Planet(4), &Before, sizeof Before), 0);
    EXPECT_FALSE(Doc.Modified());
    // A refused planet leaves nothing behind either.
    EXPECT_FALSE(Host.AddPlanet(Doc, "t", 1, 2, 3.5, 4.5));
    EXPECT_EQ(Doc.PlanetCount(), 4u);
    EXPECT_EQ(std::memcmp(&Doc.Planet(4), &Before, sizeof Before), 0);
}

TEST_F(GeneratorHostTest, FullTableIsNeverHandedToAddPlanets) {
    Host.Load("Recorder.dll", Doc);
    CommitPlanets(Doc, MaxPlanets - 1);
    const std::optional<TPlanetRecord> Last = Host.AddPlanet(Doc, "t", 0, 0, 3, 4);
    ASSERT_TRUE(Last);
    EXPECT_EQ(+Last->X, 3);
    EXPECT_EQ(Recorded().AddPlanetsCalls, 1);
    CommitPlanets(Doc, MaxPlanets);
    EXPECT_FALSE(Host.AddPlanet(Doc, "t", 0, 0, 3, 4));
    EXPECT_EQ(Recorded().AddPlanetsCalls, 1);
    EXPECT_EQ(Doc.PlanetCount(), MaxPlanets);
}

TEST_F(GeneratorHostTest, ProgressCodesReachTheSinkInOrder) {
    Host.Load("Recorder.dll", Doc);
    Sink.Events.clear();
    ASSERT_TRUE(Host.Generate(Doc, "progress"));
    const std::vector<std::string> Expected = {"show",    "1:first line", "2:second line",
                                               "max:250", "pos:125",      "close"};
    EXPECT_EQ(Sink.Events, Expected);
    SetProgressSink(nullptr); // no sink: the codes go nowhere
    EXPECT_TRUE(Host.Generate(Doc, "progress"));
    EXPECT_EQ(Sink.Events, Expected);
}

} // namespace

namespace {

// A library outside DLLs is never loaded, even when the path leads to a real plug-in:
// plug-ins are named by their file names.
TEST_F(GeneratorHostTest, NamesWithAPathAreRefused) {
    Dir.AddPlugin(RECORDER_PLUGIN, "../Outside.dll");
    Host.Load("Recorder.dll", Doc);
    for (const std::string& Name :
         std::vector<std::string>{"../Outside.dll", "sub/../../Outside.dll", "..\\Outside.dll",
                                  AppDir + "Outside.dll", "..", "."}) {
        const std::string Error = LoadError(Name);
        EXPECT_EQ(Error, "Can't load " + Name +
                             " ! A plug-in is named by its file name in the DLLs folder, "
                             "without a path.")
            << Name;
        EXPECT_FALSE(Host.Loaded()) << Name;
        EXPECT_EQ(Host.Name(), "") << Name;
    }
    EXPECT_FALSE(LibraryIsMapped(AppDir + "Outside.dll"));
    EXPECT_EQ(InitializeCalls(), 1) << "only the plug-in of DLLs was initialised";
    EXPECT_TRUE(IsPlainFileName("Recorder.dll"));
    EXPECT_TRUE(IsPlainFileName("my.plugin.dll"));
}

} // namespace
