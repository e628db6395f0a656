// orvandel-cli run as a process on temporary working folders.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "CliTestSupport.h"
#include "PeakMemory.h"

namespace fs = std::filesystem;

namespace {

// Two races with their race lines, one planet of each type of the template "Standard".
const char* const TwoRaceMap = "Orvandel Save File\r\n"
                               "2\r\n"
                               "Standard\r\n"
                               "Twin Suns\r\n"
                               "KUC\r\n"
                               "1000 4 2 2 Drive Drive Capital\r\n"
                               "\"Alpha\",\"pw-alpha\",\"alpha@example.org\",\"ALT\",\"ZIP\"\r\n"
                               "\"Beta\",\"pw-beta\",\"beta@example.org\",\"ALT\",\"ZIP\"\r\n"
                               "1 1 0 100 100 1000 10 500 100 0 0 0 Alphaworld\r\n"
                               "2 2 0 600 600 1000 10 500 100 0 0 0 Betaworld\r\n"
                               "3 1 1 110 100 500 5 100 50 0 0 0 Alphadw\r\n"
                               "4 0 3 300 300 150 1 10 5 1 2 3 Rock\r\n";

// An exchange set in the layout the import reads (twelve words per owned planet).
const char* const ExchangeMain = "Imported\r\n2\r\n800\r\n3\r\n+KU\r\n"
                                 "\r\n1\r\nGamma\r\npw1\r\ng@example.org\r\nALT\r\nZIP\r\n"
                                 "\r\n2\r\nDelta\r\npw2\r\nd@example.org\r\nALT\r\nZIP\r\n";
// The first two lines are owned planets of twelve words. The last two words are an owner flag and
// the owner's index counted from 0, so "1 0" means race 1, Gamma, and "1 1" means race 2, Delta.
// The unowned Stone ends with a single 0 and has eleven words. Resources stand before size here
// ("10 1000"), while a native map writes size first. AppendAddsTheSecondMapsRacesAndPlanets relies
// on that swap.
const char* const ExchangePlanets = "10 20 10 1000 Gamma1 500 100 0 x Drive 1 0\r\n"
                                    "30 40 10 1000 Delta1 500 100 0 x Drive 1 1\r\n"
                                    "50 60 1 50 Stone 10 5 0 x Capital 0\r\n";
// After the template name comes one type number for each line of ExchangePlanets, in the same
// order: Gamma1 and Delta1 are type 0, Stone is type 2. Adding a planet line there needs another
// number here.
const char* const ExchangeTypes = "Standard\r\n0 0 2 ";

// Google Test builds a new fixture object for every test, so each test has its own Dir, and
// settings files that one test overwrites do not reach the next. The helpers are const because
// they change the folder on disk and not the fixture itself.
class CliTest : public ::testing::Test {
protected:
    // This puts the default settings files and the plug-in folder in place before the test body
    // runs. A test that needs other templates or definitions writes its own Orvandel.CFG or
    // Define.lst over them afterwards.
    void SetUp() override { Dir.MakeWorkingFolder(); }

    // Runs with --appdir of the test folder, in the test folder.
    TCliRun Cli(std::vector<std::string> Arguments) const {
        // The option goes before the command name. The tool refuses a second --appdir as a usage
        // error, so a test that names another working folder has to call RunCli directly instead
        // of this helper.
        Arguments.insert(Arguments.begin(), {"--appdir", Dir.Root().string()});
        return RunCli(Arguments, Dir.Root());
    }
    // Races and planets are strings because they are passed on as command line words, which also
    // lets a test hand over refused values. The template needs three start planets per race, so
    // the default of 3 races needs 9 and the 30 planets are plenty. The format follows from the
    // extension of Output, as no --to is given.
    TCliRun Generate(const std::string& Output, const std::string& Races = "3",
                     const std::string& Planets = "30") const {
        return Cli({"generate", "--template", "Standard", "--size", "1000", "--races", Races,
                    "--planets", Planets, Output});
    }
    // Base comes without an extension because the three files belong together by name. Commands
    // are given the .mkg file alone, and the tool finds the .map and .map.defs beside it.
    void WriteExchangeSet(const std::string& Base) const {
        Dir.Write(Base + ".mkg", ExchangeMain);
        Dir.Write(Base + ".map", ExchangePlanets);
        Dir.Write(Base + ".map.defs", ExchangeTypes);
    }
    // The files end their lines with CR LF, yet the tests compare against plain text and exact
    // line counts. They therefore rely on SplitLines dropping the CR and adding no empty line
    // after the last line end.
    std::vector<std::string> Lines(const std::string& Name) const {
        return SplitLines(Dir.Read(Name));
    }

