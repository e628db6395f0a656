#include "core/editing/PointerInput.h"

#include "EditingTestSupport.h"
#include "core/editing/EditHistory.h"
#include "core/editing/Selection.h"
#include "core/map/MapStore.h"
#include "core/view/MapView.h"

namespace {

using B = TPointerButton;
const TShiftState None{};
const TShiftState Shift{true, false, false};
const TShiftState Ctrl{false, true, false};
const TShiftState Alt{false, false, true};

// Galaxy 1000 in a 600 x 400 view at scale 1 about (0, 0): pixel (300 + x, 200 - y) shows
// the world point (x, y) folded into the galaxy.
class PointerInputTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        SetPaintSize(600, 400);
        ResetView();
        ViewScale = 1;
        AddPlanet(1, 10, 10);
        AddPlanet(2, 20, 10);
        AddPlanet(3, 990, 10);
    }
    static int32_t Px(double X) { return 300 + int32_t(X > 500 ? X - 1000 : X); }
    static int32_t Py(double Y) { return 200 - int32_t(Y > 500 ? Y - 1000 : Y); }
};

TEST_F(PointerInputTest, APressPicksTheNearestPlanetAndShowsItsData) {
    TPointerResult R = PointerDown(B::Left, None, Px(995), Py(10));
    EXPECT_EQ(PointerState, 1);
    EXPECT_EQ(PickedPlanet, 2);
    EXPECT_EQ(TargetPlanet, 2);
    EXPECT_EQ(SingleSelectedPlanet(), 2);
    EXPECT_EQ(R.Panel[2], "Number=3 with Size=3 Res=1");
    EXPECT_TRUE(R.Repaint);
    R = PointerUp(B::Left, None, Px(995), Py(10));
    EXPECT_EQ(PointerState, 0);
    EXPECT_EQ(PickedPlanet, TargetPlanet); // no distance line
    EXPECT_FALSE(R.Panel[2]);
    PointerDown(B::Left, None, Px(5), Py(10));
    EXPECT_EQ(PickedPlanet, 0);
}

TEST_F(PointerInputTest, MovingAfterAPickMeasuresAcrossTheEdge) {
    Planets[0].Size = 2.5;
    PointerDown(B::Left, None, Px(990), Py(10));
    TPointerResult R = PointerMove(None, Px(11), Py(11), ",");
    EXPECT_EQ(PointerState, 3);
    EXPECT_EQ(TargetPlanet, 0);
    EXPECT_TRUE(R.Repaint);
    EXPECT_EQ(R.Panel[2], "Distance=20 to Number=1 with Size=2,5 Res=1");
    R = PointerMove(None, Px(12), Py(10));
    EXPECT_FALSE(R.Repaint); // the same target: no repaint, the text again
    EXPECT_TRUE(R.Panel[2]);
    R = PointerUp(B::Left, None, Px(12), Py(10));
    EXPECT_EQ(TargetPlanet, PickedPlanet);
    EXPECT_TRUE(R.Repaint);
    EXPECT_EQ(PointerState, 0);
}

TEST_F(PointerInputTest, IdleMovesShowThePointersWorldPosition) {
    ViewScale = 2.5;
    const TPointerResult R = PointerMove(None, 298, 199);
    EXPECT_EQ(R.Panel[0], "X: 995");
    EXPECT_EQ(R.Panel[1], "Y: 2.5");
}

TEST_F(PointerInputTest, ShiftClickTogglesOnlyWhileTwoOrMoreAreSelected) {
    Planets[0].Selected = 255;
    PointerDown(B::Left, Shift, Px(10), Py(10));
    EXPECT_EQ(PointerState, 2);
    PointerUp(B::Left, Shift, Px(10), Py(10));
    EXPECT_EQ(Planets[0].Selected, 255); // the only selected planet stays selected
    PointerDown(B::Left, Shift, Px(20), Py(10));
    PointerUp(B::Left, Shift, 0, 0);
    EXPECT_EQ(CountSelected(), 2u);
    PointerDown(B::Left, Shift, Px(10), Py(10));
    PointerUp(B::Left, Shift, 0, 0);
    EXPECT_EQ(SingleSelectedPlanet(), 1);
    PointerDown(B::Left, Shift, Px(20), Py(10));
    PointerUp(B::Left, Shift, 0, 0);
    EXPECT_EQ(SingleSelectedPlanet(), 1);
    EXPECT_FALSE(EditHistory.CanUndo());
}

