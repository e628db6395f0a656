// orvandel-cli on damaged and hostile inputs: every command ends soon with a clear message,
// needs memory in proportion to the file's size only, and never spoils what was there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "CliTestSupport.h"

namespace fs = std::filesystem;

namespace {

const char* const SmallMap = "Orvandel Save File\r\n2\r\nStandard\r\nsmall\r\nK\r\n"
                             "1000 1 1 1 Drive Drive Capital\r\n"
                             "\"Solo\",\"pw\",\"s@example.org\",\"ALT\",\"ZIP\"\r\n"
                             "1 1 0 100 100 1000 10 500 100 0 0 0 Home\r\n";

class CliHostileTest : public ::testing::Test {
protected:
    void SetUp() override { Dir.MakeWorkingFolder(); }
    TCliRun Cli(std::vector<std::string> Arguments, const std::string& StandardOutput = "") const {
        Arguments.insert(Arguments.begin(), {"--appdir", Dir.Root().string()});
        return RunCli(Arguments, Dir.Root(), 0, StandardOutput);
    }
    bool Has(const std::string& Text, const std::string& Part) const {
        return Text.find(Part) != std::string::npos;
    }

    TCliFolder Dir;
};

// A race number of two billion once made info build a counter and a line for every race.
// Such a map loads now (the exchange files carry that many races): info, check and the
// exports keep their tables per race line, not per race counted, and answer at once. A count
// the exchange files cannot carry is refused.
TEST_F(CliHostileTest, RaceCountsOfBillionsCostNothingPerRace) {
    Dir.Write("huge.mgn", "Orvandel Save File\r\n2\r\nStandard\r\nhuge\r\nK\r\n"
                          "1000 2 4294967295 1 A B C\r\n\"Solo\",\"\",\"\",\"\",\"\"\r\n"
                          "1 2147483647 2 1 1 10 1 1 1 0 0 0 Far\r\n"
                          "2 1 2 1 1 10 1 1 1 0 0 0 Near\r\n");
    const TCliRun Info = Cli({"info", "huge.mgn"});
    EXPECT_EQ(Info.Code, 1);
    EXPECT_TRUE(Has(Info.Err, "4294967295 races, more than the 2147483647 a map can hold"))
        << Info.Err;

    // The 80-byte exchange set: two billion races, one home world of the last.
    Dir.Write("set.mkg", "g\r\n2147483647\r\n100\r\n1\r\n+\r\n");
    Dir.Write("set.map", "1 1 1 1 N 1 1 0 x P 1 2147483646\r\n");
    Dir.Write("set.map.defs", "Standard\r\n0 ");
    const TCliRun Set = Cli({"info", "set.mkg"});
    EXPECT_EQ(Set.Code, 0) << Set.Err;
    EXPECT_TRUE(Has(Set.Out, "Races: 2147483647")) << Set.Out;
    EXPECT_LE(Set.Out.size(), 2000u);
    const TCliRun Check = Cli({"check", "set.mkg"});
    EXPECT_EQ(Check.Code, 1) << Check.Err;
    EXPECT_LE(Check.Out.size(), 2000u);
    EXPECT_EQ(Cli({"fairness", "set.mkg"}).Code, 0);
    EXPECT_EQ(Cli({"convert", "set.mkg", "copy.mgn"}).Code, 0);
    EXPECT_EQ(Cli({"convert", "set.mkg", "copy.mkg"}).Code, 0);
#ifdef ORVANDEL_CLI_RENDERS
    EXPECT_EQ(Cli({"render", "set.mkg", "set.png"}).Code, 0);
#endif
}

// Each of these blocked for ever or read until memory ran out.
TEST_F(CliHostileTest, FifosAndDevicesAreRefusedAsInputs) {
    ASSERT_EQ(mkfifo(Dir.Path("in.mgn").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Dir.Path("zero.mgn"));
    const TCliRun Fifo = Cli({"info", "in.mgn"});
    EXPECT_EQ(Fifo.Code, 1);
    EXPECT_TRUE(Has(Fifo.Err, "in.mgn: Is a FIFO, not a regular file")) << Fifo.Err;
    EXPECT_TRUE(Has(Fifo.Err, "Error encounter while loading map !")) << Fifo.Err;
    const TCliRun Zero = Cli({"check", "zero.mgn"}); // check: 2 for a map it cannot read
    EXPECT_EQ(Zero.Code, 2);
    EXPECT_TRUE(Has(Zero.Err, "zero.mgn: Is a character device, not a regular file")) << Zero.Err;

    // Settings files that are FIFOs read as missing ones.
    Dir.Write("small.mgn", SmallMap);
    fs::remove(Dir.Path("Define.lst"));
    ASSERT_EQ(mkfifo(Dir.Path("Define.lst").c_str(), 0600), 0);
    const TCliRun NoDefinitions = Cli({"info", "--from", "1", "small.mgn"});
    EXPECT_EQ(NoDefinitions.Code, 0) << NoDefinitions.Err;
    fs::remove(Dir.Path("Orvandel.CFG"));
    ASSERT_EQ(mkfifo(Dir.Path("Orvandel.CFG").c_str(), 0600), 0);
    const TCliRun NoTemplates = Cli({"info", "--from", "1", "small.mgn"});
    EXPECT_EQ(NoTemplates.Code, 0) << NoTemplates.Err;
    EXPECT_TRUE(Has(NoTemplates.Out, "Template: \n")) << NoTemplates.Out;
}

// A FIFO target was replaced by a regular file (a device too, as root).
TEST_F(CliHostileTest, AFifoAsOutputIsRefusedAndStaysAFifo) {
    Dir.Write("small.mgn", SmallMap);
    ASSERT_EQ(mkfifo(Dir.Path("out.mgn").c_str(), 0600), 0);
    const TCliRun Run = Cli({"convert", "small.mgn", "out.mgn"});
    EXPECT_EQ(Run.Code, 1);
    EXPECT_TRUE(Has(Run.Err, "out.mgn: Is a FIFO, not a regular file")) << Run.Err;
    EXPECT_TRUE(fs::is_fifo(Dir.Path("out.mgn")));
}

// Two billion format entries or production items once hung every command.
TEST_F(CliHostileTest, HugeListCountsInDefineLstAreRefusedWithTheirPlace) {
    Dir.Write("small.mgn", SmallMap);
    Dir.Write("Define.lst", "[Exchange]\r\nLoadCount=2000000000\r\nSaveCount=2000000000\r\n"
                            "[Production]\r\nCount=2000000000\r\n");
    const std::string Place = Dir.Path("Define.lst") + ": [Exchange] LoadCount";
    const TCliRun ByMask = Cli({"info", "small.mgn"});
    EXPECT_EQ(ByMask.Code, 1);
    EXPECT_TRUE(Has(ByMask.Err, "LoadCount 2000000000 is more than the 10000 entries a list may "
                                "have\norvandel-cli: " +
                                    Place))
        << ByMask.Err;
    // With the methods given, the entries are never read.
    const TCliRun ByMethod = Cli({"info", "--from", "1", "small.mgn"});
    EXPECT_EQ(ByMethod.Code, 0) << ByMethod.Err;
    const TCliRun Native = Cli({"convert", "--from", "1", "--to", "1", "small.mgn", "out.mgn"});
    EXPECT_EQ(Native.Code, 0) << Native.Err;
    // The exchange export needs the production items: it fails and writes nothing.
    const TCliRun Export = Cli({"convert", "--from", "1", "--to", "2", "small.mgn", "out.mkg"});
    EXPECT_EQ(Export.Code, 1);
    EXPECT_FALSE(Dir.Exists("out.mkg"));
    EXPECT_FALSE(Dir.Exists("out.map"));
}

// A full output once exited 0 with the summary cut short.
TEST_F(CliHostileTest, AFailedWriteToStandardOutputFailsTheCommand) {
    std::string Map =
        "Orvandel Save File\r\n2\r\nStandard\r\nbig\r\nK\r\n1000 0 3000 3000 A B C\r\n";
    for (int R = 1; R <= 3000; ++R)
        Map += "\"Race" + std::to_string(R) + "\",\"\",\"\",\"\",\"\"\r\n";
    Dir.Write("big.mgn", Map);
    for (const char* Name : {"big.mgn", "small.mgn"}) {
        Dir.Write("small.mgn", SmallMap);
        const TCliRun Info = Cli({"info", Name}, "/dev/full");
        EXPECT_EQ(Info.Code, 1) << Name;
        EXPECT_TRUE(Has(Info.Err, "cannot write to standard output")) << Info.Err;
    }
    const TCliRun Help = RunCli({"--help"}, Dir.Root(), 0, "/dev/full");
    EXPECT_EQ(Help.Code, 1);
}

// A plug-in named with a path was loaded and initialised from outside DLLs.
TEST_F(CliHostileTest, AGeneratorNameWithAPathIsRefused) {
    fs::copy_file(INTERNAL_PLUGIN, Dir.Path("evil.dll"));
    Dir.Write("Orvandel.CFG", std::string(TestTemplates) +
                                  "[Evil]\r\nGenerator=../evil.dll\r\nItem0=A,10,1,10,A\r\n");
    const TCliRun Run = Cli({"generate", "--template", "Evil", "--size", "1000", "--races", "1",
                             "--planets", "10", "--generator", "../evil.dll", "out.mgn"});
    EXPECT_EQ(Run.Code, 1);
    EXPECT_TRUE(Has(Run.Err, "A plug-in is named by its file name in the DLLs folder")) << Run.Err;
    EXPECT_FALSE(Dir.Exists("out.mgn"));
}

// A bad setting once stopped every command with only the conversion message.
TEST_F(CliHostileTest, BadSettingsSayWhereTheyStand) {
    Dir.Write("small.mgn", SmallMap);
    Dir.Write("Orvandel.CFG", "[First]\r\nHW=abc\r\nItem0=A,1,1,1,A\r\n");
    // A bad template stops only what uses it: info works, generate names the place.
    const TCliRun Info = Cli({"info", "--from", "1", "small.mgn"});
    EXPECT_EQ(Info.Code, 0) << Info.Err;
    const TCliRun Template = Cli({"generate", "--template", "First", "--size", "1000", "--races",
                                  "1", "--planets", "10", "out.mgn"});
    EXPECT_EQ(Template.Code, 1);
    EXPECT_TRUE(Has(Template.Err, "orvandel-cli: 'abc' is not a valid integer value\n"
                                  "orvandel-cli: " +
                                      Dir.Path("Orvandel.CFG") + ": [First] HW\n"))
        << Template.Err;
    EXPECT_FALSE(Dir.Exists("out.mgn"));

    Dir.Write("Orvandel.CFG", TestTemplates);
    Dir.Write("Define.lst", "[Exchange]\r\nLoadCount=1\r\nLoad1=native,\"*.mgn\",\"Maps\"\r\n");
    const TCliRun Method = Cli({"info", "small.mgn"});
    EXPECT_EQ(Method.Code, 1);
    EXPECT_TRUE(Has(Method.Err, "'native' is not a valid integer value\norvandel-cli: " +
                                    Dir.Path("Define.lst") + ": [Exchange] Load1"))
        << Method.Err;
}

TEST_F(CliHostileTest, ARefusedGenerationSaysWhichRequestItWas) {
    // The plug-in cannot read the last type's range: it refuses to generate.
    Dir.Write("Orvandel.CFG", "[Broken]\r\nItem0=HW,1000,10,0,Home\r\nItem1=DW,500,5,0,Daughter\r\n"
                              "Item2=A,1-2-3,1,10,Bad\r\n");
    const TCliRun Run = Cli({"generate", "--template", "Broken", "--size", "1000", "--races", "2",
                             "--planets", "20", "out.mgn"});
    EXPECT_EQ(Run.Code, 1);
    EXPECT_TRUE(Has(Run.Err, "the generator Internal.dll could not generate the map (template "
                             "Broken, galaxy size 1000, 2 races, 20 planets)"))
        << Run.Err;
    EXPECT_FALSE(Dir.Exists("out.mgn"));
}

} // namespace
