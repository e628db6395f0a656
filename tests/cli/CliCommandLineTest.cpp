// orvandel-cli's command line: each command's own help, global options anywhere, "-" for
// the standard streams, --quiet, JSON output and the exit codes of check.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliTestSupport.h"
#include "Command.h"

namespace {

// Two races with their race lines, one planet of each of three types.
const char* const CleanMap = "Orvandel Save File\r\n"
                             "2\r\n"
                             "Standard\r\n"
                             "Twin Suns\r\n"
                             "KUC\r\n"
                             "1000 3 2 2 Drive Drive Capital\r\n"
                             "\"Alpha\",\"pw-alpha\",\"alpha@example.org\",\"ALT\",\"ZIP\"\r\n"
                             "\"Beta\",\"pw-beta\",\"beta@example.org\",\"ALT\",\"ZIP\"\r\n"
                             "1 1 0 100 100 1000 10 500 100 0 0 0 Alphaworld\r\n"
                             "2 2 0 600 600 1000 10 500 100 0 0 0 Betaworld\r\n"
                             "3 0 3 300 300 150 1 10 5 1 2 3 Rock\r\n";
// One race line for two races, and a planet with an empty name in record 1.
const char* const FaultyMap = "Orvandel Save File\r\n2\r\nStandard\r\ngame\r\nKUC\r\n"
                              "1000 2 2 1 Drive Drive Capital\r\n"
                              "\"Alpha\",\"secret\",\"a@example.org\",\"ALT\",\"ZIP\"\r\n"
                              "1 1 0 100 100 1000 10 500 100 0 0 0 Home\r\n"
                              "2 0 2 10 10 50 1 10 5 0 0 0 \r\n";

// An empty Part is found in any text, so a caller whose expected text may be empty has to test for
// that first, as the usage loop below does.
bool Has(const std::string& Text, const std::string& Part) {
    return Text.find(Part) != std::string::npos;
}

// Each test gets its own object and with it its own folder, so files written by one test are not
// there for the next. Tests write their maps through Dir and start the program through Cli.
class CliCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { Dir.MakeWorkingFolder(); }
    // Input is the name of a file in the folder, not the text itself; its path is handed to RunCli
    // as the source of standard input. Left empty, no input file is named.
    TCliRun Cli(std::vector<std::string> Arguments, const std::string& Input = "") const {
        // The option goes in front of the command, so {"info", "two.mgn"} runs as --appdir ROOT
        // info two.mgn. A test that passes --appdir itself has to call RunCli directly, because a
        // second one is an error.
        Arguments.insert(Arguments.begin(), {"--appdir", Dir.Root().string()});
        return RunCli(Arguments, Dir.Root(), 0, "", Input.empty() ? "" : Dir.Path(Input));
    }
    TCliFolder Dir;
};

// These tests work without the fixture and never call MakeWorkingFolder, so help has to come out
// without a prepared folder.
TEST(CliHelp, EachCommandHasItsOwnHelpHoweverItIsAsked) {
    TCliFolder Dir;
    // None of the file names here exists. In the fourth form -h stands between two of them and
    // must still win: a conversion that really started could not end with 0.
    for (const std::vector<std::string>& Asked :
         std::vector<std::vector<std::string>>{{"help", "convert"},
                                               {"convert", "--help"},
                                               {"convert", "-h"},
                                               {"convert", "a.mgn", "-h", "b.mgn"},
                                               {"--quiet", "convert", "--help"}}) {
        const TCliRun Run = RunCli(Asked, Dir.Root());
        EXPECT_EQ(Run.Code, 0) << Asked[0] << Run.Err;
        // rfind with position 0 can match only at the very start, so this is a "starts with" test;
        // the usage line has to be the first thing printed.
        EXPECT_EQ(Run.Out.rfind("usage: orvandel-cli [--appdir DIR] [--quiet] convert", 0), 0u)
            << Run.Out;
        EXPECT_TRUE(Has(Run.Out, "Exit codes:\n  0 OUTPUT was written")) << Run.Out;
        EXPECT_FALSE(Has(Run.Out, "--template")) << "no other command's options";
    }
    const TCliRun Check = RunCli({"help", "check"}, Dir.Root());
    EXPECT_TRUE(Has(Check.Out, "0 the map is consistent; 1 inconsistencies were found; 2 INPUT"))
        << Check.Out;
    EXPECT_TRUE(Has(Check.Out, "--json")) << Check.Out;

    const TCliRun Overview = RunCli({"help"}, Dir.Root());
    EXPECT_EQ(Overview.Code, 0);
    // The blanks around the name make it match as an entry of the list: "  check " is not found
    // where the word merely ends a sentence or is part of a longer one.
    for (const char* Name :
         {"generate", "convert", "append", "races", "info", "check", "render", "templates"})
        EXPECT_TRUE(Has(Overview.Out, std::string("  ") + Name + " ")) << Name;
    const TCliRun Unknown = RunCli({"help", "frobnicate"}, Dir.Root());
    // Asking help for a command that does not exist counts as a usage error, not as a request for
    // the overview.
    EXPECT_EQ(Unknown.Code, 2);
    EXPECT_TRUE(Has(Unknown.Err, "unknown command \"frobnicate\"")) << Unknown.Err;
}

