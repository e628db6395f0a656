// orvandel-cli races: race files and game data set on a map without a window, with the rules
// of the game parameters dialog; and the race checks of check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CliTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Options: A switches C on; Necessary is "+K".
const std::string OptionsSection = "[GameParams]\r\nDefault=KUC\r\nCount=5\r\n"
                                   "Mode1=+,,,\"Extended reports\"\r\n"
                                   "Mode2=K,,,\"Kick\"\r\n"
                                   "Mode3=U,,,\"Unlimited\"\r\n"
                                   "Mode4=C,,,\"Cargo\"\r\n"
                                   "Mode5=A,C,,\"Automatic cargo\"\r\n"
                                   "Necessary=+K\r\n";

// Race file text: one race per name, its password "pw-" + name unless given.
std::string RaceFile(const std::vector<std::pair<std::string, std::string>>& Races) {
    std::string Text;
    for (const auto& [Name, Password] : Races)
        Text += Name + "\r\n" + Password + "\r\n" + Name + "@example.org\r\nALT\r\nZIP\r\n";
    return Text;
}

// Googletest builds a new fixture object for each test, so every test works in its own folder and
// no map or race file carries over from one test to the next.
class CliRacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir.MakeWorkingFolder();
        // MakeWorkingFolder has already written the plain Define.lst; the text with the option
        // list goes over it under the same name, so this must come second.
        std::string Definitions = TestDefineLst;
        const std::string Old = "[GameParams]\r\nDefault=KUC\r\n";
        // Old must match TestDefineLst byte for byte, CR LF included. If it is not found, replace
        // gets npos and throws std::out_of_range, so the test stops here instead of running
        // without the options.
        Definitions.replace(Definitions.find(Old), Old.size(), OptionsSection);
        Dir.Write("Define.lst", Definitions);
    }
    // Puts --appdir before the command and runs in the same folder, so the tests can pass bare
    // file names such as map.mgn.
    TCliRun Cli(std::vector<std::string> Arguments) const {
        Arguments.insert(Arguments.begin(), {"--appdir", Dir.Root().string()});
        return RunCli(Arguments, Dir.Root());
    }
    // A generated map of Races races in map.mgn.
    void MakeMap(const std::string& Races) {
        // The generated map has a race count but no race lines yet; the races command adds them.
        const TCliRun Run = Cli({"generate", "--template", "Standard", "--size", "1000", "--races",
                                 Races, "--planets", "40", "map.mgn"});
        // ASSERT_EQ leaves the function with a plain return, so MakeMap has to stay void.
        ASSERT_EQ(Run.Code, 0) << Run.Err;
    }
    // Indexes into the result start at 0. In a map, 3 is the game name, 4 the options, 5 the line
    // of sizes, counts and production items, and the race lines start at 6.
    std::vector<std::string> Lines(const std::string& Name) const {
        return SplitLines(Dir.Read(Name));
    }

    TCliFolder Dir;
};

