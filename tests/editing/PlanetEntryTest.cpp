/*
 * Checks the planet editor's fields, which a TPlanetEntry holds mostly as text. CheckPlanetEntry()
 * tests them against the document and the chosen type's ranges in the galaxy configuration,
 * trimming them in place; WritePlanetEntry() then turns them into a record, and an insert step
 * stores it. EntryOfPlanet() goes the other way, and FitEntryToType() fills in values the type
 * accepts. The document stays as it is until the step is applied.
 */
#include "core/editing/PlanetEntry.h"

#include <filesystem>
#include <fstream>

#include "EditingTestSupport.h"
#include "core/editing/EditHistory.h"
#include "core/editing/PlanetEdits.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/rules/GalaxyConfig.h"

namespace {

class PlanetEntryTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        // The process id in the name keeps test programs that run side by side from sharing the
        // file.
        File = std::filesystem::temp_directory_path() /
               ("orvandel-entry-" + std::to_string(::getpid()) + ".cfg");
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete when TGalaxyConfig reads it. Type 0 takes Size 100-200 and Res 10-20; type 1
        // has a single value for each, 50 and 5.
        std::ofstream(File) << "[T]\r\nItem0=HW, 100-200, 10-20, 1, Home\r\n"
                               "Item1=Fixed, 50, 5, 1, Fixed size\r\n";
        Config = std::make_unique<TGalaxyConfig>(File.string());
        Config->SelectTemplate("T");
        Map.RaceCount = 3;
        Load();
    }
    void TearDown() override {
        Config.reset();
        std::filesystem::remove(File);
        EditingTest::TearDown();
    }
    // An entry that passes, with several fields right at a limit: X is 0, Y is the galaxy size,
    // Res is the low end of type 0, and Size, Pop and Ind are equal. An empty Col counts as 0.
    static TPlanetEntry Good() {
        TPlanetEntry E;
        E.TypeIndex = 0;
        E.RaceNo = "2";
        E.X = "0";
        E.Y = "1000";
        E.Size = "150";
        E.Res = "10";
        E.Pop = "150";
        E.Ind = "150";
        E.Col = "";
        E.Cap = "0";
        E.Mat = "1.5";
        E.Name = "Terra";
        return E;
    }
    std::filesystem::path File;
    std::unique_ptr<TGalaxyConfig> Config;
};

TEST_F(PlanetEntryTest, ChecksRunInOrderAndNameTheFirstBadField) {
    using F = TPlanetField;
    struct TCase {
        void (*Change)(TPlanetEntry&);
        TPlanetField Failed;
    };
    // Where a row spoils two fields, the one checked earlier is reported. With three races, 4 is
    // still allowed as a new race and 5 is not. A comma is read as a decimal point, so Res 20,5
    // means 20.5 and fails for being above 20. Pop 100 is valid in itself; it is Ind, still 150,
    // that no longer fits below it.
    const TCase Cases[] = {
        {[](TPlanetEntry&) {}, F::None},
        {[](TPlanetEntry& E) {
             E.TypeIndex = -1;
             E.Name = "";
         },
         F::Type},
        {[](TPlanetEntry& E) {
             E.Name = "   ";
             E.RaceNo = "x";
         },
         F::Name},
        {[](TPlanetEntry& E) { E.RaceNo = "5"; }, F::RaceNo}, // RaceCount + 2
        {[](TPlanetEntry& E) { E.RaceNo = "-1"; }, F::RaceNo},
        {[](TPlanetEntry& E) { E.RaceNo = ""; }, F::RaceNo},
        {[](TPlanetEntry& E) { E.RaceNo = "0x2"; }, F::RaceNo}, // decimal only
        {[](TPlanetEntry& E) { E.RaceNo = "+-0"; }, F::RaceNo}, // one sign only
        {[](TPlanetEntry& E) { E.X = "-0.01"; }, F::X},
        {[](TPlanetEntry& E) { E.X = "12a"; }, F::X},
        {[](TPlanetEntry& E) { E.Y = "1000.01"; }, F::Y},
        {[](TPlanetEntry& E) { E.Size = "99"; }, F::Size},
        {[](TPlanetEntry& E) { E.Res = "20,5"; }, F::Res},
        {[](TPlanetEntry& E) { E.Pop = "150.5"; }, F::Pop}, // above Size
        {[](TPlanetEntry& E) { E.Pop = "100"; }, F::Ind},   // Ind above Pop
        {[](TPlanetEntry& E) { E.Col = "-1"; }, F::Col},
        {[](TPlanetEntry& E) { E.Cap = "nan"; }, F::Cap},
        {[](TPlanetEntry& E) { E.Mat = "-0.5"; }, F::Mat},
    };
    for (size_t K = 0; K < std::size(Cases); ++K) {
        // Each row needs a fresh entry, since both the change and the check alter it.
        TPlanetEntry E = Good();
        Cases[K].Change(E);
        EXPECT_EQ(CheckPlanetEntry(Doc, E, *Config).Field, Cases[K].Failed) << "case " << K;
        EXPECT_EQ(Doc.RaceCount(), 3u);
    }
}