TEST(CliUsage, AUsageErrorShowsTheCommandsUsageAndWhereItsHelpIs) {
    TCliFolder Dir;
    // One wrong command line with what must be said about it. An empty Usage means that the row
    // makes no demand on a usage line.
    struct Case {
        std::vector<std::string> Arguments;
        std::string Said;  // in the error output
        std::string Usage; // the usage line's start, or the general one
    };
    // The start shared by the usage lines; each row adds its command. For "chek" no command is
    // known, so the general line with COMMAND is expected there.
    const std::string Line = "usage: orvandel-cli [--appdir DIR] [--quiet] ";
    const std::vector<Case> Cases = {
        {{"check"}, "check takes 1 file name, got 0", Line + "check"},
        {{"chek", "a.mgn"},
         "unknown command \"chek\"; did you mean \"check\"?",
         Line + "COMMAND [OPTIONS] [FILE...]"},
        {{"check", "--jsn", "a.mgn"},
         "check has no option --jsn; did you mean \"--json\"?",
         Line + "check"},
        {{"generate", "--template", "Standard", "--size", "abc", "--races", "2", "--planets", "20",
          "out.mgn"},
         "--size needs a number, not \"abc\"",
         Line + "generate"},
        {{"generate", "--template", "Standard", "--size", "100", "--races", "two", "--planets",
          "20", "out.mgn"},
         "--races needs a whole number, not \"two\"",
         Line + "generate"},
        {{"render", "a.mgn", "a.jpg"}, "a.jpg: no picture format matches its extension", ""},
    };
    // Each row runs in the same folder, so a file left behind by one row would show up in the
    // checks of the rows after it.
    for (const Case& C : Cases) {
        const TCliRun Run = RunCli(C.Arguments, Dir.Root());
        EXPECT_EQ(Run.Code, 2) << C.Said << Run.Err;
        EXPECT_TRUE(Has(Run.Err, C.Said)) << Run.Err;
        if (!C.Usage.empty()) {
            EXPECT_TRUE(Has(Run.Err, C.Usage)) << Run.Err;
            // The bound covers the whole error output: the message, the usage and the hint
            // together.
            EXPECT_LE(SplitLines(Run.Err).size(), 6u) << "one usage, not every command's\n"
                                                      << Run.Err;
        }
        EXPECT_EQ(Run.Out, "");
        // Both generate rows name out.mgn as their output, so this proves that the options are
        // judged before anything is written.
        EXPECT_FALSE(Dir.Exists("out.mgn"));
    }
    EXPECT_TRUE(Has(RunCli({"check"}, Dir.Root()).Err, "Try 'orvandel-cli help check'"));
}

// Size counts bytes, which equal columns as long as the texts are plain ASCII. A line of 80
// passes, one of 81 fails and is printed.
TEST(CliHelp, EveryHelpTextFitsAnEightyColumnTerminal) {
    std::vector<std::string> Texts = {OverviewText(), UsageText()};
    // The commands come from the program's own table, so the help of a newly added command is
    // measured without a change here.
    for (const TCommand& Command : Commands())
        Texts.push_back(CommandHelp(Command));
    for (const std::string& Text : Texts)
        for (const std::string& Line : SplitLines(Text))
            EXPECT_LE(Line.size(), 80u) << Line;
}

// RunCli is called directly because Cli would put its own --appdir in front, and the first run
// would then fail as the second one does.
TEST_F(CliCommandLineTest, GlobalOptionsStandBeforeOrAfterTheCommand) {
    Dir.Write("two.mgn", CleanMap);
    const TCliRun After =
        RunCli({"info", "two.mgn", "--appdir", Dir.Root().string(), "--quiet"}, Dir.Root());
    EXPECT_EQ(After.Code, 0) << After.Err;
    // The game name is the result asked for, so --quiet must not remove it.
    EXPECT_TRUE(Has(After.Out, "Game name: Twin Suns")) << After.Out;
    // Both options give the same folder, and the repetition is still refused: the values are not
    // compared.
    const TCliRun Twice = RunCli(
        {"--appdir", Dir.Root().string(), "info", "--appdir", Dir.Root().string(), "two.mgn"},
        Dir.Root());
    EXPECT_EQ(Twice.Code, 2);
    EXPECT_TRUE(Has(Twice.Err, "--appdir given twice")) << Twice.Err;
}

