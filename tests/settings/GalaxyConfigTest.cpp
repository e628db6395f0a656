/*
 * Checks how TGalaxyConfig turns a sectioned settings file into one current template and one
 * current type. Each test writes a file into a temporary folder, opens a store on it, calls
 * SelectTemplate and SelectType, and compares the public fields they fill. Opening a store already
 * loads the first section, so the order of sections in the test data matters. A correction starts
 * from the result of its parent and edits that type list by index, so the expected planet totals
 * follow from the item counts step by step. Later tests cover loads that fail, how often the file
 * is read, and the memory taken by long parent chains.
 */
#include "core/rules/GalaxyConfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>

#include "FileBytes.h"
#include "PeakMemory.h"
#include "TempFolder.h"
#include "core/rules/Errors.h"
#include "core/rules/FileAccess.h"

namespace {

// The order of the sections is part of the data: Basic comes first, so a new store opens on it,
// and GetTemplateNames must return this order. Numbered keys are read up to the first missing
// number. Basic therefore has three description lines, because Description4 is absent, and three
// types, because its Item3 is commented out. Gap has no Item2, which hides its Item3.
const char* const Templates = R"([Basic]
Description1=First line
Description2=
Description3=Third
Description5=never read
Generator=Internal.dll
HW=3
DW=4
RaceHWRange=10-20
RaceDWRange=-5
Item0=HW, 100-200, 10, 1, 5, 7.5, "Home world"
Item1=DW, .5-1, 2-3, 2, Daughter
Item2=AS, 1, 1, 30
; Item3=commented out

[Gap]
Item0=A, 1, 1, 10, First
Item1=B, 1, 1, 20, Second
Item3=D, 1, 1, 40, Never

[Corr]
Mode=Correction
Parent=basic
Description1=Corrected
Item1=REMOVE, 0, ignored, fields
Item2=change, 1, NEW, 3-4, 5-6, 50, 9, "New name"
Item3=RENAME, 0, X
DW=8
RaceDWRange=

[CorrOfCorr]
Mode=CORRECTION
Parent=Corr
Item1=Remove,0
HW=5

[LowerMode]
mode=correction
parent=Gap
item1=remove, 1

[OtherMode]
Mode=Corrections
Parent=Basic
Item0=Only, 1, 1, 7

[Points]
Item0=P, .5-1, .25, 3, 1, .5, Dotty
Item1=Q, 1, 1
Item2=R, 1, 1, 1, Rname

[Orphan]
Mode=CORRECTION
Parent=Nowhere
HW=2

[Self]
Mode=CORRECTION
Parent=SELF

[Loop1]
Mode=CORRECTION
Parent=Loop2

[Loop2]
Mode=CORRECTION
Parent=Loop1

[Keyless]
; nothing but a comment
)";

class GalaxyConfigTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so a test may overwrite or replace this file
    // without touching the data of the next one.
    void SetUp() override { WriteFileBytes(Path, Templates); }
    // Folder has to be declared before Path: members are initialised in the order of declaration,
    // and the initialiser of Path calls Folder.
    TTempFolder Folder{"settings"};
    std::string Path = Folder.Path("Orvandel.CFG");
};

// Returns the lines as a plain vector, so that gtest can compare a whole list at once and print
// both sides when they differ.
std::vector<std::string> Names(const TStringList& List) {
    return List.Lines;
}

// Compares for exact equality. That works because the bounds used in these tests, such as 0.25,
// 0.5 and 7-digit-free whole numbers, have exact binary values; a bound like 0.1 would deserve
// more thought.
void ExpectRange(const TValueRange& Range, double Low, double High) {
    EXPECT_EQ(Range.Low, Low);
    EXPECT_EQ(Range.High, High);
}

