#include "core/program/Startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "FileBytes.h"
#include "TempFolder.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/rules/Errors.h"

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMapStore(); }
    void TearDown() override {
        ShutDown();
        ResetMapStore();
    }
    TTempFolder Folder{"settings"};
    std::string AppFolder = Folder.Root().string() + PathDelimiter;
};

TEST_F(StartupTest, WithoutDefinitionsFileEveryValueIsItsDefault) {
    PlanetCount = 12;
    MapLoaded = MapModified = true;
    RaceList.Add("\"old\"");
    ProductionNames.Add("a=b");
    Retries = 1;
    StartUp(Folder.Root().string(), false);

    EXPECT_EQ(AppDir, AppFolder);
    EXPECT_EQ(PlanetCount, 0u);
    EXPECT_FALSE(MapLoaded);
    EXPECT_FALSE(MapModified);
    EXPECT_EQ(RaceList.Count(), 0);
    EXPECT_EQ(ProductionNames.Count(), 0);
    EXPECT_FALSE(GeneratorLoaded());
    ASSERT_NE(Definitions, nullptr);
    EXPECT_EQ(Definitions->FileName(), AppFolder + "Define.lst");
    ASSERT_NE(GalaxyConfig, nullptr);
    EXPECT_EQ(GalaxyConfig->FileName, AppFolder + "Orvandel.CFG");
    EXPECT_EQ(GalaxyConfig->TemplateName, "");
    EXPECT_EQ(GalaxyConfig->TypeIndex, -1);

    EXPECT_EQ(BackgroundColor, 0x000000);
    EXPECT_EQ(SelectedColor, 0xFFFFFF);
    EXPECT_EQ(DistanceColor, 8421504);
    EXPECT_EQ(HomeWorldColor, 0xFFFF00);
    EXPECT_EQ(DaughterWorldColor, 0xFF0000);
    EXPECT_EQ(UninhabitedColor, 0x008000);
    EXPECT_EQ(Retries, 100000);
    EXPECT_FALSE(std::filesystem::exists(AppFolder + "Define.lst")); // reading creates nothing
}

TEST_F(StartupTest, ReadsColoursRetriesAndTheFirstTemplate) {
    WriteFileBytes(AppFolder + "Define.lst",
                   "[colors]\r\nBackGround=$FF\r\nSelected=0x00FF00\r\nDistance=123\r\n"
                   "HW=aqua\r\nDW=\r\nUninhabited=\"-1\"\r\n"
                   "[GenerateParams]\r\nRetries=500\r\n");
    WriteFileBytes(AppFolder + "Orvandel.CFG",
                   "[Spiral]\r\nItem0=S, 1-2, 3, 4, Star\r\n[Other]\r\nItem0=O,1,1,1\r\n");
    StartUp(AppFolder, false); // a folder that already ends with the separator

    EXPECT_EQ(AppDir, AppFolder);
    EXPECT_EQ(BackgroundColor, 255);
    EXPECT_EQ(SelectedColor, 0x00FF00);
    EXPECT_EQ(DistanceColor, 123);
    EXPECT_EQ(HomeWorldColor, 0xFFFF00); // not a number: the default
    EXPECT_EQ(DaughterWorldColor, 0xFF0000);
    EXPECT_EQ(UninhabitedColor, -1);
    EXPECT_EQ(Retries, 500);
    EXPECT_EQ(GalaxyConfig->TemplateName, "Spiral");
    EXPECT_EQ(GalaxyConfig->TypeIndex, 0);
    EXPECT_EQ(GalaxyConfig->TypeName, "Star");
}

TEST_F(StartupTest, EmptyWorkingFolderMeansTheCurrentFolder) {
    const auto Saved = std::filesystem::current_path();
    std::filesystem::current_path(Folder.Root().string());
    StartUp("", false);
    std::filesystem::current_path(Saved);
    EXPECT_EQ(AppDir, std::filesystem::path(Folder.Root().string()).string() + PathDelimiter);
}