TEST_F(CliCommandLineTest, ADashReadsStandardInputAndWritesStandardOutput) {
    Dir.Write("two.mgn", CleanMap);
    // A dash has no extension to choose a format by, so both methods are named by number.
    const TCliRun Copy = Cli({"convert", "--from", "1", "--to", "1", "-", "-"}, "two.mgn");
    ASSERT_EQ(Copy.Code, 0) << Copy.Err;
    // The comparison is byte for byte, "\r\n" included, so the map must pass through both streams
    // without any translation of line ends.
    EXPECT_EQ(Copy.Out, CleanMap);

    const TCliRun Report = Cli({"convert", "--from", "1", "--to", "3", "-", "-"}, "two.mgn");
    ASSERT_EQ(Report.Code, 0) << Report.Err;
    EXPECT_TRUE(Has(Report.Out, "Twin Suns FULL Report Turn 0")) << Report.Out;

    // Only the input by mask, only the output as a dash.
    const TCliRun ToFile = Cli({"convert", "--from", "1", "-", "copy.mgn"}, "two.mgn");
    ASSERT_EQ(ToFile.Code, 0) << ToFile.Err;
    EXPECT_EQ(Dir.Read("copy.mgn"), CleanMap);
    // If the dash were taken for a plain file name anywhere above, a file of that name would now
    // lie in the folder.
    EXPECT_FALSE(Dir.Exists("-"));

    const TCliRun Info = Cli({"info", "--from", "1", "-"}, "two.mgn");
    ASSERT_EQ(Info.Code, 0) << Info.Err;
    EXPECT_TRUE(Has(Info.Out, "Planets: 3"));
}

