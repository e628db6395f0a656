#include "core/mapfiles/ExchangeImport.h"
#include "MapFilesTestSupport.h"
#include "StoreCopy.h"
#include "core/mapfiles/ExchangeExport.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/mapfiles/MapTextWriter.h"
#include "core/settings/Settings.h"

namespace {

// The planet lines as the import reads them: x y res size name pop ind - - production
// type-code race-index.
const std::string PlanetLines = "10 20 5 1000 Home 900 300 0 0 Drive 1 0\r\n"
                                "1,5 2 3 400 Colony 100 50 0 0 Ships 2 1\r\n"
                                "7 8 9 100 Rock 0 0 0 0 Capital 0 7\r\n";

class ExchangeImportTest : public MapFilesTest {
protected:
    // Writes the set B.mkg, B.map, B.map.defs (a file given as nullptr is not written).
    void WriteSet(const char* Main, const char* PlanetFile, const char* TypeFile) {
        if (Main)
            WriteFileBytes(Path("set.mkg"), Main);
        if (PlanetFile)
            WriteFileBytes(Path("set.map"), PlanetFile);
        if (TypeFile)
            WriteFileBytes(Path("set.map.defs"), TypeFile);
    }
    std::string MainFile(int Races, const std::string& Size, int PlanetsInFile,
                         const std::string& Features = "+KUC") {
        return "Imported\r\n" + std::to_string(Races) + "\r\n " + Size + " rest\r\n" +
               std::to_string(PlanetsInFile) + "\r\n" + Features +
               "\r\n\r\n1\r\nAlpha\r\npw1\r\na@x\r\nALT\r\nZIP\r\n"
               "\r\n2\r\nBeta\r\npw2\r\nb@x\r\nKOI8\r\nNONE\r\n";
    }
    TMapLoadResult Load(bool Append) { return LoadExchange(Path("set.mkg"), Append); }
    // The map the refused imports must leave alone: the sample with its first planet
    // marked 1, whatever Change makes of it first.
    void OldMap(void (*Change)(TMapImage&) = nullptr) {
        TMapImage Image = SmallMapImage();
        Image.Planets[0].Selected = 1;
        if (Change)
            Change(Image);
        AdoptImage(Doc, std::move(Image));
        Config().SelectTemplate("Other");
    }
    // Selected: what the first planet's mark must be.
    void ExpectOldMap(int Selected = 1, uint32_t Races = 2) {
        EXPECT_EQ(Doc.GameName(), "game");
        EXPECT_EQ(Doc.PlanetCount(), 6u);
        EXPECT_EQ(Doc.RaceCount(), Races);
        EXPECT_EQ(Doc.RaceList().Count(), 2);
        EXPECT_EQ(Config().TemplateName, "Other");
        EXPECT_EQ(+Doc.Planet(0).Selected, Selected);
        EXPECT_EQ(+Doc.Planet(0).Number, 2);
    }
    // The document byte for byte as in Before, and the old map's template still selected.
    void ExpectUnchanged(const TStoreCopy& Before) {
        EXPECT_EQ(Before.FirstDifference(Doc), "");
        EXPECT_EQ(Config().TemplateName, "Other");
    }
};

TEST_F(ExchangeImportTest, LoadReadsHeaderRacesPlanetsAndTypes) {
    OldMap([](TMapImage& Image) { Image.Planets[1].Selected = 9; });
    const std::string main = MainFile(2, "123.5", 3);
    WriteSet(main.c_str(), PlanetLines.c_str(), "Standard\r\n4 5\r\n x");
    ASSERT_EQ(Load(false), TMapLoadResult::Done);
    EXPECT_EQ(Config().TemplateName, "Standard");
    EXPECT_EQ(Doc.GameName(), "Imported");
    EXPECT_EQ(Doc.Texts().GameFeatures, "KUC");
    EXPECT_EQ(Doc.RaceCount(), 2u);
    EXPECT_EQ(Doc.GalaxySize(), 123.5);
    EXPECT_EQ(Doc.GalaxyHalfSize(), 61.75);
    EXPECT_EQ(Doc.PlanetCount(), 3u);
    EXPECT_EQ(Doc.RaceList().Lines,
              (std::vector<std::string>{"\"Alpha\",\"pw1\",\"a@x\",\"ALT\",\"ZIP\"",
                                        "\"Beta\",\"pw2\",\"b@x\",\"KOI8\",\"NONE\""}));
    EXPECT_EQ(Doc.Texts().HomeProduction, "Drive");
    EXPECT_EQ(Doc.Texts().DaughterProduction, "Ships");
    EXPECT_EQ(Doc.Texts().OtherProduction, "Capital");
    const TPlanetRecord& home = Doc.Planet(0);
    EXPECT_EQ(+home.Number, 1);
    EXPECT_EQ(+home.X, 10);
    EXPECT_EQ(+home.Y, 20);
    EXPECT_EQ(+home.Res, 5);
    EXPECT_EQ(+home.Size, 1000);
    EXPECT_EQ(PlanetNameView(home), "Home");
    EXPECT_EQ(+home.Pop, 900);
    EXPECT_EQ(+home.Ind, 300);
    EXPECT_EQ(+home.Col + home.Cap + home.Mat, 0);
    EXPECT_EQ(+home.Race, 1);
    EXPECT_EQ(+home.PType, 4);        // the type file overrides the class
    EXPECT_EQ(+Doc.Planet(1).X, 1.5); // planet words accept "," as well
    EXPECT_EQ(+Doc.Planet(1).Race, 2);
    EXPECT_EQ(+Doc.Planet(1).PType, 5);
    EXPECT_EQ(+Doc.Planet(1).Selected, 9); // a load leaves selection marks alone
    EXPECT_EQ(+Doc.Planet(2).Race, 0);     // type code 0: unowned whatever the race word says
    EXPECT_EQ(+Doc.Planet(2).PType, 2);    // the type file's bad third number is ignored
    EXPECT_EQ(+Doc.Planet(2).Number, 3);
    EXPECT_TRUE(Doc.Loaded());
    EXPECT_FALSE(Doc.Modified());
    EXPECT_EQ(Doc.File().Path, Path("set.mkg"));
    EXPECT_EQ(Doc.File().Method, 2);
    EXPECT_FALSE(Doc.File().Native());
}

TEST_F(ExchangeImportTest, FeaturesLoseOneLeadingPlus) {
    const std::pair<const char*, const char*> cases[] = {
        {"+KUC", "KUC"}, {"++KUC", "+KUC"}, {"KUC", "KUC"}, {"", ""}, {"+", ""}};
    for (const auto& [line, features] : cases) {
        WriteSet(MainFile(0, "1", 0, line).c_str(), "", "Standard\r\n");
        ASSERT_EQ(Load(false), TMapLoadResult::Done) << line;
        EXPECT_EQ(Doc.Texts().GameFeatures, features) << line;
    }
}

TEST_F(ExchangeImportTest, MissingTypeFileSelectsTheFirstTemplate) {
    OldMap();
    WriteSet(MainFile(2, "100", 3).c_str(), PlanetLines.c_str(), nullptr);
    ASSERT_EQ(Load(false), TMapLoadResult::Done);
    EXPECT_EQ(Config().TemplateName, "Standard");
    EXPECT_EQ(Doc.PlanetCount(), 3u);
    EXPECT_EQ(+Doc.Planet(0).PType, 0);
    EXPECT_EQ(+Doc.Planet(1).PType, 1);
}

TEST_F(ExchangeImportTest, NoTemplateAtAllIsRefused) {
    OldMap();
    SetTemplates("");
    WriteSet(MainFile(2, "100", 3).c_str(), PlanetLines.c_str(), nullptr);
    EXPECT_EQ(Load(false), TMapLoadResult::Failed);
    EXPECT_EQ(Doc.GameName(), "game");
    EXPECT_EQ(Doc.PlanetCount(), 6u);
}

// A main file that cannot be read, or ends early, refuses the set: nothing changes, not even
// the template the type file names or the selection an append clears first.
TEST_F(ExchangeImportTest, UnreadableMainFileChangesNothing) {
    const char* const cases[] = {nullptr, "", "name\r\n", "name\r\n7\r\n1,5\r\n3\r\n",
                                 "name\r\n7\r\n250\r\nx\r\n"};
    for (const char* main : cases) {
        SCOPED_TRACE(main ? main : "(none)");
        std::filesystem::remove(Path("set.mkg"));
        WriteSet(main, PlanetLines.c_str(), "Standard\r\n");
        for (const bool append : {false, true}) {
            OldMap();
            const TStoreCopy before(Doc);
            EXPECT_EQ(Load(append), TMapLoadResult::Failed);
            ExpectUnchanged(before);
        }
    }
    EXPECT_TRUE(Warnings.empty());
}

TEST_F(ExchangeImportTest, LoadRefusesMorePlanetsThanTheTableHolds) {
    OldMap();
    for (const int count : {-1, int(MaxPlanets) + 1}) {
        Warnings.clear();
        WriteSet(MainFile(2, "100", count).c_str(), PlanetLines.c_str(), "Standard\r\n");
        EXPECT_EQ(LoadExchange(Path("set.mkg"), false), TMapLoadResult::Failed) << count;
        const TMapFileError& error = LastError;
        // A negative count is named as such, not as too many planets.
        if (count < 0) {
            EXPECT_TRUE(Warnings.empty());
            EXPECT_EQ(error.Reason, "negative planet count");
        } else {
            EXPECT_EQ(Warnings, std::vector<std::string>{"Too many planets in common map !"});
        }
        ExpectOldMap();
    }
}

// A race count above the 10,000 a generation makes and an owner the set has no race block
// for are taken as the file says (the export writes such a map, and the map check names its
// planets); only a race count past what the main file carries is refused, on append.
TEST_F(ExchangeImportTest, RaceCountsAndRacesOutsideTheSetAreTakenAsTheyStand) {
    const struct {
        int Races;
        const char* Planets;
        bool Append;
        std::vector<int32_t> Owners; // of the planets read, or empty when refused
    } cases[] = {
        {12000, "", false, {}},
        {9999, "", true, {}},
        {2, "1 2 3 400 Home 100 50 0 0 Drive 1 2\r\n", false, {3}},
        {2,
         "1 2 3 400 Home 100 50 0 0 Drive 1 0\r\n1 2 3 4 H 1 1 0 0 D 2 -3\r\n",
         true,
         {3, 2 - 2}},
        {2, "1 2 3 400 Home 100 50 0 0 Drive 2 2147483646\r\n", false, {2147483647}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Planets);
        OldMap();
        const int Planets = c.Planets[0] ? (c.Append ? 2 : 1) : 0;
        WriteSet(MainFile(c.Races, "100", Planets).c_str(), c.Planets, "Standard\r\n");
        ASSERT_EQ(LoadExchange(Path("set.mkg"), c.Append), TMapLoadResult::Done)
            << LastError.Reason;
        EXPECT_EQ(Doc.RaceCount(), uint32_t(c.Races) + (c.Append ? 2u : 0u));
        for (size_t i = 0; i < c.Owners.size(); ++i)
            EXPECT_EQ(int32_t(Doc.Planet(uint32_t(i + (c.Append ? 6 : 0))).Race), c.Owners[i]) << i;
    }
    OldMap();
    WriteSet(MainFile(2147483646, "100", 0).c_str(), "", "Standard\r\n");
    EXPECT_EQ(Load(true), TMapLoadResult::Failed);
    EXPECT_EQ(LastError.Reason, "2147483648 races, more than the 2147483647 a map can hold");
    EXPECT_EQ(LastError.Line, 2u);
    ExpectOldMap();
}

TEST_F(ExchangeImportTest, NegativeRaceCountsAreRefused) {
    // Once they wrapped RaceCount to billions (load) or lowered it (append).
    OldMap();
    WriteSet(MainFile(-1, "100", 3).c_str(), PlanetLines.c_str(), "Standard\r\n");
    EXPECT_EQ(Load(false), TMapLoadResult::Failed);
    ExpectOldMap();
    EXPECT_EQ(Load(true), TMapLoadResult::Failed);
    ExpectOldMap(); // a failed append leaves the map as it was
    EXPECT_TRUE(Warnings.empty());
}

TEST_F(ExchangeImportTest, LoadOfAFullTableReadsExactlyTheTable) {
    std::string planets;
    for (uint32_t i = 0; i < MaxPlanets; ++i)
        planets += "1 2 3 4 N 5 6 0 0 P 0 0\r\n";
    WriteSet(MainFile(0, "100", int(MaxPlanets)).c_str(), planets.c_str(), "Standard\r\n");
    ASSERT_EQ(Load(false), TMapLoadResult::Done);
    EXPECT_EQ(Doc.PlanetCount(), MaxPlanets);
    EXPECT_EQ(+Doc.Planet(MaxPlanets - 1).Number, int32_t(MaxPlanets));
}

TEST_F(ExchangeImportTest, PlanetFileMissingChangesNothing) {
    OldMap();
    WriteSet(MainFile(2, "100", 3).c_str(), nullptr, "Standard\r\n");
    for (const bool append : {false, true}) {
        const TStoreCopy before(Doc);
        EXPECT_EQ(Load(append), TMapLoadResult::Failed);
        ExpectUnchanged(before);
    }
}

TEST_F(ExchangeImportTest, BadPlanetWordStopsWithTwoAndChangesNothing) {
    OldMap();
    // A blank inside the name shifts the later words: "Words" is read as the population.
    const std::string planets = "10 20 5 1000 Home 900 300 0 0 Drive 1 0\r\n"
                                "1 2 3 4 Two Words 5 6 0 0 P 1 0\r\n"
                                "1 2 3 4 Never 5 6 0 0 P 1 0\r\n";
    WriteSet(MainFile(2, "100", 3).c_str(), planets.c_str(), "Standard\r\n");
    for (const bool append : {false, true}) {
        const TStoreCopy before(Doc);
        EXPECT_EQ(Load(append), TMapLoadResult::BadContent);
        ExpectUnchanged(before);
    }
}

// The race index is the rest of the line: more words behind it make it no number. It is
// read for home and daughter worlds only.
TEST_F(ExchangeImportTest, RaceIndexIsTheRestOfTheLine) {
    const std::pair<const char*, TMapLoadResult> cases[] = {
        {"1 2 3 4 N 5 6 0 0 P 1 0", TMapLoadResult::Done},
        {"1 2 3 4 N 5 6 0 0 P 1 0 7", TMapLoadResult::BadContent},
        {"1 2 3 4 N 5 6 0 0 P 2 0 ", TMapLoadResult::BadContent},
        {"1 2 3 4 N 5 6 0 0 P 0 x y", TMapLoadResult::Done}};
    for (const auto& [line, result] : cases) {
        WriteSet(MainFile(1, "1", 1).c_str(), (std::string(line) + "\r\n").c_str(), "Standard\r\n");
        EXPECT_EQ(Load(false), result) << line;
    }
}

TEST_F(ExchangeImportTest, NamesAreTrimmedOfControlCharactersAndCut) {
    const std::string line = "1 2 3 4 \t" + std::string(45, 'n') + " 5 6 0 0 P 0 0\r\n";
    WriteSet(MainFile(0, "1", 1).c_str(), line.c_str(), "Standard\r\n");
    ASSERT_EQ(Load(false), TMapLoadResult::Done);
    EXPECT_EQ(PlanetNameView(Doc.Planet(0)), std::string(40, 'n'));
}

TEST_F(ExchangeImportTest, ProductionDefaults) {
    // No home world: HomeProduction stays as it was; all empty: all become "Capital".
    TMapImage Old;
    Old.HomeProduction = "Old";
    CommitImage(Doc, std::move(Old));
    WriteSet(MainFile(0, "1", 1).c_str(), "1 2 3 4 N 5 6 0 0  0 0\r\n", "Standard\r\n");
    ASSERT_EQ(Load(false), TMapLoadResult::Done);
    EXPECT_EQ(Doc.Texts().OtherProduction, "Capital");
    EXPECT_EQ(Doc.Texts().HomeProduction, "Old");
    EXPECT_EQ(Doc.Texts().DaughterProduction, "Old");

    TMapImage Empty;
    Empty.OtherProduction = "Capital";
    CommitImage(Doc, std::move(Empty));
    ASSERT_EQ(Load(false), TMapLoadResult::Done);
    EXPECT_EQ(Doc.Texts().HomeProduction, "Capital");
    EXPECT_EQ(Doc.Texts().DaughterProduction, "Capital");
}

TEST_F(ExchangeImportTest, AppendAddsRacesAndSelectsTheNewPlanets) {
    OldMap([](TMapImage& Image) {
        TRaceList Races;
        Races.Lines = Image.RaceLines;
        Races.AddRace("C", "", "", "", "");
        Races.AddRace("D", "", "", "", "");
        Image.RaceLines = Races.Lines;
        Image.RaceCount = 4;
        Image.Planets[2].Selected = 255;
    });
    WriteSet(MainFile(2, "999", 3).c_str(), PlanetLines.c_str(), "Ignored\r\n3 4 5\r\n");
    ASSERT_EQ(Load(true), TMapLoadResult::Done);
    EXPECT_EQ(Doc.PlanetCount(), 9u);
    EXPECT_EQ(Doc.RaceCount(), 6u);
    EXPECT_EQ(Doc.RaceList().Count(), 6);
    EXPECT_EQ(Doc.RaceList().GetRaceName(4), "Alpha");
    EXPECT_EQ(Config().TemplateName, "Other");
    EXPECT_EQ(Doc.GameName(), "game");
    EXPECT_EQ(Doc.GalaxySize(), 100);
    EXPECT_EQ(Doc.Texts().HomeProduction, "Drive"); // word 10 is not used when appending
    EXPECT_EQ(+Doc.Planet(6).Race, 5);              // race word 0 onto four races: race 5
    EXPECT_EQ(+Doc.Planet(6).Number, 7);
    EXPECT_EQ(+Doc.Planet(7).Race, 6);
    EXPECT_EQ(+Doc.Planet(8).Race, 0);
    EXPECT_EQ(+Doc.Planet(6).PType, 3);
    EXPECT_EQ(+Doc.Planet(8).PType, 5);
    for (uint32_t i = 0; i < Doc.PlanetCount(); ++i)
        EXPECT_EQ(+Doc.Planet(i).Selected, i < 6 ? 0 : 255) << i;
    EXPECT_TRUE(Doc.Modified());
    EXPECT_EQ(Doc.History().Count(), 1u); // one step, undone as one
}

TEST_F(ExchangeImportTest, AppendStaysBelowAFullTable) {
    std::string planets;
    for (int i = 0; i < 10; ++i)
        planets += "1 2 3 4 N 5 6 0 0 P 0 0\r\n";
    for (const int count : {9, 10, -1}) {
        Warnings.clear();
        TMapImage Nearly;
        Nearly.Planets.resize(MaxPlanets - 10);
        Nearly.Planets[0].Selected = 1;
        CommitImage(Doc, std::move(Nearly));
        WriteSet(MainFile(0, "1", count).c_str(), planets.c_str(), "Standard\r\n");
        if (count == 9) {
            EXPECT_EQ(Load(true), TMapLoadResult::Done);
            EXPECT_EQ(Doc.PlanetCount(), MaxPlanets - 1);
            EXPECT_TRUE(Warnings.empty());
        } else {
            EXPECT_EQ(Load(true), TMapLoadResult::Failed);
            EXPECT_EQ(Doc.PlanetCount(), MaxPlanets - 10);
            EXPECT_EQ(+Doc.Planet(0).Selected, 1); // a refused set clears no selection either
            EXPECT_EQ(Doc.RaceList().Count(), 0);
            EXPECT_EQ(Warnings, count < 0
                                    ? std::vector<std::string>{}
                                    : std::vector<std::string>{"Too many planets in common map !"});
        }
    }
}

TEST_F(ExchangeImportTest, AppendRefusesAnIncompleteRaceList) {
    OldMap([](TMapImage& Image) { Image.RaceCount = 3; });
    WriteSet(MainFile(2, "100", 3).c_str(), PlanetLines.c_str(), "Standard\r\n");
    EXPECT_EQ(Load(true), TMapLoadResult::Failed);
    EXPECT_EQ(Warnings, std::vector<std::string>{"No enought races in loaded or generated map !"});
    EXPECT_EQ(Details, std::vector<std::string>{
                           "The map has 3 races but 2 race records: enter them under Options"});
    ExpectOldMap(1, 3);
}

TEST_F(ExchangeImportTest, AppendWithBadPlanetLineChangesNothing) {
    OldMap();
    WriteSet(MainFile(2, "100", 3).c_str(), "1 2 3 4 N 5 6 0 0 P 0 0\r\nbad\r\n", nullptr);
    const TStoreCopy before(Doc);
    EXPECT_EQ(Load(true), TMapLoadResult::BadContent);
    ExpectUnchanged(before);
}

TEST_F(ExchangeImportTest, ExportedSetWithABlankInAPlanetNameIsRefusedWhole) {
    BuildSmallMap(Doc);
    ASSERT_EQ(SaveExchangeMap(Doc, *Settings, Path("set.mkg")).Result, TMapSaveResult::Written);
    Doc.Clear();
    const TStoreCopy before(Doc);
    // The export writes "Alpha Prime" as it stands; the blank shifts the import's words, the
    // planet line fails, and with it the whole load.
    EXPECT_EQ(Load(false), TMapLoadResult::BadContent);
    EXPECT_EQ(before.FirstDifference(Doc), "");
}

// The export writes a planet's production as its item's full name, which may hold blanks
// or be empty, then the type code and race; the fixed layout has two ignored words and the
// production at word 10. Both read back, and a full name of the definitions becomes its
// item's ID again.
TEST_F(ExchangeImportTest, PlanetLinesInTheExportsLayoutAndTheFixedOneGiveItemIds) {
    WriteFileBytes(Path("Define.lst"), "[Production]\r\nCount=4\r\n"
                                       "Prod1=Drive,\"Drive research\"\r\n"
                                       "Prod2=Capital,\"Capital_goods\"\r\n"
                                       "Prod3=Weapons,\"Heavy weapons research\"\r\n"
                                       "Prod4=Spare,\r\n");
    struct TCase {
        const char* Tail; // after "1 2 3 4 N 5 6 "
        int32_t PType, Race;
        const char* Production; // of the planet's class
    };
    const TCase Cases[] = {
        // the export's layout: capacity, full name, type code, race index
        {"6 Drive research 1 0", 0, 1, "Drive"},
        {"6 drive RESEARCH 2 1", 1, 2, "Drive"}, // full names without regard to case
        {"6 Capital_goods 0 -1", 2, 0, "Capital"},
        {"6 Heavy weapons research 2 0", 1, 1, "Weapons"},
        {"6 Unknown_item 1 1", 0, 2, "Unknown_item"}, // one word, not an item: as it stands
        {"6  1 0", 0, 1, "Capital"}, // an item without a full name: the defaults fill it
        // the fixed layout: two ignored words, production, type code, race
        {"0 x Drive 1 0", 0, 1, "Drive"},
        {"0 x Capital_goods 0", 2, 0, "Capital"},
        {"0 x Capital 0 junk after the type code", 2, 0, "Capital"},
        {"6 Raw stuff 1 0", 0, 1, "stuff"}, // two words no item has: the fixed layout
    };
    for (const TCase& Case : Cases) {
        Doc.Clear();
        const std::string Line = std::string("1 2 3 4 N 5 6 ") + Case.Tail + "\r\n";
        WriteSet(MainFile(2, "1", 1).c_str(), Line.c_str(), "Standard\r\n");
        ASSERT_EQ(Load(false), TMapLoadResult::Done) << Line;
        EXPECT_EQ(+Doc.Planet(0).PType, Case.PType) << Line;
        EXPECT_EQ(+Doc.Planet(0).Race, Case.Race) << Line;
        EXPECT_EQ(Doc.ProductionItemId(Case.PType), Case.Production) << Line;
    }
    // A line shifted by a blank in its name still fails, in either reading.
    for (const char* Shifted :
         {"1 2 3 4 N n 5 6 6 Drive research 1 0\r\n", "1 2 3 4 N 5 6 0 x P 1 0 7\r\n"}) {
        WriteSet(MainFile(2, "1", 1).c_str(), Shifted, "Standard\r\n");
        EXPECT_EQ(Load(false), TMapLoadResult::BadContent) << Shifted;
    }
}

// With the shipped definitions, and with full names that hold blanks, a set the export
// wrote loads back with the same production items and saves again byte for byte.
TEST_F(ExchangeImportTest, AnExportedSetSurvivesALoadAndASave) {
    const std::string Blanks = "[Production]\r\nCount=3\r\n"
                               "Prod1=Drive,\"Drive research\"\r\n"
                               "Prod2=Weapons,\"Heavy weapons research\"\r\n"
                               "Prod3=Capital,\"Capital goods\"\r\n";
    for (const std::string& Definitions :
         {ReadFileBytes(std::string(DATA_DIR) + "Define.lst"), Blanks}) {
        WriteFileBytes(Path("Define.lst"), Definitions);
        TMapImage Image = SmallMapImage();
        // Names without blanks, numbers in order, and owners only of home and daughter
        // worlds: what the set can carry.
        for (uint32_t I = 0; I < Image.Planets.size(); ++I) {
            TPlanetRecord& P = Image.Planets[I];
            SetPlanetName(P, "P" + std::to_string(I));
            P.Number = int32_t(I) + 1;
            if (P.PType > 1)
                P.Race = 0;
        }
        Image.HomeProduction = "Drive";
        Image.DaughterProduction = "Weapons";
        Image.OtherProduction = "Capital";
        AdoptImage(Doc, std::move(Image));
        ASSERT_EQ(SaveExchangeMap(Doc, *Settings, Path("set.mkg")).Result, TMapSaveResult::Written);
        Doc.Clear();
        ASSERT_EQ(Load(false), TMapLoadResult::Done) << Definitions;
        EXPECT_EQ(Doc.Texts().HomeProduction, "Drive");
        EXPECT_EQ(Doc.Texts().DaughterProduction, "Weapons");
        EXPECT_EQ(Doc.Texts().OtherProduction, "Capital");
        ASSERT_EQ(SaveExchangeMap(Doc, *Settings, Path("again.mkg")).Result,
                  TMapSaveResult::Written);
        for (const char* Extension : {".mkg", ".map", ".map.defs"})
            EXPECT_EQ(ReadFileBytes(Path(std::string("again") + Extension)),
                      ReadFileBytes(Path(std::string("set") + Extension)))
                << Extension << " with " << Definitions;
    }
}

} // namespace