    TCliFolder Dir;
};

// This is a plain TEST without MakeWorkingFolder and without --appdir, so both options have to
// answer in a folder that holds no settings files.
TEST(CliUsage, HelpAndVersionSucceedOnStandardOutput) {
    TCliFolder Dir;
    const TCliRun Help = RunCli({"--help"}, Dir.Root());
    EXPECT_EQ(Help.Code, 0);
    EXPECT_NE(Help.Out.find("usage: orvandel-cli"), std::string::npos);
    EXPECT_EQ(Help.Err, "");
    const TCliRun Version = RunCli({"--version"}, Dir.Root());
    EXPECT_EQ(Version.Code, 0);
    // The version is joined to the text by the compiler, which works only while ORVANDEL_VERSION
    // is defined as a string literal.
    EXPECT_EQ(Version.Out, "orvandel-cli " ORVANDEL_VERSION "\n");
}

// Exit code 2 means the command line itself was not understood, while 1 is left for a well-formed
// command that failed. Scripts can tell the two apart, so a new usage error belongs in this table
// and not among the failures.
TEST(CliUsage, BadCommandLinesExitWithTwoAndTheUsage) {
    TCliFolder Dir;
    // The cases cover a missing or unknown command, an unknown option, an option without its
    // value, too few and too many files, an option of another command (--to with info), a value
    // that is no number, an option given twice and a required option left out. The files named
    // here do not exist. Code 2 therefore also shows that the line is judged before a file is
    // opened, since a missing file gives convert and info a 1.
    const std::vector<std::vector<std::string>> Cases = {
        {},
        {"frobnicate", "a"},
        {"--verbose", "info", "a.mgn"},
        {"--appdir"},
        {"info"},
        {"info", "a.mgn", "b.mgn"},
        {"convert", "a.mgn"},
        {"append", "a.mgn", "b.mgn"},
        {"info", "--to", "1", "a.mgn"},
        {"convert", "--from", "x", "a.mgn", "b.mgn"},
        {"convert", "--from", "1", "--from", "2", "a.mgn", "b.mgn"},
        {"generate", "--template", "Standard", "--size", "10", "--races", "1", "out.mgn"},
        {"generate", "--template", "Standard", "--size", "10", "--races", "1", "--planets"},
        {"templates", "extra"},
    };
    for (const auto& Arguments : Cases) {
        std::string Shown;
        for (const auto& A : Arguments)
            Shown += A + " ";
        const TCliRun Run = RunCli(Arguments, Dir.Root());
        EXPECT_EQ(Run.Code, 2) << Shown;
        EXPECT_NE(Run.Err.find("usage: orvandel-cli"), std::string::npos) << Shown;
        // The usage goes to standard error on a mistake, so a script that reads standard output
        // gets nothing it could take for a result.
        EXPECT_EQ(Run.Out, "") << Shown;
    }
}

TEST_F(CliTest, TemplatesListsTheWorkingFolderTemplates) {
    const TCliRun Run = Cli({"templates"});
    EXPECT_EQ(Run.Code, 0) << Run.Err;
    EXPECT_EQ(Run.Err, "");
    // The whole text is compared, so a change of the listing's layout has to be made here too. The
    // planets per race are the sum of home and daughter worlds, 1 + 2 = 3, and the number before
    // each type is the one a map's planet lines use. Foreign is listed although its plug-in is
    // absent, with the reason in brackets.
    EXPECT_EQ(Run.Out, "Standard\n"
                       "  plug-in: internal.DLL\n"
                       "  planets per race: 3 (1 home world, 2 daughter worlds)\n"
                       "  planet types:\n"
                       "    0 HW Home world\n"
                       "    1 DW Daughter world\n"
                       "    2 A Asteroid field\n"
                       "    3 G Garden\n"
                       "Foreign\n"
                       "  plug-in: Other.dll (not in DLLs: cannot be generated)\n"
                       "  planets per race: 3 (1 home world, 2 daughter worlds)\n"
                       "  planet types:\n"
                       "    0 HW Home world\n");
}

// The lists a shell's completion asks for: the names alone, and the plug-in files (not
// loaded: a Tab must not run a library's code).
TEST_F(CliTest, TemplatesListsNamesAndPluginFilesForScripts) {
    // This replaces the templates that SetUp wrote. "Big Ring" holds a blank and has no items of
    // its own, only a parent. It must still come out as one line, so a script has to split the
    // list at line ends and not at blanks.
    Dir.Write("Orvandel.CFG", "[Standard]\r\nItem0=T,1,1,1,Tiny\r\n[Big Ring]\r\n"
                              "Mode=CORRECTION\r\nParent=Standard\r\n");
    // The content is no library, so the file can appear in the list only if the tool goes by the
    // name and does not load it. The upper case extension shows that case does not matter. The
    // next two files must stay out, one for its extension and one for its leading dot.
    Dir.Write("DLLs/Zeta.DLL", "not a library");
    Dir.Write("DLLs/notes.txt", "");
    Dir.Write("DLLs/.hidden.dll", "");
    const TCliRun Names = Cli({"templates", "--names"});
    EXPECT_EQ(Names.Code, 0) << Names.Err;
    EXPECT_EQ(Names.Out, "Standard\nBig Ring\n");
    const TCliRun Plugins = Cli({"templates", "--plugins"});
    EXPECT_EQ(Plugins.Code, 0) << Plugins.Err;
    // The DLLs folder also holds the plug-in of the default working folder, so the test searches
    // for single names instead of comparing the whole output.
    EXPECT_NE(Plugins.Out.find("Zeta.DLL\n"), std::string::npos) << Plugins.Out;
    EXPECT_EQ(Plugins.Out.find("notes.txt"), std::string::npos) << Plugins.Out;
    EXPECT_EQ(Plugins.Out.find(".hidden"), std::string::npos) << Plugins.Out;
    // Each option selects a different list for the same output, so giving both is a usage error
    // and not two lists in a row.
    EXPECT_EQ(Cli({"templates", "--names", "--plugins"}).Code, 2);
}

// One type range that is no number made templates fail with an empty list; a plug-in file
// that loading would refuse was named as if it could generate.
TEST_F(CliTest, TemplatesListsTheOthersBesideAnUnreadableOneAndSaysWhyAPluginIsRefused) {
    Dir.Write("DLLs/Open.dll", "plug-in");
    // The mode is set with chmod because the umask limits the mode a file is created with but not
    // one set later. Mode 0666 lets group and others write, which is what the tool objects to in
    // the expected text.
    ASSERT_EQ(chmod(Dir.Path("DLLs/Open.dll").c_str(), 0666), 0);
    // A range is split at its minus sign, so "1e-3" is read as the two numbers "1e" and "3", and
    // the message complains of '1e'. The section has no Generator line, so Internal.dll is shown
    // for it. In [Open] the item ends after its third number, which leaves the type without a long
    // name, and its line is just "0 H".
    Dir.Write("Orvandel.CFG", "[Tiny]\r\nItem0=T,1e-3,1,1,Tiny\r\n"
                              "[Open]\r\nGenerator=Open.dll\r\nHW=1\r\nDW=0\r\nItem0=H,1,1,1\r\n");
    const TCliRun Run = Cli({"templates"});
    // An unreadable template is part of the answer and no failure of the command. Its reason
    // stands in the list on standard output, standard error stays empty and the exit code is 0.
    EXPECT_EQ(Run.Code, 0) << Run.Err;
    EXPECT_EQ(Run.Err, "");
    EXPECT_EQ(Run.Out, "Tiny\n"
                       "  plug-in: Internal.dll\n"
                       "  cannot be read: '1e' is not a valid floating point value\n"
                       "    " +
                           Dir.Path("Orvandel.CFG") +
                           ": [Tiny] Item0\n"
                           "Open\n"
                           "  plug-in: Open.dll (not loaded: the plug-in may be changed by others "
                           "(mode 0666); make it writable by its owner only (chmod go-w))\n"
                           "  planets per race: 1 (1 home world, 0 daughter worlds)\n"
                           "  planet types:\n"
                           "    0 H\n");
}

// The command line is well formed, so a bad working folder gives 1 and not 2. RunCli is called
// directly because Cli would add a second --appdir, and the test would then meet the usage error
// instead.
TEST_F(CliTest, MissingWorkingFolderFails) {
    const TCliRun Run = RunCli({"--appdir", Dir.Path("nowhere"), "info", "a.mgn"}, Dir.Root());
    EXPECT_EQ(Run.Code, 1);
    EXPECT_NE(Run.Err.find("does not exist"), std::string::npos) << Run.Err;
    // A file where the folder should be was said not to exist.
    Dir.Write("a-file", "x");
    const TCliRun File = RunCli({"--appdir", Dir.Path("a-file"), "info", "a.mgn"}, Dir.Root());
    EXPECT_EQ(File.Code, 1);
    EXPECT_NE(File.Err.find("working folder \"" + Dir.Path("a-file") + "\" is not a folder"),
              std::string::npos)
        << File.Err;
}

TEST(CliWorkingFolder, WithoutDefinitionsHereItWorksInThePerUserFolder) {
    // The tool sits in the build's ready working folder, which seeds the per-user folder.
    TCliFolder Dir;
    // No --appdir is given and the current folder has no Define.lst, which is the condition for
    // falling back to the per-user folder. The relative name new.mgn still counts from the current
    // folder, as the check after the run shows.
    const TCliRun Run = RunCli({"generate", "--template", "Standard", "--size", "1000", "--races",
                                "2", "--planets", "20", "new.mgn"},
                               Dir.Root());
    ASSERT_EQ(Run.Code, 0) << Run.Err;
    EXPECT_TRUE(Dir.Exists("new.mgn"));
    // The settings have to come from the per-user folder without being copied to where the user
    // happens to stand.
    EXPECT_FALSE(Dir.Exists("Define.lst"));
}

TEST_F(CliTest, GenerateWritesANewGameWithTheDefaults) {
    const TCliRun Run = Generate("new.mgn");
    ASSERT_EQ(Run.Code, 0) << Run.Err;
    EXPECT_EQ(Run.Err, "") << "no progress when standard error is no terminal";
    EXPECT_EQ(Run.Out, "");
    const auto File = Lines("new.mgn");
    // The asserted minimum stops the test before the lines below index past the end of a short
    // file. Six is the number of header lines: mark, version, template, game name, features and
    // the line of counts. One line per planet follows.
    ASSERT_GE(File.size(), 6u + 30u);
    EXPECT_EQ(File[0], "Orvandel Save File");
    EXPECT_EQ(File[2], "Standard");
    EXPECT_EQ(File[3], "game");
    EXPECT_EQ(File[4], "KUC");
    // The numbers are galaxy size, planets, races and race lines. The last is 0 because a
    // generated map has three races but no lines with their names yet. The file therefore ends
    // after 6 + 30 lines, and check and append object to such a map.
    EXPECT_EQ(File[5], "1000 30 3 0 Drive Drive Capital");
    EXPECT_EQ(File.size(), 6u + 30u);
}

TEST_F(CliTest, GenerateShowsProgressOnATerminal) {
    // Standard error has to be a terminal for progress to appear, so this goes through
    // RunCliOnTerminal and builds the full command line itself.
    // GenerateWritesANewGameWithTheDefaults covers the other side, where standard error must stay
    // empty.
    const TCliRun Run =
        RunCliOnTerminal({"--appdir", Dir.Root().string(), "generate", "--template", "Standard",
                          "--size", "1000", "--races", "3", "--planets", "30", "new.mgn"},
                         Dir.Root());
    ASSERT_EQ(Run.Code, 0) << Run.Err;
    EXPECT_NE(Run.Err.find('\r'), std::string::npos) << Run.Err;
    EXPECT_NE(Run.Err.find("100%"), std::string::npos) << Run.Err;
    EXPECT_TRUE(Dir.Exists("new.mgn"));
}

TEST_F(CliTest, GenerateFindsTheTemplateWithoutRegardToCase) {
    const TCliRun Run = Cli({"generate", "--template", "STANDARD", "--size", "1000", "--races", "2",
                             "--planets", "20", "new.mgn"});
    ASSERT_EQ(Run.Code, 0) << Run.Err;
    // The map records the name as Orvandel.CFG writes it and not as it was typed, so later
    // commands find the template under one spelling.
    EXPECT_EQ(Lines("new.mgn")[2], "Standard");
}

TEST_F(CliTest, GenerateWritesTheFormatTheOutputMaskOrToSelects) {
    // The upper case extension still matches the *.mkg mask, while the two companion files get
    // lower case extensions.
    ASSERT_EQ(Generate("set.MKG").Code, 0);
    EXPECT_TRUE(Dir.Exists("set.map"));
    EXPECT_TRUE(Dir.Exists("set.map.defs"));
    EXPECT_EQ(Lines("set.MKG")[0], "game");

    // No save mask matches .dat, so the format has to come from --to. Without it the same output
    // name would be a usage error, as OutputWithoutAMatchingMaskListsTheFormats shows for .xyz.
    const TCliRun Run = Cli({"generate", "--template", "Standard", "--size", "1000", "--races", "2",
                             "--planets", "20", "--to", "1", "plain.dat"});
    ASSERT_EQ(Run.Code, 0) << Run.Err;
    EXPECT_EQ(Lines("plain.dat")[0], "Orvandel Save File");
}

// A number out of range is a refused request (1); a value that is no number at all is a
// usage error (2).
TEST_F(CliTest, RefusedGenerationRequestsWriteNothing) {
    struct Case {
        std::string Size, Races, Planets, Message;
        // Refusal with 1 is the usual case, so rows leave the code out and only the values that
        // are no number at all set 2.
        int Code = 1;
    };
    // The rows sit just outside the limits: 0 and 10001 for races from 1 to 10 000, and 100001 for
    // at most 100 000 planets. The last row is within the fixed limits but needs 10 races times 3
    // start planets, so 1 planet is below the minimum of 30. The negative values also show that a
    // word beginning with a minus sign is taken as the option's value.
    const std::vector<Case> Cases = {
        {"0", "3", "30", "galaxy size"},
        {"-1", "3", "30", "galaxy size"},
        {"abc", "3", "30", "--size needs a number, not \"abc\"", 2},
        {"1000", "0", "30", "from 1 to 10 000 races"},
        {"1000", "10001", "30", "from 1 to 10 000 races"},
        {"1000", "many", "30", "--races needs a whole number, not \"many\"", 2},
        {"1000", "3", "100001", "planets available"},
        {"1000", "3", "-5", "planets available"},
        {"1000", "3", "", "--planets needs a whole number, not \"\"", 2},
        {"1000", "10", "1", "planets available"}, // fewer than the races' start planets
    };
    for (const Case& C : Cases) {
        const std::string Shown = C.Size + " " + C.Races + " " + C.Planets;
        const TCliRun Refused = Cli({"generate", "--template", "Standard", "--size", C.Size,
                                     "--races", C.Races, "--planets", C.Planets, "refused.mgn"});
        EXPECT_EQ(Refused.Code, C.Code) << Shown;
        EXPECT_NE(Refused.Err.find(C.Message), std::string::npos) << Shown << Refused.Err;
        EXPECT_FALSE(Dir.Exists("refused.mgn")) << Shown;
    }
}

TEST_F(CliTest, GenerateNeedsATemplateOfTheChosenGenerator) {
    const TCliRun Missing = Cli({"generate", "--template", "Nowhere", "--size", "1000", "--races",
                                 "1", "--planets", "10", "out.mgn"});
    EXPECT_EQ(Missing.Code, 1);
    EXPECT_NE(Missing.Err.find("\"Nowhere\" is not in Orvandel.CFG"), std::string::npos)
        << Missing.Err;
    // The refusal also lists the templates that do exist, so the user can correct the name without
    // a second command.
    EXPECT_NE(Missing.Err.find("Standard, Foreign"), std::string::npos) << Missing.Err;

    // The named plug-in exists and could be loaded, but the template belongs to another one, so
    // the request is refused for the mismatch.
    const TCliRun Foreign = Cli({"generate", "--template", "Foreign", "--generator", "Internal.dll",
                                 "--size", "1000", "--races", "1", "--planets", "10", "out.mgn"});
    EXPECT_EQ(Foreign.Code, 1);
    EXPECT_NE(Foreign.Err.find("meant for generator Other.dll, not Internal.dll"),
              std::string::npos)
        << Foreign.Err;

    // "other.dll" differs from the template's "Other.dll" in case alone. The run gets past the
    // mismatch check and fails at loading, which shows that the comparison ignores case.
    const TCliRun Unloadable =
        Cli({"generate", "--template", "Foreign", "--generator", "other.dll", "--size", "1000",
             "--races", "1", "--planets", "10", "out.mgn"});
    EXPECT_EQ(Unloadable.Code, 1);
    EXPECT_NE(Unloadable.Err.find("Can't load "), std::string::npos) << Unloadable.Err;
    // Without --generator the template's own plug-in is loaded.
    const TCliRun OwnPlugin = Cli({"generate", "--template", "Foreign", "--size", "1000", "--races",
                                   "1", "--planets", "10", "out.mgn"});
    EXPECT_EQ(OwnPlugin.Code, 1);
    // The plug-in's name in the load message proves that the tool took it from the template, since
    // this command line does not mention it.
    EXPECT_NE(OwnPlugin.Err.find("Other.dll !"), std::string::npos) << OwnPlugin.Err;
    EXPECT_FALSE(Dir.Exists("out.mgn"));
}

// A plug-in that ended the process inside an entry point (exit(0) inside Generate,
// _exit(0), exit(0) while the request was checked or in Initialize) made the tool exit 0
// with nothing written, so an old file at the target looked like fresh output; one that
// wrote past the planet table changed the tool's memory unseen.
TEST_F(CliTest, APluginThatEndsTheProgramFailsTheGeneration) {
    std::filesystem::copy_file(RECORDER_PLUGIN, Dir.Root() / "DLLs" / "Recorder.dll");
    std::filesystem::copy_file(EXIT_IN_INITIALIZE_PLUGIN,
                               Dir.Root() / "DLLs" / "ExitInInitialize.dll");
    // The four Recorder.dll sections are alike except for their names, so the template name is
    // what tells that test plug-in how to misbehave. Renaming a section here without changing the
    // plug-in would make its case test nothing. The last section uses a separate plug-in because
    // its exit comes in Initialize.
    Dir.Write("Orvandel.CFG", "[exit]\r\nGenerator=Recorder.dll\r\nItem0=H,1,1,1,Home\r\n"
                              "[_exit]\r\nGenerator=Recorder.dll\r\nItem0=H,1,1,1,Home\r\n"
                              "[exit at start]\r\nGenerator=Recorder.dll\r\nItem0=H,1,1,1,Home\r\n"
                              "[overrun]\r\nGenerator=Recorder.dll\r\nItem0=H,1,1,1,Home\r\n"
                              "[init]\r\nGenerator=ExitInInitialize.dll\r\nItem0=H,1,1,1,Home\r\n");
    const std::string Ended = "the generator ended the program during the generation; ";
    // Each message is compared whole. For "-" it names standard output instead of a file. The
    // overrun row takes the signal's number from SIGSEGV, which on Linux gives "signal 11
    // (Segmentation fault)".
    const struct {
        std::string Template, Plugin, Output, Message;
    } Cases[] = {
        {"exit", "Recorder.dll", "out.mgn", Ended + "out.mgn not written"},
        {"_exit", "Recorder.dll", "out.mgn", Ended + "out.mgn not written"},
        {"exit at start", "Recorder.dll", "out.mgn", Ended + "out.mgn not written"},
        {"init", "ExitInInitialize.dll", "out.mgn", Ended + "out.mgn not written"},
        {"_exit", "Recorder.dll", "-", Ended + "standard output not written"},
        {"overrun", "Recorder.dll", "out.mgn",
         "the generator stopped the program with signal " + std::to_string(SIGSEGV) +
             " (Segmentation fault) during the generation; out.mgn not written"},
    };
    for (const auto& C : Cases) {
        // The old content is written anew for every case, so each run starts with a file that
        // could be mistaken for fresh output. The comparison at the end of the loop then shows
        // that this very run left it alone.
        Dir.Write("out.mgn", "old");
        // --to 1 is needed for the row that writes to "-", because standard output has no
        // extension from which a mask could choose the format.
        const TCliRun Run =
            Cli({"generate", "--template", C.Template, "--generator", C.Plugin, "--size", "1000",
                 "--races", "1", "--planets", "10", "--to", "1", C.Output});
        EXPECT_EQ(Run.Code, 1) << C.Template;
        if (AddressSanitizerBuild() && C.Template == "overrun") {
            // The address checker reports the fault and exits itself: only the tool's last
            // word is its own.
            EXPECT_NE(Run.Err.find("out.mgn not written\n"), std::string::npos) << Run.Err;
        } else {
            // Full equality also rules out a second message, such as a general saving error or a
            // line of the child process, beside the one that explains what happened.
            EXPECT_EQ(Run.Err, "orvandel-cli: " + C.Message + "\n") << C.Template;
        }
        EXPECT_EQ(Run.Out, "") << C.Template;
        EXPECT_EQ(Dir.Read("out.mgn"), "old") << C.Template;
    }
}

// The plug-in runs apart from the tool, and what it reports still comes as it did: a
// refusal of the request with its exit code, and a map on standard output.
TEST_F(CliTest, AGenerationRunApartKeepsItsMessagesAndOutput) {
    // Ten races of three start planets each need 30 planets, and only 1 is asked for. The message
    // gives the computed lower limit and the template it comes from, so the text changes if the
    // test template's start planets do.
    const TCliRun Refused = Generate("out.mgn", "10", "1");
    EXPECT_EQ(Refused.Code, 1);
    EXPECT_EQ(Refused.Err, "orvandel-cli: --planets 1: from 30 (10 races of template Standard) "
                           "to 100000 planets available\n");
    const TCliRun ToFile = Generate("file.mgn", "2", "20");
    ASSERT_EQ(ToFile.Code, 0) << ToFile.Err;
    const TCliRun ToOutput = Cli({"generate", "--template", "Standard", "--size", "1000", "--races",
                                  "2", "--planets", "20", "--to", "1", "-"});
    ASSERT_EQ(ToOutput.Code, 0) << ToOutput.Err;
    EXPECT_EQ(ToOutput.Err, "");
    // Only the number of lines and the mark are compared, 6 + 20 = 26 lines in both, so the test
    // does not depend on two generations placing the same planets.
    EXPECT_EQ(SplitLines(ToOutput.Out).size(), Lines("file.mgn").size());
    EXPECT_EQ(SplitLines(ToOutput.Out)[0], "Orvandel Save File");
}

// A picture replaced a FIFO or a device with a regular file, and Qt's note about
// XDG_RUNTIME_DIR came with every render.
TEST_F(CliTest, RenderReplacesOnlyARegularFileAndKeepsItsMode) {
#ifndef ORVANDEL_CLI_RENDERS
    // GTEST_SKIP returns from the test body, so nothing below runs in a build without Qt. The code
    // is still compiled there and has to stay valid in both builds.
    GTEST_SKIP() << "this orvandel-cli is built without Qt and renders no pictures";
#endif
    ASSERT_EQ(Generate("map.mgn").Code, 0);
    ASSERT_EQ(mkfifo(Dir.Path("fifo.png").c_str(), 0600), 0);
    // The tool inherits this process's environment, so the variable is removed here to provoke
    // Qt's note. The empty standard error expected further down then means that the note is held
    // back. The variable stays unset for the tests that run later in this process.
    unsetenv("XDG_RUNTIME_DIR");
    const TCliRun Fifo = Cli({"render", "map.mgn", "fifo.png"});
    EXPECT_EQ(Fifo.Code, 1);
    EXPECT_NE(Fifo.Err.find("fifo.png: Is a FIFO, not a regular file"), std::string::npos)
        << Fifo.Err;
    EXPECT_TRUE(std::filesystem::is_fifo(Dir.Path("fifo.png")));

    Dir.Write("old.png", "old");
    // 0640 is unlike the 0644 that a new file gets under the common umask 022, so a picture
    // written to a new file and moved into place without copying the mode would be noticed.
    ASSERT_EQ(chmod(Dir.Path("old.png").c_str(), 0640), 0);
    const TCliRun Kept = Cli({"render", "--width", "64", "--height", "48", "map.mgn", "old.png"});
    EXPECT_EQ(Kept.Code, 0) << Kept.Err;
    EXPECT_EQ(Kept.Err, "");
    struct stat Info {};
    ASSERT_EQ(stat(Dir.Path("old.png").c_str(), &Info), 0);
    // st_mode also holds the file type, and the mask 07777 leaves just the permission bits for the
    // comparison.
    EXPECT_EQ(Info.st_mode & 07777, 0640u);
    EXPECT_NE(Dir.Read("old.png"), "old");
}

TEST_F(CliTest, RenderWithAFormatWritesOnlyTheNameAskedFor) {
#ifndef ORVANDEL_CLI_RENDERS
    GTEST_SKIP() << "this orvandel-cli is built without Qt and renders no pictures";
#endif
    // The picture went to NAME.png first and was then renamed onto NAME: an unrelated
    // pic.png was overwritten and vanished, and a FIFO, a read-only file or a link at NAME
    // was replaced.
    ASSERT_EQ(Generate("map.mgn").Code, 0);
    unsetenv("XDG_RUNTIME_DIR");
    // This is the name the tool would get by adding the format's extension to "pic". Its content
    // must survive a render to the plain name.
    Dir.Write("pic.png", "unrelated");
    const TCliRun Plain = Cli({"render", "--format", "png", "--width", "32", "map.mgn", "pic"});
    ASSERT_EQ(Plain.Code, 0) << Plain.Err;
    EXPECT_EQ(Dir.Read("pic.png"), "unrelated");
    // A PNG file begins with the byte 0x89 followed by the letters PNG, so the comparison starts
    // at the second byte.
    EXPECT_EQ(Dir.Read("pic").substr(1, 3), "PNG");

    ASSERT_EQ(mkfifo(Dir.Path("fifo").c_str(), 0600), 0);
    const TCliRun Fifo = Cli({"render", "--format", "svg", "map.mgn", "fifo"});
    EXPECT_EQ(Fifo.Code, 1);
    EXPECT_NE(Fifo.Err.find("fifo: Is a FIFO, not a regular file"), std::string::npos) << Fifo.Err;
    EXPECT_TRUE(std::filesystem::is_fifo(Dir.Path("fifo")));
    // The refusal must not leave the picture under a name the user did not ask for.
    EXPECT_FALSE(Dir.Exists("fifo.svg"));

    Dir.Write("locked", "keep");
    // Replacing a file by renaming another over it needs write permission on the folder and not on
    // the file, so a read-only target would give no error by itself. The failure expected here
    // means that the tool respects the file's own mode.
    ASSERT_EQ(chmod(Dir.Path("locked").c_str(), 0444), 0);
    EXPECT_EQ(Cli({"render", "--format", "png", "map.mgn", "locked"}).Code, 1);
    EXPECT_EQ(Dir.Read("locked"), "keep");

    Dir.Write("target.svg", "old");
    // The link's target is relative and is resolved from the folder the link stands in. After the
    // render the link must still be a link, with the new picture in the file it points to.
    std::filesystem::create_symlink("target.svg", Dir.Path("link"));
    ASSERT_EQ(Cli({"render", "--format", "svg", "map.mgn", "link"}).Code, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(Dir.Path("link")));
    EXPECT_NE(Dir.Read("target.svg").find("<svg"), std::string::npos);
    EXPECT_FALSE(Dir.Exists("link.svg"));
}

// The loader's reason comes with "Can't load".
TEST_F(CliTest, AnUnloadablePluginGivesTheLoadersReason) {
    Dir.Write("DLLs/Broken.dll", "not a library");
    Dir.Write("Orvandel.CFG", "[T]\r\nGenerator=Broken.dll\r\nItem0=H,1,1,1,Home\r\n");
    const TCliRun Run = Cli({"generate", "--template", "T", "--generator", "Broken.dll", "--size",
                             "1000", "--races", "1", "--planets", "10", "out.mgn"});
    EXPECT_EQ(Run.Code, 1);
    // The opening bracket after the exclamation mark is where the loader's reason is attached.
    // UnLoadable plug-ins that are merely absent are covered by
    // GenerateNeedsATemplateOfTheChosenGenerator.
    EXPECT_NE(Run.Err.find("Broken.dll ! ("), std::string::npos) << Run.Err;
    EXPECT_NE(Run.Err.find("Broken.dll: "), std::string::npos) << Run.Err; // dlerror's text
}

TEST_F(CliTest, OutputWithoutAMatchingMaskListsTheFormats) {
    const TCliRun Run = Generate("out.xyz");
    // The tool cannot tell from this command line which format is meant, so it counts as a usage
    // error and lists the masks and methods that would settle it.
    EXPECT_EQ(Run.Code, 2);
    EXPECT_NE(Run.Err.find("no save format of Define.lst matches \"out.xyz\""), std::string::npos)
        << Run.Err;
    for (const char* Entry :
         {"Save1: method 1, *.mgn, Native maps", "Save2: method 2, *.mkg, Exchange maps",
          "Save3: method 3, *.rep;*.txt, Turn zero report"})
        EXPECT_NE(Run.Err.find(Entry), std::string::npos) << Run.Err;
    EXPECT_FALSE(Dir.Exists("out.xyz"));

    // A file no load mask matches and that does not begin with the native map's mark.
    Dir.Write("in.dat", "Imported\r\n2\r\n1000\r\n0\r\n");
    // A file that no mask matches is judged by its first line. This one looks like an exchange
    // file but lacks the native mark, so the tool does not guess and asks for a format, with the
    // load entries as help.
    const TCliRun Load = Cli({"info", "in.dat"});
    EXPECT_EQ(Load.Code, 2);
    EXPECT_NE(Load.Err.find("Load2: method 2, *.mkg, Exchange maps"), std::string::npos)
        << Load.Err;
    Dir.Write("native.dat", TwoRaceMap); // the native map's mark: read as a native map
    EXPECT_EQ(Cli({"info", "native.dat"}).Code, 0);
    EXPECT_EQ(Cli({"info", "--from", "1", "native.dat"}).Code, 0);
}

TEST_F(CliTest, UnknownMethodNumbersAreRefused) {
    // Both entries match *.mgn but name methods that do not exist, 7 for saving and 3 for loading.
    // Save method 3 is valid, as the report uses it, so the two directions have different ranges.
    Dir.Write("Define.lst", "[Exchange]\r\nSaveCount=1\r\nSave1=7,\"*.mgn\",\"Broken\"\r\n"
                            "LoadCount=1\r\nLoad1=3,\"*.mgn\",\"Broken\"\r\n");
    Dir.Write("in.mgn", TwoRaceMap);
    // Giving --from leaves only the save entry to be looked up, and the second run gives --to to
    // leave only the load entry. Each run can therefore fail for one reason alone.
    const TCliRun Save = Cli({"convert", "--from", "1", "in.mgn", "out.mgn"});
    EXPECT_EQ(Save.Code, 1);
    EXPECT_NE(Save.Err.find("Incorrect number of saving method !"), std::string::npos) << Save.Err;
    const TCliRun Load = Cli({"convert", "--to", "1", "in.mgn", "out.mgn"});
    EXPECT_EQ(Load.Code, 1);
    EXPECT_NE(Load.Err.find("Incorrect number of loading method !"), std::string::npos) << Load.Err;
    // The same kind of wrong number is a usage error when it stands on the command line and an
    // ordinary failure when it comes from Define.lst. Loading accepts methods 1 and 2, saving 1 to
    // 3, so 3 and 4 are the first values past each range.
    EXPECT_EQ(Cli({"convert", "--from", "3", "--to", "1", "in.mgn", "out.mgn"}).Code, 2);
    EXPECT_EQ(Cli({"convert", "--from", "1", "--to", "4", "in.mgn", "out.mgn"}).Code, 2);
    EXPECT_FALSE(Dir.Exists("out.mgn"));
}

TEST_F(CliTest, ConvertWritesEverySaveFormat) {
    Dir.Write("two.mgn", TwoRaceMap);
    ASSERT_EQ(Cli({"convert", "two.mgn", "copy.MGN"}).Code, 0);
    // The copy has to be equal byte for byte, line ends included, so reading and writing a native
    // map may not reformat anything in it. The upper case extension also has to match the mask.
    EXPECT_EQ(Dir.Read("copy.MGN"), TwoRaceMap);

    ASSERT_EQ(Cli({"convert", "two.mgn", "two.mkg"}).Code, 0);
    const auto Main = Lines("two.mkg");
    ASSERT_GE(Main.size(), 5u);
    EXPECT_EQ(Main[0], "Twin Suns");
    // The exchange file writes a plus sign before the features, where the native map has plain
    // KUC. The import takes the sign away again, as ConvertReadsAnExchangeSet checks.
    EXPECT_EQ(Main[4], "+KUC");
    EXPECT_EQ(Lines("two.map").size(), 4u);
    EXPECT_EQ(Lines("two.map.defs")[0], "Standard");

    ASSERT_EQ(Cli({"convert", "two.mgn", "report.txt"}).Code, 0);
    EXPECT_NE(Dir.Read("report.txt").find("Corvantis Twin Suns FULL Report Turn 0"),
              std::string::npos);
}

// After a delete the highest number lies above the count, and a name holds a blank: the
// exchange set would leave planet 9 out and could not be read back. convert says so on
// standard error and writes as before; --strict writes nothing and fails.
TEST_F(CliTest, ConvertToAnExportWarnsOfWhatItLosesAndStrictRefuses) {
    std::string Map = TwoRaceMap;
    // Only the first character of the match is replaced, which turns planet 4 into planet 9 while
    // the header still counts 4 planets. The longer search text is there to hit the planet line
    // and not some other 4.
    Map.replace(Map.find("4 0 3 300"), 1, "9");
    Map.replace(Map.find("Alphadw"), 7, "Alpha dw");
    Dir.Write("holes.mgn", Map);
    const TCliRun Native = Cli({"convert", "holes.mgn", "copy.mgn"});
    ASSERT_EQ(Native.Code, 0) << Native.Err;
    EXPECT_EQ(Native.Err, ""); // the native map holds everything

    const TCliRun Export = Cli({"convert", "holes.mgn", "holes.mkg"});
    ASSERT_EQ(Export.Code, 0) << Export.Err;
    // Messages give the planet's number and its record, and records count from 0. Planet 9 stands
    // on the fourth planet line and is therefore record 3.
    EXPECT_NE(Export.Err.find("warning: will be lost in the exchange files: planet 9 (record 3)"),
              std::string::npos)
        << Export.Err;
    EXPECT_NE(Export.Err.find("warning: can't be read back: planet 3 (record 2): name \"Alpha "
                              "dw\" holds a blank"),
              std::string::npos)
        << Export.Err;
    EXPECT_TRUE(Dir.Exists("holes.map"));

    // The strict message sums up every kind of loss in one sentence. Planet 9 appears twice in it:
    // its number is above the count of 4, and its Col, Cap and Mat of 1, 2 and 3 have no field in
    // the set.
    const TCliRun Strict = Cli({"convert", "--strict", "holes.mgn", "strict.mkg"});
    EXPECT_EQ(Strict.Code, 1);
    EXPECT_NE(Strict.Err.find("strict.mkg: not written (--strict): The exchange files will "
                              "leave out 1 planet (number 9), will bring back 1 planet with "
                              "values reset (planet 9: Col, Cap, Mat) and can't be read back "
                              "(planet 3's name holds a blank)."),
              std::string::npos)
        << Strict.Err;
    EXPECT_FALSE(Dir.Exists("strict.mkg"));
    EXPECT_FALSE(Dir.Exists("strict.map"));
    // A report carries every planet; only the name matters there.
    const TCliRun Report = Cli({"convert", "--strict", "holes.mgn", "holes.rep"});
    // The report is still refused, because of the blank in planet 3's name, so the next check
    // looks for the absence of the other reason and not for success.
    EXPECT_EQ(Report.Code, 1);
    EXPECT_EQ(Report.Err.find("will be lost"), std::string::npos) << Report.Err;
}

// What the planet file has no field for (Col, Cap and Mat; the owner of a planet that is no
// home or daughter world) comes back reset: convert names it, and --strict writes nothing.
TEST_F(CliTest, ConvertNamesTheValuesTheExchangeSetResetsAndStrictRefuses) {
    std::string Map = TwoRaceMap;
    Map.replace(Map.find("4 0 3 300"), 9, "4 2 5 300"); // Rock: race 2, type 5, Col 1 Cap 2 Mat 3
    Dir.Write("rock.mgn", Map);
    const TCliRun Export = Cli({"convert", "rock.mgn", "rock.mkg"});
    ASSERT_EQ(Export.Code, 0) << Export.Err;
    // The message gives the value that comes back first and the present one in brackets. Race
    // becomes 0 because type 5 is neither home world (0) nor daughter world (1), and the owner is
    // kept for those two types alone.
    EXPECT_NE(Export.Err.find("warning: changed by the exchange files: planet 4 (record 3): the "
                              "exchange files bring back Race 0 (not 2), Col 0 (not 1), Cap 0 "
                              "(not 2), Mat 0 (not 3)"),
              std::string::npos)
        << Export.Err;
    const TCliRun Strict = Cli({"convert", "--strict", "rock.mgn", "strict.mkg"});
    EXPECT_EQ(Strict.Code, 1);
    EXPECT_NE(Strict.Err.find("strict.mkg: not written (--strict): The exchange files will bring "
                              "back 1 planet with values reset (planet 4: Race, Col, Cap, Mat)."),
              std::string::npos)
        << Strict.Err;
    EXPECT_FALSE(Dir.Exists("strict.mkg"));
    // The native map and the report carry them.
    EXPECT_EQ(Cli({"convert", "--strict", "rock.mgn", "rock.rep"}).Code, 0);
}

// Planets sharing a number are all written: --strict is no longer refused for a "left out"
// planet, but for the number the set brings it back with.
TEST_F(CliTest, ConvertCountsRepeatedNumbersExactly) {
    std::string Map = TwoRaceMap;
    // The numbers are now 1, 2, 2 and 4 with a count of 4. None is above the count, so no planet
    // is left out. A planet line of the set carries no number, so the two planets cannot both come
    // back as number 2, and one of them is reported.
    Map.replace(Map.find("3 1 1 110"), 1, "2");
    Dir.Write("twice.mgn", Map);
    const TCliRun Strict = Cli({"convert", "--strict", "twice.mgn", "twice.mkg"});
    EXPECT_EQ(Strict.Code, 1);
    EXPECT_EQ(Strict.Err.find("leave out"), std::string::npos) << Strict.Err;
    EXPECT_NE(Strict.Err.find("will bring back 1 planet with another number (number 2)"),
              std::string::npos)
        << Strict.Err;
}

// races, append and generate write exchange sets and reports as convert does: warnings
// first, and with --strict nothing at all.
TEST_F(CliTest, EveryCommandThatWritesAMapWarnsAndKnowsStrict) {
    std::string Map = TwoRaceMap;
    // The replacement is shorter than the 7 characters it takes out, which std::string::replace
    // allows. The next line sets Col, Cap and Mat of Rock to 0, so the blank in the name remains
    // as the one loss to report.
    Map.replace(Map.find("Alphadw"), 7, "New 5");
    Map.replace(Map.find(" 1 2 3 Rock"), 11, " 0 0 0 Rock");
    Dir.Write("blank.mgn", Map);
    // A race file has five lines per race: name, password, mail address and the two option words.
    // The two races here match the map's RaceCount of 2.
    Dir.Write("races.txt", "Alpha\npa\na@x\nALT\nZIP\nBeta\npb\nb@x\nALT\nZIP\n");
    const std::string Blank = "planet 3 (record 2): name \"New 5\" holds a blank";
    // The output name is missing from both rows because the loop adds it as the last word and then
    // exchanges it. Appending the map to itself keeps the base's planets first, so the blank name
    // is still record 2 in both commands.
    const std::vector<std::vector<std::string>> Commands = {{"races", "races.txt", "blank.mgn"},
                                                            {"append", "blank.mgn", "blank.mgn"}};
    for (const auto& Command : Commands) {
        SCOPED_TRACE(Command[0]);
        std::vector<std::string> Arguments = Command;
        Arguments.push_back("out.mkg");
        const TCliRun Run = Cli(Arguments);
        ASSERT_EQ(Run.Code, 0) << Run.Err;
        EXPECT_NE(Run.Err.find("warning: can't be read back: " + Blank), std::string::npos)
            << Run.Err;
        Arguments.back() = "strict.mkg";
        // --strict has to follow the command's name, which is the first word. Cli receives its
        // arguments by value and adds --appdir to its own copy, so this position stays right for
        // the later calls.
        Arguments.insert(Arguments.begin() + 1, "--strict");
        const TCliRun Strict = Cli(Arguments);
        EXPECT_EQ(Strict.Code, 1);
        EXPECT_NE(Strict.Err.find("strict.mkg: not written (--strict)"), std::string::npos)
            << Strict.Err;
        EXPECT_FALSE(Dir.Exists("strict.mkg"));
        EXPECT_FALSE(Dir.Exists("strict.map"));
        // The native map carries the name.
        Arguments.back() = "strict.mgn";
        EXPECT_EQ(Cli(Arguments).Code, 0);
    }

    // A generated map whose other planets produce an item the definitions do not know.
    std::string Definitions = TestDefineLst;
    // The count of 20 is the length of "DefaultOther=Capital", 12 + 1 + 7. A change of that line
    // in TestDefineLst needs a change of both the search text and this number.
    Definitions.replace(Definitions.find("DefaultOther=Capital"), 20, "DefaultOther=Shields");
    Dir.Write("Define.lst", Definitions);
    const TCliRun Generated = Generate("new.mkg");
    ASSERT_EQ(Generated.Code, 0) << Generated.Err;
    EXPECT_NE(Generated.Err.find("warning: production: OtherProduction \"Shields\" is not a "
                                 "production item of the definitions"),
              std::string::npos)
        << Generated.Err;
    // Generate has no parameter for --strict, so the command is spelled out with the same size,
    // races and planets as the run above.
    const TCliRun Strict = Cli({"generate", "--strict", "--template", "Standard", "--size", "1000",
                                "--races", "3", "--planets", "30", "strict.mkg"});
    EXPECT_EQ(Strict.Code, 1);
    EXPECT_NE(Strict.Err.find("strict.mkg: not written (--strict): The exchange files will write "
                              "empty production names"),
              std::string::npos)
        << Strict.Err;
    EXPECT_FALSE(Dir.Exists("strict.mkg"));
    const TCliRun Help = Cli({"help", "generate"});
    EXPECT_NE(Help.Out.find("--strict"), std::string::npos) << Help.Out;
}

TEST_F(CliTest, ConvertReadsAnExchangeSet) {
    WriteExchangeSet("imp");
    const TCliRun Run = Cli({"convert", "imp.mkg", "imp.mgn"});
    ASSERT_EQ(Run.Code, 0) << Run.Err;
    const auto File = Lines("imp.mgn");
    ASSERT_EQ(File.size(), 6u + 2u + 3u);
    EXPECT_EQ(File[3], "Imported");
    EXPECT_EQ(File[4], "KU");
    // The galaxy size 800 and the counts come from the set: 3 planets and 2 races. The second 2 is
    // the number of race lines, which the import builds from the race blocks.
    EXPECT_EQ(File[5], "800 3 2 2 Drive Drive Capital");
    EXPECT_EQ(File[6], "\"Gamma\",\"pw1\",\"g@example.org\",\"ALT\",\"ZIP\"");
}

TEST_F(CliTest, DamagedInputsFailWithTheLoadersMessages) {
    struct Case {
        std::string Text, Message;
    };
    const std::vector<Case> Cases = {
        {"Orvandel Save File \r\n2\r\n", "Doesn't Orvandel Map-file !"},
        {"Orvandel Save File\r\n3\r\n", "Bad file version !"},
        {"Orvandel Save File\r\n2\r\nStandard\r\ngame\r\nK\r\n10 1 0 0 A B C\r\n"
         "1 0 2 1,5 1 50 1 1 1 0 0 0 Comma\r\n",
         "bad.mgn: line 7: bad number in planet 1"},
        // 1e395 written out: too large for any real.
        {"Orvandel Save File\r\n2\r\nStandard\r\ngame\r\nK\r\n10 1 0 0 A B C\r\n"
         "1 0 2 1" +
             std::string(400, '0') + "e-5 1 50 1 1 1 0 0 0 Huge\r\n",
         "bad.mgn: line 7: bad number in planet 1"},
    };
    for (const Case& C : Cases) {
        Dir.Write("bad.mgn", C.Text);
        // An output that already exists is the harder case: the input must be read completely
        // before the old file is touched.
        Dir.Write("out.mgn", "old");
        const TCliRun Run = Cli({"convert", "bad.mgn", "out.mgn"});
        EXPECT_EQ(Run.Code, 1) << C.Text;
        EXPECT_NE(Run.Err.find(C.Message), std::string::npos) << Run.Err;
        EXPECT_NE(Run.Err.find("bad.mgn: Error encounter while loading map !"), std::string::npos)
            << Run.Err;
        EXPECT_EQ(Dir.Read("out.mgn"), "old");
    }
    // check exits as diff does: 2 for a map it could not read, 1 only for findings.
    const TCliRun Missing = Cli({"check", "absent.mgn"});
    EXPECT_EQ(Missing.Code, 2);
    // The expected words come from the system's own text for the error number, so the test does
    // not fix a spelling that differs between C libraries.
    EXPECT_NE(Missing.Err.find("absent.mgn: " + std::generic_category().message(ENOENT)),
              std::string::npos)
        << Missing.Err;
    EXPECT_EQ(Missing.Out, "");
}

TEST_F(CliTest, FailedWritesReportAndKeepWhatWasThere) {
    Dir.Write("two.mgn", TwoRaceMap);
    // The folder of the output does not exist. The tool has to report that with the output's name
    // and may not create the folder, which is checked last.
    const TCliRun NoFolder = Cli({"convert", "two.mgn", Dir.Path("missing/out.mgn")});
    EXPECT_EQ(NoFolder.Code, 1);
    EXPECT_NE(NoFolder.Err.find("out.mgn: " + std::generic_category().message(ENOENT)),
              std::string::npos)
        << NoFolder.Err;
    EXPECT_NE(NoFolder.Err.find("Error encounter while saving map !"), std::string::npos);
    EXPECT_FALSE(Dir.Exists("missing"));

    // A folder under the output's name must be neither replaced nor written into, and the error is
    // the one for a folder and not a general failure.
    fs::create_directory(Dir.Root() / "taken.mgn");
    const TCliRun Folder = Cli({"convert", "two.mgn", "taken.mgn"});
    EXPECT_EQ(Folder.Code, 1);
    EXPECT_NE(Folder.Err.find("taken.mgn: " + std::generic_category().message(EISDIR)),
              std::string::npos)
        << Folder.Err;
    EXPECT_TRUE(fs::is_directory(Dir.Root() / "taken.mgn"));

    // A report needs a race line per race: the writer refuses and the old report stays.
    Dir.Write("short.mgn", "Orvandel Save File\r\n2\r\nStandard\r\ngame\r\nK\r\n"
                           "100 1 2 1 A B C\r\n\"Solo\",\"\",\"\",\"\",\"\"\r\n"
                           "1 1 0 1 1 1000 10 1 1 0 0 0 One\r\n");
    Dir.Write("old.rep", "previous report");
    // The map has a RaceCount of 2 but a single race line. The refusal comes from the content and
    // not from the disk, and even then the earlier report has to stay whole.
    const TCliRun Short = Cli({"convert", "short.mgn", "old.rep"});
    EXPECT_EQ(Short.Code, 1);
    EXPECT_NE(Short.Err.find("fewer race lines"), std::string::npos) << Short.Err;
    EXPECT_EQ(Dir.Read("old.rep"), "previous report");
}

TEST_F(CliTest, AWriteThatFailsHalfwayLeavesTheOldOutput) {
    Dir.Write("two.mgn", TwoRaceMap);
    for (const char* Output : {"old.mgn", "old.rep"}) {
        Dir.Write(Output, "previous contents");
        // The last argument limits the size of the files the tool may write, where the other calls
        // leave it out or pass 0. The map text is several times longer than 100 bytes, so writing
        // begins and then fails with EFBIG, which imitates a disk that fills up midway.
        const TCliRun Run = RunCli({"--appdir", Dir.Root().string(), "convert", "two.mgn", Output},
                                   Dir.Root(), 100);
        EXPECT_EQ(Run.Code, 1) << Output;
        EXPECT_NE(Run.Err.find(std::string(Output) + ": " + std::generic_category().message(EFBIG)),
                  std::string::npos)
            << Run.Err;
        EXPECT_NE(Run.Err.find("Error encounter while saving map !"), std::string::npos) << Run.Err;
        EXPECT_EQ(Dir.Read(Output), "previous contents");
    }
    size_t Files = 0;
    for ([[maybe_unused]] const auto& Entry : fs::directory_iterator(Dir.Root()))
        ++Files;
    // The six entries are two.mgn, old.mgn and old.rep plus Define.lst, Orvandel.CFG and the DLLs
    // folder, which counts once because the iterator does not descend. A new entry in the default
    // working folder changes this number.
    EXPECT_EQ(Files, 6u) << "no temporary file left beside the outputs";
}

TEST_F(CliTest, AppendAddsTheSecondMapsRacesAndPlanets) {
    Dir.Write("two.mgn", TwoRaceMap);
    WriteExchangeSet("imp");
    const TCliRun Run = Cli({"append", "two.mgn", "imp.mkg", "both.mgn"});
    ASSERT_EQ(Run.Code, 0) << Run.Err;
    const auto File = Lines("both.mgn");
    // Six header lines, 2 + 2 race lines and 4 + 3 planets make 17 lines. Race lines fill indexes
    // 6 to 9 and planets begin at 10, so the first appended planet is at 10 + 4 = 14.
    ASSERT_EQ(File.size(), 6u + 4u + 7u);
    EXPECT_EQ(File[3], "Twin Suns") << "the base map's settings stay";
    // The size stays at the base map's 1000 although the appended set says 800, while planets,
    // races and race lines are added up.
    EXPECT_EQ(File[5], "1000 7 4 4 Drive Drive Capital");
    EXPECT_EQ(File[9], "\"Delta\",\"pw2\",\"d@example.org\",\"ALT\",\"ZIP\"");
    // Gamma's home world: number after the base's 4 planets, race after its 2 races.
    EXPECT_EQ(File[14].rfind("5 3 0 10 20 1000 10 500 100 0 0 0 Gamma1", 0), 0u) << File[14];

    // A map may be appended to itself. Its own planets and races are then renumbered like those of
    // any other map, giving 8 planets and 4 races.
    ASSERT_EQ(Cli({"append", "two.mgn", "two.mgn", "twice.mgn"}).Code, 0);
    EXPECT_EQ(Lines("twice.mgn")[5], "1000 8 4 4 Drive Drive Capital");
}

TEST_F(CliTest, AppendRefusesAMapWithoutItsRaceLines) {
    Generate("bare.mgn"); // three races, no race lines yet
    Dir.Write("two.mgn", TwoRaceMap);
    // Race lines belong to races by their position. The second map's lines would land in the
    // places of the three unnamed races, so the command refuses. The message names two.mgn because
    // the failure appears while that map is being added.
    const TCliRun Run = Cli({"append", "bare.mgn", "two.mgn", "both.mgn"});
    EXPECT_EQ(Run.Code, 1);
    EXPECT_NE(Run.Err.find("No enought races in loaded map !"), std::string::npos) << Run.Err;
    EXPECT_NE(Run.Err.find("two.mgn: Error encounter while loading map !"), std::string::npos);
    EXPECT_FALSE(Dir.Exists("both.mgn"));
}

TEST_F(CliTest, InfoSummarisesTheMapWithoutPasswords) {
    Dir.Write("two.mgn", TwoRaceMap);
    const TCliRun Run = Cli({"info", "two.mgn"});
    ASSERT_EQ(Run.Code, 0) << Run.Err;
    // Every type and race gets a line, also with a count of 0, such as Asteroid field. Alpha owns
    // planets 1 and 3 and therefore counts 2, and the unowned Rock is counted under race 0. Both
    // groups add up to the 4 planets.
    EXPECT_EQ(Run.Out, "Template: Standard\n"
                       "Game name: Twin Suns\n"
                       "Features: KUC\n"
                       "Home production: Drive\n"
                       "Daughter production: Drive\n"
                       "Other production: Capital\n"
                       "Galaxy size: 1000\n"
                       "Planets: 4\n"
                       "Races: 2\n"
                       "Race lines: 2\n"
                       "Planets per type:\n"
                       "  0 Home world: 2\n"
                       "  1 Daughter world: 1\n"
                       "  2 Asteroid field: 0\n"
                       "  3 Garden: 1\n"
                       "Planets per race:\n"
                       "  0 (no owner): 1\n"
                       "  1 Alpha: 2\n"
                       "  2 Beta: 1\n");
    // The map holds passwords and mail addresses in its race lines. These two searches state the
    // rule on its own, so it survives if someone updates the expected text above.
    EXPECT_EQ(Run.Out.find("pw-"), std::string::npos);
    EXPECT_EQ(Run.Out.find("example.org"), std::string::npos);
}

TEST_F(CliTest, InfoAndCheckShowRacesAndTypesOutsideTheirLists) {
    Dir.Write("odd.mgn", "Orvandel Save File\r\n2\r\nStandard\r\nodd\r\nK\r\n"
                         "1000 3 1 2 A B C\r\n"
                         "\"One\",\"\",\"\",\"\",\"\"\r\n\"Extra\",\"\",\"\",\"\",\"\"\r\n"
                         "1 1 0 1 1 1000 10 1 1 0 0 0 P1\r\n"
                         "2 0 9 1 1 10 1 1 1 0 0 0 P2\r\n"
                         "3 0 2 1 1 10 1 1 1 0 0 0 P3\r\n");
    const TCliRun Info = Cli({"info", "odd.mgn"});
    ASSERT_EQ(Info.Code, 0) << Info.Err;
    // The header announces 1 race but 2 race lines, and planet 2 has type 9 where the template
    // ends at 3. Neither may be dropped from the counts: each gets its own line with a remark, so
    // the groups still add up to 3 planets.
    EXPECT_NE(Info.Out.find("Planets per type:\n"
                            "  0 Home world: 1\n"
                            "  1 Daughter world: 0\n"
                            "  2 Asteroid field: 1\n"
                            "  3 Garden: 0\n"
                            "  9 (not in the template): 1\n"
                            "Planets per race:\n"
                            "  0 (no owner): 2\n"
                            "  1 One: 1\n"
                            "  2 Extra (race line beyond RaceCount): 0\n"),
              std::string::npos)
        << Info.Out;
    const TCliRun Check = Cli({"check", "odd.mgn"});
    EXPECT_EQ(Check.Code, 1);
    // Both races have an empty password, which the game parameters' OK refuses; the map's
    // production items A, B and C are not among the definitions' Drive and Capital.
    EXPECT_EQ(Check.Out, "race list: 2 race lines for RaceCount 1 (more lines than races)\n"
                         "race 2 \"Extra\": same password as race 1 \"One\"\n"
                         "HomeProduction \"A\" is not a production item of the definitions\n"
                         "DaughterProduction \"B\" is not a production item of the definitions\n"
                         "OtherProduction \"C\" is not a production item of the definitions\n"
                         "planet 2 (record 1): type 9 not in the template's type list (4 types)\n");
    // A planet of a race the map does not have loads; check names it and finds the map
    // inconsistent (exit 1, not 2: the map was read).
    Dir.Write("race.mgn", "Orvandel Save File\r\n2\r\nStandard\r\nodd\r\nK\r\n"
                          "1000 1 1 1 A B C\r\n\"One\",\"\",\"\",\"\",\"\"\r\n"
                          "1 5 2 1 1 10 1 1 1 0 0 0 P2\r\n");
    const TCliRun Race = Cli({"info", "race.mgn"});
    EXPECT_EQ(Race.Code, 0) << Race.Err;
    const TCliRun RaceCheck = Cli({"check", "race.mgn"});
    EXPECT_EQ(RaceCheck.Code, 1) << RaceCheck.Err;
    // Race 5 lies outside 0..1, where 0 stands for no owner. The sole planet belongs to that race,
    // so race 1 owns none and is reported as well. The test searches for single lines because the
    // unknown productions A, B and C add findings of their own.
    EXPECT_NE(RaceCheck.Out.find("planet 1 (record 0): race 5 outside 0..1\n"), std::string::npos)
        << RaceCheck.Out;
    EXPECT_NE(RaceCheck.Out.find("race 1 \"One\": no planets\n"), std::string::npos)
        << RaceCheck.Out;

    Dir.Write("empty.mgn", "Orvandel Save File\r\n2\r\nStandard\r\nempty\r\nK\r\n"
                           "1000 0 5 1 A B C\r\n\"Solo\",\"\",\"\",\"\",\"\"\r\n");
    const TCliRun Empty = Cli({"info", "empty.mgn"});
    ASSERT_EQ(Empty.Code, 0) << Empty.Err;
    // Races without a race line are gathered into one range, here 2 to 5 of the 5 announced. The
    // output therefore does not grow with a large race count.
    EXPECT_NE(Empty.Out.find("  0 (no owner): 0\n  1 Solo: 0\n  2..5 (no race line): 0\n"),
              std::string::npos)
        << Empty.Out;
}

TEST_F(CliTest, CheckPassesAConsistentMap) {
    Dir.Write("two.mgn", TwoRaceMap);
    const TCliRun Run = Cli({"check", "two.mgn"});
    // Rock has Col, Cap and Mat of 1, 2 and 3, which an exchange set would reset. check stays
    // silent about that, because it judges the map itself and leaves export losses to convert.
    EXPECT_EQ(Run.Code, 0) << Run.Out << Run.Err;
    EXPECT_EQ(Run.Out, "");
}

TEST_F(CliTest, CheckReportsEachInconsistencyOnItsOwnLine) {
    Dir.Write("faulty.mgn", "Orvandel Save File\r\n2\r\nStandard\r\ngame\r\nKUC\r\n"
                            "1000 6 2 1 Drive Drive Capital\r\n"
                            "\"Alpha\",\"secret\",\"a@example.org\",\"ALT\",\"ZIP\"\r\n"
                            "1 1 0 100 100 1000 10 500 100 0 0 0 Home\r\n"
                            "2 2 1 100 100 500 5 100 50 0 0 0 Bad Race\r\n"
                            "2 0 2 -5 100 50 1 10 5 0 0 0 Dup\r\n"
                            "9 0 7 10 1000.5 50 1 10 5 0 0 0 Far\r\n"
                            "5 0 2 10 10 5 1 10 20 -1 0 -2 Small\r\n"
                            "6 0 2 10 10 50 7 10 5 0 0 0 \r\n");
    const TCliRun Run = Cli({"check", "faulty.mgn"});
    EXPECT_EQ(Run.Code, 1);
    // Findings follow the order of the records and a record may have several. A repeated number is
    // blamed on the later record, which names the earlier one. Planet 5 shows the chain of limits:
    // Pop 10 exceeds Size 5, and Ind 20 exceeds Pop 10. Planet 9 has an unknown type, so there are
    // no ranges to hold its size and resources against.
    EXPECT_EQ(Run.Out,
              "race list: 1 race lines for RaceCount 2 (fewer lines than races)\n"
              "planet 2 (record 1): name \"Bad Race\" holds a blank, which the exchange planet "
              "file cannot carry\n"
              "planet 2 (record 2): number also used by record 1\n"
              "planet 2 (record 2): X -5 outside 0..1000\n"
              "planet 9 (record 3): number outside 1..6, the exchange files leave the planet out\n"
              "planet 9 (record 3): type 7 not in the template's type list (4 types)\n"
              "planet 9 (record 3): Y 1000.5 outside 0..1000\n"
              "planet 5 (record 4): Size 5 outside 10..200 of type 2\n"
              "planet 5 (record 4): Pop 10 outside 0..Size 5\n"
              "planet 5 (record 4): Ind 20 outside 0..Pop 10\n"
              "planet 5 (record 4): Col -1 below 0\n"
              "planet 5 (record 4): Mat -2 below 0\n"
              "planet 6 (record 5): Res 7 outside 0..5 of type 2\n"
              "planet 6 (record 5): empty name\n");
    // The total goes to standard error, so standard output holds exactly one line per finding and
    // can be counted by a script.
    EXPECT_NE(Run.Err.find("faulty.mgn: 14 inconsistencies"), std::string::npos) << Run.Err;
}

TEST_F(CliTest, CheckWithoutTheMapsTemplateSaysSoOnce) {
    Dir.Write("Orvandel.CFG", "");
    Dir.Write("two.mgn", TwoRaceMap);
    const TCliRun Run = Cli({"check", "two.mgn"});
    EXPECT_EQ(Run.Code, 1);
    // The map has four planets but the missing template is reported once, because the checks that
    // depend on it are skipped as a whole. The exit code is still 1, so an incomplete check does
    // not pass for a clean one.
    EXPECT_EQ(Run.Out, "template: the map's template is not in Orvandel.CFG; planet types, "
                       "sizes and resources are not checked\n");
}

TEST_F(CliTest, GeneratedMapsPassTheCheckOnceTheyHaveRaceLines) {
    ASSERT_EQ(Generate("new.mgn", "3", "60").Code, 0);
    const TCliRun Run = Cli({"check", "new.mgn"});
    EXPECT_EQ(Run.Code, 1);
    // The exact text means that the missing race lines are the sole finding, so all 60 generated
    // planets keep to the ranges of their types and of the galaxy.
    EXPECT_EQ(Run.Out, "race list: 0 race lines for RaceCount 3 (fewer lines than races)\n");
}

} // namespace

