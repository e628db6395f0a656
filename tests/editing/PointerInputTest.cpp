/*
 * Plays presses, moves and releases at pixel positions and checks the gesture state, the panel
 * texts, the view and the planets after them. The button, the held keys and the chosen tool decide
 * the gesture at the press, moves carry it on, and a release returns the state to idle. Results
 * tell the caller what to show and whether to repaint or insert, while picks, centre and selection
 * change directly in the view and the document.
 */
#include "core/editing/PointerInput.h"

#include "EditingTestSupport.h"
#include "core/editing/EditHistory.h"
#include "core/editing/Selection.h"
#include "core/map/MapStore.h"
#include "core/view/MapView.h"

namespace {

using B = TPointerButton;
using S = TPointerStateValue;
// The flags stand in the order Shift, Ctrl, Alt.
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
        AddPlanet(1, 10, 10);
        AddPlanet(2, 20, 10);
        AddPlanet(3, 990, 10);
        Load();
        View.SetPaintSize(600, 400);
        View.Reset();
        View.CenterX = View.CenterY = 0; // Px and Py put the corner at the middle
        View.Scale = 1;
    }
    // Positions past the middle count as lying just before the corner: X 990 becomes -10 and gives
    // pixel 290, while Y 990 gives 210, since pixel rows grow downwards. Exactly 500 isn't folded
    // and gives pixel 800, outside the view.
    static int32_t Px(double X) { return 300 + int32_t(X > 500 ? X - 1000 : X); }
    static int32_t Py(double Y) { return 200 - int32_t(Y > 500 ? Y - 1000 : Y); }

    // Members are built in the order of declaration, and the pointer input is given the view, so
    // the view has to come first.
    TMapView View{Doc};
    TPointerInput Pointer{Doc, View};
};

TEST_F(PointerInputTest, APressPicksTheNearestPlanetAndShowsItsData) {
    // 995 is 5 away from the planet at 990 and 15 from the one at 10, counted across the edge.
    TPointerResult R = Pointer.Down(B::Left, None, Px(995), Py(10));
    EXPECT_EQ(Pointer.State(), S::Picked);
    EXPECT_EQ(View.PickedPlanet, 2);
    EXPECT_EQ(View.TargetPlanet, 2);
    EXPECT_EQ(Doc.SingleSelected(), 2);
    EXPECT_EQ(R.Panel[2], "Number=3 with Size=3 Res=1");
    EXPECT_TRUE(R.Repaint);
    R = Pointer.Up(B::Left, None, Px(995), Py(10));
    EXPECT_EQ(Pointer.State(), S::Idle);
    EXPECT_EQ(View.PickedPlanet, View.TargetPlanet); // no distance line
    EXPECT_FALSE(R.Panel[2]);
    Pointer.Down(B::Left, None, Px(5), Py(10));
    EXPECT_EQ(View.PickedPlanet, 0);
}

TEST_F(PointerInputTest, MovingAfterAPickMeasuresAcrossTheEdge) {
    Map.Planets[0].Size = 2.5;
    Load();
    Pointer.Down(B::Left, None, Px(990), Py(10));
    // The pointer at (11, 11) only chooses the target. The distance runs between the two planets,
    // from X 990 over the edge to X 10, which makes 20. The last argument is the decimal
    // separator, hence Size 2,5.
    TPointerResult R = Pointer.Move(None, Px(11), Py(11), ",");
    EXPECT_EQ(Pointer.State(), S::Measuring);
    EXPECT_EQ(View.TargetPlanet, 0);
    EXPECT_TRUE(R.Repaint);
    EXPECT_EQ(R.Panel[2], "Distance=20 to Number=1 with Size=2,5 Res=1");
    R = Pointer.Move(None, Px(12), Py(10));
    EXPECT_FALSE(R.Repaint); // the same target: no repaint, the text again
    EXPECT_TRUE(R.Panel[2]);
    R = Pointer.Up(B::Left, None, Px(12), Py(10));
    EXPECT_EQ(View.TargetPlanet, View.PickedPlanet);
    EXPECT_TRUE(R.Repaint);
    EXPECT_EQ(Pointer.State(), S::Idle);
}

