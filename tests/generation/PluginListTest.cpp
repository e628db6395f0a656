// The generator chooser's listing of a DLLs folder: which files are offered, in which order,
// with which description, and that listing leaves the loaded plug-in alone.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <cstdlib>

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

// Opening the chooser ran the constructor of a plug-in anyone could have changed: the
// listing loaded every *.dll without the check that loading a plug-in applies.
TEST(PluginListTest, AFileOthersMayChangeIsListedAsRefusedWithoutBeingLoaded) {
    TTempAppDir Dir;
    Dir.AddPlugin(RECORDER_PLUGIN, "Open.dll");
    Dir.AddPlugin(RECORDER_PLUGIN, "Recorder.dll");
    fs::permissions(Dir.DllPath("Open.dll"), fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::add);
    const std::string Log = Dir.Path() + "load.log";
    ASSERT_EQ(setenv("ORV_TEST_LOAD_LOG", Log.c_str(), 1), 0);
    const std::vector<TPluginInfo> Plugins = ListGeneratorPlugins(Dir.Path() + "DLLs/");
    unsetenv("ORV_TEST_LOAD_LOG");

    ASSERT_EQ(FileNames(Plugins), (std::vector<std::string>{"Open.dll", "Recorder.dll"}));
    EXPECT_FALSE(Plugins[0].Offered());
    EXPECT_EQ(Plugins[0].Description, "");
    EXPECT_EQ(Plugins[0].Refused, UntrustedPluginReason(Dir.DllPath("Open.dll")).value_or(""));
    EXPECT_NE(Plugins[0].Refused.find("the plug-in may be changed by others (mode 0"),
              std::string::npos)
        << Plugins[0].Refused;
    EXPECT_TRUE(Plugins[1].Offered());
    // Only Recorder.dll was loaded.
    std::ifstream Loaded(Log);
    const std::string Lines((std::istreambuf_iterator<char>(Loaded)),
                            std::istreambuf_iterator<char>());
    EXPECT_EQ(Lines, "loaded\n");
    // A refused file is never the plug-in in use nor the first one offered.
    EXPECT_EQ(FindPlugin(Plugins, "Open.dll"), -1);
    EXPECT_EQ(FirstOfferedPlugin(Plugins), 1);
    EXPECT_EQ(FirstOfferedPlugin({Plugins[0]}), -1);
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