TEST_F(CliRacesTest, RacesReplaceTheListAndSetTheGameData) {
    // Three races match the two of first.txt plus the one of second.txt, so no warning about the
    // count is due and standard error can be expected empty.
    MakeMap("3");
    Dir.Write("first.txt", RaceFile({{"Alpha", "pa"}, {"Beta", "pb"}}));
    Dir.Write("second.txt", RaceFile({{"Gamma Ray", "pc"}}));
    // The last two names are the map read and the map written; the names before them are race
    // files, taken in the order given. The blanks around the game name and the odd case of the
    // production items are deliberate: the output has the name trimmed and the items spelled as in
    // Define.lst.
    const TCliRun Run = Cli({"races", "--game-name", "  Spring Cup ", "--features", "A",
                             "--home-production", "CAPITAL", "--daughter-production", "drive",
                             "first.txt", "second.txt", "map.mgn", "out.mgn"});
    ASSERT_EQ(Run.Code, 0) << Run.Err;
    EXPECT_EQ(Run.Err, "");
    const auto File = Lines("out.mgn");
    ASSERT_GE(File.size(), 9u);
    EXPECT_EQ(File[3], "Spring Cup");
    // U is in the Default of Define.lst but not here, as a given --features replaces the choice. A
    // brings in C, and C comes first because Mode4 stands before Mode5.
    EXPECT_EQ(File[4], "+KCA"); // Necessary, then the options in their order, A's link C
    // The last item was not set on the command line and stays Capital, the DefaultOther of
    // Define.lst.
    EXPECT_EQ(File[5], "1000 40 3 3 Capital Drive Capital");
    EXPECT_EQ(File[6], "\"Alpha\",\"pa\",\"Alpha@example.org\",\"ALT\",\"ZIP\"");
    EXPECT_EQ(File[8], "\"Gamma Ray\",\"pc\",\"Gamma Ray@example.org\",\"ALT\",\"ZIP\"");

    // Options left out keep the map's values; the races are replaced again.
    Dir.Write("other.txt", RaceFile({{"Delta", "pd"}, {"Epsilon", "pe"}, {"Zeta", "pz"}}));
    ASSERT_EQ(Cli({"races", "other.txt", "out.mgn", "again.mgn"}).Code, 0);
    const auto Again = Lines("again.mgn");
    EXPECT_EQ(Again[3], "Spring Cup");
    EXPECT_EQ(Again[4], "+KCA");
    EXPECT_EQ(Again[6], "\"Delta\",\"pd\",\"Delta@example.org\",\"ALT\",\"ZIP\"");
    // The three race lines take indexes 6 to 8. If the old races had been kept and the new ones
    // added, index 9 would still be a race line, which starts with a quote and not with the planet
    // number 1.
    EXPECT_EQ(Again[9].rfind("1 ", 0), 0u) << "planets follow the three race lines";
}

TEST_F(CliRacesTest, EqualPasswordsNameBothRacesAndWriteNothing) {
    MakeMap("3");
    Dir.Write("races.txt", RaceFile({{"Alpha", "same"}, {"Beta", "other"}, {"Gamma", "same"}}));
    const TCliRun Run = Cli({"races", "races.txt", "map.mgn", "out.mgn"});
    EXPECT_EQ(Run.Code, 1);
    EXPECT_NE(Run.Err.find("races.txt:11: race \"Gamma\" has the same password as race "
                           "\"Alpha\" (races.txt:1)"),
              std::string::npos)
        << Run.Err;
    // The message itself contains "same password", so searching for the bare word would always
    // hit. The line break limits the search to a password printed at the end of a line.
    EXPECT_EQ(Run.Err.find("same\n"), std::string::npos) << "no password is shown";
    EXPECT_NE(Run.Err.find("out.mgn not written"), std::string::npos) << Run.Err;
    EXPECT_FALSE(Dir.Exists("out.mgn"));
}

// One run collects problems from the options, from the layout of the files and from single races.
// The first problem must not end the run, or the later texts would be absent from standard error.
TEST_F(CliRacesTest, EveryProblemIsReportedWithItsFileAndLine) {
    MakeMap("3");
    // Alpha here is the counterpart of the one in twin.txt: names are compared across files, and
    // the message gives the place of both.
    Dir.Write("good.txt", RaceFile({{"Alpha", "p1"}, {"Beta", "p2"}}));
    Dir.Write("irish.txt", RaceFile({{"Murphy", "p3"}, {"O'Brien", "p4"}}));
    // Two races make ten lines and the two extra ones make twelve, which cannot be split into
    // groups of five.
    Dir.Write("twelve.txt", RaceFile({{"One", "p5"}, {"Two", "p6"}}) + "extra\r\nlines\r\n");
    Dir.Write("twin.txt", RaceFile({{"Alpha", "p7"}}));
    Dir.Write("badpass.txt", RaceFile({{"Omega", "a,b"}}));
    // K is a valid option and X is not, so the message must name X alone while still quoting the
    // whole value.
    const TCliRun Run =
        Cli({"races", "--features", "KX", "--home-production", "Warp", "good.txt", "irish.txt",
             "twelve.txt", "missing.txt", "twin.txt", "badpass.txt", "map.mgn", "out.mgn"});
    EXPECT_EQ(Run.Code, 1);
    for (const char* Expected : {
             "--features KX: \"X\" is no game option of Define.lst; the options are +, K, U, C, A",
             "--home-production Warp: no production item of Define.lst; the items are Drive, "
             "Capital",
             "irish.txt:6: race \"O'Brien\" refused: its name holds one of \" ' , ( )",
             "twelve.txt: 12 lines, not a multiple of 5",
             "Cannot open file \"missing.txt\". No such file or directory",
             "twin.txt:1: race \"Alpha\" has the same name as race \"Alpha\" (good.txt:1)",
             "badpass.txt:1: race \"Omega\" refused: its password holds one of",
         })
        EXPECT_NE(Run.Err.find(Expected), std::string::npos) << Expected << "\n" << Run.Err;
    EXPECT_EQ(Run.Err.find("a,b"), std::string::npos) << "no password is shown";
    EXPECT_FALSE(Dir.Exists("out.mgn"));
}