TEST_F(GalaxyConfigTest, OpensOnTheFirstTemplateWithTypeZeroCurrent) {
    const TGalaxyConfig Config(Path);
    EXPECT_EQ(Config.FileName, Path);
    EXPECT_EQ(Config.TemplateName, "Basic");
    EXPECT_EQ(Names(Config.Description), (std::vector<std::string>{"First line", "", "Third"}));
    EXPECT_EQ(Config.Types.Count(), 3);
    // The total is the sum of the fourth field of each item: 1 + 2 + 30 = 33.
    EXPECT_EQ(Config.PlanetTotal, 33);
    EXPECT_EQ(Config.HWCount, 3);
    EXPECT_EQ(Config.DWCount, 4);
    ExpectRange(Config.RaceHWRange, 10, 20);
    // The text is "-5": nothing stands before the dash, so the low end reads as 0 and the high end
    // as 5. It is not the number minus five.
    ExpectRange(Config.RaceDWRange, 0, 5);
    EXPECT_EQ(Config.TypeIndex, 0);
    EXPECT_EQ(Config.TypeCode, "HW");
    ExpectRange(Config.SizeRange, 100, 200);
    // A text without a dash sets only the low end. "10" gives Low 10 and High 0, so a High of 0
    // can mean that no upper end was written.
    ExpectRange(Config.ResRange, 10, 0);
    EXPECT_EQ(Config.TypeCount, 1);
    // The numeric fields after the count are gathered into one text, each with a comma before it.
    // The quoted field behind them becomes TypeName instead.
    EXPECT_EQ(Config.TypeNumbers, ",5,7.5");
    EXPECT_EQ(Config.TypeName, "Home world");

    TStringList List;
    // The old entry proves that GetTemplateNames empties the list before it fills it.
    List.Add("stale");
    Config.GetTemplateNames(List);
    EXPECT_EQ(Names(List), (std::vector<std::string>{"Basic", "Gap", "Corr", "CorrOfCorr",
                                                     "LowerMode", "OtherMode", "Points", "Orphan",
                                                     "Self", "Loop1", "Loop2", "Keyless"}));
    // Section and key are found without regard to case, and the value keeps the spelling of the
    // file. The next check has no such key in Gap, so it gets the default that was passed in.
    EXPECT_EQ(Config.ReadValue("basic", "GENERATOR", "x"), "Internal.dll");
    EXPECT_EQ(Config.ReadValue("Gap", "Generator", "Internal.dll"), "Internal.dll");
}

TEST_F(GalaxyConfigTest, MissingOrEmptyFileGivesAnEmptyStore) {
    // A file of zero bytes and a file with only a comment both contain no section, and both must
    // open without an error. TypeIndex -1 is how the store says that no type is current.
    for (const std::string& Content : {std::string(), std::string("; no sections\r\n")}) {
        WriteFileBytes(Path, Content);
        const TGalaxyConfig Config(Path);
        EXPECT_EQ(Config.TemplateName, "");
        EXPECT_EQ(Config.Types.Count(), 0);
        EXPECT_EQ(Config.TypeIndex, -1);
    }
    const TGalaxyConfig Missing(Folder.Path("absent.CFG"));
    EXPECT_EQ(Missing.TemplateName, "");
    EXPECT_EQ(Missing.TypeIndex, -1);
}

TEST_F(GalaxyConfigTest, ItemsStopAtTheFirstGapAndDefaultsApply) {
    TGalaxyConfig Config(Path);
    Config.SelectTemplate("Gap");
    EXPECT_EQ(Config.TemplateName, "Gap");
    EXPECT_EQ(Config.Types.Count(), 2);
    // Only Item0 and Item1 count, 10 + 20 = 30. Had the reader skipped over the gap, Item3 would
    // have made it 70.
    EXPECT_EQ(Config.PlanetTotal, 30);
    EXPECT_EQ(Config.Description.Count(), 0); // Basic's lines are gone
    // Gap sets none of these four keys, so the checks pin the defaults of a definition: 1 and 2
    // for the counts, and 30 to 0 for both ranges. They must not be left over from Basic, which
    // was loaded before.
    EXPECT_EQ(Config.HWCount, 1);
    EXPECT_EQ(Config.DWCount, 2);
    ExpectRange(Config.RaceHWRange, 30, 0);
    ExpectRange(Config.RaceDWRange, 30, 0);
    EXPECT_EQ(Config.TypeIndex, 0);
    EXPECT_EQ(Config.TypeName, "First");
}

