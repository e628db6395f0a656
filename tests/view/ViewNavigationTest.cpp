// Zoom to the selection, the whole galaxy and the overview's rectangle and clicks, without a
// window.
#include <gtest/gtest.h>

#include "core/document/MapDocument.h"
#include "core/map/MapImage.h"
#include "core/view/MapView.h"
#include "core/view/PaintOptions.h"
#include "core/view/ViewNavigation.h"

namespace {

// GalaxySize 1000 in a 600 x 400 view, planets at the given places.
class ViewNavigationTest : public testing::Test {
protected:
    void Load(std::initializer_list<std::pair<double, double>> Places) {
        TMapImage Image;
        Image.GalaxySize = 1000;
        for (const auto& [X, Y] : Places) {
            TPlanetRecord P{};
            P.X = X;
            P.Y = Y;
            Image.Planets.push_back(P);
        }
        Doc.Commit(std::move(Image), nullptr, {});
        View.SetPaintSize(600, 400);
        View.Reset();
    }

    TMapDocument Doc;
    TMapView View{Doc};
};

TEST_F(ViewNavigationTest, ZoomToSelectionShowsTheSelectedPlanetsAcrossTheSeam) {
    Load({{990, 100}, {30, 140}, {500, 500}});
    EXPECT_FALSE(ZoomToSelection(View)); // nothing selected
    Doc.SetSelected(0, true);
    Doc.SetSelected(1, true);
    ASSERT_TRUE(ZoomToSelection(View));
    // From 990 over the seam to 30: 40 units wide, centred at 10; 40 high, centred at 120.
    EXPECT_DOUBLE_EQ(View.CenterX, 10);
    EXPECT_DOUBLE_EQ(View.CenterY, 120);
    // 40 units over 400 rows with a margin of a fifth: 0.12 units per pixel.
    EXPECT_NEAR(View.Scale, 0.12, 1e-12);
    for (uint32_t I : {0u, 1u}) {
        EXPECT_GE(View.WorldToScreenX(Doc.Planet(I).X), 0);
        EXPECT_LT(View.WorldToScreenX(Doc.Planet(I).X), 600);
        EXPECT_GE(View.WorldToScreenY(Doc.Planet(I).Y), 0);
        EXPECT_LT(View.WorldToScreenY(Doc.Planet(I).Y), 400);
    }
    // One planet: not closer than a sixty-fourth of the galaxy over the smaller side.
    Doc.SetSelected(0, false);
    ASSERT_TRUE(ZoomToSelection(View));
    EXPECT_DOUBLE_EQ(View.CenterX, 30);
    EXPECT_DOUBLE_EQ(View.Scale, View.FitScale() / 64);
    // All three: 510 units wide (from 990 over the seam to 500), 400 high (100 to 500).
    Doc.SelectAll();
    ZoomToSelection(View);
    EXPECT_DOUBLE_EQ(View.CenterX, 245);
    EXPECT_DOUBLE_EQ(View.CenterY, 300);
    EXPECT_DOUBLE_EQ(View.Scale, 1.2);
}

TEST_F(ViewNavigationTest, FitGalaxyShowsTheWholeGalaxyCentred) {
    Load({{1, 1}});
    View.CenterX = 7;
    View.Scale = 0.1;
    ASSERT_TRUE(FitGalaxy(View));
    EXPECT_DOUBLE_EQ(View.CenterX, 500);
    EXPECT_DOUBLE_EQ(View.CenterY, 500);
    EXPECT_DOUBLE_EQ(View.Scale, 2.5);
    Doc.Clear();
    EXPECT_FALSE(FitGalaxy(View));
}

TEST_F(ViewNavigationTest, TheOverviewShowsTheViewsRectangleAndMovesItWhereClicked) {
    Load({{1, 1}});
    const TMapFrame Overview = WholeGalaxyFrame(Doc, 200, 200); // 5 units per pixel
    // At the fit the view shows 1500 x 1000 units about the galaxy's middle.
    TViewRectangle R = ViewRectangle(View, Overview);
    EXPECT_DOUBLE_EQ(R.Left, -50);
    EXPECT_DOUBLE_EQ(R.Top, 0);
    EXPECT_DOUBLE_EQ(R.Width, 300);
    EXPECT_DOUBLE_EQ(R.Height, 200);
    EXPECT_DOUBLE_EQ(R.GalaxyPixels, 200);
    // Zoomed in on (100, 900): top left of the galaxy in the overview.
    View.Scale = 0.5;
    ASSERT_TRUE(CentreViewOnOverview(View, Overview, 20, 20));
    EXPECT_DOUBLE_EQ(View.CenterX, 100);
    EXPECT_DOUBLE_EQ(View.CenterY, 900);
    R = ViewRectangle(View, Overview);
    EXPECT_DOUBLE_EQ(R.Left, 20 - 30);
    EXPECT_DOUBLE_EQ(R.Top, 20 - 20);
    EXPECT_DOUBLE_EQ(R.Width, 60);
    // A click beyond the galaxy's picture folds into the galaxy.
    CentreViewOnOverview(View, Overview, -20, 100);
    EXPECT_DOUBLE_EQ(View.CenterX, 900);
    EXPECT_DOUBLE_EQ(View.CenterY, 500);
}

TEST(PlanetShown, TheFiltersLeaveOutUnownedPlanetsAndOtherRacesButNeverTheSelection) {
    TPlanetRecord Unowned{}, Race3{}, Race4{}, Picked{};
    Race3.Race = 3;
    Race4.Race = 4;
    Picked.Race = 4;
    Picked.Selected = 255;
    TPaintOptions Options;
    for (const TPlanetRecord* P : {&Unowned, &Race3, &Race4, &Picked})
        EXPECT_TRUE(PlanetShown(*P, Options));
    Options.HideUnowned = true;
    EXPECT_FALSE(PlanetShown(Unowned, Options));
    EXPECT_TRUE(PlanetShown(Race4, Options));
    Options.OnlyRace = 3;
    EXPECT_TRUE(PlanetShown(Race3, Options));
    EXPECT_FALSE(PlanetShown(Race4, Options));
    EXPECT_TRUE(PlanetShown(Picked, Options));
    Options.HideUnowned = false;
    EXPECT_TRUE(PlanetShown(Unowned, Options)); // one race among the free planets
    Options.MarkSelected = false;               // the overview: the selection is not kept
    EXPECT_FALSE(PlanetShown(Picked, Options));
}

} // namespace