// The tests from here on stand outside the unnamed namespace, whose fixture and map texts remain
// usable to the end of this source file. They must not be moved to another one without them.
TEST_F(CliTest, ARaceNameWithADoubleQuoteNeverShowsThePassword) {
    // Read from an exchange set, the name once split the race line into
    // "Alphax,s3cret-Alpha,...": info, check and the new set carried the password.
    std::string main = ExchangeMain;
    main.replace(main.find("Gamma"), 5, "Alpha\"x");
    main.replace(main.find("pw1"), 3, "s3cret-Alpha");
    Dir.Write("quote.mkg", main);
    Dir.Write("quote.map", ExchangePlanets);
    Dir.Write("quote.map.defs", ExchangeTypes);
    // The three commands read the set through the same import, so all must refuse it. The exit
    // codes differ, 2 for a check that cannot read its map and 1 for the others, which is why the
    // loop tests for anything but 0.
    for (const char* command : {"info", "check", "convert"}) {
        std::vector<std::string> args = {command, "quote.mkg"};
        if (std::string(command) == "convert")
            args.push_back("new.mkg");
        const TCliRun Run = Cli(args);
        EXPECT_NE(Run.Code, 0) << command;
        EXPECT_NE(Run.Err.find("quote.mkg: line 8: the name of race 1 holds a double quote, "
                               "which a race line cannot carry"),
                  std::string::npos)
            << Run.Err;
        EXPECT_EQ((Run.Out + Run.Err).find("s3cret"), std::string::npos) << command;
    }
    EXPECT_FALSE(Dir.Exists("new.mkg"));

    // A native map keeps its race lines as written: such a line is named by its number only.
    std::string native = TwoRaceMap;
    // The 18 characters taken out are the first two fields with their quotes and comma, 7 + 1 +
    // 10. The extra quote inside the name makes it unclear where the name ends and the password
    // begins.
    native.replace(native.find("\"Alpha\",\"pw-alpha\""), 18, "\"Alpha\"x\",\"s3cret-Alpha\"");
    Dir.Write("quote.mgn", native);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"info", "quote.mgn"},
                                                 {"info", "--json", "quote.mgn"},
                                                 {"check", "quote.mgn"},
                                                 {"check", "--json", "quote.mgn"}}) {
        const TCliRun Run = Cli(args);
        EXPECT_EQ((Run.Out + Run.Err).find("s3cret"), std::string::npos) << args[0] << Run.Out;
    }
    // Race 1 is shown by its number with the reason in place of its name, and its 2 planets are
    // still counted.
    EXPECT_NE(Cli({"info", "quote.mgn"}).Out.find("  1 (race line not five quoted fields): 2\n"),
              std::string::npos);
    EXPECT_EQ(Cli({"check", "quote.mgn"}).Out,
              "race 1: its race line is not five fields in double quotes, so its fields cannot be "
              "told apart\n");
    // Neither a new set nor a report carries the fields split from it.
    for (const char* output : {"out.mkg", "out.rep"}) {
        // No --strict is given, and still nothing is written. A line that cannot be split into
        // fields is a refusal and not one of the losses that convert merely warns of.
        const TCliRun Convert = Cli({"convert", "quote.mgn", output});
        EXPECT_EQ(Convert.Code, 1) << output;
        EXPECT_NE(Convert.Err.find("race 1: its race line is not five fields"), std::string::npos)
            << Convert.Err;
        EXPECT_FALSE(Dir.Exists(output));
    }
}