// Each row lacks a format that a dash cannot supply, or asks one stream to carry a set of three
// files. All are usage errors and end with 2.
TEST_F(CliCommandLineTest, ADashIsRefusedWhereItCannotWork) {
    Dir.Write("two.mgn", CleanMap);
    struct Case {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    const std::vector<Case> Cases = {
        {{"convert", "-", "out.mgn"}, "- (standard input) has no file name to choose a format"},
        {{"convert", "two.mgn", "-"}, "name the method with --to N"},
        {{"convert", "--to", "2", "two.mgn", "-"}, "an exchange set is three files"},
        {{"convert", "--from", "2", "-", "out.mgn"}, "cannot be read from standard input"},
        {{"render", "two.mgn", "-"}, "name it with --format png or --format svg"},
    };
    for (const Case& C : Cases) {
        // The map is offered on standard input in every row, so a refusal can't come from a
        // missing input.
        const TCliRun Run = Cli(C.Arguments, "two.mgn");
        EXPECT_EQ(Run.Code, 2) << C.Message;
        EXPECT_TRUE(Has(Run.Err, C.Message)) << Run.Err;
        EXPECT_EQ(Run.Out, "");
        // A refused command may leave neither a file named "-" nor the output it was asked for.
        EXPECT_FALSE(Dir.Exists("-"));
        EXPECT_FALSE(Dir.Exists("out.mgn"));
    }
}

TEST_F(CliCommandLineTest, AFailedReadFromStandardInputNamesItAndSendsNothing) {
    // The second line is the file version; the valid maps above have 2 there, so 3 makes the load
    // fail right after the title.
    Dir.Write("bad.mgn", "Orvandel Save File\r\n3\r\n");
    const TCliRun Run = Cli({"convert", "--from", "1", "--to", "1", "-", "-"}, "bad.mgn");
    // The command line itself is in order, so this is a failed conversion with code 1 and not a
    // usage error with code 2.
    EXPECT_EQ(Run.Code, 1);
    EXPECT_TRUE(Has(Run.Err, "Bad file version !")) << Run.Err;
    EXPECT_TRUE(Has(Run.Err, "-: Error encounter while loading map !")) << Run.Err;
    EXPECT_FALSE(Has(Run.Err, "/tmp")) << "no temporary file is named";
    EXPECT_EQ(Run.Out, "");
}

#ifdef ORVANDEL_CLI_RENDERS
TEST_F(CliCommandLineTest, RenderWritesAPictureToStandardOutput) {
    Dir.Write("two.mgn", CleanMap);
    const TCliRun Png =
        Cli({"render", "--format", "png", "--width", "40", "two.mgn", "-"}, "two.mgn");
    ASSERT_EQ(Png.Code, 0) << Png.Err;
    // The PNG signature starts with the byte 0x89 and the letters PNG. The escape ends before the
    // P, which is no hexadecimal digit.
    EXPECT_EQ(Png.Out.substr(0, 4), "\x89PNG");
    const TCliRun Svg = Cli({"render", "--format", "svg", "two.mgn", "map.png"});
    ASSERT_EQ(Svg.Code, 0) << Svg.Err;
    EXPECT_TRUE(Has(Dir.Read("map.png"), "<svg")) << "--format wins over the extension";
}
#endif

// The findings of check go to standard output and the line with their count to standard error.
// Only the latter is dropped by --quiet.
TEST_F(CliCommandLineTest, QuietDropsWarningsButNotErrors) {
    Dir.Write("faulty.mgn", FaultyMap);
    const TCliRun Loud = Cli({"check", "faulty.mgn"});
    EXPECT_TRUE(Has(Loud.Err, "faulty.mgn: 2 inconsistencies")) << Loud.Err;
    const TCliRun Quiet = Cli({"check", "--quiet", "faulty.mgn"});
    // The exit code still tells of the findings when the count line is gone.
    EXPECT_EQ(Quiet.Code, 1);
    EXPECT_EQ(Quiet.Err, "");
    EXPECT_EQ(Quiet.Out, Loud.Out);
    // Here --quiet stands before the command, above it stood after it; a failure is reported all
    // the same.
    const TCliRun Failed = Cli({"--quiet", "info", "absent.mgn"});
    EXPECT_EQ(Failed.Code, 1);
    EXPECT_TRUE(Has(Failed.Err, "absent.mgn: Error encounter while loading map !")) << Failed.Err;
}

// The codes follow diff: 0 for nothing found, 1 for findings, 2 for trouble. A script can so tell
// a faulty map from one that could not be read.
TEST_F(CliCommandLineTest, CheckExitsAsDiffDoes) {
    Dir.Write("clean.mgn", CleanMap);
    Dir.Write("faulty.mgn", FaultyMap);
    Dir.Write("broken.mgn", "Orvandel Save File\r\n3\r\n");
    struct Case {
        std::vector<std::string> Arguments;
        int Code;
    };
    // Neither absent.mgn nor clean.txt is ever written. The last row shows that --json does not
    // change the code of a failed load.
    for (const Case& C : std::vector<Case>{{{"check", "clean.mgn"}, 0},
                                           {{"check", "faulty.mgn"}, 1},
                                           {{"check", "broken.mgn"}, 2},
                                           {{"check", "absent.mgn"}, 2},
                                           {{"check", "clean.txt"}, 2},
                                           {{"check"}, 2},
                                           {{"check", "--json", "broken.mgn"}, 2}})
        EXPECT_EQ(Cli(C.Arguments).Code, C.Code) << C.Arguments.back();
}

TEST_F(CliCommandLineTest, InfoJsonHoldsWhatTheTextHolds) {
    Dir.Write("two.mgn", CleanMap);
    const TCliRun Run = Cli({"info", "--json", "two.mgn"});
    ASSERT_EQ(Run.Code, 0) << Run.Err;
    const nlohmann::json Info = nlohmann::json::parse(Run.Out);
    EXPECT_EQ(Info["file"], "two.mgn");
    EXPECT_EQ(Info["template"], "Standard");
    EXPECT_EQ(Info["game_name"], "Twin Suns");
    EXPECT_EQ(Info["features"], "KUC");
    EXPECT_EQ(Info["galaxy_size"], 1000);
    EXPECT_EQ(Info["planets"], 3);
    EXPECT_EQ(Info["races"], 2);
    EXPECT_EQ(Info["race_lines"], 2);
    // The entries are indexed by planet type, so a type without planets keeps its place: the map
    // has two planets of type 0 and one of type 3, found at index 3.
    ASSERT_EQ(Info["planets_per_type"].size(), 4u);
    EXPECT_EQ(Info["planets_per_type"][0]["name"], "Home world");
    EXPECT_EQ(Info["planets_per_type"][0]["planets"], 2);
    EXPECT_EQ(Info["planets_per_type"][3]["planets"], 1);
    // Index 0 stands for planets without an owner and has no name; race N is at index N. Two races
    // therefore give three entries.
    ASSERT_EQ(Info["planets_per_race"].size(), 3u);
    EXPECT_TRUE(Info["planets_per_race"][0]["name"].is_null());
    EXPECT_EQ(Info["planets_per_race"][0]["planets"], 1);
    EXPECT_EQ(Info["planets_per_race"][2]["name"], "Beta");
    // The race lines hold passwords and mail addresses, and the output must show neither.
    EXPECT_FALSE(Has(Run.Out, "pw-"));
    EXPECT_FALSE(Has(Run.Out, "example.org"));
}

TEST_F(CliCommandLineTest, CheckJsonListsTheFindingsOfTheTextForm) {
    Dir.Write("faulty.mgn", FaultyMap);
    const TCliRun Text = Cli({"check", "faulty.mgn"});
    const TCliRun Run = Cli({"check", "--json", "faulty.mgn"});
    EXPECT_EQ(Run.Code, 1);
    const nlohmann::json Check = nlohmann::json::parse(Run.Out);
    EXPECT_EQ(Check["count"], 2);
    ASSERT_EQ(Check["problems"].size(), 2u);
    // The texts of the findings, one per line and in their order, must give exactly what the text
    // form printed.
    std::string Lines;
    for (const auto& Problem : Check["problems"])
        Lines += Problem["text"].get<std::string>() + "\n";
    EXPECT_EQ(Lines, Text.Out);
    EXPECT_EQ(Check["problems"][0]["kind"], "race list");
    // A fault in the race list belongs to no planet, so it has no record. Records count from 0:
    // the nameless planet 2 is record 1.
    EXPECT_TRUE(Check["problems"][0]["record"].is_null());
    EXPECT_EQ(Check["problems"][1]["record"], 1);

    Dir.Write("clean.mgn", CleanMap);
    const TCliRun Clean = Cli({"check", "--json", "clean.mgn"});
    EXPECT_EQ(Clean.Code, 0);
    EXPECT_EQ(nlohmann::json::parse(Clean.Out)["problems"].size(), 0u);
}

} // namespace

