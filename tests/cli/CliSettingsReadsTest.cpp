// orvandel-cli run in this process, to count how often a command reads the settings files.
#include <gtest/gtest.h>

#include "CliApp.h"
#include "CliTestSupport.h"
#include "core/rules/IniFile.h"

namespace {

// A huge definitions file once made every command read it a dozen times: one command reads
// Define.lst and Orvandel.CFG once each, whatever it does. (The plug-in reads the template
// file on its own, through its own copy of the rules; those reads are not counted here.)
TEST(CliSettingsReads, EachCommandReadsEachSettingsFileOnce) {
    TCliFolder Dir;
    Dir.MakeWorkingFolder();
    const std::string Root = Dir.Root().string();
    const auto Path = [&](const char* Name) { return (Dir.Root() / Name).string(); };
    const std::vector<std::vector<std::string>> Commands = {
        {"generate", "--template", "Standard", "--size", "1000", "--races", "3", "--planets",
         "30", Path("g.mgn")},
        {"info", Path("g.mgn")},
        {"check", Path("g.mgn")},
        {"convert", Path("g.mgn"), Path("g.mkg")},
        {"convert", Path("g.mkg"), Path("h.mgn")},
        {"append", Path("g.mgn"), Path("h.mgn"), Path("both.mgn")},
        {"templates"},
    };
    for (std::vector<std::string> Arguments : Commands) {
        const std::string Shown = Arguments[0];
        Arguments.insert(Arguments.begin(), {"--appdir", Root, "--quiet"});
        const std::uint64_t Before = SettingsFileReads();
        // A generated map has no race lines yet: check finds that, and append refuses it.
        EXPECT_EQ(RunCli(Arguments), Shown == "check" || Shown == "append" ? 1 : 0) << Shown;
        EXPECT_EQ(SettingsFileReads() - Before, 2u) << Shown;
    }
}

} // namespace
