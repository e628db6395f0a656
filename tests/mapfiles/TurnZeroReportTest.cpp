#include "core/mapfiles/TurnZeroReport.h"
#include "MapFilesTestSupport.h"
#include "core/mapfiles/MapFileResult.h"

namespace {

using TurnZeroReportTest = MapFilesTest;

std::string Line(const std::string& Text, int Number) {
    size_t start = 0;
    for (int i = 1; i < Number; ++i)
        start = Text.find("\r\n", start) + 2;
    return Text.substr(start, Text.find("\r\n", start) - start);
}

TEST_F(TurnZeroReportTest, WritesTheSampleReportByteForByte) {
    BuildSmallMap();
    ASSERT_EQ(SaveTurnZeroReport(Path("small.rep")), TMapSaveResult::Written);
    EXPECT_EQ(ReadFileBytes(Path("small.rep")), Fixture("small.rep"));
    EXPECT_TRUE(MapModified); // a report holds only part of the map: not saved
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(TurnZeroReportTest, TooFewRaceEntriesWritesNothing) {
    BuildSmallMap();
    WriteFileBytes(Path("old.rep"), "old");
    RaceList.Delete(1);
    EXPECT_EQ(SaveTurnZeroReport(Path("new.rep")), TMapSaveResult::FewRaceLines);
    EXPECT_EQ(SaveTurnZeroReport(Path("old.rep")), TMapSaveResult::FewRaceLines);
    EXPECT_FALSE(std::filesystem::exists(Path("new.rep")));
    EXPECT_EQ(ReadFileBytes(Path("old.rep")), "old");
    EXPECT_TRUE(MapModified);
}

TEST_F(TurnZeroReportTest, NoRacesGivesHeaderAndUninhabitedTable) {
    BuildSmallMap();
    RaceCount = 0; // the race list holds more entries: they are ignored
    ASSERT_EQ(SaveTurnZeroReport(Path("r.rep")), TMapSaveResult::Written);
    const std::string text = ReadFileBytes(Path("r.rep"));
    EXPECT_EQ(Line(text, 5), "\t\tSize: 100  Planets: 6  Players: 0");
    EXPECT_EQ(text.substr(text.find("N D W S C P I # M V T")),
              "N D W S C P I # M V T\r\n\r\n\r\n\t\tUninhabited Planets\r\n\r\n# X Y N S R $ M\r\n"
              "5 0.1 99.75  500 0.5 3 1.25\r\n9 5 6 Far 100 1 0 0\r\n");
}

TEST_F(TurnZeroReportTest, TotalVotesAndProductionCapacity) {
    RaceList.AddRace("Alpha", "", "", "", "");
    RaceCount = 1;
    PlanetCount = 3;
    SetPlanet(Planets[0], 1, 1, 0, 0, 0, 0, 0, 400, 800, 0, 0, 0, "A");
    SetPlanet(Planets[1], 2, 2, 0, 0, 0, 0, 0, 834, 0, 0, 0, 0, "B");  // race beyond RaceCount
    SetPlanet(Planets[2], 3, 0, 0, 0, 0, 0, 0, 5000, 0, 0, 0, 0, "C"); // unowned: no votes
    ASSERT_EQ(SaveTurnZeroReport(Path("v.rep")), TMapSaveResult::Written);
    const std::string text = ReadFileBytes(Path("v.rep"));
    EXPECT_EQ(Line(text, 7), "\t\tStatus of Players (total 1.234 votes) :");
    EXPECT_EQ(Line(text, 10), "Alpha 1 1 1 1 400 800 1 0 0.4 Alpha");
    EXPECT_EQ(Line(text, 16), "1 0 0 A 0 400 800 0  0 0 0 700");
    EXPECT_EQ(text.find(" B "), std::string::npos); // in no table
}

} // namespace
