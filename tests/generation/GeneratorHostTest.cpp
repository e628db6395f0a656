#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include <filesystem>

#include "GenerationTestSupport.h"
#include "RecordingPlugin.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"

namespace {

class GeneratorHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapStore();
        UnloadGenerator();
        GeneratorName.clear();
        Dir.AddPlugin(RECORDER_PLUGIN, "Recorder.dll");
        Dir.AddPlugin(NO_GENERATE_PLUGIN, "NoGenerate.dll");
        Dir.AddPlugin(NO_STARTPLANETS_PLUGIN, "Test.dll");
        Dir.AddPlugin(NO_UNIT_PLUGIN, "NoUnit.dll");
        AppDir = Dir.Path();
        SetProgressSink(&Sink);
    }
    void TearDown() override {
        SetProgressSink(nullptr);
        UnloadGenerator();
        GeneratorName.clear();
        AppDir.clear();
    }
    TRecordedCalls& Recorded() {
        auto Proc = reinterpret_cast<TRecordedCallsProc>(GeneratorLibrary->Symbol("RecordedCalls"));
        return *Proc();
    }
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
            LoadGenerator(Name);
        } catch (const std::runtime_error& Error) {
            return Error.what();
        }
        return "";
    }

    TTempAppDir Dir;
    TRecordingSink Sink;
};

TEST_F(GeneratorHostTest, InitializeReceivesTheStoreAddresses) {
    LoadGenerator("Recorder.dll");
    ASSERT_TRUE(GeneratorLoaded());
    EXPECT_EQ(GeneratorName, "Recorder.dll");
    const TRecordedCalls& Calls = Recorded();
    EXPECT_EQ(Calls.InitializeCalls, 1);
    EXPECT_EQ(Calls.Planets, Planets);
    EXPECT_EQ(Calls.RaceCount, &RaceCount);
    EXPECT_EQ(Calls.PlanetCount, &PlanetCount);
    EXPECT_EQ(Calls.Retries, &Retries);
    EXPECT_EQ(Calls.GalaxySize, &GalaxySize);
    EXPECT_EQ(Calls.GalaxyHalfSize, &GalaxyHalfSize);
    EXPECT_EQ(std::string(Calls.TemplateFile), AppDir + "Orvandel.CFG");
    EXPECT_EQ(std::string(Calls.ReservedText), "");
    EXPECT_EQ(Calls.Callback, reinterpret_cast<void*>(&ProgressCallback));
}

TEST_F(GeneratorHostTest, ReloadingUnloadsAndInitializesAgain) {
    LoadGenerator("Recorder.dll");
    LoadGenerator("Recorder.dll");
    EXPECT_EQ(InitializeCalls(), 2);
    EXPECT_TRUE(LibraryIsMapped(Dir.DllPath("Recorder.dll")));
    // The optional GeneratorUnit may be missing.
    LoadGenerator("NoUnit.dll");
    EXPECT_EQ(InitializeCalls(), 3);
    EXPECT_FALSE(LibraryIsMapped(Dir.DllPath("Recorder.dll")));
    EXPECT_EQ(GeneratorName, "NoUnit.dll");
}

TEST_F(GeneratorHostTest, EveryLoadClearsTheMapFlags) {
    for (const char* Name : {"Recorder.dll", "Missing.dll", "NoGenerate.dll", "Test.dll"}) {
        SCOPED_TRACE(Name);
        MapLoaded = true;
        MapModified = true;
        LoadError(Name);
        EXPECT_FALSE(MapLoaded);
        EXPECT_FALSE(MapModified);
    }
}

TEST_F(GeneratorHostTest, MissingLibraryIsReportedWithItsPath) {
    LoadGenerator("Recorder.dll");
    EXPECT_EQ(LoadError("Missing.dll"), "Can't load " + AppDir + "DLLs/Missing.dll !");
    EXPECT_EQ(GeneratorLibrary, nullptr);
    EXPECT_FALSE(GeneratorLoaded());
    EXPECT_EQ(GeneratorName, "");
    // The previous plug-in went first.
    EXPECT_FALSE(LibraryIsMapped(Dir.DllPath("Recorder.dll")));
}

