#include "core/editing/PlanetEdits.h"

#include <cstring>

#include "EditingTestSupport.h"
#include "core/editing/EditHistory.h"
#include "core/editing/Selection.h"
#include "core/map/MapStore.h"

namespace {

using PlanetEditsTest = EditingTest;

TEST_F(PlanetEditsTest, DeleteClosesTheGapsInOrderAndSelectsRecordZero) {
    struct TCase {
        std::vector<unsigned char> Selected;
        std::vector<int32_t> Left;
    };
    const TCase Cases[] = {
        {{0, 0, 255, 0}, {1, 2, 4}}, // numbers are kept, not renumbered
        {{255, 0, 7}, {2}},          // any byte but 0 counts as selected
        {{0, 0, 0}, {1, 2, 3}},      // nothing selected: nothing removed
        {{255, 255}, {}},            // all of them: an empty map that is still present
    };
    for (const TCase& Case : Cases) {
        ResetEditingState();
        for (size_t I = 0; I < Case.Selected.size(); ++I)
            AddPlanet(int32_t(I + 1), 10.0 * I, 5, Case.Selected[I]);
        const TPlanetRecord Kept = Planets[Case.Selected[0] == 0 ? 0 : 1];
        DeleteSelectedPlanets();
        EXPECT_EQ(Numbers(), Case.Left);
        EXPECT_TRUE(MapModified);
        EXPECT_TRUE(MapLoaded);
        EXPECT_EQ(Planets[0].Selected, 255);
        EXPECT_EQ(CountSelected(), Case.Left.empty() ? 0u : 1u);
        if (!Case.Left.empty()) { // whole records moved, bytes and all
            EXPECT_EQ(std::memcmp(&Planets[0], &Kept, offsetof(TPlanetRecord, Selected)), 0);
        }
        EXPECT_EQ(EditHistory.UndoName(), "Delete");
    }
}

TEST_F(PlanetEditsTest, SelectAllAndTheSingleSelectedPlanet) {
    EXPECT_EQ(SingleSelectedPlanet(), -1);
    SelectAllPlanets(); // an empty table: nothing to do, nothing past the map touched
    EXPECT_EQ(Planets[0].Selected, 0);
    for (int I = 0; I < 8; ++I)
        AddPlanet(I + 1, I, I);
    Planets[7].Selected = 1;
    EXPECT_EQ(SingleSelectedPlanet(), 7);
    Planets[2].Selected = 255;
    EXPECT_EQ(SingleSelectedPlanet(), -1);
    SelectAllPlanets();
    EXPECT_EQ(CountSelected(), 8u);
    EXPECT_FALSE(MapModified);
    EXPECT_FALSE(EditHistory.CanUndo()); // selection changes are no steps
}

TEST_F(PlanetEditsTest, MovedPlanetsFoldAcrossTheEdgesEachOnItsOwn) {
    AddPlanet(1, 999, 500, 255);
    AddPlanet(2, 500, 1, 255);
    AddPlanet(3, 100, 100, 0);
    TPlanetMove Move(TakeSelection(), false);
    Move.MoveBy(2, -3);
    EXPECT_DOUBLE_EQ(Planets[0].X, 1);
    EXPECT_DOUBLE_EQ(Planets[0].Y, 497);
    EXPECT_DOUBLE_EQ(Planets[1].X, 502);
    EXPECT_DOUBLE_EQ(Planets[1].Y, 998);
    EXPECT_DOUBLE_EQ(Planets[2].X, 100); // not selected: stays
    Move.MoveBy(1, 0);
    Move.Finish();
    ASSERT_EQ(EditHistory.Count(), 1u); // the whole gesture is one step
    EXPECT_EQ(EditHistory.UndoName(), "Move planets");
    EditHistory.Undo();
    EXPECT_DOUBLE_EQ(Planets[0].X, 999);
    EXPECT_DOUBLE_EQ(Planets[1].Y, 1);
}

TEST_F(PlanetEditsTest, AGestureWithoutMovesLeavesNoStep) {
    AddPlanet(1, 10, 10, 255);
    TPlanetMove Move(TakeSelection(), false);
    Move.Finish();
    EXPECT_FALSE(EditHistory.CanUndo());
    EXPECT_FALSE(MapModified);
}

TEST_F(PlanetEditsTest, InsertSessionClearsTheSelectionAndSelectsTheNewPlanet) {
    AddPlanet(1, 10, 10, 255);
    AddPlanet(2, 20, 10, 255);
    TPlanetEditSession Session = TPlanetEditSession::ForInsert();
    EXPECT_EQ(CountSelected(), 0u);
    AddPlanet(3, 50, 50); // what the plug-in appends and the editor writes
    Session.Commit();
    EXPECT_EQ(SingleSelectedPlanet(), 2);
    EXPECT_TRUE(MapModified);
    EXPECT_EQ(EditHistory.UndoName(), "Insert planet");
}

TEST_F(PlanetEditsTest, RemoveAndInsertRecordsAreInverse) {
    for (int I = 0; I < 6; ++I)
        AddPlanet(I + 1, I, I);
    const TMapBytes Before = MapBytes();
    const std::vector<uint32_t> Indices{0, 3, 5};
    const std::vector<TPlanetRecord> Removed = RemovePlanetsAt(Indices);
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{2, 3, 5}));
    InsertPlanetsAt(Indices, Removed);
    EXPECT_EQ(MapBytes(), Before);
}

TEST_F(PlanetEditsTest, InsertIntoAFullTableIsRefusedWithoutWriting) {
    PlanetCount = MaxPlanets;
    EXPECT_THROW(InsertPlanetsAt({0}, {TPlanetRecord{}}), std::runtime_error);
    EXPECT_EQ(PlanetCount, MaxPlanets);
}

} // namespace
