#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "GenerationTestSupport.h"
#include "core/generation/GeneratorHost.h"
#include "core/generation/MapGeneration.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"

namespace {

class MapGenerationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapStore();
        UnloadGenerator();
        Dir.AddPlugin(RECORDER_PLUGIN, "Recorder.dll");
        Dir.WriteFile("Orvandel.CFG", "[First]\r\nHW=1\r\nItem0=H,1,1,0,Home\r\n"
                                      "[Second]\r\nItem0=A,1,1,0,Alpha\r\nItem1=B,2,2,0,Beta\r\n");
        AppDir = Dir.Path();
        GalaxyConfig = std::make_unique<TGalaxyConfig>(AppDir + "Orvandel.CFG");
    }
    void TearDown() override {
        UnloadGenerator();
        GalaxyConfig.reset();
        GalaxyConfig = nullptr;
        Definitions.reset();
        Definitions = nullptr;
        AppDir.clear();
    }
    TTempAppDir Dir;
};

TEST_F(MapGenerationTest, RequestChecks) {
    // The recording plug-in needs strlen(name) planets per race.
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    static const std::string Long(100000, 'x');
    const struct {
        double Size;
        int64_t Races;
        uint32_t Planets;
        const char* Name;
        bool Automatic;
        TGenerationCheck Expected;
    } Cases[] = {
        {0, 1, 10, "ab", true, TGenerationCheck::BadSize},
        {-1, 1, 10, "ab", true, TGenerationCheck::BadSize},
        {NaN, 1, 10, "ab", true, TGenerationCheck::BadSize},
        {0, 1, 10, "ab", false, TGenerationCheck::BadSize},
        {100, 0, 10, "ab", true, TGenerationCheck::BadRaces},
        {100, 10001, 100000, "", true, TGenerationCheck::BadRaces},
        {100, 10000, 100000, "", true, TGenerationCheck::Ok},
        {100, 1, 100001, "", true, TGenerationCheck::BadPlanets},
        {100, 1, 100000, "", true, TGenerationCheck::Ok},
        {100, 3, 5, "ab", true, TGenerationCheck::BadPlanets},
        {100, 3, 6, "ab", true, TGenerationCheck::Ok},
        {100, 3, 0, "", true, TGenerationCheck::Ok},
        {100, 3, static_cast<uint32_t>(-1), "", true, TGenerationCheck::BadPlanets},
        // 10,000 races x 100,000 per race overflows 32 bits; the product is 64-bit.
        {100, 10000, 100000, Long.c_str(), true, TGenerationCheck::BadPlanets},
        {100, -5, 0, "", false, TGenerationCheck::Ok},
    };
    LoadGenerator("Recorder.dll");
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.Size) + " " + std::to_string(Case.Races) + " " +
                     std::to_string(Case.Planets));
        EXPECT_EQ(
            CheckGenerationRequest(Case.Size, Case.Races, Case.Planets, Case.Name, Case.Automatic),
            Case.Expected);
    }
}

TEST_F(MapGenerationTest, WithoutPluginOnlyManualPasses) {
    EXPECT_EQ(CheckGenerationRequest(100, 1, 10, "", true), TGenerationCheck::BadPlanets);
    EXPECT_EQ(CheckGenerationRequest(100, 1, 10, "", false), TGenerationCheck::Ok);
    MapModified = true;
    EXPECT_FALSE(GenerateMap(100, 1, 10, "First"));
    EXPECT_TRUE(MapModified); // nothing touched
}

TEST_F(MapGenerationTest, SuccessfulGenerationPublishesTheRequest) {
    LoadGenerator("Recorder.dll");
    RaceList.AddRace("a", "b", "c", "d", "e");
    MapLoaded = true;
    ASSERT_TRUE(GenerateMap(250.5, 3, 40, "Second"));
    EXPECT_EQ(GalaxySize, 250.5);
    EXPECT_EQ(GalaxyHalfSize, 125.25);
    EXPECT_EQ(RaceCount, 3u);
    EXPECT_EQ(PlanetCount, 40u);
    EXPECT_EQ(RaceList.Count(), 0);
    EXPECT_FALSE(MapLoaded);
    EXPECT_TRUE(MapModified);
    EXPECT_EQ(GalaxyConfig->TemplateName, "Second");
    EXPECT_EQ(GalaxyConfig->Types.Count(), 2);
}

