// The copy of the whole map store that failed loads put back.
#include "map/MapSnapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The map store consists of globals shared by the whole test program. SetUp therefore resets it
// before filling in a small known map, and TearDown resets it again so that no later test starts
// with this one's values.
class MapSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapStore();
        PlanetCount = 2;
        RaceCount = 1;
        GalaxySize = 100;
        GalaxyHalfSize = 50;
        RaceList.Add("\"A\",\"p\",\"m\",\"c\",\"z\"");
        GameName = "game";
        ProductionNames.Add("Drive=Drive research");
        Planets[1].X = 5;
        MapLoaded = true;
    }
    void TearDown() override { ResetMapStore(); }
};

// Part is the exact text FirstDifference has to return once Make has altered the store.
struct TChange {
    const char* Part;
    std::function<void()> Make;
};

TEST_F(MapSnapshotTest, NamesEveryChangedPartAndPutsItBack) {
    const TChange Changes[] = {
        {"Planets[99999]", [] { Planets[MaxPlanets - 1].Selected = 1; }},
        {"Planets[1]", [] { Planets[1].X = -0.0; }}, // same value, other bits
        {"PlanetCount", [] { PlanetCount = 3; }},
        {"RaceCount", [] { RaceCount = 0; }},
        {"GalaxySize", [] { GalaxySize = std::nan(""); }},
        {"GalaxyHalfSize", [] { GalaxyHalfSize = 51; }},
        {"Retries", [] { Retries = 1; }},
        {"RaceList", [] { RaceList.Add("x"); }},
        {"GameName", [] { GameName = "other"; }},
        {"GameFeatures", [] { GameFeatures = "K"; }},
        {"HomeProduction", [] { HomeProduction = "Drive"; }},
        {"DaughterProduction", [] { DaughterProduction = "Drive"; }},
        {"OtherProduction", [] { OtherProduction = "Drive"; }},
        {"ProductionNames", [] { ProductionNames.Clear(); }},
        {"MapLoaded", [] { MapLoaded = false; }},
        {"MapModified", [] { MapModified = true; }},
    };
    // Each round ends with the store as it began, so the entries do not depend on each other. If
    // Restore missed a part, the last check of that round would name it.
    for (const TChange& Change : Changes) {
        SCOPED_TRACE(Change.Part);
        // Constructing a snapshot copies the store at that moment, which is why Before must
        // precede the change and Changed must follow it.
        const TMapSnapshot Before;
        // Two copies of an untouched store have to be equal, or the differences found below would
        // prove nothing.
        EXPECT_TRUE(TMapSnapshot() == Before);
        Change.Make();
        const TMapSnapshot Changed;
        EXPECT_EQ(Changed.FirstDifference(Before), Change.Part);
        EXPECT_TRUE(Changed != Before);
        Before.Restore();
        EXPECT_EQ(TMapSnapshot().FirstDifference(Before), "");
    }
}

} // namespace