namespace {

// Race files and the command line are UTF-8; the map holds Windows-1252, and what the
// tool prints is UTF-8 again.
TEST_F(CliCommandLineTest, RaceFilesAndOutputAreUtf8TheMapIsWindows1252) {
    Dir.Write("two.mgn", CleanMap);
    // A race takes five lines of the file. The name is written in UTF-8, where U+00EB is the two
    // bytes C3 AB; in Windows-1252 it is the single byte EB.
    Dir.Write("races.txt", "Zo\xC3\xAB\r\npz\r\nz@example.org\r\nALT\r\nZIP\r\n"
                           "Beta\r\npb\r\nb@example.org\r\nALT\r\nZIP\r\n");
    const TCliRun Run =
        Cli({"races", "--game-name", "Caf\xC3\xA9 Cup", "races.txt", "two.mgn", "out.mgn"});
    ASSERT_EQ(Run.Code, 0) << Run.Err;
    const std::vector<std::string> File = SplitLines(Dir.Read("out.mgn"));
    // Index 6 is read below: six header lines come first, with the game name at index 3, then the
    // first race line.
    ASSERT_GE(File.size(), 7u);
    EXPECT_EQ(File[3], "Caf\xE9 Cup");
    EXPECT_EQ(File[6].rfind("\"Zo\xEB\"", 0), 0u) << File[6];

    const TCliRun Info = Cli({"info", "out.mgn"});
    EXPECT_TRUE(Has(Info.Out, "Game name: Caf\xC3\xA9 Cup\n")) << Info.Out;
    EXPECT_TRUE(Has(Info.Out, "  1 Zo\xC3\xAB: 1\n")) << Info.Out;
    // The JSON parser rejects invalid UTF-8, so a bare Windows-1252 byte in the output would
    // already fail here.
    const nlohmann::json Json = nlohmann::json::parse(Cli({"info", "--json", "out.mgn"}).Out);
    EXPECT_EQ(Json["planets_per_race"][1]["name"], "Zo\xC3\xAB");

    // A character the code page lacks is refused with its file and line; nothing is written.
    Dir.Write("polish.txt", "Beta\r\npb\r\nb@example.org\r\nALT\r\nZIP\r\n"
                            "\xC5\x81ukasz\r\npl\r\nl@example.org\r\nALT\r\nZIP\r\n");
    const TCliRun Refused = Cli({"races", "polish.txt", "two.mgn", "refused.mgn"});
    EXPECT_EQ(Refused.Code, 1);
    EXPECT_TRUE(Has(Refused.Err, "polish.txt:6: ")) << Refused.Err;
    EXPECT_TRUE(Has(Refused.Err, "U+0141")) << Refused.Err;
    EXPECT_FALSE(Dir.Exists("refused.mgn"));
}

} // namespace