TEST_F(PointerInputTest, IdleMovesShowThePointersWorldPosition) {
    View.Scale = 2.5;
    // The scale is world units per pixel: 2 pixels left of the middle is -5, folded to 995, and 1
    // pixel above it is 2.5.
    const TPointerResult R = Pointer.Move(None, 298, 199);
    EXPECT_EQ(R.Panel[0], "X: 995");
    EXPECT_EQ(R.Panel[1], "Y: 2.5");
}

TEST_F(PointerInputTest, ShiftClickTogglesOnlyWhileTwoOrMoreAreSelected) {
    Doc.SetSelected(0, true);
    Pointer.Down(B::Left, Shift, Px(10), Py(10));
    // The state is Toggled even though the press leaves the selection as it was.
    EXPECT_EQ(Pointer.State(), S::Toggled);
    Pointer.Up(B::Left, Shift, Px(10), Py(10));
    EXPECT_EQ(Doc.Planet(0).Selected, 255); // the only selected planet stays selected
    Pointer.Down(B::Left, Shift, Px(20), Py(10));
    Pointer.Up(B::Left, Shift, 0, 0);
    EXPECT_EQ(Doc.CountSelected(), 2u);
    Pointer.Down(B::Left, Shift, Px(10), Py(10));
    Pointer.Up(B::Left, Shift, 0, 0);
    EXPECT_EQ(Doc.SingleSelected(), 1);
    Pointer.Down(B::Left, Shift, Px(20), Py(10));
    Pointer.Up(B::Left, Shift, 0, 0);
    EXPECT_EQ(Doc.SingleSelected(), 1);
    EXPECT_FALSE(Doc.History().CanUndo());
}

TEST_F(PointerInputTest, CtrlDragMovesTheWholeSelectionAsOneStep) {
    Doc.SelectAll();
    // No planet lies at this point, but with several selected a Ctrl press takes hold of the
    // selection instead of picking the nearest planet.
    TPointerResult R = Pointer.Down(B::Left, Ctrl, Px(500), Py(500));
    EXPECT_EQ(Pointer.State(), S::Dragging);
    EXPECT_FALSE(R.Panel[2]); // no text at the press when the selection is kept
    EXPECT_EQ(Doc.CountSelected(), 3u);
    R = Pointer.Move(Ctrl, Px(500) + 5, Py(500) + 15);
    EXPECT_TRUE(Doc.Modified());
    EXPECT_TRUE(R.UpdateMenus);
    R = Pointer.Move(Ctrl, Px(500) + 15, Py(500) + 20);
    EXPECT_EQ(R.Panel[2], "Drag planet to X: 515  Y: 480");
    Pointer.Up(B::Left, Ctrl, 0, 0);
    // In all the pointer went 15 right and 20 down. Y 10 becomes -10 and folds to 990, X 990
    // becomes 1005 and folds to 5. The second move counts from the press; added to the first it
    // would have made 20 for X.
    const double Expected[][2] = {{25, 990}, {35, 990}, {5, 990}};
    for (int I = 0; I < 3; ++I) {
        EXPECT_DOUBLE_EQ(Doc.Planet(I).X, Expected[I][0]) << I;
        EXPECT_DOUBLE_EQ(Doc.Planet(I).Y, Expected[I][1]) << I;
    }
    EXPECT_EQ(Doc.History().Count(), 1u);
    Doc.Undo();
    EXPECT_DOUBLE_EQ(Doc.Planet(2).X, 990);
    EXPECT_FALSE(Doc.Modified());
}

TEST_F(PointerInputTest, CtrlPressOnOnePlanetPicksItAndDragsIt) {
    Map.Planets[2].X = 999;
    Load();
    Doc.SetSelected(0, true);
    TPointerResult R = Pointer.Down(B::Left, Ctrl, Px(999), Py(10));
    EXPECT_EQ(Doc.SingleSelected(), 2);
    EXPECT_EQ(R.Panel[2], "Drag planet to X: 999  Y: 10");
    Pointer.Move(Ctrl, Px(999) + 2, Py(10));
    // Ctrl is already up at the release, and the drag still ends as a drag.
    Pointer.Up(B::Left, None, 0, 0);
    EXPECT_DOUBLE_EQ(Doc.Planet(2).X, 1);
    Doc.Undo(); // the selection before the press comes back with the position
    EXPECT_DOUBLE_EQ(Doc.Planet(2).X, 999);
    EXPECT_EQ(Doc.SingleSelected(), 0);
}

