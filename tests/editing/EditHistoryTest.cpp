#include "core/editing/EditHistory.h"

#include "EditingTestSupport.h"
#include "core/editing/PlanetEdits.h"
#include "core/editing/Selection.h"
#include "core/map/MapStore.h"

namespace {

using EditHistoryTest = EditingTest;

void FivePlanets() {
    for (int I = 0; I < 5; ++I)
        AddPlanet(I + 1, 100.0 * I, 50, I == 4 ? 3 : 0);
    RaceCount = 2;
}

void MoveSelected(double Dx, double Dy) {
    TPlanetMove Move(TakeSelection(), MapModified);
    Move.MoveBy(Dx, Dy);
    Move.Finish();
}

void ChangePlanet(uint32_t Index) {
    TPlanetEditSession Session = TPlanetEditSession::ForChange(Index);
    Planets[Index].Size = 77;
    Planets[Index].Selected = 255;
    RaceCount += 1; // the editor may raise the race count
    Session.Commit();
}

void InsertPlanet() {
    TPlanetEditSession Session = TPlanetEditSession::ForInsert();
    AddPlanet(99, 1, 2);
    RaceCount += 1;
    Session.Commit();
}

// Each kind of step: undo gives back the map byte for byte, redo the edited one.
TEST_F(EditHistoryTest, UndoAndRedoOfEachStepRestoreTheMapExactly) {
    struct TEdit {
        const char* Name;
        uint32_t Selected; // selected before the edit, besides planet 4
        void (*Edit)();
    };
    const TEdit Edits[] = {
        {"Delete", 1, [] { DeleteSelectedPlanets(); }},
        {"Move planets", 0, [] { MoveSelected(-150, 960); }},
        {"Change planet", 4, [] { ChangePlanet(4); }},
        {"Insert planet", 2, [] { InsertPlanet(); }},
    };
    for (const auto& [Name, Selected, Edit] : Edits) {
        ResetEditingState();
        FivePlanets();
        Planets[Selected].Selected = 255;
        const TMapBytes Before = MapBytes();
        Edit();
        const TMapBytes After = MapBytes();
        ASSERT_NE(Before, After) << Name;
        EXPECT_EQ(EditHistory.UndoName(), Name);
        ASSERT_TRUE(EditHistory.Undo());
        EXPECT_EQ(MapBytes(), Before) << Name;
        EXPECT_EQ(EditHistory.RedoName(), Name);
        ASSERT_TRUE(EditHistory.Redo());
        EXPECT_EQ(MapBytes(), After) << Name;
        ASSERT_TRUE(EditHistory.Undo());
        EXPECT_EQ(MapBytes(), Before) << Name;
    }
}

TEST_F(EditHistoryTest, StepsUndoneInReverseOrderRestoreEveryState) {
    FivePlanets();
    std::vector<TMapBytes> Before, After;
    // Selection changes come between the edits; each step restores the map around it.
    const std::pair<uint32_t, void (*)()> Edits[] = {
        {2, [] { MoveSelected(600, 0); }},
        {1, [] { InsertPlanet(); }},
        {0, [] { DeleteSelectedPlanets(); }},
        {3, [] { ChangePlanet(3); }},
    };
    for (const auto& [Select, Edit] : Edits) {
        ClearSelection();
        Planets[Select].Selected = 255;
        Before.push_back(MapBytes());
        Edit();
        After.push_back(MapBytes());
    }
    for (size_t K = Before.size(); K > 0; --K) {
        ASSERT_TRUE(EditHistory.Undo());
        EXPECT_EQ(MapBytes(), Before[K - 1]) << K;
    }
    EXPECT_FALSE(EditHistory.Undo());
    for (size_t K = 0; K < After.size(); ++K) {
        ASSERT_TRUE(EditHistory.Redo());
        EXPECT_EQ(MapBytes(), After[K]) << K;
    }
    EXPECT_FALSE(EditHistory.Redo());
}

TEST_F(EditHistoryTest, ANewStepDropsWhatCouldBeRedone) {
    FivePlanets();
    Planets[0].Selected = 255;
    MoveSelected(1, 1);
    EditHistory.Undo();
    DeleteSelectedPlanets();
    EXPECT_FALSE(EditHistory.CanRedo());
    EXPECT_EQ(EditHistory.Count(), 1u);
}

TEST_F(EditHistoryTest, MapModifiedIsFalseExactlyAtTheUnchangedState) {
    FivePlanets();
    Planets[0].Selected = 255;
    MoveSelected(1, 1);
    EXPECT_TRUE(MapModified);
    EditHistory.Undo();
    EXPECT_FALSE(MapModified);
    EditHistory.Redo();
    EXPECT_TRUE(MapModified);
    MapModified = false; // saved here
    EditHistory.Undo();
    EXPECT_TRUE(MapModified); // differs from the saved file
    EditHistory.Redo();
    EXPECT_FALSE(MapModified);
    MapModified = true; // changed by a command outside the history (Options)
    EditHistory.Undo();
    EditHistory.Redo();
    EXPECT_TRUE(MapModified);
}

TEST_F(EditHistoryTest, KeepsAtMostOneHundredSteps) {
    FivePlanets();
    Planets[0].Selected = 255;
    for (int K = 0; K < 130; ++K)
        MoveSelected(1, 0);
    EXPECT_EQ(EditHistory.Count(), TEditHistory::MaxSteps);
    int Undone = 0;
    while (EditHistory.Undo())
        ++Undone;
    EXPECT_EQ(Undone, 100);
    EXPECT_DOUBLE_EQ(Planets[0].X, 30); // the first 30 moves are no longer undoable
    EXPECT_TRUE(MapModified);           // the unchanged state was dropped with them
}

TEST_F(EditHistoryTest, KeepsAtMostSixtyFourMegabytesOfAFullTable) {
    PlanetCount = MaxPlanets;
    for (uint32_t I = 0; I < MaxPlanets; ++I)
        Planets[I].Selected = 255;
    // Moving every planet stores four coordinates each, with both selections: about 4.6 MB.
    for (int K = 0; K < 20; ++K)
        MoveSelected(1, 0);
    EXPECT_LE(EditHistory.Bytes(), TEditHistory::MaxBytes);
    EXPECT_GT(EditHistory.Bytes(), TEditHistory::MaxBytes / 2);
    EXPECT_LT(EditHistory.Count(), 20u);
    EXPECT_GE(EditHistory.Count(), 10u);
}

TEST_F(EditHistoryTest, ClearEmptiesTheHistory) {
    FivePlanets();
    Planets[0].Selected = 255;
    MoveSelected(1, 0);
    ClearEditHistory();
    EXPECT_FALSE(EditHistory.CanUndo());
    EXPECT_EQ(EditHistory.Bytes(), 0u);
    EXPECT_EQ(EditHistory.UndoName(), "");
}

} // namespace