TEST_F(PointerInputTest, CtrlDragMovesTheWholeSelectionAsOneStep) {
    SelectAllPlanets();
    TPointerResult R = PointerDown(B::Left, Ctrl, Px(500), Py(500));
    EXPECT_EQ(PointerState, 4);
    EXPECT_FALSE(R.Panel[2]); // no text at the press when the selection is kept
    EXPECT_EQ(CountSelected(), 3u);
    R = PointerMove(Ctrl, Px(500) + 5, Py(500) + 15);
    EXPECT_TRUE(MapModified);
    EXPECT_TRUE(R.UpdateMenus);
    R = PointerMove(Ctrl, Px(500) + 15, Py(500) + 20);
    EXPECT_EQ(R.Panel[2], "Drag planet to X: 515  Y: 480");
    PointerUp(B::Left, Ctrl, 0, 0);
    const double Expected[][2] = {{25, 990}, {35, 990}, {5, 990}};
    for (int I = 0; I < 3; ++I) {
        EXPECT_DOUBLE_EQ(Planets[I].X, Expected[I][0]) << I;
        EXPECT_DOUBLE_EQ(Planets[I].Y, Expected[I][1]) << I;
    }
    EXPECT_EQ(EditHistory.Count(), 1u);
    EditHistory.Undo();
    EXPECT_DOUBLE_EQ(Planets[2].X, 990);
    EXPECT_FALSE(MapModified);
}

TEST_F(PointerInputTest, CtrlPressOnOnePlanetPicksItAndDragsIt) {
    Planets[2].X = 999;
    Planets[0].Selected = 255;
    TPointerResult R = PointerDown(B::Left, Ctrl, Px(999), Py(10));
    EXPECT_EQ(SingleSelectedPlanet(), 2);
    EXPECT_EQ(R.Panel[2], "Drag planet to X: 999  Y: 10");
    PointerMove(Ctrl, Px(999) + 2, Py(10));
    PointerUp(B::Left, None, 0, 0);
    EXPECT_DOUBLE_EQ(Planets[2].X, 1);
    EditHistory.Undo(); // the selection before the press comes back with the position
    EXPECT_DOUBLE_EQ(Planets[2].X, 999);
    EXPECT_EQ(SingleSelectedPlanet(), 0);
}

TEST_F(PointerInputTest, RightClickRecentresAndRightDragPans) {
    PointerDown(B::Right, None, 310, 190);
    EXPECT_EQ(PointerState, 6);
    TPointerResult R = PointerUp(B::Right, None, 310, 190);
    EXPECT_DOUBLE_EQ(ViewCenterX, 10);
    EXPECT_DOUBLE_EQ(ViewCenterY, 10);
    EXPECT_EQ(R.Panel[0], "X: 20"); // the same pixel under the new centre
    EXPECT_EQ(R.Panel[1], "Y: 20");
    PointerDown(B::Right, None, 100, 100);
    PointerMove(None, 120, 90);
    EXPECT_EQ(PointerState, 5);
    PointerMove(None, 130, 80);
    PointerUp(B::Right, None, 130, 80);
    EXPECT_DOUBLE_EQ(ViewCenterX, 980); // the map follows the pointer
    EXPECT_DOUBLE_EQ(ViewCenterY, 990);
    EXPECT_EQ(PointerState, 0);
}

TEST_F(PointerInputTest, AltPressAsksForAnInsertionAtThePointer) {
    const TPointerResult R = PointerDown(B::Left, Alt, Px(42), Py(7));
    EXPECT_TRUE(R.Insert);
    EXPECT_DOUBLE_EQ(R.InsertX, 42);
    EXPECT_DOUBLE_EQ(R.InsertY, 7);
    EXPECT_EQ(PointerState, 0);
}

TEST_F(PointerInputTest, ASecondButtonDuringAGestureIsIgnored) {
    PointerDown(B::Left, None, Px(10), Py(10));
    PointerDown(B::Right, None, 0, 0);
    EXPECT_EQ(PointerState, 1);
    PointerUp(B::Right, None, 0, 0); // the first release ends the gesture
    EXPECT_EQ(PointerState, 0);
    EXPECT_DOUBLE_EQ(ViewCenterX, 0);
}

TEST_F(PointerInputTest, NothingWithoutAMapAndNoPickOnAnEmptyTable) {
    MapLoaded = false;
    EXPECT_FALSE(PointerDown(B::Left, None, 1, 1).Repaint);
    EXPECT_FALSE(PointerMove(None, 1, 1).Panel[0]);
    EXPECT_EQ(PointerState, 0);
    MapLoaded = true;
    PlanetCount = 0;
    for (TShiftState S : {None, Shift, Ctrl}) {
        PointerDown(B::Left, S, 1, 1);
        EXPECT_EQ(PointerState, 0);
    }
    EXPECT_TRUE(PointerDown(B::Left, Alt, 1, 1).Insert);
}

} // namespace
