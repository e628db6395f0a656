// orvandel-cli run in this process: many command lines one after another (as the fuzz target
// runs them), and how often a command reads the settings files.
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
        {"generate", "--template", "Standard", "--size", "1000", "--races", "3", "--planets", "30",
         Path("g.mgn")},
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

// The parser is built once per process: nothing of one command line may reach the next,
// also when the earlier one was refused half-way.
TEST(CliInProcess, NothingOfOneCommandLineReachesTheNext) {
    TCliFolder Dir;
    Dir.MakeWorkingFolder();
    const std::string Root = Dir.Root().string();
    const std::string Map = (Dir.Root() / "g.mgn").string();
    ASSERT_EQ(RunCli({"--appdir", Root, "--quiet", "generate", "--template", "Standard", "--size",
                      "1000", "--races", "2", "--planets", "20", Map}),
              0);
    struct TCase {
        std::vector<std::string> Arguments;
        int Code;
    };
    const TCase Cases[] = {
        {{"--appdir", Root, "info", "--json", Map, "extra.mgn"}, 2}, // one file too many
        {{"--appdir", Root, "info", Map}, 0},                        // no --json left over
        {{"--appdir", Root, "--appdir", Root, "info", Map}, 2},      // --appdir twice
        {{"--appdir", Root, "info", Map}, 0},
        {{"info", "--help"}, 0},
        {{"--appdir", Root, "info", Map}, 0}, // not help again
        {{"--appdir", Root, "info", "--from"}, 2},
        {{"--appdir", Root, "templates"}, 0}, // no file of an earlier line
        {{"--appdir", Root, "info"}, 2},      // nor here
    };
    for (const TCase& Case : Cases) {
        std::string Shown;
        for (const std::string& Word : Case.Arguments)
            Shown += Word + " ";
        EXPECT_EQ(RunCli(Case.Arguments), Case.Code) << Shown;
    }
}

} // namespace