TEST_F(GalaxyConfigTest, CorrectionStartsFromItsParent) {
    TGalaxyConfig Config(Path);
    // The edits run in key order from Item1, and each index refers to the list as the earlier
    // edits left it. Basic gives HW, DW, AS; REMOVE 0 leaves DW, AS; CHANGE 1 then hits AS, which
    // was at index 2 in the parent. Item3 has the word RENAME, which changes nothing here.
    Config.SelectTemplate("Corr");
    EXPECT_EQ(Config.TemplateName, "Corr");
    EXPECT_EQ(Names(Config.Description), (std::vector<std::string>{"Corrected"}));
    // REMOVE 0 moved DW and AS down; CHANGE 1 replaced AS by the text after the index.
    ASSERT_EQ(Config.Types.Count(), 2);
    // The new entry is stored as the raw text behind the index and its comma, so its leading space
    // stays. The fields are trimmed only when the type is selected.
    EXPECT_EQ(Config.Types.Get(1), " NEW, 3-4, 5-6, 50, 9, \"New name\"");
    // The total is adjusted with each edit: the removed HW takes 1 away, and the change takes away
    // the 30 of AS and adds 50, which gives 52.
    EXPECT_EQ(Config.PlanetTotal, 33 - 1 - 30 + 50);
    EXPECT_EQ(Config.HWCount, 3); // absent: the parent's
    EXPECT_EQ(Config.DWCount, 8);
    ExpectRange(Config.RaceHWRange, 10, 20); // absent: the parent's
    // A key that is present but empty overrides the parent: the range becomes 0 to 0 instead of
    // Basic's 0 to 5.
    ExpectRange(Config.RaceDWRange, 0, 0);   // present but empty
    EXPECT_EQ(Config.TypeCode, "DW");
    ExpectRange(Config.SizeRange, 0.5, 1);
    ExpectRange(Config.ResRange, 2, 3);

    Config.SelectType(1);
    EXPECT_EQ(Config.TypeIndex, 1);
    EXPECT_EQ(Config.TypeCode, "NEW");
    ExpectRange(Config.SizeRange, 3, 4);
    ExpectRange(Config.ResRange, 5, 6);
    EXPECT_EQ(Config.TypeCount, 50);
    EXPECT_EQ(Config.TypeNumbers, ",9");
    EXPECT_EQ(Config.TypeName, "New name");
}

TEST_F(GalaxyConfigTest, CorrectionOfACorrectionAppliesEveryLevelInOrder) {
    TGalaxyConfig Config(Path);
    Config.SelectTemplate("CorrOfCorr");
    EXPECT_EQ(Config.TemplateName, "CorrOfCorr");
    // Basic is loaded first, then Corr is applied, which leaves DW and NEW with a total of 52.
    // Then this template removes index 0, which is DW with its 2 planets, so NEW remains alone
    // with 50.
    ASSERT_EQ(Config.Types.Count(), 1);
    EXPECT_EQ(Config.TypeCode, "NEW");
    EXPECT_EQ(Config.PlanetTotal, 50);
    EXPECT_EQ(Config.HWCount, 5);
    // DW=8 comes from the middle level, Corr, and the range 10 to 20 below from Basic. Both must
    // pass through a level that doesn't mention them.
    EXPECT_EQ(Config.DWCount, 8);
    ExpectRange(Config.RaceHWRange, 10, 20);
    ExpectRange(Config.RaceDWRange, 0, 0);
    EXPECT_EQ(Config.Description.Count(), 0); // the parent's description is replaced
}

TEST_F(GalaxyConfigTest, ModeIsCorrectionOnlyForThatWordInAnyCase) {
    TGalaxyConfig Config(Path);
    Config.SelectTemplate("LowerMode");
    EXPECT_EQ(Config.Types.Count(), 1); // Gap's two types, one removed
    EXPECT_EQ(Config.TypeName, "First");
    EXPECT_EQ(Config.PlanetTotal, 10);

    // "Corrections" is not the word that marks a correction, so Parent=Basic has no effect. The
    // count of 1 below is the default of a definition; with Basic as parent it would be 3.
    Config.SelectTemplate("OtherMode"); // a definition of its own: Item0 is read
    ASSERT_EQ(Config.Types.Count(), 1);
    EXPECT_EQ(Config.TypeCode, "Only");
    EXPECT_EQ(Config.HWCount, 1);
    EXPECT_TRUE(Config.IsCorrection("corr"));
    EXPECT_FALSE(Config.IsCorrection("OtherMode"));
    EXPECT_FALSE(Config.IsCorrection("Basic"));
}

TEST_F(GalaxyConfigTest, MissingParentStartsFromAnEmptyStore) {
    TGalaxyConfig Config(Path);
    Config.SelectTemplate("Orphan");
    EXPECT_EQ(Config.TemplateName, "Orphan");
    EXPECT_EQ(Config.Types.Count(), 0);
    EXPECT_EQ(Config.HWCount, 2);
    // An absent key in a correction keeps the parent's value, and here the parent is an empty
    // store. So this is 0, not the default 2 that a definition would get.
    EXPECT_EQ(Config.DWCount, 0);
    EXPECT_EQ(Config.TypeIndex, -1);

    // Basic is selected first so that anything not cleared would show. Keyless does appear among
    // the template names, but a section without keys is loaded like an unknown name: the store is
    // emptied and no error is raised.
    for (const char* Name : {"", "NoSuchTemplate", "Keyless"}) {
        Config.SelectTemplate("Basic");
        Config.SelectTemplate(Name);
        EXPECT_EQ(Config.TemplateName, "") << Name;
        EXPECT_EQ(Config.Types.Count(), 0) << Name;
        EXPECT_EQ(Config.Description.Count(), 0) << Name;
        EXPECT_EQ(Config.PlanetTotal, 0) << Name;
        EXPECT_EQ(Config.HWCount, 0) << Name;
        EXPECT_EQ(Config.TypeIndex, -1) << Name;
        EXPECT_EQ(Config.TypeCode, "") << Name;
    }
}

