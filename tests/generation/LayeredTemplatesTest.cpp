// A plug-in working in the per-user folder generates from the user's templates and the
// installed ones alike: it is given the templates laid over as the program reads them.
#include <gtest/gtest.h>

#include <filesystem>

#include "GenerationTestSupport.h"
#include "TempFolder.h"
#include "core/program/Startup.h"

namespace {

TEST(LayeredTemplatesTest, InternalGeneratesFromTheUsersTemplateAndTheInstalledOnes) {
    TTempAppDir Dir;
    Dir.AddPlugin(INTERNAL_PLUGIN, "Internal.dll");
    // One template of the user's: a correction of an installed one.
    Dir.WriteFile("Orvandel.CFG", "[Mine]\r\nMode=CORRECTION\r\nParent=Standard\r\nHW=2\r\n");
    TTempFolder Installed("installed");
    std::filesystem::copy_file(TEMPLATE_FILE, Installed.Path("Orvandel.CFG"));
    TTempFolder Cache("cache");
    TProgramCore Core(
        TSettingsPlace{Dir.Path(), Installed.WithSeparator(), Cache.Path("Orvandel.CFG")}, true);

    ASSERT_TRUE(GenerateInto(Core.Host, Core.Document, "Standard", 1000, 3, 60));
    EXPECT_EQ(Core.Document.PlanetCount(), 60u);
    ASSERT_TRUE(GenerateInto(Core.Host, Core.Document, "Mine", 1000, 3, 60));
    int HomeWorlds = 0;
    for (uint32_t I = 0; I < Core.Document.PlanetCount(); ++I)
        HomeWorlds += Core.Document.Planets()[I].PType == 0 ? 1 : 0;
    EXPECT_EQ(HomeWorlds, 6) << "two home worlds for each of three races";
    // The plug-in read the laid-over copy: the user's file alone lacks the parent.
    EXPECT_NE(Cache.Read("Orvandel.CFG").find("[Mine]"), std::string::npos);
    EXPECT_NE(Cache.Read("Orvandel.CFG").find("[Standard]"), std::string::npos);
}

} // namespace
