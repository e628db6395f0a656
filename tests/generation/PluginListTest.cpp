// The generator chooser's listing of a DLLs folder: which files are offered, in which order,
// with which description, and that listing leaves the loaded plug-in alone.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "GenerationTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/generation/PluginList.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> FileNames(const std::vector<TPluginInfo>& Plugins) {
    std::vector<std::string> Names;
    for (const TPluginInfo& Plugin : Plugins)
        Names.push_back(Plugin.FileName);
    return Names;
}

TEST(PluginListTest, PluginFileNamesEndInDllWhateverTheCase) {
    const std::pair<const char*, bool> Cases[] = {
        {"Internal.dll", true}, {"LOUD.DLL", true},    {"mixed.Dll", true},
        {"x.dll.bak", false},   {"readme.txt", false}, {".hidden.dll", false},
        {"dll", false},         {".dll", false},       {"a.sdll", false},
    };
    for (const auto& [Name, Expected] : Cases)
        EXPECT_EQ(IsPluginFileName(Name), Expected) << Name;
}

TEST(PluginListTest, OffersOnlyLoadableLibrariesThatDescribeThemselves) {
    TTempAppDir Dir;
    Dir.AddPlugin(RECORDER_PLUGIN, "Recorder.dll");
    Dir.AddPlugin(RECORDER_PLUGIN, "ALSO.DLL");          // upper-case extension
    Dir.AddPlugin(NO_UNIT_PLUGIN, "NoUnit.dll");         // four entry points, no GeneratorUnit
    Dir.AddPlugin(NO_STARTPLANETS_PLUGIN, "Test.dll");   // describes itself, lacks an entry
    Dir.AddPlugin(NULL_UNIT_PLUGIN, "NullUnit.dll");     // GeneratorUnit returns no text
    Dir.AddPlugin(THROWING_UNIT_PLUGIN, "Throwing.dll"); // GeneratorUnit throws
    Dir.AddPlugin(RECORDER_PLUGIN, ".Hidden.dll");       // hidden
    Dir.AddPlugin(RECORDER_PLUGIN, "Recorder.dll.off");  // not *.dll
    Dir.WriteFile("DLLs/Text.dll", "this is not a library\r\n");
    fs::create_directories(Dir.Path() + "DLLs/Folder.dll");

    const std::vector<TPluginInfo> Plugins = ListGeneratorPlugins(Dir.Path() + "DLLs/");
    EXPECT_EQ(FileNames(Plugins),
              (std::vector<std::string>{"ALSO.DLL", "Recorder.dll", "Test.dll"}));
    for (const TPluginInfo& Plugin : Plugins)
        EXPECT_EQ(Plugin.Description, "Recording test generator");
    // Every library is unloaded again after it was asked.
    EXPECT_FALSE(LibraryIsMapped(Dir.DllPath("Recorder.dll")));
    EXPECT_FALSE(LibraryIsMapped(Dir.DllPath("NoUnit.dll")));
}

TEST(PluginListTest, AMissingOrEmptyFolderListsNothing) {
    TTempAppDir Dir;
    EXPECT_TRUE(ListGeneratorPlugins(Dir.Path() + "DLLs/").empty());
    EXPECT_TRUE(ListGeneratorPlugins(Dir.Path() + "Nowhere/").empty());
}

TEST(PluginListTest, ListingKeepsThePluginInUseLoaded) {
    TTempAppDir Dir;
    Dir.AddPlugin(RECORDER_PLUGIN, "Recorder.dll");
    TGeneratorHost Host(Dir.Path());
    TMapDocument Doc;
    Host.Load("Recorder.dll", Doc);
    const std::vector<TPluginInfo> Plugins = ListGeneratorPlugins(Dir.Path() + "DLLs/");
    ASSERT_EQ(Plugins.size(), 1u);
    EXPECT_TRUE(Host.Loaded());
    EXPECT_TRUE(LibraryIsMapped(Dir.DllPath("Recorder.dll")));
    EXPECT_EQ(Host.StartPlanets("four"), 4u); // the loaded instance still answers
}

TEST(PluginListTest, FindsThePluginByNameWithoutRegardToCase) {
    const std::vector<TPluginInfo> Plugins = {{"Alpha.dll", "A"}, {"Internal.dll", "I"}};
    EXPECT_EQ(FindPlugin(Plugins, "internal.DLL"), 1);
    EXPECT_EQ(FindPlugin(Plugins, "Alpha.dll"), 0);
    EXPECT_EQ(FindPlugin(Plugins, ""), -1);
    EXPECT_EQ(FindPlugin(Plugins, "Other.dll"), -1);
}

} // namespace