TEST_F(GalaxyConfigTest, ParentChainThatComesBackIsAnErrorAndKeepsTheStore) {
    TGalaxyConfig Config(Path);
    Config.SelectTemplate("Gap");
    // The message names the template whose name came back, spelled as in the Parent key that led
    // to it. That is why Self is reported as 'SELF': its section says Parent=SELF.
    const std::pair<std::string, std::string> Cases[] = {
        {"Self", "Template 'SELF' is its own parent"},
        {"Loop1", "Template 'Loop1' is its own parent"},
        {"Loop2", "Template 'Loop2' is its own parent"},
    };
    for (const auto& [Name, Message] : Cases) {
        // Handlers are tried from top to bottom, so EConvertError stands before
        // std::runtime_error; in the other order the general handler could take it first.
        try {
            Config.SelectTemplate(Name);
            ADD_FAILURE() << Name << " loaded";
        } catch (const EConvertError&) {
            ADD_FAILURE() << "a loop is no conversion error";
        } catch (const std::runtime_error& E) {
            EXPECT_EQ(std::string(E.what()), Message);
        }
        // The chain is followed before anything is loaded, so Gap and its two types must still be
        // there after the failure.
        EXPECT_EQ(Config.TemplateName, "Gap");
        EXPECT_EQ(Config.Types.Count(), 2);
    }
}

TEST_F(GalaxyConfigTest, TypeFieldsAndNames) {
    TGalaxyConfig Config(Path);
    Config.SelectTemplate("Points");
    // P has 3 planets and R has 1. Q has no count field and adds 0, so it is still a type, with a
    // total of 4 for all three.
    EXPECT_EQ(Config.PlanetTotal, 4);
    EXPECT_EQ(Config.TypeCode, "P");
    ExpectRange(Config.SizeRange, 0.5, 1);
    ExpectRange(Config.ResRange, 0.25, 0);
    EXPECT_EQ(Config.TypeCount, 3);
    EXPECT_EQ(Config.TypeNumbers, ",1,.5");
    EXPECT_EQ(Config.TypeName, "Dotty");

    Config.SelectType(1); // three fields only
    EXPECT_EQ(Config.TypeCode, "Q");
    EXPECT_EQ(Config.TypeCount, 0);
    EXPECT_EQ(Config.TypeNumbers, "");
    EXPECT_EQ(Config.TypeName, "");

    TStringList List;
    List.Add("stale");
    Config.GetTypeNames(List);
    EXPECT_EQ(Names(List), (std::vector<std::string>{"Dotty", "", "Rname"}));

    // The indexes lie just below the list, just past its end and far outside. Type 2 is selected
    // before each one, so a field that SelectType forgot to clear would still hold R's data.
    for (int32_t Outside : {-1, 3, 100}) {
        Config.SelectType(2);
        Config.SelectType(Outside);
        EXPECT_EQ(Config.TypeIndex, -1);
        EXPECT_EQ(Config.TypeCode, "");
        EXPECT_EQ(Config.TypeName, "");
        ExpectRange(Config.SizeRange, 0, 0);
        ExpectRange(Config.ResRange, 0, 0);
        EXPECT_EQ(Config.TypeCount, 0);
    }
}

// One template with a bad value and the state the store must be in afterwards. The last member has
// a default, so a case may leave it out unless a parent was loaded first.
struct BadCase {
    std::string Section;           // the template that goes wrong
    std::string Message;           // what the error says
    std::string Place;             // the section and key it adds under the message
    int TypesKept;                 // types loaded before the bad value
    int32_t TotalKept;             // and their planet total
    std::string NameKept = "Good"; // a parent loaded completely is current
};
// gtest finds this function by the argument type, so it has to stay in the namespace of BadCase.
// Without it, a failing case would be shown as raw bytes.
void PrintTo(const BadCase& C, std::ostream* Out) {
    *Out << C.Section;
}

