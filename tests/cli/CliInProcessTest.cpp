// orvandel-cli run in this process: many command lines one after another (as the fuzz target
// runs them), and how often a command reads the settings files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "CliApp.h"
#include "CliTestSupport.h"
#include "core/rules/IniFile.h"

namespace {

// What this process writes to one of its standard streams while the capture lives goes to
// a file instead.
class TStreamCapture {
public:
    TStreamCapture(std::FILE* AStream, const std::string& Path)
        : Stream(AStream), Fd(fileno(AStream)) {
        std::fflush(Stream);
        Saved = dup(Fd);
        const int File = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(File, Fd);
        close(File);
    }
    ~TStreamCapture() {
        std::fflush(Stream);
        dup2(Saved, Fd);
        close(Saved);
    }
    TStreamCapture(const TStreamCapture&) = delete;
    TStreamCapture& operator=(const TStreamCapture&) = delete;

private:
    std::FILE* Stream;
    int Fd;
    int Saved;
};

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

// A working folder in Dir with a generated map of 2 races and 20 planets; the map's path,
// empty when the generation failed.
std::string GenerateSmallMap(TCliFolder& Dir) {
    Dir.MakeWorkingFolder();
    const std::string Map = (Dir.Root() / "g.mgn").string();
    const int Code = RunCli({"--appdir", Dir.Root().string(), "--quiet", "generate", "--template",
                             "Standard", "--size", "1000", "--races", "2", "--planets", "20", Map});
    return Code == 0 ? Map : std::string();
}

// The parser is built once per process: nothing of one command line may reach the next,
// also when the earlier one was refused half-way.
TEST(CliInProcess, NothingOfOneCommandLineReachesTheNext) {
    TCliFolder Dir;
    const std::string Root = Dir.Root().string();
    const std::string Map = GenerateSmallMap(Dir);
    ASSERT_FALSE(Map.empty());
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

// --quiet belongs to its command line: the next one in the same process without it prints
// its warnings again, and one with it prints none.
TEST(CliInProcess, QuietReachesNoOtherCommandLine) {
    TCliFolder Dir;
    const std::string Root = Dir.Root().string();
    const std::string Map = GenerateSmallMap(Dir);
    ASSERT_FALSE(Map.empty());
    for (const bool Quiet : {true, false, true, false}) {
        std::vector<std::string> Arguments = {"--appdir", Root, "check", Map};
        if (Quiet)
            Arguments.insert(Arguments.begin(), "--quiet");
        int Code = -1;
        {
            const TStreamCapture Out(stdout, Dir.Path("out"));
            const TStreamCapture Err(stderr, Dir.Path("err"));
            Code = RunCli(Arguments);
        }
        // A generated map has no race lines yet: one finding, on standard output either way.
        EXPECT_EQ(Code, 1) << Quiet;
        EXPECT_EQ(Dir.Read("out"), "race list: 0 race lines for RaceCount 2 (fewer lines than "
                                   "races)\n")
            << Quiet;
        EXPECT_EQ(Dir.Read("err"), Quiet ? "" : "orvandel-cli: " + Map + ": 1 inconsistency\n")
            << Quiet;
    }
}

} // namespace
