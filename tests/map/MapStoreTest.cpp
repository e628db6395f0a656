#include "core/map/MapStore.h"

#include <gtest/gtest.h>

namespace {

class MapStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMapStore(); }
    void TearDown() override { ResetMapStore(); }
};

TEST_F(MapStoreTest, ProductionItemIdByPlanetType) {
    HomeProduction = "Drive";
    DaughterProduction = "Weapons";
    OtherProduction = "Capital";
    const std::pair<int32_t, std::string> Cases[] = {{0, "Drive"},    {1, "Weapons"},
                                                     {2, "Capital"},  {7, "Capital"},
                                                     {-1, "Capital"}, {INT32_MIN, "Capital"}};
    for (const auto& [Type, Id] : Cases)
        EXPECT_EQ(ProductionItemId(Type), Id) << Type;
}

TEST_F(MapStoreTest, ProductionFullNameLooksTheIdUpWithoutRegardToCase) {
    HomeProduction = "drive";
    DaughterProduction = "Missing";
    OtherProduction = "Cap";
    ProductionNames.Add("Capital=Capital goods");
    ProductionNames.Add("DRIVE=Drive research");
    ProductionNames.Add("Drive=second line never used");
    EXPECT_EQ(ProductionFullName(0), "Drive research");
    EXPECT_EQ(ProductionFullName(1), "");
    EXPECT_EQ(ProductionFullName(2), ""); // "Cap" is no prefix match of "Capital"
}

TEST_F(MapStoreTest, PlanetNameIsCutToFortyCharacters) {
    SetPlanetName(Planets[0], std::string(50, 'a'));
    EXPECT_EQ(Planets[0].Name[0], 40);
    EXPECT_EQ(PlanetName(Planets[0]), std::string(40, 'a'));
    SetPlanetName(Planets[1], "Terra");
    EXPECT_EQ(PlanetName(Planets[1]), "Terra");
    Planets[2].Name[0] = 200; // a bad length from a plug-in never reads past the field
    EXPECT_EQ(PlanetName(Planets[2]).size(), 40u);
}

TEST_F(MapStoreTest, ResetMapStoreClearsEverything) {
    PlanetCount = 5;
    RaceCount = 2;
    GalaxySize = 100;
    GalaxyHalfSize = 50;
    Retries = 7;
    RaceList.Add("x");
    ProductionNames.Add("a=b");
    GameName = GameFeatures = HomeProduction = DaughterProduction = OtherProduction = "x";
    MapLoaded = MapModified = true;
    Planets[MaxPlanets - 1].Number = 9;
    ResetMapStore();
    EXPECT_EQ(PlanetCount, 0u);
    EXPECT_EQ(RaceCount, 0u);
    EXPECT_EQ(GalaxySize, 0);
    EXPECT_EQ(GalaxyHalfSize, 0);
    EXPECT_EQ(Retries, 100000);
    EXPECT_EQ(RaceList.Count(), 0);
    EXPECT_EQ(ProductionNames.Count(), 0);
    EXPECT_TRUE(GameName.empty() && GameFeatures.empty() && HomeProduction.empty() &&
                DaughterProduction.empty() && OtherProduction.empty());
    EXPECT_FALSE(MapLoaded || MapModified);
    const int32_t LastNumber = Planets[MaxPlanets - 1].Number; // packed: no reference
    EXPECT_EQ(LastNumber, 0);
}

TEST(MapStore, MissingRacesDetailSaysWhatIsWrongAndWhatToDo) {
    EXPECT_EQ(MissingRacesDetail(0, 30),
              "The map has 30 races but 0 race records: enter them under Options");
    EXPECT_EQ(MissingRacesDetail(1, 2),
              "The map has 2 races but 1 race record: enter them under Options");
    EXPECT_EQ(MissingRacesDetail(3, 1),
              "The map has 1 race but 3 race records: remove the extra ones under Options");
    EXPECT_EQ(MissingRacesDetail(30, 30), "");
}

} // namespace