// A template is meant for its Generator key's plug-in, Internal.dll without the key; the file
// names compare without case.
TEST(GalaxyConfigGenerator, TemplateIsForItsGeneratorKeyOrInternalDll) {
    TTempFolder Folder{"settings"};
    const std::string Path = Folder.Path("Orvandel.CFG");
    // The three sections differ only in the Generator key: absent, set, and present but empty. An
    // empty key doesn't fall back to Internal.dll, so the last case expects false.
    WriteFileBytes(Path, "[Plain]\r\nItem0=A,1,1,1\r\n[Named]\r\nGenerator=Other.DLL\r\n"
                         "Item0=A,1,1,1\r\n[Empty]\r\nGenerator=\r\nItem0=A,1,1,1\r\n");
    const TGalaxyConfig Config(Path);
    const struct {
        const char* Template;
        const char* Generator;
        bool Meant;
    } Cases[] = {{"Plain", "Internal.dll", true},  {"Plain", "INTERNAL.DLL", true},
                 {"Plain", "Other.dll", false},    {"Named", "other.dll", true},
                 {"Named", "Internal.dll", false}, {"Empty", "Internal.dll", false}};
    for (const auto& C : Cases)
        EXPECT_EQ(Config.TemplateIsFor(C.Template, C.Generator), C.Meant)
            << C.Template << " " << C.Generator;
    EXPECT_EQ(Config.TemplateGenerator("Plain"), "Internal.dll");
    EXPECT_EQ(Config.TemplateGenerator("Named"), "Other.DLL");
}

class GalaxyConfigBadValue : public ::testing::TestWithParam<BadCase> {};

TEST_P(GalaxyConfigBadValue, RaisesAndKeepsWhatWasLoadedBefore) {
    const BadCase& C = GetParam();
    TTempFolder Folder{"settings"};
    const std::string Path = Folder.Path("Orvandel.CFG");
    // Good stands first and is valid, so the store opens on it and each case starts from the same
    // known template. Basic3 stands after its correction SecondRemove, which shows that a parent
    // may come later in the file.
    WriteFileBytes(Path, "[Good]\r\nItem0=G, 1, 1, 5, Good\r\n"
                         "[BadHW]\r\nItem0=A, 1, 1, 1\r\nItem1=B, 1, 1, 1\r\nHW=abc\r\n"
                         "[EmptyDW]\r\nItem0=A, 1, 1, 1\r\nDW=\r\n"
                         "[BadCount]\r\nItem0=A, 1, 1, 1\r\nItem1=A, 1, 1, x\r\n"
                         "[BadRange]\r\nItem0=A, 1, 1, 1\r\nRaceHWRange=1-2-3\r\n"
                         "[BadSize]\r\nItem0=A, 1-2-3, 1, 1\r\n"
                         "[BadRemove]\r\nMode=CORRECTION\r\nParent=Good\r\nItem1=REMOVE, 5\r\n"
                         "[BadChange]\r\nMode=CORRECTION\r\nParent=Good\r\n"
                         "Item1=CHANGE, -1, X, 1, 1, 1\r\n"
                         "[SecondRemove]\r\nMode=CORRECTION\r\nParent=Basic3\r\n"
                         "Item1=REMOVE, 0\r\nItem2=REMOVE, 7\r\n"
                         "[Basic3]\r\nItem0=A,1,1,1\r\nItem1=B,1,1,2\r\nItem2=C,1,1,4\r\n"
                         "[BadNewCount]\r\nMode=CORRECTION\r\nParent=Good\r\n"
                         "Item1=CHANGE, 0, X, 1, 1, many\r\n"
                         "[Overflow]\r\nItem0=A, 1, 1, 60000\r\n"
                         "Item1=B, 1, 1, 60000\r\n"
                         "[Huge]\r\nItem0=A, 1, 1, 2147483647\r\nItem1=B, 1, 1, 1\r\n"
                         "[Negative]\r\nItem0=A, 1, 1, -2147483648\r\n"
                         "[ChangeOverflow]\r\nMode=CORRECTION\r\nParent=Good\r\n"
                         "Item1=CHANGE, 0, X, 1, 1, 2147483647\r\n");
    TGalaxyConfig Config(Path);
    ASSERT_EQ(Config.TemplateName, "Good");
    // A bad number and a bad index raise different error types, but both carry the same second
    // line with the file, the section and the key. Any other exception escapes and fails the test.
    try {
        Config.SelectTemplate(C.Section);
        FAIL() << C.Section << " loaded";
    } catch (const EConvertError& E) {
        EXPECT_EQ(std::string(E.what()), C.Message + "\n" + Path + ": " + C.Place);
    } catch (const EListError& E) {
        EXPECT_EQ(std::string(E.what()), C.Message + "\n" + Path + ": " + C.Place);
    }
    // The name changes only once a template is loaded completely. After a failed definition it is
    // still Good, while the type list and the total already belong to the failed template. After a
    // failed correction they are the parent's, with the edits before the bad one applied.
    EXPECT_EQ(Config.TemplateName, C.NameKept) << C.Section;
    EXPECT_EQ(Config.Types.Count(), C.TypesKept) << C.Section;
    EXPECT_EQ(Config.PlanetTotal, C.TotalKept) << C.Section;
    // The new text is checked before it replaces the old entry, so a bad count leaves the list as
    // well as the total untouched.
    if (C.Section == "BadNewCount") {
        EXPECT_EQ(Config.Types.Get(0), "G, 1, 1, 5, Good");
    }
}

