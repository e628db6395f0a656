#include "core/gameparams/GameSettings.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/map/MapStore.h"
#include "core/rules/IniFile.h"

namespace {

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMapStore(); }
    void TearDown() override { ResetMapStore(); }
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
    RaceList.AddRace("Old", "o", "", "ALT", "ZIP");
    GameName = "old";
    GameFeatures = "K";
    HomeProduction = "Drive";
    DaughterProduction = "Drive";

    TGameSettings Bad;
    Bad.GameName = "new";
    Bad.GameFeatures = "KU";
    Bad.Races.emplace();
    Bad.Races->AddRace("A", "same", "", "ALT", "ZIP");
    Bad.Races->AddRace("B", "same", "", "ALT", "ZIP");
    EXPECT_EQ(ApplyGameSettings(Bad).Kind, TRaceClash::SamePassword);
    EXPECT_EQ(GameName, "old");
    EXPECT_EQ(GameFeatures, "K");
    EXPECT_EQ(RaceList.Count(), 1);

    TGameSettings Good = Bad;
    Good.Races->SetRacePassword(1, "other");
    Good.HomeProduction = "Cargo"; // DaughterProduction not given: kept
    EXPECT_EQ(ApplyGameSettings(Good).Kind, TRaceClash::None);
    EXPECT_EQ(GameName, "new");
    EXPECT_EQ(GameFeatures, "KU");
    EXPECT_EQ(HomeProduction, "Cargo");
    EXPECT_EQ(DaughterProduction, "Drive");
    ASSERT_EQ(RaceList.Count(), 2);
    EXPECT_EQ(RaceList.GetRaceName(1), "B");
}

} // namespace
