// The view state, the torus mapping and the zoom limits, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/document/MapDocument.h"
#include "core/map/MapImage.h"
#include "core/view/MapView.h"

namespace {

// An empty map of GalaxySize 1000 in a 600 x 400 view at the fit, centre (0, 0).
class MapViewTest : public testing::Test {
protected:
    // The paint size has to be set before Reset, which fits the scale to it: 1000 units on the
    // smaller side of 400 pixels give 2.5 units per pixel. The centre is moved after Reset, since
    // Reset puts it at (500, 500).
    void SetUp() override {
        TMapImage Image;
        Image.GalaxySize = 1000;
        Doc.Commit(std::move(Image), nullptr, {});
        View.SetPaintSize(600, 400);
        View.Reset();
        View.CenterX = View.CenterY = 0; // the positions below are written for the corner
    }

    // View is built from Doc, so Doc has to stay declared first: members are initialised in the
    // order of their declaration.
    TMapDocument Doc;
    TMapView View{Doc};
};

// One row of the folding tests; Name is printed when the row fails.
struct TValueCase {
    const char* Name;
    double Value;
    double Expected;
};

// A tie goes to the even number, so 2.5 gives 2 but 3.5 gives 4. Values beyond int64_t end on its
// limits and NaN on the lowest, since a plain cast of them would be undefined.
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

// The range is -500 (excluded) to 500 (included), so both halves give 500. 2600 less three turns
// is -400. 1e12 is a whole number of turns, which leaves 250.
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
        EXPECT_DOUBLE_EQ(View.WrapOffset(Case.Value), Case.Expected) << Case.Name;
}

// Both ends of 0 to 1000 can come out: whole turns from above end on 1000, those from below on 0.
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
        EXPECT_DOUBLE_EQ(View.WrapCoordinate(Case.Value), Case.Expected) << Case.Name;
}

TEST(MapView, FoldingWithoutAGalaxyReturnsAtOnce) {
    const TMapDocument Empty;
    const TMapView View(Empty);
    EXPECT_EQ(View.WrapOffset(5.0), 5.0);
    EXPECT_EQ(View.WrapCoordinate(-3.0), -3.0);
    // A size that is zero, negative, NaN or infinite can't be folded on, so the value comes back
    // unchanged.
    for (const double Size : {0.0, -10.0, std::nan(""), HUGE_VAL}) {
        EXPECT_EQ(WrapOffset(5000.0, Size), 5000.0) << Size;
        EXPECT_EQ(WrapCoordinate(-3000.0, Size), -3000.0) << Size;
    }
}

// The views of two documents each fold on their own document's galaxy.
TEST(MapView, FoldsOnItsOwnDocumentsGalaxy) {
    TMapDocument Small, Large;
    TMapImage Image;
    Image.GalaxySize = 100;
    Small.Commit(std::move(Image), nullptr, {});
    // The move above leaves Image in an unspecified state, so it is set afresh before its second
    // use.
    Image = {};
    Image.GalaxySize = 10000;
    Large.Commit(std::move(Image), nullptr, {});
    const TMapView SmallView(Small), LargeView(Large);
    EXPECT_DOUBLE_EQ(SmallView.WrapCoordinate(150), 50);
    EXPECT_DOUBLE_EQ(LargeView.WrapCoordinate(150), 150);
    EXPECT_DOUBLE_EQ(SmallView.TorusDistance(0, 0, 90, 0), 10);
    EXPECT_DOUBLE_EQ(LargeView.TorusDistance(0, 0, 90, 0), 90);
}

TEST_F(MapViewTest, TorusDistanceTakesTheShortestWay) {
    EXPECT_DOUBLE_EQ(View.TorusDistance(0, 0, 990, 0), 10.0);
    EXPECT_DOUBLE_EQ(View.TorusDistance(0, 0, 3, 4), 5.0);
    // Each axis folds by itself: 990 apart becomes 10 on both, hence the root of 10² + 10².
    EXPECT_DOUBLE_EQ(View.TorusDistance(5, 995, 995, 5), std::sqrt(200.0));
    EXPECT_DOUBLE_EQ(View.TorusDistance(0, 0, 500, 0), 500.0);
    EXPECT_DOUBLE_EQ(TorusDistance(0, 0, 990, 0, 1000), 10.0);
}

// At 2.5 units per pixel, 10 units are 4 pixels. X = 990 lies 10 units left of the centre across
// the seam, so it lands on column 296, and that column maps back to 990, not -10. Rows count
// downwards while Y grows upwards.
TEST_F(MapViewTest, MapsWorldToScreenAndBackAtTheFit) {
    EXPECT_EQ(View.FitScale(), 2.5);
    EXPECT_EQ(View.Scale, 2.5);
    EXPECT_EQ(Doc.GalaxyHalfSize(), 500.0);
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
        EXPECT_EQ(View.WorldToScreenX(Case.X), Case.Column) << Case.Name;
        EXPECT_EQ(View.WorldToScreenY(Case.Y), Case.Row) << Case.Name;
        EXPECT_DOUBLE_EQ(View.ScreenToWorldX(Case.Column), Case.X) << Case.Name;
        EXPECT_DOUBLE_EQ(View.ScreenToWorldY(Case.Row), Case.Y) << Case.Name;
    }
}