// A line break in the game name or a control character in a race field was written into
// every file, and the map no longer loaded.
TEST_F(CliRacesTest, ControlCharactersInTheGameNameOrARaceAreRefused) {
    MakeMap("2");
    Dir.Write("races.txt", RaceFile({{"Alpha", "p1"}, {"Beta", "p2"}}));
    Dir.Write("tab.txt", RaceFile({{"Al\tpha", "p1"}, {"Beta", "p2"}}));
    // Positions count from 1: "Spring" fills 1 to 6, so the CR is at 7.
    const TCliRun Name =
        Cli({"races", "--game-name", "Spring\r\nCup", "races.txt", "map.mgn", "out.mgn"});
    EXPECT_EQ(Name.Code, 1);
    EXPECT_NE(Name.Err.find("--game-name: the game name holds a control character (a line "
                            "break, a tab) at position 7"),
              std::string::npos)
        << Name.Err;
    // The tab is expected as a backslash and a t, so the message shows a visible escape and not
    // the raw character.
    const TCliRun Race = Cli({"races", "tab.txt", "map.mgn", "out.mgn"});
    EXPECT_EQ(Race.Code, 1);
    EXPECT_NE(Race.Err.find("tab.txt:1: race \"Al\\tpha\" refused: its name holds one of"),
              std::string::npos)
        << Race.Err;
    EXPECT_FALSE(Dir.Exists("out.mgn"));
}

TEST_F(CliRacesTest, ARaceCountThatDiffersIsAWarningAndTheReportRefusesTooFew) {
    MakeMap("3");
    Dir.Write("two.txt", RaceFile({{"Alpha", "p1"}, {"Beta", "p2"}}));
    // An empty --features is not the same as leaving the option out: it clears the choice, while
    // Necessary still adds + and K. The differing race count gives a warning, yet the exit code is
    // 0 and the map is written.
    const TCliRun Run = Cli({"races", "--features", "", "two.txt", "map.mgn", "out.mgn"});
    ASSERT_EQ(Run.Code, 0) << Run.Err;
    EXPECT_NE(Run.Err.find("warning: the map has 3 races but the race files hold 2"),
              std::string::npos)
        << Run.Err;
    EXPECT_EQ(Lines("out.mgn")[4], "+K"); // Necessary alone
    // The map still counts three races but has lines for two. The races command accepts that; the
    // conversion to a report fails and leaves no file.
    const TCliRun Report = Cli({"convert", "out.mgn", "out.rep"});
    EXPECT_EQ(Report.Code, 1);
    EXPECT_FALSE(Dir.Exists("out.rep"));
}

TEST_F(CliRacesTest, RacesNeedARaceFileBesideInputAndOutput) {
    // Two names could only be input and output, with no race file left over. The exit code is 2
    // for a wrong command line, against 1 for bad content, and the count is refused although
    // map.mgn does not exist.
    const TCliRun Run = Cli({"races", "map.mgn", "out.mgn"});
    EXPECT_EQ(Run.Code, 2);
    EXPECT_NE(Run.Err.find("races takes at least 3 file names, got 2"), std::string::npos)
        << Run.Err;
}