// An entry joins the list before its count is read: BadCount keeps 2 types but a total of 1. A
// total over the limit isn't stored, so Overflow stays at 60000 with both entries listed.
// SecondRemove starts from 1 + 2 + 4 = 7, drops the first type and keeps 6 when index 7 fails. In
// BadRange the text is split at its first dash, so "1-2-3" leaves "2-3" as the high end, which is
// no number.
INSTANTIATE_TEST_SUITE_P(
    Cases, GalaxyConfigBadValue,
    ::testing::Values(
        BadCase{"BadHW", "'abc' is not a valid integer value", "[BadHW] HW", 2, 2},
        BadCase{"EmptyDW", "'' is not a valid integer value", "[EmptyDW] DW", 1, 1},
        BadCase{"BadCount", "'x' is not a valid integer value", "[BadCount] Item1", 2, 1},
        BadCase{"BadRange", "'2-3' is not a valid floating point value", "[BadRange] RaceHWRange",
                1, 1},
        BadCase{"BadSize", "'2-3' is not a valid floating point value", "[BadSize] Item0", 1, 1},
        BadCase{"BadRemove", "List index out of bounds (5)", "[BadRemove] Item1", 1, 5},
        BadCase{"BadChange", "List index out of bounds (-1)", "[BadChange] Item1", 1, 5},
        BadCase{"SecondRemove", "List index out of bounds (7)", "[SecondRemove] Item2", 2, 6,
                "Basic3"},
        BadCase{"BadNewCount", "'many' is not a valid integer value", "[BadNewCount] Item1", 1, 5},
        // Counts that add up past what a map holds, or past the 32-bit range (which
        // overflowed before), are refused at the entry that goes over.
        BadCase{"Overflow", "The planet types count 120000 planets; a map holds 0 to 100000",
                "[Overflow] Item1", 2, 60000},
        BadCase{"Huge", "The planet types count 2147483647 planets; a map holds 0 to 100000",
                "[Huge] Item0", 1, 0},
        BadCase{"Negative", "The planet types count -2147483648 planets; a map holds 0 to 100000",
                "[Negative] Item0", 1, 0},
        BadCase{"ChangeOverflow",
                "The planet types count 2147483647 planets; a map holds 0 to 100000",
                "[ChangeOverflow] Item1", 1, 5}));

TEST_F(GalaxyConfigTest, OneCallReadsTheTemplateFileOnce) {
    // Thousands of items once took a whole read of the file each.
    std::string Text = "[Big]\r\n";
    for (int N = 0; N < 5000; ++N)
        Text += "Item" + std::to_string(N) + "=T, 1, 1, 1, Type" + std::to_string(N) + "\r\n";
    // Fix touches each kind of input: the parent's 5000 items, two edits, a count and a range.
    // Reading the file once for each of them would show up clearly in the counter.
    Text += "[Fix]\r\nMode=CORRECTION\r\nParent=Big\r\nItem1=REMOVE, 0\r\n"
            "Item2=CHANGE, 0, X, 1, 1, 3, Changed\r\nHW=2\r\nRaceHWRange=5\r\n";
    WriteFileBytes(Path, Text);
    TGalaxyConfig Config(Path);
    int Reads = 0;
    // The observer is set after the store was opened, so the read made by the constructor is not
    // counted. Only reads of this one path add to Reads.
    SetFileAccessObserver([&](std::string_view Step, const std::string& File) {
        Reads += Step == "read" && File == Path;
    });
    Config.SelectTemplate("Fix");
    const int SelectReads = Reads;
    Reads = 0;
    TStringList Names;
    Config.GetTemplateNames(Names);
    const int NamesReads = Reads;
    // The observer refers to Reads by reference, so it is taken away before the checks and before
    // the local variable ends.
    SetFileAccessObserver(nullptr);
    EXPECT_EQ(SelectReads, 1);
    EXPECT_EQ(NamesReads, 1);
    EXPECT_EQ(Config.Types.Count(), 4999);
    // 5000 types of one planet each: the removal leaves 4999, and the change swaps a 1 for a 3,
    // which gives 5001.
    EXPECT_EQ(Config.PlanetTotal, 4999 - 1 + 3);
    EXPECT_EQ(Config.TypeName, "Changed");
    EXPECT_EQ(Config.HWCount, 2);
}