TEST_F(PointerInputTest, RightClickRecentresAndRightDragPans) {
    Pointer.Down(B::Right, None, 310, 190);
    EXPECT_EQ(Pointer.State(), S::RightPressed);
    TPointerResult R = Pointer.Up(B::Right, None, 310, 190);
    // Pixel (310, 190) shows world (10, 10), which becomes the centre.
    EXPECT_DOUBLE_EQ(View.CenterX, 10);
    EXPECT_DOUBLE_EQ(View.CenterY, 10);
    EXPECT_EQ(R.Panel[0], "X: 20"); // the same pixel under the new centre
    EXPECT_EQ(R.Panel[1], "Y: 20");
    Pointer.Down(B::Right, None, 100, 100);
    Pointer.Move(None, 120, 90);
    EXPECT_EQ(Pointer.State(), S::Panning);
    Pointer.Move(None, 130, 80);
    Pointer.Up(B::Right, None, 130, 80);
    // From the press the pointer went 30 right and 20 up, so the centre goes from (10, 10) to -20
    // and -10, folded to 980 and 990. After panning the release doesn't recentre.
    EXPECT_DOUBLE_EQ(View.CenterX, 980); // the map follows the pointer
    EXPECT_DOUBLE_EQ(View.CenterY, 990);
    EXPECT_EQ(Pointer.State(), S::Idle);
}

TEST_F(PointerInputTest, AltPressAsksForAnInsertionAtThePointer) {
    const TPointerResult R = Pointer.Down(B::Left, Alt, Px(42), Py(7));
    EXPECT_TRUE(R.Insert);
    EXPECT_DOUBLE_EQ(R.InsertX, 42);
    EXPECT_DOUBLE_EQ(R.InsertY, 7);
    EXPECT_EQ(Pointer.State(), S::Idle);
}

TEST_F(PointerInputTest, ASecondButtonDuringAGestureIsIgnored) {
    Pointer.Down(B::Left, None, Px(10), Py(10));
    Pointer.Down(B::Right, None, 0, 0);
    EXPECT_EQ(Pointer.State(), S::Picked);
    Pointer.Up(B::Right, None, 0, 0); // the first release ends the gesture
    EXPECT_EQ(Pointer.State(), S::Idle);
    // A right click at pixel (0, 0) would have moved the centre; it stays because the right press
    // was never taken up.
    EXPECT_DOUBLE_EQ(View.CenterX, 0);
}

TEST_F(PointerInputTest, NothingWithoutAMapAndNoPickOnAnEmptyTable) {
    Doc.Clear();
    EXPECT_FALSE(Pointer.Down(B::Left, None, 1, 1).Repaint);
    EXPECT_FALSE(Pointer.Move(None, 1, 1).Panel[0]);
    EXPECT_EQ(Pointer.State(), S::Idle);
    StartMap();
    Load();
    // Measuring, toggling and dragging need a planet to start from, so on an empty table these
    // presses begin no gesture. An insertion needs only a map.
    for (TShiftState Keys : {None, Shift, Ctrl}) {
        Pointer.Down(B::Left, Keys, 1, 1);
        EXPECT_EQ(Pointer.State(), S::Idle);
    }
    EXPECT_TRUE(Pointer.Down(B::Left, Alt, 1, 1).Insert);
}