// The loader's reason travels with the message, apart from it.
TEST_F(GeneratorHostTest, AFailedLoadGivesTheLoadersReason) {
    Dir.WriteFile("DLLs/Broken.dll", "not a library");
    try {
        LoadGenerator("Broken.dll");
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
            LoadGenerator("Recorder.dll");
            ADD_FAILURE() << "loaded";
        } catch (const EPluginLoadError& Error) {
            EXPECT_EQ(std::string(Error.what()), "Can't load " + Path + " !");
            EXPECT_NE(Error.Detail.find("the plug-in may be changed by others"), std::string::npos)
                << Error.Detail;
        }
        EXPECT_FALSE(GeneratorLoaded());
        EXPECT_FALSE(LibraryIsMapped(Path));
        std::filesystem::permissions(Path, Mode, std::filesystem::perm_options::remove);
    }
    std::filesystem::create_directory(Dir.DllPath("Folder.dll"));
    try {
        LoadGenerator("Folder.dll");
        ADD_FAILURE() << "loaded";
    } catch (const EPluginLoadError& Error) {
        EXPECT_EQ(Error.Detail, "the plug-in is not a regular file");
    }
    LoadGenerator("Recorder.dll");
    EXPECT_TRUE(GeneratorLoaded());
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
        LoadGenerator("Recorder.dll");
        const int Before = InitializeCalls();
        EXPECT_EQ(LoadError(Case.Name), Case.Message);
        EXPECT_EQ(InitializeCalls(), Before);
        EXPECT_EQ(GeneratorLibrary, nullptr);
        EXPECT_EQ(GeneratorName, "");
        EXPECT_EQ(Initialize, nullptr);
        EXPECT_EQ(Generate, nullptr);
        EXPECT_EQ(AddPlanets, nullptr);
        EXPECT_EQ(StartPlanets, nullptr);
        EXPECT_FALSE(LibraryIsMapped(Dir.DllPath(Case.Name)));
        EXPECT_FALSE(LibraryIsMapped(Dir.DllPath("Recorder.dll")));
    }
}

TEST_F(GeneratorHostTest, CallsAreSafeWithoutAPlugin) {
    PlanetCount = 7;
    EXPECT_FALSE(CallGenerate("any"));
    EXPECT_EQ(CallStartPlanets("any"), 0u);
    EXPECT_FALSE(CallAddPlanets("any", 0, 0, 1, 1));
    EXPECT_EQ(PlanetCount, 7u);
}

TEST_F(GeneratorHostTest, BooleansAreReadFromTheLowByte) {
    LoadGenerator("Recorder.dll");
    EXPECT_TRUE(CallGenerate("ok"));    // 0x12345601
    EXPECT_FALSE(CallGenerate("fail")); // 0x7F00
    EXPECT_EQ(std::string(Recorded().LastTemplate), "fail");
    EXPECT_TRUE(CallAddPlanets("t", 0, 0, 1.5, 2.5)); // 1
    EXPECT_FALSE(CallAddPlanets("t", 1, 3, 4, 5));    // 0x100
    EXPECT_EQ(Recorded().LastType, 3);
    EXPECT_EQ(CallStartPlanets("four"), 4u);
}

TEST_F(GeneratorHostTest, MapLargerThanTheTableIsDropped) {
    LoadGenerator("Recorder.dll");
    EXPECT_FALSE(CallGenerate("overflow"));
    EXPECT_EQ(PlanetCount, 0u);
}

TEST_F(GeneratorHostTest, FullTableIsNeverHandedToAddPlanets) {
    LoadGenerator("Recorder.dll");
    PlanetCount = MaxPlanets - 1;
    EXPECT_TRUE(CallAddPlanets("t", 0, 0, 3, 4));
    EXPECT_EQ(PlanetCount, MaxPlanets);
    EXPECT_EQ(+Planets[MaxPlanets - 1].X, 3);
    EXPECT_FALSE(CallAddPlanets("t", 0, 0, 3, 4));
    EXPECT_EQ(Recorded().AddPlanetsCalls, 1);
    EXPECT_EQ(PlanetCount, MaxPlanets);
}

TEST_F(GeneratorHostTest, ProgressCodesReachTheSinkInOrder) {
    LoadGenerator("Recorder.dll");
    Sink.Events.clear();
    ASSERT_TRUE(CallGenerate("progress"));
    const std::vector<std::string> Expected = {"show",    "1:first line", "2:second line",
                                               "max:250", "pos:125",      "close"};
    EXPECT_EQ(Sink.Events, Expected);
    SetProgressSink(nullptr); // no sink: the codes go nowhere
    EXPECT_TRUE(CallGenerate("progress"));
    EXPECT_EQ(Sink.Events, Expected);
}

} // namespace

namespace {

// A library outside DLLs is never loaded, even when the path leads to a real plug-in:
// plug-ins are named by their file names.
TEST_F(GeneratorHostTest, NamesWithAPathAreRefused) {
    Dir.AddPlugin(RECORDER_PLUGIN, "../Outside.dll");
    LoadGenerator("Recorder.dll");
    MapLoaded = true;
    for (const std::string& Name :
         std::vector<std::string>{"../Outside.dll", "sub/../../Outside.dll", "..\\Outside.dll",
                                  AppDir + "Outside.dll", "..", "."}) {
        const std::string Error = LoadError(Name);
        EXPECT_EQ(Error, "Can't load " + Name +
                             " ! A plug-in is named by its file name in the DLLs folder, "
                             "without a path.")
            << Name;
        EXPECT_FALSE(GeneratorLoaded()) << Name;
        EXPECT_EQ(GeneratorName, "") << Name;
        EXPECT_FALSE(MapLoaded);
    }
    EXPECT_FALSE(LibraryIsMapped(AppDir + "Outside.dll"));
    EXPECT_EQ(InitializeCalls(), 1) << "only the plug-in of DLLs was initialised";
    EXPECT_TRUE(IsPlainFileName("Recorder.dll"));
    EXPECT_TRUE(IsPlainFileName("my.plugin.dll"));
}

} // namespace