TEST_F(GalaxyConfigTest, ChangesToTheFileAreSeenByTheNextCall) {
    TGalaxyConfig Config(Path);
    // The file is replaced while the store is open. Fresh didn't exist when it was opened, so the
    // store can't be working from a kept copy.
    WriteFileBytes(Path, "[Fresh]\r\nItem0=F, 1, 1, 9, Fresh\r\n");
    Config.SelectTemplate("Fresh");
    EXPECT_EQ(Config.TypeName, "Fresh");
    EXPECT_EQ(Config.PlanetTotal, 9);
}

// A bad first template stopped every command, also those that need no template: the store
// now opens without a template and keeps the reason; selecting it raises again.
TEST_F(GalaxyConfigTest, ABadFirstTemplateLeavesTheStoreWithoutTemplate) {
    // Three reasons for a failed load: a count that is no number, a template that is its own
    // parent, and a count beyond 32 bits.
    for (const char* Text : {"[First]\r\nHW=many\r\n[Second]\r\nHW=1\r\n",
                             "[First]\r\nMode=Correction\r\nParent=First\r\n",
                             "[First]\r\nItem0=T,1,1,99999999999\r\n"}) {
        SCOPED_TRACE(Text);
        WriteFileBytes(Path, Text);
        std::unique_ptr<TGalaxyConfig> Config;
        // The store is held by pointer because it must be built inside the macro and still exist
        // after it.
        ASSERT_NO_THROW(Config = std::make_unique<TGalaxyConfig>(Path));
        ASSERT_TRUE(Config->LoadProblem.has_value());
        EXPECT_NE(*Config->LoadProblem, "");
        EXPECT_EQ(Config->TemplateName, "");
        EXPECT_EQ(Config->Types.Count(), 0);
        EXPECT_ANY_THROW(Config->SelectTemplate("First"));
    }
    WriteFileBytes(Path, "[First]\r\nHW=many\r\n[Second]\r\nHW=1\r\n");
    TGalaxyConfig Config(Path);
    EXPECT_EQ(Config.LoadProblem,
              "'many' is not a valid integer value\n" + SettingPlace(Path, "First", "HW"));
    // The problem belongs to the first template only; another one from the same file can be loaded
    // afterwards.
    Config.SelectTemplate("Second");
    EXPECT_EQ(Config.HWCount, 1);
}

// A chain of corrections once recursed once per step and overflowed the stack; each step
// is now a loop turn, and a listing of every template resolves each one once.
TEST_F(GalaxyConfigTest, ALongCorrectionChainIsResolvedWithoutRecursion) {
    const int Steps = 60000;
    std::string Text = "[T0]\r\nItem0=A, 1, 1, 1, Base\r\n";
    // Each step replaces the single type of its parent, with the count N % 7. The last step
    // decides: 60000 % 7 is 3, and the name is Step60000.
    for (int N = 1; N <= Steps; ++N)
        Text += "[T" + std::to_string(N) + "]\r\nMode=CORRECTION\r\nParent=T" +
                std::to_string(N - 1) + "\r\nItem1=CHANGE, 0, A, 1, 1, " + std::to_string(N % 7) +
                ", Step" + std::to_string(N) + "\r\n";
    WriteFileBytes(Path, Text);
    TGalaxyConfig Config(Path);
    Config.SelectTemplate("T" + std::to_string(Steps));
    EXPECT_EQ(Config.TypeName, "Step" + std::to_string(Steps));
    EXPECT_EQ(Config.PlanetTotal, Steps % 7);
    // A loop at the end of a long chain is found and named.
    WriteFileBytes(Path,
                   Text + "[T0]\r\nMode=CORRECTION\r\nParent=T" + std::to_string(Steps) + "\r\n");
    // The file now has a second [T0] part. Its keys are joined with those of the first, which has
    // no Mode, so T0 becomes a correction of the last template and closes the loop.
    try {
        Config.SelectTemplate("T" + std::to_string(Steps));
        ADD_FAILURE() << "the loop was not found";
    } catch (const std::runtime_error& Error) {
        EXPECT_EQ(std::string(Error.what()),
                  "Template 'T" + std::to_string(Steps) + "' is its own parent");
    }
}

} // namespace

namespace {

// Templates T<Depth> .. T1, each a correction of the one after it, over a definition T0 of
// Types types: the first template of the file is the deepest of the chain.
std::string CorrectionChain(int Depth, int Types) {
    std::string Text;
    // Counting down puts the deepest correction first in the file, so merely opening a store
    // resolves the whole chain. CorrectionChain(2, 3) writes T2, T1, then T0 with three types.
    for (int N = Depth; N >= 1; --N)
        Text += "[T" + std::to_string(N) + "]\r\nMode=CORRECTION\r\nParent=T" +
                std::to_string(N - 1) + "\r\nItem1=CHANGE,0,A,1,1,1,S" + std::to_string(N) + "\r\n";
    Text += "[T0]\r\n";
    for (int N = 0; N < Types; ++N)
        Text += "Item" + std::to_string(N) + "=A,1,1,1,N\r\n";
    return Text;
}

} // namespace

