// The map document: what it holds, that it changes only through its own calls, that
// "modified" follows the history, and that two documents share nothing.
#include "core/document/MapDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SampleMap.h"
#include "StoreCopy.h"
#include "TestEditStep.h"
#include "core/map/MapImage.h"

namespace {

TEST(MapDocument, ProductionFullNameLooksTheIdUpWithoutRegardToCase) {
    TMapDocument Doc;
    TMapImage Image;
    Image.HomeProduction = "drive";
    Image.DaughterProduction = "Missing";
    Image.OtherProduction = "Cap";
    // The three ids have to be in the document before the lookups below, which go from planet type
    // to id and from id to the names list. Type 0 gives "drive", which finds the line "DRIVE=Drive
    // research".
    Doc.Commit(std::move(Image), nullptr, {});
    TStringList Names;
    Names.Add("Capital=Capital goods");
    Names.Add("DRIVE=Drive research");
    // Also matches "drive" when case is ignored, so the expected "Drive research" shows that the
    // first matching line wins.
    Names.Add("Drive=second line never used");
    Doc.SetProductionNames(Names);
    EXPECT_EQ(Doc.ProductionItemId(0), "drive");
    EXPECT_EQ(Doc.ProductionFullName(0), "Drive research");
    // The id "Missing" has no line in the list; the answer is an empty string, not the id itself
    // and not an error.
    EXPECT_EQ(Doc.ProductionFullName(1), "");
    EXPECT_EQ(Doc.ProductionFullName(2), ""); // "Cap" is no prefix match of "Capital"
}

TEST(MapDocument, CommitReplacesTheMapAsReadFromItsFile) {
    TMapDocument Doc;
    BuildSmallMap(Doc);
    // Gives the first map a history entry and the modified state. Without this edit the checks on
    // Modified and CanUndo after the commit would not show that Commit drops the old map's
    // history.
    Doc.Apply(MakeRenameStep(0, "Renamed"));
    TMapImage Image;
    Image.GalaxySize = 300;
    Image.GameName = "other";
    Image.RaceCount = 1;
    // One line to go with a RaceCount of 1. The fields are name, password, address, code table and
    // pack mode, and GetRaceName(0) below reads the first of them.
    Image.RaceLines = {"\"One\",\"pw\",\"one@x.org\",\"ALT\",\"ZIP\""};
    Image.Planets.resize(1);
    SetPlanet(Image.Planets[0], 4, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Only");
    Doc.Commit(std::move(Image), nullptr, {"/maps/other.mgn", 1});
    EXPECT_TRUE(Doc.Loaded());
    EXPECT_FALSE(Doc.Modified());
    EXPECT_FALSE(Doc.History().CanUndo());
    EXPECT_EQ(Doc.PlanetCount(), 1u);
    EXPECT_EQ(Doc.RaceCount(), 1u);
    EXPECT_EQ(Doc.GalaxySize(), 300);
    // The image is given only the full size here; the half size of 150 follows from 300 / 2.
    EXPECT_EQ(Doc.GalaxyHalfSize(), 150);
    EXPECT_EQ(Doc.GameName(), "other");
    EXPECT_EQ(Doc.RaceList().GetRaceName(0), "One");
    EXPECT_EQ(PlanetName(Doc.Planet(0)), "Only");
    EXPECT_EQ(Doc.File().Path, "/maps/other.mgn");
    EXPECT_TRUE(Doc.File().Native());
}

// Clear drops the map; the retry limit and the production names come from the definitions
// file, not from a map, and stay.
TEST(MapDocument, ClearEmptiesTheMapButKeepsWhatTheSettingsGaveIt) {
    TMapDocument Doc;
    Doc.SetRetries(7);
    TStringList Names;
    Names.Add("a=b");
    Doc.SetProductionNames(Names);
    // The retry limit and the names were set before this commit, so the last two checks of the
    // test show that they outlive both a commit and Clear.
    CommitImage(Doc, SmallMapImage(), {"/maps/small.mgn", 1});
    // Leaves a history entry and a modified map behind, so that Clear has both to remove.
    Doc.Apply(MakeRenameStep(0, "Renamed"));
    Doc.Clear();
    EXPECT_EQ(Doc.PlanetCount(), 0u);
    EXPECT_EQ(Doc.RaceCount(), 0u);
    EXPECT_EQ(Doc.GalaxySize(), 0);
    EXPECT_EQ(Doc.GalaxyHalfSize(), 0);
    EXPECT_EQ(Doc.RaceList().Count(), 0);
    const TGameTexts& Texts = Doc.Texts();
    EXPECT_TRUE(Texts.GameName.empty() && Texts.GameFeatures.empty() &&
                Texts.HomeProduction.empty() && Texts.DaughterProduction.empty() &&
                Texts.OtherProduction.empty());
    EXPECT_FALSE(Doc.Loaded());
    EXPECT_FALSE(Doc.Modified());
    EXPECT_EQ(Doc.History().Count(), 0u);
    EXPECT_EQ(Doc.File().Path, "");
    EXPECT_EQ(Doc.Retries(), 7);
    EXPECT_EQ(Doc.ProductionNames().Lines, Names.Lines);
}

// Modified means "differs from what was last loaded or saved natively", whatever path of
// edits, undo and redo led there.
TEST(MapDocument, ModifiedFollowsTheHistory) {
    TMapDocument Doc;
    CommitImage(Doc, SmallMapImage(), {"/maps/small.mgn", 1});
    struct TStep {
        const char* Name;
        std::function<void()> Action;
        bool Modified;
    };
    // The steps share one document and run in order, so each expected value depends on the steps
    // above it; moving or removing one changes the meaning of the rest. Counting applied edits:
    // loaded at 0, two edits lead to 2, two undos back to 0, a redo to 1, and the save is made
    // there. From then on 1 is the unmodified state, and 0 and 2 are modified.
    const TStep Steps[] = {
        {"loaded", [] {}, false},
        {"edit", [&] { Doc.Apply(MakeRenameStep(0, "One")); }, true},
        {"second edit", [&] { Doc.Apply(MakeRenameStep(1, "Two")); }, true},
        {"undo one", [&] { Doc.Undo(); }, true},
        {"undo to the loaded map", [&] { Doc.Undo(); }, false},
        {"redo", [&] { Doc.Redo(); }, true},
        {"saved",
         [&] {
             Doc.MarkSaved({"/maps/saved.mgn", 1});
         },
         false},
        {"undo behind the save", [&] { Doc.Undo(); }, true},
        {"redo to the save", [&] { Doc.Redo(); }, false},
        {"redo past the save", [&] { Doc.Redo(); }, true},
        {"undo to the save", [&] { Doc.Undo(); }, false},
        {"selection is no edit", [&] { Doc.SelectAll(); }, false},
        {"undo, then a new edit",
         [&] {
             // This undo goes from 1 to 0, and the rename then brings the count back to 1, the
             // count at which the map was saved. Comparing counts alone would call the map
             // unmodified, though its content is another one.
             Doc.Undo();
             Doc.Apply(MakeRenameStep(2, "Three"));
         },
         true},
        // The saved state lay on the branch the new edit dropped: no undo reaches it.
        {"undo the new edit", [&] { Doc.Undo(); }, true},
    };
    for (const TStep& Step : Steps) {
        Step.Action();
        EXPECT_EQ(Doc.Modified(), Step.Modified) << Step.Name;
    }
    // The undos and redos across the save left the path alone: the document still belongs to the
    // file it was last saved to.
    EXPECT_EQ(Doc.File().Path, "/maps/saved.mgn");
}

// A map that never came from a file is modified although its history is empty, so the modified
// state cannot be read from the undo position alone. MarkSaved is what ends it.
TEST(MapDocument, AMapMadeInMemoryIsModifiedUntilSaved) {
    TMapDocument Doc;
    BuildSmallMap(Doc);
    EXPECT_TRUE(Doc.Loaded());
    EXPECT_TRUE(Doc.Modified());
    EXPECT_FALSE(Doc.History().CanUndo());
    EXPECT_FALSE(Doc.File().Native());
    Doc.MarkSaved({"/maps/new.mgn", 1});
    EXPECT_FALSE(Doc.Modified());
    // With an empty history both calls report false, and the failed attempts must not disturb the
    // saved state checked after them.
    EXPECT_FALSE(Doc.Undo());
    EXPECT_FALSE(Doc.Redo());
    EXPECT_FALSE(Doc.Modified());
}

TEST(MapDocument, UndoAndRedoGiveBackEachStateExactly) {
    TMapDocument Doc;
    CommitImage(Doc, SmallMapImage());
    // Copies the document as loaded, for comparison after the undo. FirstDifference names a part
    // in which the document departs from the copy, or gives an empty string when there is none.
    const TStoreCopy Loaded(Doc);
    Doc.Apply(MakeRenameStep(3, "Gamma"));
    EXPECT_EQ(PlanetName(Doc.Planet(3)), "Gamma");
    EXPECT_EQ(Doc.History().UndoName(), "Rename planet");
    // Taken after the edit and before the undo, so that the redo can be compared with the whole
    // edited state, history included.
    const TStoreCopy Edited(Doc);
    ASSERT_TRUE(Doc.Undo());
    EXPECT_EQ(PlanetName(Doc.Planet(3)), "Beta");
    EXPECT_EQ(Loaded.FirstDifference(Doc), "History"); // the step stays to be redone
    ASSERT_TRUE(Doc.Redo());
    EXPECT_EQ(Edited.FirstDifference(Doc), "");
}

// Two documents share no table, counters, texts, races, selection, history or file: what
// happens to one leaves the other byte for byte as it was.
TEST(MapDocument, TwoDocumentsAreIndependent) {
    TMapDocument First, Second;
    CommitImage(First, SmallMapImage(), {"/maps/first.mgn", 1});
    BuildSmallMap(Second);
    ASSERT_NE(First.Planets(), Second.Planets());
    const TStoreCopy SecondBefore(Second);
    // The changes run one after another on First: "undo" needs the edit before it and "redo" needs
    // the undo. SecondBefore is taken once, ahead of them all, so a change that reaches Second
    // fails under its own name.
    const struct {
        const char* Name;
        std::function<void()> Change;
    } Changes[] = {
        {"edit", [&] { First.Apply(MakeRenameStep(0, "Changed")); }},
        {"selection", [&] { First.SelectAll(); }},
        {"undo", [&] { First.Undo(); }},
        {"redo", [&] { First.Redo(); }},
        {"save",
         [&] {
             First.MarkSaved({"/maps/elsewhere.mgn", 1});
         }},
        {"retries", [&] { First.SetRetries(3); }},
        {"commit",
         [&] {
             TMapImage Image = SmallMapImage();
             Image.GalaxySize = 900;
             Image.GameName = "another";
             First.Commit(std::move(Image), nullptr, {});
         }},
        {"adopt", [&] { BuildSmallMap(First); }},
        {"clear", [&] { First.Clear(); }},
    };
    for (const auto& Change : Changes) {
        Change.Change();
        EXPECT_EQ(SecondBefore.FirstDifference(Second), "") << Change.Name;
    }
    // And the other way round.
    CommitImage(First, SmallMapImage());
    // The last change above cleared First, so it was given a map again just before this copy. The
    // copy must come after that commit and before Second is touched.
    const TStoreCopy FirstBefore(First);
    Second.Apply(MakeRenameStep(1, "Elsewhere"));
    Second.ClearSelection();
    Second.SetSelected(2, true);
    EXPECT_EQ(FirstBefore.FirstDifference(First), "");
    EXPECT_EQ(PlanetName(Second.Planet(1)), "Elsewhere");
    // In the sample map planet 1 has an empty name, so an empty name here means that the rename
    // stayed in Second.
    EXPECT_EQ(PlanetName(First.Planet(1)), "");
}

TEST(MapDocument, SelectionChangesNoMapAndLeavesTheHistoryAlone) {
    TMapDocument Doc;
    CommitImage(Doc, SmallMapImage());
    Doc.SetSelected(2, true);
    // SingleSelected gives the index only while exactly one planet is selected. With 2 and 4 both
    // selected it gives -1, the same as for no single choice.
    EXPECT_EQ(Doc.SingleSelected(), 2);
    Doc.SetSelected(4, true);
    EXPECT_EQ(Doc.CountSelected(), 2u);
    EXPECT_EQ(Doc.SingleSelected(), -1);
    EXPECT_TRUE(Doc.IsSelected(4));
    // Holds planets 2 and 4. After SelectAll has raised the count to 6, restoring brings it back
    // to 2, so a restore replaces the current selection and does not add to it.
    const TSelectionSnapshot Two = Doc.TakeSelection();
    Doc.SelectAll();
    EXPECT_EQ(Doc.CountSelected(), 6u);
    Doc.SetSelected(6, true); // beyond the map: nothing
    // The sample map has six planets, 0 to 5, so 6 is the first index past its end.
    EXPECT_FALSE(Doc.IsSelected(6));
    Doc.RestoreSelection(Two);
    EXPECT_EQ(Doc.CountSelected(), 2u);
    Doc.ClearSelection();
    EXPECT_EQ(Doc.CountSelected(), 0u);
    EXPECT_FALSE(Doc.Modified());
    EXPECT_EQ(Doc.History().Count(), 0u);
}

TEST(MapDocument, NearestPlanetFollowsANewMap) {
    TMapDocument Doc;
    EXPECT_EQ(Doc.NearestPlanet(10, 10), -1); // no map
    CommitImage(Doc, SmallMapImage());
    EXPECT_EQ(Doc.NearestPlanet(69, 79), 3);
    EXPECT_EQ(Doc.NearestPlanet(99, 99), 1); // across the seam: planet 1 lies at (0.1, 99.75)
    TMapImage Moved = SmallMapImage();
    Moved.Planets[3].X = 10;
    Moved.Planets[3].Y = 10;
    // The search must follow the new positions: an answer remembered from the first map would
    // still be planet 3 for (69, 79), although that planet now lies at (10, 10).
    Doc.Commit(std::move(Moved), nullptr, {});
    EXPECT_EQ(Doc.NearestPlanet(69, 79), 1); // across the seam as well
    EXPECT_EQ(Doc.NearestPlanet(11, 11), 3);
}

} // namespace
