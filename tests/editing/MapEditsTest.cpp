#include "core/editing/MapEdits.h"

#include "EditingTestSupport.h"
#include "core/editing/EditHistory.h"
#include "core/editing/PlanetEdits.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"

namespace {

using MapEditsTest = EditingTest;

void ThreePlanets() {
    AddPlanet(1, 10, 10);
    AddPlanet(2, 20, 20, 255);
    AddPlanet(3, 30, 30);
    RaceCount = 1;
    RaceList.Lines = {"Alpha"};
    MapModified = false;
}

void MoveSelected(double Dx) {
    TPlanetMove Move(TakeSelection(), MapModified);
    Move.MoveBy(Dx, 0);
    Move.Finish();
}

// An append as the file commands run it: the reader appends an image of two planets and
// one race.
void AppendTwoPlanets() {
    TAppendSession Session;
    TMapImage Image;
    Image.RaceCount = 1;
    Image.RaceLines = {"Beta"};
    Image.GalaxySize = 5000;
    for (int32_t N = 4; N <= 5; ++N) {
        TPlanetRecord P{};
        P.Number = N;
        P.X = 100.0 * N;
        P.Selected = 255;
        Image.Planets.push_back(P);
    }
    AppendMapImage(std::move(Image));
    Session.Commit();
}

struct TWholeMap {
    TMapBytes Bytes;
    std::vector<std::string> Races;
    double Galaxy;
    bool operator==(const TWholeMap&) const = default;
};

TWholeMap WholeMap() {
    return {MapBytes(), RaceList.Lines, GalaxySize};
}

TEST_F(MapEditsTest, AppendIsOneStepUndoneAndRedoneByteForByte) {
    ThreePlanets();
    MoveSelected(5);
    const TWholeMap Before = WholeMap();
    AppendTwoPlanets();
    const TWholeMap After = WholeMap();
    ASSERT_EQ(PlanetCount, 5u);
    EXPECT_EQ(EditHistory.UndoName(), "Append map");
    ASSERT_TRUE(EditHistory.Undo());
    EXPECT_EQ(WholeMap(), Before); // the move before it stays done
    EXPECT_EQ(EditHistory.UndoName(), "Move planets");
    ASSERT_TRUE(EditHistory.Redo());
    EXPECT_EQ(WholeMap(), After);
}

TEST_F(MapEditsTest, RenumberGivesTableOrderNumbersAsOneStep) {
    ThreePlanets();
    Planets[0].Number = 2000;
    Planets[2].Number = 2; // the same number twice
    EXPECT_TRUE(PlanetsNeedRenumbering());
    const TMapBytes Before = MapBytes();
    RenumberPlanets();
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(PlanetsNeedRenumbering());
    EXPECT_TRUE(MapModified);
    EXPECT_EQ(EditHistory.UndoName(), "Renumber planets");
    ASSERT_TRUE(EditHistory.Undo());
    EXPECT_EQ(MapBytes(), Before);
    // Nothing to renumber: no step.
    ASSERT_TRUE(EditHistory.Redo());
    RenumberPlanets();
    EXPECT_EQ(EditHistory.Count(), 1u);
}

TEST_F(MapEditsTest, DeleteAndInsertLeaveNumbersTheExchangeFilesLeaveOut) {
    ThreePlanets();
    DeleteSelectedPlanets(); // planet 2 goes, 3 stays above the count of 2
    EXPECT_TRUE(PlanetsNeedRenumbering());
}

// The map counts as unchanged exactly when it is the one last loaded or saved, whatever
// path of edits, outside changes (game parameters) and undo led there.
TEST_F(MapEditsTest, UndoNeverCountsAMapChangedOutsideTheHistoryAsSaved) {
    struct TCase {
        const char* Name;
        void (*Road)();
    };
    const TCase Cases[] = {
        {"edit, outside change, undo",
         [] {
             MoveSelected(5);
             EditHistory.ChangedOutside();
             EditHistory.Undo();
         }},
        {"edit, append, undo",
         [] {
             MoveSelected(5);
             AppendTwoPlanets();
             EditHistory.Undo();
         }},
        {"edit, save, undo, outside change, redo",
         [] {
             MoveSelected(5);
             MapModified = false; // saved here
             EditHistory.Undo();
             EditHistory.ChangedOutside();
             EditHistory.Redo();
         }},
    };
    for (const TCase& Case : Cases) {
        ResetEditingState();
        ThreePlanets();
        Case.Road();
        EXPECT_TRUE(MapModified) << Case.Name;
    }
    // Append alone, undone: back at the loaded map.
    ResetEditingState();
    ThreePlanets();
    AppendTwoPlanets();
    EXPECT_TRUE(MapModified);
    EditHistory.Undo();
    EXPECT_FALSE(MapModified);
}

} // namespace