// The check changes nothing; the planet that is stored starts the new race.
TEST_F(PlanetEntryTest, RaceCountPlusOneRaisesRaceCountOnlyWhenThePlanetIsStored) {
    TPlanetEntry E = Good();
    // Race 4 passes as the next new race, so X is the field that fails, and the failed check must
    // not have raised the count already.
    E.RaceNo = "4";
    E.X = "-1";
    EXPECT_EQ(CheckPlanetEntry(Doc, E, *Config).Field, TPlanetField::X);
    EXPECT_EQ(Doc.RaceCount(), 3u);
    E.X = "1";
    ASSERT_EQ(CheckPlanetEntry(Doc, E, *Config).Field, TPlanetField::None);
    EXPECT_EQ(Doc.RaceCount(), 3u);
    TPlanetRecord Planet{};
    WritePlanetEntry(E, Planet);
    // The plus makes a plain int of the packed field, since EXPECT_EQ takes its arguments by
    // reference.
    EXPECT_EQ(+Planet.Race, 4);
    EXPECT_EQ(Doc.RaceCount(), 3u); // a copy: nothing stored yet
    Doc.Apply(MakeInsertPlanetStep(Planet));
    EXPECT_EQ(Doc.RaceCount(), 4u);
    ASSERT_TRUE(Doc.Undo());
    EXPECT_EQ(Doc.RaceCount(), 3u);
}

TEST_F(PlanetEntryTest, TheFirstFailureSaysWhatIsWrong) {
    TPlanetEntry E = Good();
    E.Size = "99";
    EXPECT_EQ(CheckPlanetEntry(Doc, E, *Config).Text, "Size 99 outside 100..200 of type 0");
    E = Good();
    E.RaceNo = "9";
    // The upper end is the race count of 3 plus one for a new race.
    EXPECT_EQ(CheckPlanetEntry(Doc, E, *Config).Text, "the race number must be 0 - 4");
}

// "Create empty" gives Size and Res 0, which no type accepts: the editor starts from the
// low end of the type's ranges, so OK takes the new planet as it stands.
TEST_F(PlanetEntryTest, AnEmptyPlanetStartsFromValuesTheChecksAccept) {
    TPlanetRecord Empty{};
    Empty.X = Empty.Y = 10;
    TPlanetEntry E = EntryOfPlanet(Empty);
    ASSERT_NE(CheckPlanetEntry(Doc, E, *Config).Field, TPlanetField::None);
    FitEntryToType(E, *Config, 1001);
    EXPECT_EQ(E.Name, "P1001");
    EXPECT_EQ(E.Size, "100");
    EXPECT_EQ(E.Res, "10");
    EXPECT_EQ(CheckPlanetEntry(Doc, E, *Config).Field, TPlanetField::None);
    // Values inside the chosen type's ranges stay as they are.
    E.TypeIndex = 1;
    E.Size = "50";
    // Type 1 has the single values 50 and 5. Size fits and stays, while Res still holds the 10
    // chosen for type 0 and is replaced by 5.
    FitEntryToType(E, *Config, 1001);
    EXPECT_EQ(E.Size, "50");
    EXPECT_EQ(E.Res, "5");
}

