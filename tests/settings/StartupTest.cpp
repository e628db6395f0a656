#include "core/program/Startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "FileBytes.h"
#include "TempFolder.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/rules/Errors.h"

namespace {

class StartupTest : public ::testing::Test {
protected:
    TTempFolder Folder{"settings"};
    std::string AppFolder = Folder.Root().string() + PathDelimiter;
};

TEST_F(StartupTest, WithoutDefinitionsFileEveryValueIsItsDefault) {
    const TProgramCore Core(Folder.Root().string(), false);

    EXPECT_EQ(Core.Settings.AppDir(), AppFolder);
    EXPECT_EQ(Core.Document.PlanetCount(), 0u);
    EXPECT_FALSE(Core.Document.Loaded());
    EXPECT_FALSE(Core.Document.Modified());
    EXPECT_EQ(Core.Document.RaceList().Count(), 0);
    EXPECT_EQ(Core.Document.ProductionNames().Count(), 0);
    EXPECT_FALSE(Core.Host.Loaded());
    EXPECT_EQ(Core.Settings.Definitions().FileName(), AppFolder + "Define.lst");
    EXPECT_EQ(Core.Settings.GalaxyConfig().FileName, AppFolder + "Orvandel.CFG");
    EXPECT_EQ(Core.Settings.GalaxyConfig().TemplateName, "");
    EXPECT_EQ(Core.Settings.GalaxyConfig().TypeIndex, -1);

    const TColors& Colors = Core.Settings.Colors;
    EXPECT_EQ(Colors.Background, 0x000000);
    EXPECT_EQ(Colors.Selected, 0xFFFFFF);
    EXPECT_EQ(Colors.Distance, 8421504);
    EXPECT_EQ(Colors.HomeWorld, 0xFFFF00);
    EXPECT_EQ(Colors.DaughterWorld, 0xFF0000);
    EXPECT_EQ(Colors.Uninhabited, 0x008000);
    EXPECT_EQ(Core.Document.Retries(), 100000);
    EXPECT_FALSE(std::filesystem::exists(AppFolder + "Define.lst")); // reading creates nothing
}

TEST_F(StartupTest, ReadsColoursRetriesAndTheFirstTemplate) {
    WriteFileBytes(AppFolder + "Define.lst",
                   "[colors]\r\nBackGround=$FF\r\nSelected=0x00FF00\r\nDistance=123\r\n"
                   "HW=aqua\r\nDW=\r\nUninhabited=\"-1\"\r\n"
                   "[GenerateParams]\r\nRetries=500\r\n");
    WriteFileBytes(AppFolder + "Orvandel.CFG",
                   "[Spiral]\r\nItem0=S, 1-2, 3, 4, Star\r\n[Other]\r\nItem0=O,1,1,1\r\n");
    const std::uint64_t ReadsBefore = SettingsFileReads();
    const TProgramCore Core(AppFolder, false); // a folder that already ends with the separator
    // The start-up holds the settings: each file is read once.
    EXPECT_EQ(SettingsFileReads() - ReadsBefore, 2u);

    EXPECT_EQ(Core.Settings.AppDir(), AppFolder);
    const TColors& Colors = Core.Settings.Colors;
    EXPECT_EQ(Colors.Background, 255);
    EXPECT_EQ(Colors.Selected, 0x00FF00);
    EXPECT_EQ(Colors.Distance, 123);
    EXPECT_EQ(Colors.HomeWorld, 0xFFFF00); // not a number: the default
    EXPECT_EQ(Colors.DaughterWorld, 0xFF0000);
    EXPECT_EQ(Colors.Uninhabited, -1);
    EXPECT_EQ(Core.Document.Retries(), 500);
    EXPECT_EQ(Core.Settings.GalaxyConfig().TemplateName, "Spiral");
    EXPECT_EQ(Core.Settings.GalaxyConfig().TypeIndex, 0);
    EXPECT_EQ(Core.Settings.GalaxyConfig().TypeName, "Star");

    // After the start-up every read reads the file again.
    WriteFileBytes(AppFolder + "Define.lst", "[GenerateParams]\r\nRetries=9\r\n");
    EXPECT_EQ(Core.Settings.Definitions().ReadInteger("GenerateParams", "Retries", 0), 9);
}

TEST_F(StartupTest, EmptyWorkingFolderMeansTheCurrentFolder) {
    const auto Saved = std::filesystem::current_path();
    std::filesystem::current_path(Folder.Root().string());
    std::unique_ptr<TProgramCore> Core;
    try {
        Core = std::make_unique<TProgramCore>("", false);
    } catch (...) {
        std::filesystem::current_path(Saved);
        throw;
    }
    std::filesystem::current_path(Saved);
    EXPECT_EQ(Core->Settings.AppDir(),
              std::filesystem::path(Folder.Root().string()).string() + PathDelimiter);
}

// A bad first template stopped every start and every command, also those that need no
// template: the settings now start without one and keep the reason.
TEST_F(StartupTest, ABadFirstTemplateDoesNotStopTheStart) {
    WriteFileBytes(AppFolder + "Orvandel.CFG", "[Bad]\r\nHW=many\r\n");
    TProgramCore Core(Folder.Root().string(), false);
    TGalaxyConfig& Config = Core.Settings.GalaxyConfig();
    // The message keeps its text and says where the value stands.
    EXPECT_EQ(Config.LoadProblem,
              "'many' is not a valid integer value\n" + AppFolder + "Orvandel.CFG: [Bad] HW");
    EXPECT_EQ(Config.TemplateName, "");
    EXPECT_THROW(Config.SelectTemplate("Bad"), EConvertError);
}

TEST_F(StartupTest, AnErrorOfTheSettingsPassesOn) {
    // A definitions file above the settings bound is refused with its name and size.
    WriteFileBytes(AppFolder + "Define.lst", "[Colors]\r\n");
    std::filesystem::resize_file(AppFolder + "Define.lst", MaxSettingsFileSize + 1);
    EXPECT_THROW(TProgramCore(Folder.Root().string(), false), std::runtime_error);
    // The hold the failed start-up made is gone: a file changed now reads anew.
    WriteFileBytes(AppFolder + "Define.lst", "[GenerateParams]\r\nRetries=4\r\n");
    const TProgramCore Core(Folder.Root().string(), false);
    EXPECT_EQ(Core.Document.Retries(), 4);
    WriteFileBytes(AppFolder + "Define.lst", "[GenerateParams]\r\nRetries=5\r\n");
    EXPECT_EQ(Core.Settings.Definitions().ReadInteger("GenerateParams", "Retries", 0), 5);
}

TEST_F(StartupTest, MissingDefaultPluginEndsStartUpWithItsPath) {
    try {
        TProgramCore Core(Folder.Root().string(), true);
        FAIL() << "start-up succeeded without Internal.dll";
    } catch (const std::runtime_error& E) {
        EXPECT_EQ(std::string(E.what()),
                  "Can't load " + AppFolder + "DLLs" + PathDelimiter + "Internal.dll !");
    }
}

#ifdef INTERNAL_PLUGIN
TEST_F(StartupTest, LoadsTheDefaultPluginBoundToTheDocumentAndShutDownUnloadsIt) {
    std::filesystem::create_directories(AppFolder + "DLLs");
    const std::string Plugin = AppFolder + "DLLs" + PathDelimiter + "Internal.dll";
    std::filesystem::copy_file(INTERNAL_PLUGIN, Plugin);
    WriteFileBytes(AppFolder + "Define.lst", "[GenerateParams]\r\nRetries=77\r\n");
    {
        TProgramCore Core(Folder.Root().string(), true);
        EXPECT_TRUE(Core.Host.Loaded());
        EXPECT_EQ(Core.Host.Name(), "Internal.dll");
        EXPECT_EQ(Core.Host.BoundDocument(), &Core.Document);
        EXPECT_EQ(Core.Document.Retries(), 77);
        EXPECT_FALSE(Core.Document.Loaded());
    }
    // Shutdown unloaded the plug-in: loading it again is a fresh start of the library.
    TGeneratorHost Host(AppFolder);
    TMapDocument Doc;
    Host.Load("Internal.dll", Doc);
    EXPECT_TRUE(Host.Loaded());
}
#endif

// Two programs' cores side by side are independent: their own settings, documents and
// hosts.
TEST_F(StartupTest, TwoStartsKeepTheirOwnSettings) {
    const TProgramCore First(Folder.Root().string(), false);
    TTempFolder Second("settings");
    WriteFileBytes(Second.Path("Define.lst"), "[GenerateParams]\r\nRetries=3\r\n");
    const TProgramCore Other(Second.Root().string(), false);
    EXPECT_EQ(Other.Settings.Definitions().FileName(), Second.Path("Define.lst"));
    EXPECT_EQ(Other.Document.Retries(), 3);
    EXPECT_EQ(First.Settings.Definitions().FileName(), AppFolder + "Define.lst");
    EXPECT_EQ(First.Document.Retries(), 100000);
}

} // namespace
