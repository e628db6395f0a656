/*
 * Runs edits on a small map through TMapDocument and checks that undo and redo land on exact
 * earlier states. The fixture builds Map and Load() puts it into Doc; the helper functions then
 * make one step per call, through Doc.Apply or a TPlanetMove. MapBytes() taken before and after an
 * edit is the yardstick, and since it also holds the counts and Modified, a step must restore more
 * than the records. Other tests cover the limits on steps and bytes and what empties the history.
 */
#include "core/editing/EditHistory.h"

#include "EditingTestSupport.h"
#include "core/editing/MapEdits.h"
#include "core/editing/PlanetEdits.h"
#include "core/editing/Selection.h"
#include "core/map/MapStore.h"

namespace {

class EditHistoryTest : public EditingTest {
protected:
    // Planets 1 to 5 lie at X 0 to 400 in steps of 100. The last is selected with byte 3 instead
    // of 255, so a step that restored the selection as a mere yes or no would fail the byte
    // comparison. Load() has to follow, since until then Doc knows nothing of them.
    void FivePlanets() {
        for (int I = 0; I < 5; ++I)
            AddPlanet(I + 1, 100.0 * I, 50, I == 4 ? 3 : 0);
        Map.RaceCount = 2;
    }
};

// A TPlanetMove is one gesture and one step, so repeated calls add a step each, even for the same
// planets. The planets stay selected, which lets calls follow one another.
void MoveSelected(TMapDocument& Doc, double Dx, double Dy) {
    TPlanetMove Move(Doc, Doc.TakeSelection());
    Move.MoveBy(Dx, Dy);
}

// The planet editor's OK on planet Index: the editor may raise the race count.
void ChangePlanet(TMapDocument& Doc, uint32_t Index) {
    TPlanetRecord Record = Doc.Planet(Index);
    Record.Size = 77;
    Record.Selected = 255;
    // One past the race count, 3 on the map of FivePlanets(). MapBytes() holds the count, so undo
    // has to put it back together with the record.
    Record.Race = int32_t(Doc.RaceCount() + 1);
    Doc.Apply(MakeChangePlanetStep(Index, Record));
}

void InsertPlanet(TMapDocument& Doc) {
    TPlanetRecord Record{};
    Record.Number = 99;
    Record.X = 1;
    Record.Y = 2;
    Record.Size = 99;
    Record.Race = int32_t(Doc.RaceCount() + 1);
    Doc.Apply(MakeInsertPlanetStep(Record));
}

// The game parameters' OK: another game name, the same races.
void ChangeGameParameters(TMapDocument& Doc) {
    TGameTexts Texts = Doc.Texts();
    Texts.GameName += " renamed";
    Doc.Apply(MakeGameSettingsStep(Texts, Doc.RaceList().Lines));
}

// Each kind of step: undo gives back the map byte for byte, redo the edited one.
TEST_F(EditHistoryTest, UndoAndRedoOfEachStepRestoreTheMapExactly) {
    struct TEdit {
        const char* Name;
        uint32_t Selected; // selected before the edit, besides planet 4
        void (*Edit)(TMapDocument&);
    };
    const TEdit Edits[] = {
        {"Delete", 1, [](TMapDocument& Edited) { DeleteSelectedPlanets(Edited); }},
        {"Move planets", 0, [](TMapDocument& Edited) { MoveSelected(Edited, -150, 960); }},
        {"Change planet", 4, [](TMapDocument& Edited) { ChangePlanet(Edited, 4); }},
        {"Insert planet", 2, [](TMapDocument& Edited) { InsertPlanet(Edited); }},
    };
    for (const auto& [Name, Selected, Edit] : Edits) {
        // Map outlives the round, so without StartMap() the planets would pile up: ten in the
        // second round.
        StartMap();
        FivePlanets();
        // For the move this selects indices 0 and 4. Index 0 goes from (0, 50) by (-150, 960) to
        // (-150, 1010), which folds to (850, 10) in the galaxy of 1000, so the step crosses an
        // edge on both axes.
        Map.Planets[Selected].Selected = 255;
        Load();
        const TMapBytes Before = MapBytes(Doc);
        Edit(Doc);
        const TMapBytes After = MapBytes(Doc);
        ASSERT_NE(Before, After) << Name;
        EXPECT_EQ(Doc.History().UndoName(), Name);
        ASSERT_TRUE(Doc.Undo());
        EXPECT_EQ(MapBytes(Doc), Before) << Name;
        EXPECT_EQ(Doc.History().RedoName(), Name);
        ASSERT_TRUE(Doc.Redo());
        EXPECT_EQ(MapBytes(Doc), After) << Name;
        // The redo must leave the step ready to be undone again, with its old data intact.
        ASSERT_TRUE(Doc.Undo());
        EXPECT_EQ(MapBytes(Doc), Before) << Name;
    }
}

TEST_F(EditHistoryTest, StepsUndoneInReverseOrderRestoreEveryState) {
    FivePlanets();
    Load();
    std::vector<TMapBytes> Before, After;
    // Selection changes come between the edits; each step restores the map around it.
    const std::pair<uint32_t, void (*)(TMapDocument&)> Edits[] = {
        {2, [](TMapDocument& Edited) { MoveSelected(Edited, 600, 0); }},
        {1, [](TMapDocument& Edited) { InsertPlanet(Edited); }},
        {0, [](TMapDocument& Edited) { DeleteSelectedPlanets(Edited); }},
        {3, [](TMapDocument& Edited) { ChangePlanet(Edited, 3); }},
    };
    for (const auto& [Select, Edit] : Edits) {
        Doc.ClearSelection();
        Doc.SetSelected(Select, true);
        // Taken after the selection change, which is no step itself. After[0] has index 2 selected
        // and Before[1] has index 1, so the redo of the second edit starts from another selection
        // than the edit did and must still reach After[1].
        Before.push_back(MapBytes(Doc));
        Edit(Doc);
        After.push_back(MapBytes(Doc));
    }
    // K stays one above the index, since a size_t can't go below 0 to end the loop: with four
    // edits it runs 4, 3, 2, 1 and checks Before[3] down to Before[0].
    for (size_t K = Before.size(); K > 0; --K) {
        ASSERT_TRUE(Doc.Undo());
        EXPECT_EQ(MapBytes(Doc), Before[K - 1]) << K;
    }
    EXPECT_FALSE(Doc.Undo());
    for (size_t K = 0; K < After.size(); ++K) {
        ASSERT_TRUE(Doc.Redo());
        EXPECT_EQ(MapBytes(Doc), After[K]) << K;
    }
    EXPECT_FALSE(Doc.Redo());
}

TEST_F(EditHistoryTest, ANewStepDropsWhatCouldBeRedone) {
    FivePlanets();
    Map.Planets[0].Selected = 255;
    Load();
    MoveSelected(Doc, 1, 1);
    Doc.Undo();
    // Until here the undone move could be redone. Applying the delete drops it, which leaves the
    // delete as the one step counted.
    DeleteSelectedPlanets(Doc);
    EXPECT_FALSE(Doc.History().CanRedo());
    EXPECT_EQ(Doc.History().Count(), 1u);
}

// Modified means "differs from the map last loaded or saved", whatever path of edits, undo
// and redo led there; the game parameters are a step like any other.
TEST_F(EditHistoryTest, ModifiedIsFalseExactlyAtTheSavedState) {
    FivePlanets();
    Map.Planets[0].Selected = 255;
    Load();
    struct TStep {
        const char* Name;
        void (*Action)(TMapDocument&);
        bool Modified;
    };
    // The rows run on one document in this order, and each starts where the one before it ended,
    // so a row can't be moved or removed alone.
    const TStep Steps[] = {
        {"move", [](TMapDocument& Edited) { MoveSelected(Edited, 1, 1); }, true},
        {"undo to the loaded map", [](TMapDocument& Edited) { Edited.Undo(); }, false},
        {"redo", [](TMapDocument& Edited) { Edited.Redo(); }, true},
        {"saved here",
         [](TMapDocument& Edited) {
             // From here on the moved map is the saved one. The loaded map, one undo back, now
             // counts as modified though it did not two rows earlier.
             Edited.MarkSaved({"/maps/five.mgn", 1});
         },
         false},
        {"undo: differs from the saved file", [](TMapDocument& Edited) { Edited.Undo(); }, true},
        {"redo to the saved map", [](TMapDocument& Edited) { Edited.Redo(); }, false},
        {"game parameters", [](TMapDocument& Edited) { ChangeGameParameters(Edited); }, true},
        {"game parameters undone", [](TMapDocument& Edited) { Edited.Undo(); }, false},
        {"game parameters redone", [](TMapDocument& Edited) { Edited.Redo(); }, true},
    };
    for (const TStep& Step : Steps) {
        Step.Action(Doc);
        EXPECT_EQ(Doc.Modified(), Step.Modified) << Step.Name;
    }
}

TEST_F(EditHistoryTest, KeepsAtMostOneHundredSteps) {
    FivePlanets();
    Map.Planets[0].Selected = 255;
    Load();
    // 130 moves of 1 go past the limit of 100, so the 30 oldest steps are dropped. Undoing the
    // rest takes X from 130 back to 30.
    for (int K = 0; K < 130; ++K)
        MoveSelected(Doc, 1, 0);
    EXPECT_EQ(Doc.History().Count(), TEditHistory::MaxSteps);
    int Undone = 0;
    while (Doc.Undo())
        ++Undone;
    EXPECT_EQ(Undone, 100);
    EXPECT_DOUBLE_EQ(Doc.Planet(0).X, 30); // the first 30 moves are no longer undoable
    EXPECT_TRUE(Doc.Modified());           // the loaded state was dropped with them
}

TEST_F(EditHistoryTest, KeepsAtMostSixtyFourMegabytesOfAFullTable) {
    Map.Planets.resize(MaxPlanets);
    for (TPlanetRecord& P : Map.Planets)
        P.Selected = 255;
    Load();
    // Moving every planet stores four coordinates each, with both selections: about 4.6 MB.
    for (int K = 0; K < 20; ++K)
        MoveSelected(Doc, 1, 0);
    EXPECT_LE(Doc.History().Bytes(), TEditHistory::MaxBytes);
    // At about 4.6 MB a step, 64 MB has room for about 13 of the 20 steps. The lower bounds here
    // catch a history that drops far more than the limit asks for.
    EXPECT_GT(Doc.History().Bytes(), TEditHistory::MaxBytes / 2);
    EXPECT_LT(Doc.History().Count(), 20u);
    EXPECT_GE(Doc.History().Count(), 10u);
}

TEST_F(EditHistoryTest, ALoadOrClearEmptiesTheHistory) {
    for (const bool ByClear : {false, true}) {
        StartMap();
        FivePlanets();
        Map.Planets[0].Selected = 255;
        Load();
        MoveSelected(Doc, 1, 0);
        ASSERT_TRUE(Doc.History().CanUndo());
        // Load() commits the same Map again, and even so the move must be gone. With nothing to
        // undo the step name is an empty string.
        if (ByClear)
            Doc.Clear();
        else
            Load();
        EXPECT_FALSE(Doc.History().CanUndo()) << ByClear;
        EXPECT_FALSE(Doc.History().CanRedo()) << ByClear;
        EXPECT_EQ(Doc.History().Bytes(), 0u) << ByClear;
        EXPECT_EQ(Doc.History().UndoName(), "") << ByClear;
        EXPECT_FALSE(Doc.Modified()) << ByClear;
    }
}

} // namespace