TEST(GalaxyConfigChain, ADeepChainOfCorrectionsTakesMemoryInProportionToTheFile) {
    if (AddressSanitizerBuild())
        GTEST_SKIP() << "resident memory measures the address checker here";
    // Each step of the chain once kept a copy of the whole type list: 1,300 steps over 4,400
    // types took about 700 MB for this 170 KB file.
    TTempFolder Folder{"settings"};
    const std::string Path = Folder.Path("Orvandel.CFG");
    const std::string Text = CorrectionChain(1300, 4400);
    WriteFileBytes(Path, Text);
    // The result is checked inside the measured call, because that work runs in a child. An
    // exception there is reported as a negative growth, which the next check catches.
    const std::int64_t Growth = PeakMemoryGrowth([&Path] {
        const TGalaxyConfig Config(Path);
        if (Config.TemplateName != "T1300" || Config.Types.Count() != 4400 ||
            Config.TypeName != "S1300")
            throw std::runtime_error("wrong template");
    });
    ASSERT_GE(Growth, 0) << "the child failed";
    // The bound is ten times the file plus 8 MiB of fixed allowance, so about 10 MB for this file.
    // A type list copied at each step would go far past it.
    EXPECT_LE(Growth, std::int64_t(10 * Text.size()) + (8 << 20));
}

TEST(GalaxyConfigChain, RemovalsAlongAChainKeepTheOrderAndThePlaceOfEachType) {
    TTempFolder Folder{"settings"};
    const std::string Path = Folder.Path("Orvandel.CFG");
    WriteFileBytes(Path, "[Base]\r\nItem0=A,1,1,1,a\r\nItem1=B,1,1,2,b\r\nItem2=C,1,1,3,c\r\n"
                         "Item3=D,1,1,4,d\r\nItem4=E,1,1,5,e\r\n"
                         "[One]\r\nMode=CORRECTION\r\nParent=Base\r\nItem1=REMOVE,1\r\n"
                         "Item2=CHANGE,2,X,1,1,10,x\r\nItem3=REMOVE,0\r\n"
                         "[Two]\r\nMode=CORRECTION\r\nParent=One\r\nItem1=REMOVE,2\r\n"
                         "Item2=CHANGE,0,Y,1,1,20,y\r\n"
                         "[Bad]\r\nMode=CORRECTION\r\nParent=Two\r\nItem1=CHANGE,0,Z,1-x,1,1,z\r\n"
                         "[Far]\r\nMode=CORRECTION\r\nParent=Two\r\nItem1=REMOVE,2\r\n");
    TGalaxyConfig Config(Path);
    // Base has a, b, c, d, e. One removes b, changes index 2 of what is left, d, to x, and removes
    // a: c, x, e. Two removes e and changes c to y, so y and x remain with 20 + 10 = 30 planets.
    Config.SelectTemplate("Two");
    EXPECT_EQ(Names(Config.Types), (std::vector<std::string>{"Y,1,1,20,y", "X,1,1,10,x"}));
    EXPECT_EQ(Config.PlanetTotal, 30);
    EXPECT_EQ(Config.TypeName, "y");
    Config.SelectType(1);
    EXPECT_EQ(Config.TypeName, "x");
    try {
        Config.SelectTemplate("Bad");
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& Error) {
        EXPECT_NE(std::string(Error.what()).find("[Bad] Item1"), std::string::npos) << Error.what();
    }
    // Two leaves only indexes 0 and 1, so index 2 is already outside, although it would be valid
    // in both of the parents.
    EXPECT_THROW(Config.SelectTemplate("Far"), EListError);
    // The same templates resolved once for a listing of them all.
    const TGalaxyConfig::TOneRead Once(Config, true);
    // While Once exists, One is loaded and then Two, which builds on it. Both must come out as
    // they do without it, so edits made for Two must not leak into what is kept for One.
    Config.SelectTemplate("One");
    EXPECT_EQ(Names(Config.Types),
              (std::vector<std::string>{"C,1,1,3,c", "X,1,1,10,x", "E,1,1,5,e"}));
    Config.SelectTemplate("Two");
    EXPECT_EQ(Names(Config.Types), (std::vector<std::string>{"Y,1,1,20,y", "X,1,1,10,x"}));
}