TEST_F(CliTest, ControlCharactersOfNamesAreEscapedInTextOutput) {
    // A game name that retitles the terminal, a planet name with a C1 control (0x9D in the
    // code page stays U+009D) and a tab: printed as the JSON form writes them.
    std::string native = TwoRaceMap;
    // A hexadecimal escape takes in every hex digit that follows it, so the letter after \x07 must
    // not be one; S is not. In the next line the \t ends \x9d, and the d comes after the tab.
    // Edited names must keep such a separation.
    native.replace(native.find("Twin Suns"), 9, "Twin\x1b]0;owned\x07Suns");
    native.replace(native.find("Alphadw"), 7, "Alpha\x9d\td w"); // check names it for the blank
    Dir.Write("ctl.mgn", native);
    const TCliRun Info = Cli({"info", "ctl.mgn"});
    ASSERT_EQ(Info.Code, 0) << Info.Err;
    EXPECT_NE(Info.Out.find("Game name: Twin\\u001b]0;owned\\u0007Suns\n"), std::string::npos)
        << Info.Out;
    const TCliRun Check = Cli({"check", "ctl.mgn"});
    EXPECT_NE(Check.Out.find("Alpha\\u009d\\td w"), std::string::npos) << Check.Out;
    const TCliRun Json = Cli({"info", "--json", "ctl.mgn"});
    EXPECT_NE(Json.Out.find("\"game_name\": \"Twin\\u001b]0;owned\\u0007Suns\""), std::string::npos)
        << Json.Out;
    // Every byte of both streams is looked at, and the line end is the single control character
    // allowed. The cast matters where char is signed: a UTF-8 byte such as 0xC2 would be negative
    // there and would count as below 0x20.
    for (const TCliRun* Run : {&Info, &Check, &Json})
        for (const char c : Run->Out + Run->Err)
            EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f)
                << int(c);
    // C1 controls pass the loop above because their UTF-8 bytes are all 0x80 or higher. U+009D is
    // encoded as C2 9D, so that pair is searched for on its own.
    EXPECT_EQ((Info.Out + Check.Out + Json.Out).find("\xc2\x9d"), std::string::npos);
}