TEST_F(MapViewTest, ScreenToWorldRoundsToTwoDecimals) {
    View.Scale = 0.0125;
    // One pixel right of the centre is 0.0125 units, rounded to 0.01.
    EXPECT_DOUBLE_EQ(View.ScreenToWorldX(301), 0.01);
    View.CenterX = 999.999;
    // Rounding up to the galaxy size gives 1000, not 0.
    EXPECT_DOUBLE_EQ(View.ScreenToWorldX(300), 1000.0);
}

// The smaller side counts as 1 pixel, so the fit is 1000 / 1 and nothing is divided by zero.
TEST_F(MapViewTest, FitScaleCountsAZeroSideAsOne) {
    View.SetPaintSize(0, 400);
    EXPECT_EQ(View.FitScale(), 1000.0);
}

// Five units over 400 pixels make the limit 0.0125 units per pixel.
TEST_F(MapViewTest, ZoomInStopsAtFiveUnitsOnTheSmallerSide) {
    const TMapDocument Empty;
    TMapView EmptyView(Empty);
    EmptyView.SetPaintSize(600, 400);
    EmptyView.Reset();
    EXPECT_FALSE(EmptyView.ZoomInStep()); // no map
    int Steps = 0;
    while (View.ZoomInStep())
        ++Steps;
    EXPECT_EQ(Steps, 13); // 2.5 / 1.5^13 >= 0.0125 > 2.5 / 1.5^14
    EXPECT_GE(View.Scale, 0.0125);
    // One more step would have passed the limit.
    EXPECT_LT(View.Scale / 1.5, 0.0125);
}

TEST_F(MapViewTest, ZoomOutNeverPassesTheFit) {
    EXPECT_FALSE(View.ZoomOutStep());
    EXPECT_EQ(View.Scale, 2.5);
    View.ZoomInStep();
    View.ZoomInStep();
    EXPECT_TRUE(View.ZoomOutStep());
    // Two steps in and one out leave 2.5 / 1.5, about 1.67.
    EXPECT_LE(View.Scale, 2.5);
    View.Scale = 2.0;
    EXPECT_FALSE(View.ZoomOutStep()); // 3.0 would pass the fit: no partial step
    EXPECT_EQ(View.Scale, 2.0);
    // Unlike the refused step, this one goes straight to the fit.
    EXPECT_TRUE(View.ActualSizeStep());
    EXPECT_EQ(View.Scale, 2.5);
}

TEST_F(MapViewTest, ClampScaleCapsAtTheFit) {
    View.Scale = 10;
    View.ClampScale();
    EXPECT_EQ(View.Scale, 2.5);
    View.Scale = 1;
    View.ClampScale();
    EXPECT_EQ(View.Scale, 1.0);
}

// The radius grows with the square root of the size, which has no real value below zero.
TEST_F(MapViewTest, PlanetRadiusCountsANegativeSizeAsZero) {
    EXPECT_EQ(View.PlanetRadius(0), 0);
    EXPECT_EQ(View.PlanetRadius(-50), 0);
    // 8 / (200 * 2.5) per unit of sqrt(Size / 3.14): Size 3.14 * 125^2 gives radius 2.
    EXPECT_EQ(View.PlanetRadius(3.14 * 125 * 125), 2);
}

} // namespace

TEST(MapViewResetTest, ShowsTheGalaxyWholeAroundItsMiddle) {
    TMapDocument Doc;
    TMapImage Image;
    Image.GalaxySize = 1000;
    Doc.Commit(std::move(Image), nullptr, {});
    TMapView View{Doc};
    View.SetPaintSize(600, 400);
    // An off-centre start shows that Reset moves the centre.
    View.CenterX = 123;
    View.Reset();
    EXPECT_DOUBLE_EQ(View.CenterX, 500);
    EXPECT_DOUBLE_EQ(View.CenterY, 500);
    // The corners at the paint area's edges, the middle at its centre: nothing split.
    EXPECT_EQ(View.WorldToScreenX(500), 300);
    // Just inside the edge on purpose: 0 itself lies -500 from the centre, which folds to 500 and
    // would land on column 500. The galaxy spans 400 pixels, columns 100 to 500 of the 600.
    EXPECT_EQ(View.WorldToScreenX(0.01), 100);
    EXPECT_EQ(View.WorldToScreenX(999.99), 500);
    EXPECT_EQ(View.WorldToScreenY(999.99), 0);
}