TEST(LeftGestureFor, TheToolDecidesAPlainPressAndTheKeysKeepTheirMeaning) {
    using G = TLeftGesture;
    using T = TPointerTool;
    const TShiftState CtrlShift{true, true, false}, CtrlShiftAlt{true, true, true},
        ShiftAlt{true, false, true};
    struct TCase {
        T Tool;
        TShiftState Keys;
        G Gesture;
    };
    // The tool matters only for a press without keys. Ctrl with Shift gives the band, Alt on top
    // of both the adding band, and Shift with Alt nothing.
    const TCase Cases[] = {
        {T::Measure, None, G::Measure},
        {T::Select, None, G::Move},
        {T::Insert, None, G::Insert},
        {T::Select, Shift, G::Toggle},
        {T::Insert, Shift, G::Toggle},
        {T::Measure, Ctrl, G::Move},
        {T::Insert, Ctrl, G::Move},
        {T::Select, Alt, G::Insert},
        {T::Measure, Alt, G::Insert},
        {T::Select, CtrlShift, G::Band},
        {T::Insert, CtrlShiftAlt, G::BandAdd},
        {T::Select, ShiftAlt, G::None},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(LeftGestureFor(C.Tool, C.Keys), C.Gesture)
            << int(C.Tool) << C.Keys.Shift << C.Keys.Ctrl << C.Keys.Alt;
    EXPECT_EQ(GestureHint(G::Measure), "Drag: measure the distance between planets");
    EXPECT_EQ(GestureHint(G::Move), "Drag: move the selected planets");
    EXPECT_EQ(GestureHint(G::None), "");
}

TEST_F(PointerInputTest, TheSelectToolPicksAndDragsWithoutCtrl) {
    Pointer.Tool = TPointerTool::Select;
    TPointerResult R = Pointer.Down(B::Left, None, Px(20), Py(10));
    EXPECT_EQ(Pointer.State(), S::Dragging);
    EXPECT_EQ(Doc.SingleSelected(), 1);
    // A plain press shows the planet's data, where a Ctrl press on one planet shows the drag
    // position at once.
    EXPECT_EQ(R.Panel[2], "Number=2 with Size=2 Res=1");
    Pointer.Move(None, Px(20) + 5, Py(10));
    Pointer.Up(B::Left, None, 0, 0);
    EXPECT_DOUBLE_EQ(Doc.Planet(1).X, 25);
    EXPECT_EQ(Doc.History().Count(), 1u);
    // A press on a planet of a larger selection drags all of it; elsewhere it picks.
    Doc.SetSelected(0, true);
    Pointer.Down(B::Left, None, Px(10), Py(10));
    EXPECT_EQ(Doc.CountSelected(), 2u);
    // Up by 3 pixels raises Y from 10 to 13, for planet 1 too, although the press was on planet 0.
    Pointer.Move(None, Px(10), Py(10) - 3);
    Pointer.Up(B::Left, None, 0, 0);
    EXPECT_DOUBLE_EQ(Doc.Planet(0).Y, 13);
    EXPECT_DOUBLE_EQ(Doc.Planet(1).Y, 13);
    Pointer.Down(B::Left, None, Px(990), Py(10));
    EXPECT_EQ(Doc.SingleSelected(), 2);
    Pointer.Up(B::Left, None, 0, 0);
    // A click without a move is no step.
    EXPECT_EQ(Doc.History().Count(), 2u);
    // The modifiers still measure nothing but do what they always did.
    Pointer.Down(B::Left, Shift, Px(10), Py(13));
    EXPECT_EQ(Pointer.State(), S::Toggled);
    Pointer.Up(B::Left, None, 0, 0);
    EXPECT_TRUE(Pointer.Down(B::Left, Alt, Px(42), Py(7)).Insert);
}

TEST_F(PointerInputTest, TheInsertToolInsertsOnAPlainPress) {
    Pointer.Tool = TPointerTool::Insert;
    const TPointerResult R = Pointer.Down(B::Left, None, Px(42), Py(7));
    EXPECT_TRUE(R.Insert);
    EXPECT_DOUBLE_EQ(R.InsertX, 42);
    // The insertion leaves no gesture open, so the Ctrl press below counts as a first press and
    // isn't ignored as a second button.
    EXPECT_EQ(Pointer.State(), S::Idle);
    // Ctrl still drags.
    Pointer.Down(B::Left, Ctrl, Px(10), Py(10));
    EXPECT_EQ(Pointer.State(), S::Dragging);
}

} // namespace
