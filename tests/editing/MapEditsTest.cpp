/*
 * Checks edits that concern the map as a whole: appending another map, renumbering and the game
 * parameters. Each goes into the history as one step, and the tests undo it and compare the result
 * with the bytes taken before. WholeMap() adds the race lines and the galaxy size to those bytes.
 * The last test mixes such steps with moves and a save to check when Doc counts as modified.
 */
#include "core/editing/MapEdits.h"

#include "EditingTestSupport.h"
#include "core/editing/EditHistory.h"
#include "core/editing/PlanetEdits.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"

namespace {

class MapEditsTest : public EditingTest {
protected:
    // Three planets, the second selected, one race; loaded.
    void ThreePlanets() {
        AddPlanet(1, 10, 10);
        AddPlanet(2, 20, 20, 255);
        AddPlanet(3, 30, 30);
        Map.RaceCount = 1;
        Map.RaceLines = {"Alpha"};
        Load();
    }
};

void MoveSelected(TMapDocument& Doc, double Dx) {
    TPlanetMove Move(Doc, Doc.TakeSelection());
    Move.MoveBy(Dx, 0);
}

// An append as the file commands run it: the reader's image of two planets and one race.
void AppendTwoPlanets(TMapDocument& Doc) {
    // The image differs from the open map in galaxy size (5000 against 1000) and in its race, and
    // its planets come selected. Undo has to bring back whatever the append changes of these.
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
    Doc.Apply(MakeAppendStep(std::move(Image)));
}

// The game parameters' OK: another game name, the same races.
void ChangeGameParameters(TMapDocument& Doc) {
    TGameTexts Texts = Doc.Texts();
    Texts.GameName = "changed";
    Doc.Apply(MakeGameSettingsStep(Texts, Doc.RaceList().Lines));
}

// The game texts are not part of it, so a test that changes them has to compare them separately.
struct TWholeMap {
    TMapBytes Bytes;
    std::vector<std::string> Races;
    double Galaxy;
    bool operator==(const TWholeMap&) const = default;
};

TWholeMap WholeMap(const TMapDocument& Doc) {
    return {MapBytes(Doc), Doc.RaceList().Lines, Doc.GalaxySize()};
}

TEST_F(MapEditsTest, AppendIsOneStepUndoneAndRedoneByteForByte) {
    ThreePlanets();
    // With a move done first, undoing the append has to stop at a map that is already modified,
    // not at the loaded one.
    MoveSelected(Doc, 5);
    const TWholeMap Before = WholeMap(Doc);
    AppendTwoPlanets(Doc);
    const TWholeMap After = WholeMap(Doc);
    ASSERT_EQ(Doc.PlanetCount(), 5u);
    EXPECT_EQ(Doc.History().UndoName(), "Append map");
    ASSERT_TRUE(Doc.Undo());
    EXPECT_EQ(WholeMap(Doc), Before); // the move before it stays done
    EXPECT_EQ(Doc.History().UndoName(), "Move planets");
    ASSERT_TRUE(Doc.Redo());
    EXPECT_EQ(WholeMap(Doc), After);
}

TEST_F(MapEditsTest, RenumberGivesTableOrderNumbersAsOneStep) {
    AddPlanet(2000, 10, 10);
    AddPlanet(2, 20, 20, 255);
    AddPlanet(2, 30, 30); // the same number twice
    Load();
    EXPECT_TRUE(PlanetsNeedRenumbering(Doc));
    const TMapBytes Before = MapBytes(Doc);
    // Numbers follow the place in the table: 2000, 2, 2 become 1, 2, 3, which also ends the
    // duplicate.
    RenumberPlanets(Doc);
    EXPECT_EQ(Numbers(Doc), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(PlanetsNeedRenumbering(Doc));
    EXPECT_TRUE(Doc.Modified());
    EXPECT_EQ(Doc.History().UndoName(), "Renumber planets");
    ASSERT_TRUE(Doc.Undo());
    EXPECT_EQ(MapBytes(Doc), Before);
    // Nothing to renumber: no step.
    ASSERT_TRUE(Doc.Redo());
    // After the redo the numbers are 1, 2, 3 again and the history holds one step. This call finds
    // nothing to change, so the count stays 1 instead of becoming 2.
    RenumberPlanets(Doc);
    EXPECT_EQ(Doc.History().Count(), 1u);
}

TEST_F(MapEditsTest, DeleteAndInsertLeaveNumbersTheExchangeFilesLeaveOut) {
    ThreePlanets();
    DeleteSelectedPlanets(Doc); // planet 2 goes, 3 stays above the count of 2
    EXPECT_TRUE(PlanetsNeedRenumbering(Doc));
}

TEST_F(MapEditsTest, GameParametersAreOneStepThatKeepsTheRaceCount) {
    ThreePlanets();
    const TWholeMap Before = WholeMap(Doc);
    TGameTexts Texts;
    Texts.GameName = "new game";
    Texts.GameFeatures = "KU";
    Texts.HomeProduction = "Drive";
    // Two race lines go in while the race count stays 1: the lines and the count are kept apart,
    // and this step writes the lines.
    Doc.Apply(MakeGameSettingsStep(Texts, {"Alpha", "Beta"}));
    EXPECT_EQ(Doc.GameName(), "new game");
    EXPECT_EQ(Doc.Texts().HomeProduction, "Drive");
    EXPECT_EQ(Doc.RaceList().Lines, (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(Doc.RaceCount(), 1u);
    EXPECT_EQ(Doc.History().UndoName(), "Game parameters");
    ASSERT_TRUE(Doc.Undo());
    EXPECT_EQ(WholeMap(Doc), Before);
    EXPECT_EQ(Doc.GameName(), "");
}

// The map counts as unchanged exactly when it is the one last loaded or saved, whatever
// path of edits, game parameters and undo led there.
TEST_F(MapEditsTest, UndoNeverCountsAChangedMapAsSaved) {
    struct TCase {
        const char* Name;
        void (*Road)(TMapDocument&);
    };
    const TCase Cases[] = {
        {"edit, game parameters, undo",
         [](TMapDocument& Edited) {
             MoveSelected(Edited, 5);
             ChangeGameParameters(Edited);
             Edited.Undo();
         }},
        {"edit, append, undo",
         [](TMapDocument& Edited) {
             MoveSelected(Edited, 5);
             AppendTwoPlanets(Edited);
             Edited.Undo();
         }},
        {"edit, save, undo, game parameters, redo",
         [](TMapDocument& Edited) {
             // The length of the history would mislead here. The map is saved after one step, that
             // step is undone, and the game parameters take its place as the new first step. The
             // move can no longer be redone, so Redo() finds nothing, and the history is again one
             // step long although the map is not the saved one.
             MoveSelected(Edited, 5);
             Edited.MarkSaved({"/maps/three.mgn", 1});
             Edited.Undo();
             ChangeGameParameters(Edited);
             Edited.Redo();
         }},
    };
    for (const TCase& Case : Cases) {
        // ThreePlanets() also loads, so each case begins with an empty history and an unmodified
        // map.
        StartMap();
        ThreePlanets();
        Case.Road(Doc);
        EXPECT_TRUE(Doc.Modified()) << Case.Name;
    }
    // Append alone, undone: back at the loaded map.
    StartMap();
    ThreePlanets();
    AppendTwoPlanets(Doc);
    EXPECT_TRUE(Doc.Modified());
    Doc.Undo();
    EXPECT_FALSE(Doc.Modified());
}

} // namespace