// A bad first template stopped every start and every command, also those that need no
// template: the store now starts without one and keeps the reason.
TEST_F(StartupTest, ABadFirstTemplateDoesNotStopTheStart) {
    WriteFileBytes(AppFolder + "Orvandel.CFG", "[Bad]\r\nHW=many\r\n");
    StartUp(Folder.Root().string(), false);
    ASSERT_NE(GalaxyConfig, nullptr);
    // The message keeps its text and says where the value stands.
    EXPECT_EQ(GalaxyConfig->LoadProblem,
              "'many' is not a valid integer value\n" + AppFolder + "Orvandel.CFG: [Bad] HW");
    EXPECT_EQ(GalaxyConfig->TemplateName, "");
    EXPECT_THROW(GalaxyConfig->SelectTemplate("Bad"), EConvertError);
}

TEST_F(StartupTest, AnErrorOfTheSettingsReleasesEverythingAndPassesOn) {
    // A definitions file above the settings bound is refused with its name and size.
    WriteFileBytes(AppFolder + "Define.lst", "[Colors]\r\n");
    std::filesystem::resize_file(AppFolder + "Define.lst", MaxSettingsFileSize + 1);
    EXPECT_THROW(StartUp(Folder.Root().string(), false), std::runtime_error);
    EXPECT_EQ(GalaxyConfig, nullptr);
    EXPECT_EQ(Definitions, nullptr);
}

TEST_F(StartupTest, MissingDefaultPluginEndsStartUpWithItsPath) {
    try {
        StartUp(Folder.Root().string(), true);
        FAIL() << "start-up succeeded without Internal.dll";
    } catch (const std::runtime_error& E) {
        EXPECT_EQ(std::string(E.what()),
                  "Can't load " + AppFolder + "DLLs" + PathDelimiter + "Internal.dll !");
    }
    EXPECT_EQ(GalaxyConfig, nullptr);
    EXPECT_EQ(Definitions, nullptr);
    EXPECT_FALSE(GeneratorLoaded());
}

#ifdef INTERNAL_PLUGIN
TEST_F(StartupTest, LoadsTheDefaultPluginLastAndShutDownReleasesAll) {
    std::filesystem::create_directories(AppFolder + "DLLs");
    std::filesystem::copy_file(INTERNAL_PLUGIN,
                               AppFolder + "DLLs" + PathDelimiter + "Internal.dll");
    WriteFileBytes(AppFolder + "Define.lst", "[GenerateParams]\r\nRetries=77\r\n");
    StartUp(Folder.Root().string(), true);
    EXPECT_TRUE(GeneratorLoaded());
    EXPECT_EQ(GeneratorName, "Internal.dll");
    EXPECT_EQ(Retries, 77);

    RaceList.Add("\"r\"");
    GameName = GameFeatures = HomeProduction = DaughterProduction = OtherProduction = "x";
    ShutDown();
    EXPECT_FALSE(GeneratorLoaded());
    EXPECT_EQ(GalaxyConfig, nullptr);
    EXPECT_EQ(Definitions, nullptr);
    EXPECT_EQ(RaceList.Count(), 0);
    EXPECT_EQ(ProductionNames.Count(), 0);
    EXPECT_TRUE(GeneratorName.empty() && AppDir.empty() && GameName.empty() &&
                GameFeatures.empty() && HomeProduction.empty() && DaughterProduction.empty() &&
                OtherProduction.empty());
}
#endif

TEST_F(StartupTest, StartingTwiceReplacesTheSettingsObjects) {
    StartUp(Folder.Root().string(), false);
    TTempFolder Second("settings");
    WriteFileBytes(Second.Path("Define.lst"), "[GenerateParams]\r\nRetries=3\r\n");
    StartUp(Second.Root().string(), false);
    EXPECT_EQ(Definitions->FileName(), Second.Path("Define.lst"));
    EXPECT_EQ(Retries, 3);
}

} // namespace