TEST_F(CliRacesTest, CheckNamesRacesThatTheDialogWouldRefuse) {
    // Written by hand because the races command refuses such races and would never write this map.
    // It has no planets, and Alpha and Beta share a password.
    Dir.Write("map.mgn", "Orvandel Save File\r\n2\r\nStandard\r\nG\r\nKUC\r\n"
                         "1000 0 3 3 Drive Drive Capital\r\n"
                         "\"Alpha\",\"secret\",\"a@example.org\",\"ALT\",\"ZIP\"\r\n"
                         "\"Beta\",\"secret\",\"b@example.org\",\"ALT\",\"ZIP\"\r\n"
                         "\"O'Brien\",\"p\",\"o@example.org\",\"ALT\",\"ZIP\"\r\n");
    // The findings of check go to standard output, not standard error, and races are numbered from
    // 1 in the order of their lines.
    const TCliRun Run = Cli({"check", "map.mgn"});
    EXPECT_EQ(Run.Code, 1);
    EXPECT_NE(Run.Out.find("race 3 \"O'Brien\": its name holds one of"), std::string::npos)
        << Run.Out;
    EXPECT_NE(Run.Out.find("race 2 \"Beta\": same password as race 1 \"Alpha\""), std::string::npos)
        << Run.Out;
    EXPECT_EQ(Run.Out.find("secret"), std::string::npos);
}

// The whole road of a server with the shipped working folder: generate, races, report and
// exchange set.
TEST(CliRacesShipped, ThirtyRacesFromGenerationToReportAndExchangeSet) {
    // The fixture is not used, since it would write the small test definitions; this folder gets
    // the files from DATA_DIR.
    TCliFolder Dir;
    for (const char* Name : {"Define.lst", "Orvandel.CFG"})
        fs::copy_file(fs::path(DATA_DIR) / Name, Dir.Root() / Name);
    fs::create_directories(Dir.Root() / "DLLs");
    fs::copy_file(INTERNAL_PLUGIN, Dir.Root() / "DLLs" / "Internal.dll");
    auto Cli = [&](std::vector<std::string> Arguments) {
        Arguments.insert(Arguments.begin(), {"--appdir", Dir.Root().string()});
        return RunCli(Arguments, Dir.Root());
    };
    ASSERT_EQ(Cli({"generate", "--template", "Standard", "--size", "1000", "--races", "30",
                   "--planets", "600", "game.mgn"})
                  .Code,
              0);
    std::vector<std::pair<std::string, std::string>> Races;
    for (int I = 1; I <= 30; ++I)
        Races.emplace_back("Race" + std::to_string(I), "secret" + std::to_string(I));
    Dir.Write("races.txt", RaceFile(Races));
    const TCliRun Set = Cli({"races", "--game-name", "Cup", "races.txt", "game.mgn", "cup.mgn"});
    ASSERT_EQ(Set.Code, 0) << Set.Err;
    const TCliRun Report = Cli({"convert", "cup.mgn", "cup.rep"});
    ASSERT_EQ(Report.Code, 0) << Report.Err;
    const TCliRun Exchange = Cli({"convert", "cup.mgn", "cup.mkg"});
    ASSERT_EQ(Exchange.Code, 0) << Exchange.Err;
    const std::string Text = Dir.Read("cup.rep");
    // The line break before and the blank after the name keep Race1 from being found in Race10 or
    // in the middle of a line.
    for (const auto& [Name, Password] : Races)
        EXPECT_NE(Text.find("\n" + Name + " "), std::string::npos) << Name;
    // The exchange file does carry the passwords, whereas the info command below must not show
    // them.
    EXPECT_NE(Dir.Read("cup.mkg").find("Race30\r\nsecret30\r\n"), std::string::npos);
    const TCliRun Info = Cli({"info", "cup.mgn"});
    EXPECT_NE(Info.Out.find("Race30"), std::string::npos);
    EXPECT_EQ(Info.Out.find("secret"), std::string::npos);

    // Indexes start at 0, so entry 20 is Race21 and entry 4 is Race5. The later race is again the
    // one reported.
    Races[20].second = Races[4].second;
    Dir.Write("twins.txt", RaceFile(Races));
    const TCliRun Twins = Cli({"races", "twins.txt", "game.mgn", "twins.mgn"});
    EXPECT_EQ(Twins.Code, 1);
    EXPECT_NE(Twins.Err.find("race \"Race21\" has the same password as race \"Race5\""),
              std::string::npos)
        << Twins.Err;
    EXPECT_FALSE(Dir.Exists("twins.mgn"));
}

} // namespace
