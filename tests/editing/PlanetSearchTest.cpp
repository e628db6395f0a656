#include "core/editing/PlanetSearch.h"

#include "EditingTestSupport.h"
#include "core/editing/Selection.h"
#include "core/map/MapStore.h"
#include "core/view/MapView.h"

namespace {

class PlanetSearchTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        SetPlanetName(AddPlanet(7, 10, 10), "Alpha");
        SetPlanetName(AddPlanet(12, 20, 10), "Beta Prime");
        SetPlanetName(AddPlanet(70, 990, 10), "alphaville");
        SetPlanetName(AddPlanet(8, 500, 500), "Z\xF6rg"); // o umlaut in Windows-1252
        Load();
    }
};

TEST_F(PlanetSearchTest, FindsByNumberOrByNameWithoutRegardToCase) {
    struct Case {
        std::string Query;
        int32_t After;
        int32_t Expected;
    };
    const Case Cases[] = {
        {"7", -1, 0},       // a number matches exactly: not 70
        {"70", -1, 2},      //
        {" 12 ", -1, 1},    // blanks around don't count
        {"99", -1, -1},     // no such number
        {"ALPHA", -1, 0},   // part of the name, any case
        {"alpha", 0, 2},    // Next: after the first match
        {"alpha", 2, 0},    // wraps round to the start
        {"prime", -1, 1},   //
        {"Z\xD6RG", -1, 3}, // capital O umlaut finds the small one
        {"gamma", -1, -1},  //
        {"", -1, -1},       //
        {"   ", -1, -1},    //
    };
    for (const Case& C : Cases)
        EXPECT_EQ(FindPlanet(Doc, C.Query, C.After), C.Expected) << C.Query << " after " << C.After;
}

// The results list: every planet the query names, by number, by a part of its name, or by
// a part of its owner's name; F3 steps through the same planets.
TEST_F(PlanetSearchTest, ListsEveryPlanetTheQueryNames) {
    Map.RaceLines = {"\"Vega League\",\"a\",\"\",\"ALT\",\"ZIP\"",
                     "\"Orion\",\"b\",\"\",\"ALT\",\"ZIP\""};
    Map.RaceCount = 2;
    Map.Planets[1].Race = 1; // Beta Prime belongs to the Vega League
    Map.Planets[3].Race = 2; // Zorg to Orion
    Load();
    const struct {
        std::string Query;
        std::vector<uint32_t> Found;
    } Cases[] = {
        {"alpha", {0, 2}}, // names, any case
        {"7", {0}},        // a number: exactly
        {"vega", {1}},     // the owner's name
        {"league", {1}},   //
        {"ORI", {3}},      // in any case
        {"a", {0, 1, 2}},  // names and owners alike, each planet once
        {"race", {}},      //
        {" ", {}},         //
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(FindPlanets(Doc, C.Query), C.Found) << C.Query;
        // F3 from the first result finds the second, and round again.
        if (C.Found.size() > 1) {
            EXPECT_EQ(FindPlanet(Doc, C.Query, static_cast<int32_t>(C.Found[0])),
                      static_cast<int32_t>(C.Found[1]))
                << C.Query;
            EXPECT_EQ(FindPlanet(Doc, C.Query, static_cast<int32_t>(C.Found.back())),
                      static_cast<int32_t>(C.Found[0]))
                << C.Query;
        }
    }
}

TEST_F(PlanetSearchTest, FindsTheOnlyMatchAgainWhenSearchingOn) {
    EXPECT_EQ(FindPlanet(Doc, "Beta", 1), 1);
}

TEST(PlanetRectangle, FoldsAcrossTheGalaxyEdges) {
    struct Case {
        double X, Y, Left, Bottom, Width, Height;
        bool Inside;
    };
    const Case Cases[] = {
        {50, 50, 0, 0, 100, 100, true},
        {150, 50, 0, 0, 100, 100, false},
        {100, 100, 0, 0, 100, 100, true},   // the edges belong to it
        {10, 50, 950, 0, 100, 100, true},   // runs past the right edge
        {940, 50, 950, 0, 100, 100, false}, //
        {50, 980, 0, 950, 100, 100, true},  // below the lower edge
        {50, 30, 0, 950, 100, 100, true},   // and on at the top
        {700, 700, 900, 900, 1200, 50, false},
        {700, 920, 900, 900, 1200, 50, true}, // wider than the galaxy: every X
    };
    for (const Case& C : Cases)
        EXPECT_EQ(InWorldRectangle(C.X, C.Y, C.Left, C.Bottom, C.Width, C.Height, 1000), C.Inside)
            << C.X << "," << C.Y;
}

TEST_F(PlanetSearchTest, SelectsThePlanetsInsideAScreenRectangle) {
    // 1000 x 1000 pixels at the fit, centre (0, 0): world 0 sits at the middle column.
    TMapView View(Doc);
    View.SetPaintSize(1000, 1000);
    View.Reset();
    View.CenterX = View.CenterY = 0;
    Doc.SetSelected(3, true);
    // From world (-30, -5) to (30, 25): planets at X 10, 20 and 990 (= -10), Y 10.
    EXPECT_EQ(SelectInScreenRectangle(Doc, View, 470, 475, 530, 505, false), 3u);
    EXPECT_EQ(Doc.Planet(0).Selected, SelectedMark);
    EXPECT_EQ(Doc.Planet(1).Selected, SelectedMark);
    EXPECT_EQ(Doc.Planet(2).Selected, SelectedMark);
    EXPECT_EQ(Doc.Planet(3).Selected, 0); // replaced
    // Adding keeps what was selected.
    Doc.ClearSelection();
    Doc.SetSelected(3, true);
    EXPECT_EQ(SelectInScreenRectangle(Doc, View, 505, 495, 515, 485, true), 1u); // X 5..15: 0
    EXPECT_EQ(Doc.CountSelected(), 2u);
    EXPECT_EQ(Doc.Planet(0).Selected, SelectedMark);
    EXPECT_FALSE(Doc.Modified()); // selecting is no edit
}

} // namespace
