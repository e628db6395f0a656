// The view state, the torus mapping and the zoom limits, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/map/MapStore.h"
#include "core/view/MapView.h"

namespace {

// GalaxySize 1000 in a 600 x 400 view at the fit, centre (0, 0).
class MapViewTest : public testing::Test {
protected:
    void SetUp() override {
        ResetMapStore();
        ResetViewState();
        GalaxySize = 1000;
        SetPaintSize(600, 400);
        ResetView();
    }
    void TearDown() override {
        ResetMapStore();
        ResetViewState();
    }
};

struct TValueCase {
    const char* Name;
    double Value;
    double Expected;
};

TEST(Round, HalvesGoToTheEvenNeighbourAndExtremesSaturate) {
    constexpr int64_t Highest = std::numeric_limits<int64_t>::max();
    constexpr int64_t Lowest = std::numeric_limits<int64_t>::min();
    const struct {
        double Value;
        int64_t Expected;
    } Cases[] = {{2.5, 2},  {3.5, 4},         {1.5, 2},         {-2.5, -2},
                 {0.49, 0}, {1e300, Highest}, {-1e300, Lowest}, {std::nan(""), Lowest}};
    for (const auto& Case : Cases)
        EXPECT_EQ(Round(Case.Value), Case.Expected) << Case.Value;
}

TEST_F(MapViewTest, WrapOffsetFoldsIntoHalfOpenRange) {
    const TValueCase Cases[] = {
        {"half", 500, 500},
        {"minus half", -500, 500},
        {"just above half", 501, -499},
        {"just below minus half", -501, 499},
        {"one and a half", 1500, 500},
        {"zero", 0, 0},
        {"several turns", 2600, -400},
        {"corrupt coordinate", 1e12 + 250, 250},
    };
    for (const TValueCase& Case : Cases)
        EXPECT_DOUBLE_EQ(WrapOffset(Case.Value), Case.Expected) << Case.Name;
}

TEST_F(MapViewTest, WrapCoordinateFoldsIntoTheGalaxy) {
    const TValueCase Cases[] = {
        {"size stays", 1000, 1000},
        {"-0.5", -0.5, 999.5},
        {"1000.5", 1000.5, 0.5},
        {"-1000", -1000, 0},
        {"inside", 123.25, 123.25},
        // Far away (a very wide paint area): a whole number of turns still ends on the size.
        {"five turns", 5000, 1000},
        {"minus five turns", -5000, 0},
        {"far", 7250.5, 250.5},
    };
    for (const TValueCase& Case : Cases)
        EXPECT_DOUBLE_EQ(WrapCoordinate(Case.Value), Case.Expected) << Case.Name;
}

TEST_F(MapViewTest, FoldingWithoutAGalaxyReturnsAtOnce) {
    GalaxySize = 0;
    GalaxyHalfSize = 0;
    EXPECT_EQ(WrapOffset(5.0), 5.0);
    EXPECT_EQ(WrapCoordinate(-3.0), -3.0);
}

TEST_F(MapViewTest, TorusDistanceTakesTheShortestWay) {
    EXPECT_DOUBLE_EQ(TorusDistance(0, 0, 990, 0), 10.0);
    EXPECT_DOUBLE_EQ(TorusDistance(0, 0, 3, 4), 5.0);
    EXPECT_DOUBLE_EQ(TorusDistance(5, 995, 995, 5), std::sqrt(200.0));
    EXPECT_DOUBLE_EQ(TorusDistance(0, 0, 500, 0), 500.0);
}

TEST_F(MapViewTest, MapsWorldToScreenAndBackAtTheFit) {
    EXPECT_EQ(FitScale(), 2.5);
    EXPECT_EQ(ViewScale, 2.5);
    EXPECT_EQ(GalaxyHalfSize, 500.0);
    const struct {
        const char* Name;
        double X, Y;
        int32_t Column, Row;
    } Cases[] = {
        {"origin", 0, 0, 300, 200},
        {"right", 10, 0, 304, 200},
        {"across the seam", 990, 0, 296, 200},
        {"up", 0, 10, 300, 196},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(WorldToScreenX(Case.X), Case.Column) << Case.Name;
        EXPECT_EQ(WorldToScreenY(Case.Y), Case.Row) << Case.Name;
        EXPECT_DOUBLE_EQ(ScreenToWorldX(Case.Column), Case.X) << Case.Name;
        EXPECT_DOUBLE_EQ(ScreenToWorldY(Case.Row), Case.Y) << Case.Name;
    }
}

TEST_F(MapViewTest, ScreenToWorldRoundsToTwoDecimals) {
    ViewScale = 0.0125;
    EXPECT_DOUBLE_EQ(ScreenToWorldX(301), 0.01);
    ViewCenterX = 999.999;
    EXPECT_DOUBLE_EQ(ScreenToWorldX(300), 1000.0);
}

TEST_F(MapViewTest, FitScaleCountsAZeroSideAsOne) {
    SetPaintSize(0, 400);
    EXPECT_EQ(FitScale(), 1000.0);
}

TEST_F(MapViewTest, ZoomInStopsAtFiveUnitsOnTheSmallerSide) {
    EXPECT_FALSE(ZoomInStep()); // no map yet
    MapLoaded = true;
    int Steps = 0;
    while (ZoomInStep())
        ++Steps;
    EXPECT_EQ(Steps, 13); // 2.5 / 1.5^13 >= 0.0125 > 2.5 / 1.5^14
    EXPECT_GE(ViewScale, 0.0125);
    EXPECT_LT(ViewScale / 1.5, 0.0125);
}

TEST_F(MapViewTest, ZoomOutNeverPassesTheFit) {
    MapLoaded = true;
    EXPECT_FALSE(ZoomOutStep());
    EXPECT_EQ(ViewScale, 2.5);
    ZoomInStep();
    ZoomInStep();
    EXPECT_TRUE(ZoomOutStep());
    EXPECT_LE(ViewScale, 2.5);
    ViewScale = 2.0;
    EXPECT_FALSE(ZoomOutStep()); // 3.0 would pass the fit: no partial step
    EXPECT_EQ(ViewScale, 2.0);
    EXPECT_TRUE(ActualSizeStep());
    EXPECT_EQ(ViewScale, 2.5);
}

TEST_F(MapViewTest, ClampScaleCapsAtTheFit) {
    ViewScale = 10;
    ClampScale();
    EXPECT_EQ(ViewScale, 2.5);
    ViewScale = 1;
    ClampScale();
    EXPECT_EQ(ViewScale, 1.0);
}

TEST_F(MapViewTest, PlanetRadiusCountsANegativeSizeAsZero) {
    EXPECT_EQ(PlanetRadius(0), 0);
    EXPECT_EQ(PlanetRadius(-50), 0);
    // 8 / (200 * 2.5) per unit of sqrt(Size / 3.14): Size 3.14 * 125^2 gives radius 2.
    EXPECT_EQ(PlanetRadius(3.14 * 125 * 125), 2);
}

} // namespace
