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
        StartMap();
        for (size_t I = 0; I < Case.Selected.size(); ++I)
            AddPlanet(int32_t(I + 1), 10.0 * I, 5, Case.Selected[I]);
        Load();
        const TPlanetRecord Kept = Doc.Planet(Case.Selected[0] == 0 ? 0 : 1);
        DeleteSelectedPlanets(Doc);
        EXPECT_EQ(Numbers(Doc), Case.Left);
        EXPECT_TRUE(Doc.Modified());
        EXPECT_TRUE(Doc.Loaded());
        EXPECT_EQ(Doc.Planet(0).Selected, 255);
        EXPECT_EQ(Doc.CountSelected(), Case.Left.empty() ? 0u : 1u);
        if (!Case.Left.empty()) { // whole records moved, bytes and all
            EXPECT_EQ(std::memcmp(&Doc.Planet(0), &Kept, offsetof(TPlanetRecord, Selected)), 0);
        }
        EXPECT_EQ(Doc.History().UndoName(), "Delete");
    }
}

TEST_F(PlanetEditsTest, SelectAllAndTheSingleSelectedPlanet) {
    Load();
    EXPECT_EQ(Doc.SingleSelected(), -1);
    Doc.SelectAll(); // an empty table: nothing to do, nothing past the map touched
    EXPECT_EQ(Doc.Planet(0).Selected, 0);
    for (int I = 0; I < 8; ++I)
        AddPlanet(I + 1, I, I, I == 7 ? 1 : 0);
    Load();
    EXPECT_EQ(Doc.SingleSelected(), 7);
    Doc.SetSelected(2, true);
    EXPECT_EQ(Doc.SingleSelected(), -1);
    Doc.SelectAll();
    EXPECT_EQ(Doc.CountSelected(), 8u);
    EXPECT_FALSE(Doc.Modified());
    EXPECT_FALSE(Doc.History().CanUndo()); // selection changes are no steps
}

TEST_F(PlanetEditsTest, MovedPlanetsFoldAcrossTheEdgesEachOnItsOwn) {
    AddPlanet(1, 999, 500, 255);
    AddPlanet(2, 500, 1, 255);
    AddPlanet(3, 100, 100, 0);
    Load();
    TPlanetMove Move(Doc, Doc.TakeSelection());
    Move.MoveBy(2, -3);
    EXPECT_DOUBLE_EQ(Doc.Planet(0).X, 1);
    EXPECT_DOUBLE_EQ(Doc.Planet(0).Y, 497);
    EXPECT_DOUBLE_EQ(Doc.Planet(1).X, 502);
    EXPECT_DOUBLE_EQ(Doc.Planet(1).Y, 998);
    EXPECT_DOUBLE_EQ(Doc.Planet(2).X, 100); // not selected: stays
    Move.MoveBy(1, 0);
    EXPECT_TRUE(Move.MovedAny());
    ASSERT_EQ(Doc.History().Count(), 1u); // the whole gesture is one step
    EXPECT_EQ(Doc.History().UndoName(), "Move planets");
    Doc.Undo();
    EXPECT_DOUBLE_EQ(Doc.Planet(0).X, 999);
    EXPECT_DOUBLE_EQ(Doc.Planet(1).Y, 1);
    // The next gesture is a step of its own.
    TPlanetMove Next(Doc, Doc.TakeSelection());
    Next.MoveBy(1, 1);
    Next.MoveBy(1, 1);
    EXPECT_EQ(Doc.History().Count(), 1u); // the undone move was dropped
    TPlanetMove Third(Doc, Doc.TakeSelection());
    Third.MoveBy(1, 1);
    EXPECT_EQ(Doc.History().Count(), 2u);
}

TEST_F(PlanetEditsTest, AGestureWithoutMovesLeavesNoStep) {
    AddPlanet(1, 10, 10, 255);
    Load();
    TPlanetMove Move(Doc, Doc.TakeSelection());
    EXPECT_FALSE(Move.MovedAny());
    EXPECT_FALSE(Doc.History().CanUndo());
    EXPECT_FALSE(Doc.Modified());
}

// The new planet becomes the only selected one; undo brings back the selection from
// before the editor opened (the window clears it while the editor is open).
TEST_F(PlanetEditsTest, InsertSelectsTheNewPlanetAndUndoTheOldSelection) {
    AddPlanet(1, 10, 10, 255);
    AddPlanet(2, 20, 10, 255);
    Load();
    const TSelectionSnapshot Before = Doc.TakeSelection();
    Doc.ClearSelection();
    TPlanetRecord New{};
    New.Number = 3;
    New.X = New.Y = 50;
    Doc.Apply(MakeInsertPlanetStep(New, Before));
    EXPECT_EQ(Doc.PlanetCount(), 3u);
    EXPECT_EQ(Doc.SingleSelected(), 2);
    EXPECT_TRUE(Doc.Modified());
    EXPECT_EQ(Doc.History().UndoName(), "Insert planet");
    ASSERT_TRUE(Doc.Undo());
    EXPECT_EQ(Doc.PlanetCount(), 2u);
    EXPECT_EQ(Doc.CountSelected(), 2u);
    EXPECT_FALSE(Doc.Modified());
}

TEST_F(PlanetEditsTest, RemoveAndInsertRecordsAreInverse) {
    TMapState State;
    for (int I = 0; I < 6; ++I) {
        TPlanetRecord& P = State.Planet(State.Counters.PlanetCount++);
        P.Number = I + 1;
        P.X = P.Y = I;
    }
    const TMapBytes Before = MapBytes(State);
    const std::vector<uint32_t> Indices{0, 3, 5};
    const std::vector<TPlanetRecord> Removed = RemovePlanetsAt(State, Indices);
    EXPECT_EQ(Numbers(State), (std::vector<int32_t>{2, 3, 5}));
    InsertPlanetsAt(State, Indices, Removed);
    EXPECT_EQ(MapBytes(State), Before);
}

TEST_F(PlanetEditsTest, InsertIntoAFullTableIsRefusedWithoutWriting) {
    TMapState State;
    State.Counters.PlanetCount = MaxPlanets;
    EXPECT_THROW(InsertPlanetsAt(State, {0}, {TPlanetRecord{}}), std::runtime_error);
    EXPECT_EQ(State.Counters.PlanetCount, MaxPlanets);
    // Through the document: the step raises, and the map and its history stay.
    Map.Planets.resize(MaxPlanets);
    Load();
    EXPECT_THROW(Doc.Apply(MakeInsertPlanetStep(TPlanetRecord{})), std::runtime_error);
    EXPECT_EQ(Doc.PlanetCount(), MaxPlanets);
    EXPECT_FALSE(Doc.History().CanUndo());
    EXPECT_FALSE(Doc.Modified());
}

} // namespace