TEST_F(MapGenerationTest, FailedGenerationKeepsWhatWasPublished) {
    LoadGenerator("Recorder.dll");
    MapLoaded = true;
    MapModified = true;
    RaceList.AddRace("a", "b", "c", "d", "e");
    EXPECT_FALSE(GenerateMap(80, 2, 9, "fail"));
    EXPECT_FALSE(MapLoaded);
    EXPECT_FALSE(MapModified);
    EXPECT_EQ(GalaxySize, 80);
    EXPECT_EQ(GalaxyHalfSize, 40);
    EXPECT_EQ(RaceCount, 2u);
    EXPECT_EQ(PlanetCount, 9u);
    EXPECT_EQ(RaceList.Count(), 0);
    EXPECT_EQ(GalaxyConfig->TemplateName, "First"); // not selected
}

// A plug-in that reports success with values no map file can carry: the map is refused with
// the first bad planet and field, and the store keeps no half-valid map.
TEST_F(MapGenerationTest, WhatThePluginLeftIsChecked) {
    const std::pair<const char*, const char*> Cases[] = {
        {"bad x", "planet 0 (record 2): X nan is no finite number"},
        {"bad y", "planet 0 (record 1): Y -1 outside the galaxy 0..100"},
        {"bad name", "planet 0 (record 1): name holds a control character at position 2"},
        {"bad size", "galaxy size nan is no number above 0"},
        {"bad race count", "race count 4294967295 above 10000"},
        {"bad race", "planet 0 (record 3): race 3 outside 0..2"},
        {"bad type", "planet 0 (record 0): type 99 outside the template's 0..0"},
        {"bad name length", "planet 0 (record 0): name length 200 above 40"},
    };
    LoadGenerator("Recorder.dll");
    for (const auto& [Template, Problem] : Cases) {
        SCOPED_TRACE(Template);
        ResetMapStore();
        Dir.WriteFile("Orvandel.CFG", std::string("[") + Template + "]\r\nItem0=H,1,1,0,Home\r\n");
        GalaxyConfig = std::make_unique<TGalaxyConfig>(AppDir + "Orvandel.CFG");
        try {
            GenerateMap(100, 2, 10, Template);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& Error) {
            EXPECT_EQ(Error.what(), "The generator Recorder.dll left a map that cannot be kept: " +
                                        std::string(Problem));
        }
        EXPECT_EQ(PlanetCount, 0u);
        EXPECT_EQ(RaceCount, 0u);
        EXPECT_FALSE(MapModified);
        EXPECT_FALSE(MapLoaded);
        EXPECT_EQ(GalaxySize, 100);
    }
    ResetMapStore();
    ASSERT_TRUE(GenerateMap(100, 2, 10, "ok"));
    EXPECT_TRUE(MapModified);
}

TEST_F(MapGenerationTest, ManualMapIsEmptyAndModified) {
    PlanetCount = 12;
    RaceCount = 3;
    MapLoaded = true;
    RaceList.AddRace("a", "b", "c", "d", "e");
    SetUpManualMap(500);
    EXPECT_EQ(PlanetCount, 0u);
    EXPECT_EQ(RaceCount, 0u);
    EXPECT_EQ(GalaxySize, 500);
    EXPECT_EQ(GalaxyHalfSize, 250);
    EXPECT_EQ(RaceList.Count(), 0);
    EXPECT_FALSE(MapLoaded);
    EXPECT_TRUE(MapModified);
    EXPECT_EQ(GalaxyConfig->TemplateName, "First");
}

TEST_F(MapGenerationTest, NewGameDefaultsComeFromTheDefinitions) {
    Dir.WriteFile("Define.lst", "[GameParams]\r\nDefault=ABC\r\n[Production]\r\nDefaultHW=Drive\r\n"
                                "DefaultDW=Weapons\r\n");
    Definitions = std::make_unique<TIniFile>(AppDir + "Define.lst");
    GameName = "old";
    OtherProduction = "old";
    ApplyNewGameDefaults();
    EXPECT_EQ(GameName, "game");
    EXPECT_EQ(GameFeatures, "ABC");
    EXPECT_EQ(HomeProduction, "Drive");
    EXPECT_EQ(DaughterProduction, "Weapons");
    EXPECT_EQ(OtherProduction, ""); // absent key
}

} // namespace
