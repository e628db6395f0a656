/*
 * Checks the text SaveTurnZeroReport produces and what a save leaves behind in the document and on
 * disk. The tests fill the fixture's Doc through BuildSmallMap, AdoptImage or LoadNative, save it,
 * and read the raw bytes back. One compares the whole report with a stored sample; the others
 * search the text or pick rows by number through Line, so a line added near the top of the report
 * shifts the rows they expect. The last test also sends the same Doc through the exchange set and
 * back.
 */
#include "core/mapfiles/TurnZeroReport.h"
#include "MapFilesTestSupport.h"
#include "core/mapfiles/ExchangeExport.h"
#include "core/mapfiles/MapFileResult.h"

namespace {

using TurnZeroReportTest = MapFilesTest;

// Number counts from 1, and the text must hold at least Number - 1 line ends, because npos + 2
// would wrap round to offset 1. The result excludes its "\r\n"; a last line without one is
// returned up to the end of the text.
std::string Line(const std::string& Text, int Number) {
    size_t start = 0;
    for (int i = 1; i < Number; ++i)
        start = Text.find("\r\n", start) + 2;
    return Text.substr(start, Text.find("\r\n", start) - start);
}

TEST_F(TurnZeroReportTest, WritesTheSampleReportByteForByte) {
    BuildSmallMap(Doc);
    ASSERT_EQ(SaveTurnZeroReport(Doc, Path("small.rep")).Result, TMapSaveResult::Written);
    EXPECT_EQ(ReadFileBytes(Path("small.rep")), Fixture("small.rep"));
    EXPECT_TRUE(Doc.Modified()); // a report holds only part of the map: not saved
    // Saving a report must not make it the document's own file.
    EXPECT_EQ(Doc.File().Path, "");
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(TurnZeroReportTest, TooFewRaceEntriesWritesNothing) {
    TMapImage Image = SmallMapImage();
    // RaceCount stays as it was, so the map now claims more races than it has entries.
    Image.RaceLines.erase(Image.RaceLines.begin() + 1);
    AdoptImage(Doc, std::move(Image));
    WriteFileBytes(Path("old.rep"), "old");
    EXPECT_EQ(SaveTurnZeroReport(Doc, Path("new.rep")).Result, TMapSaveResult::FewRaceLines);
    // The refusal has to come before the target is touched, so an existing file is tried as well
    // as a new name.
    EXPECT_EQ(SaveTurnZeroReport(Doc, Path("old.rep")).Result, TMapSaveResult::FewRaceLines);
    EXPECT_FALSE(std::filesystem::exists(Path("new.rep")));
    EXPECT_EQ(ReadFileBytes(Path("old.rep")), "old");
    EXPECT_TRUE(Doc.Modified());
}

TEST_F(TurnZeroReportTest, NoRacesGivesHeaderAndUninhabitedTable) {
    TMapImage Image = SmallMapImage();
    Image.RaceCount = 0; // the race list holds more entries: they are ignored
    AdoptImage(Doc, std::move(Image));
    ASSERT_EQ(SaveTurnZeroReport(Doc, Path("r.rep")).Result, TMapSaveResult::Written);
    const std::string text = ReadFileBytes(Path("r.rep"));
    EXPECT_EQ(Line(text, 5), "\t\tSize: 100  Planets: 6  Players: 0");
    // The comparison runs to the end of the text, so nothing may follow this table. Of the six
    // planets only the two unowned ones are listed.
    EXPECT_EQ(text.substr(text.find("N D W S C P I # M V T")),
              "N D W S C P I # M V T\r\n\r\n\r\n\t\tUninhabited Planets\r\n\r\n# X Y N S R $ M\r\n"
              "5 0.1 99.75  500 0.5 3 1.25\r\n9 5 6 Far 100 1 0 0\r\n");
}

TEST_F(TurnZeroReportTest, TotalVotesAndProductionCapacity) {
    TRaceList Races;
    Races.AddRace("Alpha", "", "", "", "");
    TMapImage Image;
    Image.RaceLines = Races.Lines;
    Image.RaceCount = 1;
    Image.Planets.resize(3);
    auto& Planets = Image.Planets;
    SetPlanet(Planets[0], 1, 1, 0, 0, 0, 0, 0, 400, 800, 0, 0, 0, "A");
    SetPlanet(Planets[1], 2, 2, 0, 0, 0, 0, 0, 834, 0, 0, 0, 0, "B");  // race beyond RaceCount
    SetPlanet(Planets[2], 3, 0, 0, 0, 0, 0, 0, 5000, 0, 0, 0, 0, "C"); // unowned: no votes
    AdoptImage(Doc, std::move(Image));
    ASSERT_EQ(SaveTurnZeroReport(Doc, Path("v.rep")).Result, TMapSaveResult::Written);
    const std::string text = ReadFileBytes(Path("v.rep"));
    // 400 + 834 = 1234 gives 1.234: B counts although its race has no entry, while the unowned
    // 5000 does not.
    EXPECT_EQ(Line(text, 7), "\t\tStatus of Players (total 1.234 votes) :");
    EXPECT_EQ(Line(text, 10), "Alpha 1 1 1 1 400 800 1 0 0.4 Alpha");
    // The closing 700 equals three quarters of the 800 plus a quarter of the 400 set for planet A.
    EXPECT_EQ(Line(text, 16), "1 0 0 A 0 400 800 0  0 0 0 700");
    EXPECT_EQ(text.find(" B "), std::string::npos); // in no table
}

} // namespace

namespace {

// A map read with planets of races its race list lacks (races 9 and -2 of 1): the report
// leaves them out of every table but counts the votes of the positive one; the exchange set
// writes their race indexes, and reads them back.
TEST_F(MapFilesTest, OwnersOutsideTheRaceListAreInNoTableButTravelThroughTheExchangeSet) {
    WriteFileBytes(Path("odd.mgn"), "Orvandel Save File\r\n2\r\nStandard\r\ngame\r\nKUC\r\n"
                                    "100 4 1 1 Drive Drive Capital\r\n"
                                    "\"Alpha\",\"pw\",\"\",\"\",\"\"\r\n"
                                    "1 1 0 10 20 1000 10 1000 500 0 0 0 Home\r\n"
                                    "2 9 0 30 40 500 5 200 100 0 0 0 Far\r\n"
                                    "3 -2 1 50 60 500 5 300 100 0 0 0 Below\r\n"
                                    "4 0 2 70 80 500 5 0 0 0 0 0 Rock\r\n");
    ASSERT_EQ(LoadNative(Path("odd.mgn"), false), TMapLoadResult::Done) << LastError.Reason;
    ASSERT_EQ(SaveTurnZeroReport(Doc, Path("odd.rep")).Result, TMapSaveResult::Written);
    const std::string Report = ReadFileBytes(Path("odd.rep"));
    EXPECT_NE(Report.find("(total 1.2 votes)"), std::string::npos) << Report; // 1000 + 200
    EXPECT_NE(Report.find("Alpha 1 1 1 1 1000 500 1 0 1 Alpha\r\n"), std::string::npos) << Report;
    EXPECT_EQ(Report.find(" Far "), std::string::npos) << Report;
    EXPECT_EQ(Report.find(" Below "), std::string::npos) << Report;
    // The leading line end pins the match to the start of a row, so 4 is the whole planet number.
    EXPECT_NE(Report.find("\r\n4 70 80 Rock "), std::string::npos) << Report;

    ASSERT_EQ(SaveExchangeMap(Doc, *Settings, Path("odd.mkg")).Result, TMapSaveResult::Written);
    const std::string Planets = ReadFileBytes(Path("odd.map"));
    // The row ends in the race less one: 9 is written as 8, and -2 below as -3. Loading has to add
    // the one back.
    EXPECT_NE(Planets.find(" 1 8\r\n"), std::string::npos) << Planets;
    EXPECT_NE(Planets.find(" 2 -3\r\n"), std::string::npos) << Planets;
    ASSERT_EQ(LoadExchange(Path("odd.mkg"), false), TMapLoadResult::Done) << LastError.Reason;
    EXPECT_EQ(int32_t(Doc.Planet(1).Race), 9);
    EXPECT_EQ(int32_t(Doc.Planet(2).Race), -2);
}

} // namespace
