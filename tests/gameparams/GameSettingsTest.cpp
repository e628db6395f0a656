#include "core/gameparams/GameSettings.h"

#include <gtest/gtest.h>

#include "SampleMap.h"
#include "StoreCopy.h"
#include "TempFolder.h"
#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "core/rules/IniFile.h"

namespace {

class GameSettingsTest : public ::testing::Test {
protected:
    // A map read from a file (not modified) with one race and the given texts.
    static void OpenMap(TMapDocument& Doc) {
        TMapImage Image;
        Image.GalaxySize = 100;
        Image.RaceCount = 1;
        Image.RaceLines = {"\"Old\",\"o\",\"\",\"ALT\",\"ZIP\""};
        Image.GameName = "old";
        Image.GameFeatures = "K";
        Image.HomeProduction = "Drive";
        Image.DaughterProduction = "Drive";
        Image.OtherProduction = "Capital";
        Image.Planets.resize(3);
        CommitImage(Doc, std::move(Image));
    }
    TIniFile Definitions(const std::string& Text) const {
        Folder.Write("Define.lst", Text);
        return TIniFile(Folder.Path("Define.lst"));
    }
    TTempFolder Folder{"gamesettings"};
};

TEST_F(GameSettingsTest, ChoiceListsHaveAtLeastOneEntryAndTheirDefaults) {
    const TIniFile Empty = Definitions("");
    EXPECT_EQ(ReadCodeTables(Empty), std::vector<std::string>{"ALT"});
    EXPECT_EQ(ReadPackModes(Empty), std::vector<std::string>{"ZIP"});
    EXPECT_TRUE(ReadProductionIds(Empty).empty());
    EXPECT_EQ(ReadNecessaryOptions(Empty), "");

    const TIniFile Given =
        Definitions("[GameParams]\r\nCoding=\r\nPacking=ZIP, NONE ,UUE\r\nNecessary=+K\r\n"
                    "[Production]\r\nCount=3\r\nProd1=Drive,\"Drive research\"\r\n"
                    "Prod2=Cargo,\"Cargo\"\r\n");
    EXPECT_EQ(ReadCodeTables(Given), std::vector<std::string>{""});
    EXPECT_EQ(ReadPackModes(Given), (std::vector<std::string>{"ZIP", "NONE", "UUE"}));
    EXPECT_EQ(ReadProductionIds(Given), (std::vector<std::string>{"Drive", "Cargo", ""}));
    EXPECT_EQ(ReadNecessaryOptions(Given), "+K");
    EXPECT_EQ(FindChoice(ReadPackModes(Given), "none"), 1);
    EXPECT_EQ(FindChoice(ReadPackModes(Given), "RAR"), -1);
}

TEST_F(GameSettingsTest, ApplyWritesEverythingGivenOrNothingAtAll) {
    TMapDocument Doc;
    OpenMap(Doc);
    const TStoreCopy Before(Doc);

    TGameSettings Bad;
    Bad.GameName = "new";
    Bad.GameFeatures = "KU";
    Bad.Races.emplace();
    Bad.Races->AddRace("A", "same", "", "ALT", "ZIP");
    Bad.Races->AddRace("B", "same", "", "ALT", "ZIP");
    EXPECT_EQ(ApplyGameSettings(Doc, Bad).Kind, TRaceClash::SamePassword);
    EXPECT_EQ(Before.FirstDifference(Doc), "");

    TGameSettings Good = Bad;
    Good.Races->SetRacePassword(1, "other");
    Good.HomeProduction = "Cargo"; // DaughterProduction not given: kept
    EXPECT_EQ(ApplyGameSettings(Doc, Good).Kind, TRaceClash::None);
    EXPECT_EQ(Doc.GameName(), "new");
    EXPECT_EQ(Doc.Texts().GameFeatures, "KU");
    EXPECT_EQ(Doc.Texts().HomeProduction, "Cargo");
    EXPECT_EQ(Doc.Texts().DaughterProduction, "Drive");
    EXPECT_EQ(Doc.Texts().OtherProduction, "Capital");
    ASSERT_EQ(Doc.RaceList().Count(), 2);
    EXPECT_EQ(Doc.RaceList().GetRaceName(1), "B");
    EXPECT_EQ(Doc.RaceCount(), 1u); // the map's race count is not the list's
}

// The game parameters' OK is one step of the history: the map counts as modified, and Undo
// puts every value back, after which the map is as it was read.
TEST_F(GameSettingsTest, ApplyIsOneStepThatUndoTakesBack) {
    TMapDocument Doc;
    OpenMap(Doc);
    const TStoreCopy Before(Doc);
    TGameSettings Settings;
    Settings.GameName = "new";
    Settings.Races.emplace();
    ASSERT_EQ(ApplyGameSettings(Doc, Settings).Kind, TRaceClash::None);
    EXPECT_TRUE(Doc.Modified());
    EXPECT_EQ(Doc.History().Count(), 1u);
    EXPECT_EQ(Doc.RaceList().Count(), 0);
    ASSERT_TRUE(Doc.Undo());
    // The map is as it was read; only the history differs, holding the step to redo.
    EXPECT_EQ(Before.FirstDifference(Doc), "History");
    EXPECT_EQ(Doc.History().RedoName(), "Game parameters");
    EXPECT_FALSE(Doc.Modified());
    ASSERT_TRUE(Doc.Redo());
    EXPECT_EQ(Doc.GameName(), "new");
    EXPECT_TRUE(Doc.Modified());
}

// Two documents open at once share nothing: editing one, undoing in it, leaves the other as
// it was, byte for byte.
TEST_F(GameSettingsTest, TwoOpenDocumentsAreIndependent) {
    TMapDocument First, Second;
    OpenMap(First);
    OpenMap(Second);
    const TStoreCopy SecondBefore(Second);
    TGameSettings Settings;
    Settings.GameName = "first only";
    Settings.Races.emplace();
    Settings.Races->AddRace("New", "n", "", "ALT", "ZIP");
    ASSERT_EQ(ApplyGameSettings(First, Settings).Kind, TRaceClash::None);
    First.SelectAll();
    EXPECT_EQ(First.GameName(), "first only");
    EXPECT_TRUE(First.Modified());
    EXPECT_EQ(SecondBefore.FirstDifference(Second), "");
    EXPECT_FALSE(Second.Modified());
    EXPECT_EQ(Second.History().Count(), 0u);
    EXPECT_FALSE(Second.Undo());
    EXPECT_EQ(First.GameName(), "first only");
    ASSERT_TRUE(First.Undo());
    EXPECT_EQ(First.GameName(), "old");
    EXPECT_EQ(SecondBefore.FirstDifference(Second), "");
}

} // namespace