TEST_F(PlanetEntryTest, ANameWithABlankIsWarnedAbout) {
    EXPECT_EQ(NameWarning("New Prime"),
              "The name holds a blank, which the exchange planet file can't carry.");
    EXPECT_EQ(NameWarning(" Prime "), std::nullopt); // the name is stored trimmed
    EXPECT_EQ(NameWarning("Prime"), std::nullopt);
}

TEST_F(PlanetEntryTest, ASizeRangeWithoutMaximumAcceptsOnlyItsValue) {
    TPlanetEntry E = Good();
    E.TypeIndex = 1;
    E.Res = "5";
    // Pop may not be above Size, so the 150 of Good() would fail at Size 50 and hide the result
    // this test is after.
    E.Pop = E.Ind = "0";
    for (const auto& [Size, Failed] :
         {std::pair{"50", TPlanetField::None}, std::pair{"50.01", TPlanetField::Size},
          std::pair{"49", TPlanetField::Size}}) {
        E.Size = Size;
        EXPECT_EQ(CheckPlanetEntry(Doc, E, *Config).Field, Failed) << Size;
    }
    // The checks above have left type 1 selected in Config, so its range is read here without
    // choosing the type first. A single value shows as both ends of the range.
    EXPECT_EQ(RangeHint(Config->SizeRange), "50 - 50");
    Config->SelectType(0);
    EXPECT_EQ(RangeHint(Config->SizeRange), "100 - 200");
}

TEST_F(PlanetEntryTest, FieldsAreTrimmedInPlaceAndWritten) {
    TPlanetEntry E = Good();
    E.X = "  12,5 ";
    E.RaceNo = " 1 ";
    E.Name = "  " + std::string(45, 'n') + " ";
    ASSERT_EQ(CheckPlanetEntry(Doc, E, *Config).Field, TPlanetField::None);
    EXPECT_EQ(E.X, "12,5");
    EXPECT_EQ(E.RaceNo, "1");
    // The entry has no field for Number or Reserved, so writing must leave 17 and 9 alone.
    // Selected goes from 0 to 255, and the name of 45 letters is cut to 40.
    TPlanetRecord& P = AddPlanet(17, 0, 0);
    P.Reserved = 9;
    WritePlanetEntry(E, P);
    EXPECT_DOUBLE_EQ(P.X, 12.5);
    EXPECT_DOUBLE_EQ(P.Y, 1000);
    EXPECT_DOUBLE_EQ(P.Col, 0);
    EXPECT_DOUBLE_EQ(P.Mat, 1.5);
    EXPECT_EQ(P.Race, 1);
    EXPECT_EQ(P.PType, 0);
    EXPECT_EQ(P.Selected, 255);
    EXPECT_EQ(PlanetName(P), std::string(40, 'n'));
    EXPECT_EQ(P.Number, 17);
    EXPECT_EQ(P.Reserved, 9);
}

TEST_F(PlanetEntryTest, TheFieldsOfARecord) {
    TPlanetRecord& P = AddPlanet(3, 12.25, 7);
    P.Race = 2;
    P.PType = 1;
    SetPlanetName(P, "Vega");
    // Numbers become text without padding: 12.25 with a point, 7 with no decimals.
    const TPlanetEntry E = EntryOfPlanet(P);
    EXPECT_EQ(E.X, "12.25");
    EXPECT_EQ(E.Y, "7");
    EXPECT_EQ(E.RaceNo, "2");
    EXPECT_EQ(E.TypeIndex, 1);
    EXPECT_EQ(E.Name, "Vega");
}

TEST_F(PlanetEntryTest, NoPlugInMakesNoPlanet) {
    // The host is given the temporary directory, and the test counts on no plug-in being there.
    // The failure shows in the result, with no record in it, and leaves the document without a
    // planet or a step.
    TGeneratorHost Host(File.parent_path().string() + "/");
    const TNewPlanet New = NewPlanetRecord(Doc, Host, "T", 1, 0, 5, 5);
    EXPECT_FALSE(New.Made);
    EXPECT_FALSE(New.Record);
    EXPECT_EQ(Doc.PlanetCount(), 0u);
    EXPECT_FALSE(Doc.History().CanUndo());
}

} // namespace