TEST_F(ExchangeImportTest, ARaceFieldWithADoubleQuoteRefusesTheSetWithoutShowingIt) {
    // In the race line the quote closed the name early, and the name ran on into the
    // password: "Alphax,s3cret-Alpha" was printed, reported and exported as a race name.
    struct TCase {
        const char* Field;
        int Index; // of the field in the block: 0 name .. 4 pack mode
        const char* Reason;
    };
    const TCase cases[] = {
        {"Alpha\"x", 0, "the name of race 2 holds a double quote, which a race line cannot carry"},
        {"s3\"cret", 1,
         "the password of race 2 holds a double quote, which a race line cannot carry"},
        {"\"ZIP\"", 4,
         "the pack mode of race 2 holds a double quote, which a race line cannot carry"},
    };
    for (const TCase& c : cases) {
        std::string fields[5] = {"Beta", "s3cret-Beta", "b@x", "KOI8", "NONE"};
        fields[c.Index] = c.Field;
        std::string main =
            MainFile(2, "100", 3).substr(0, MainFile(2, "100", 3).find("\r\n2\r\nBeta"));
        main += "\r\n2\r\n";
        for (const std::string& field : fields)
            main += field + "\r\n";
        WriteSet(main.c_str(), PlanetLines.c_str(), "Standard\r\n");
        for (const bool append : {false, true}) {
            OldMap();
            const TStoreCopy before(Doc);
            EXPECT_EQ(Load(append), TMapLoadResult::Failed) << c.Field;
            EXPECT_EQ(LastError.Reason, c.Reason);
            EXPECT_EQ(LastError.Line, uint32_t(15 + c.Index)); // the field's own line
            EXPECT_EQ(LastError.Text().find("s3cret"), std::string::npos);
            ExpectUnchanged(before);
        }
    }
}

TEST_F(ExchangeImportTest, RaceFieldsWithOtherCharactersStillLoadAsTheyStand) {
    // Only the double quote moves the field borders; the set loads and exports byte-exact.
    std::string main = MainFile(2, "100", 3);
    main.replace(main.find("Alpha"), 5, "O'Brien (the, first)");
    WriteSet(main.c_str(), PlanetLines.c_str(), "Standard\r\n");
    ASSERT_EQ(Load(false), TMapLoadResult::Done);
    EXPECT_EQ(Doc.RaceList().GetRaceName(0), "O'Brien (the, first)");
    EXPECT_EQ(Doc.RaceList().GetRacePassword(0), "pw1");
    EXPECT_TRUE(TRaceList::IsSoundRaceLine(Doc.RaceList().Get(0)));
}
