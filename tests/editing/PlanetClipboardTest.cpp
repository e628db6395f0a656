/*
 * Follows planets from one map to another: CopySelectedPlanets() makes a clip, EncodePlanetClip()
 * and DecodePlanetClip() carry it through text, PlanPaste() works out the new records and
 * MakePasteStep() puts them into the document. Planning is apart from pasting, so a paste that
 * does not fit is refused before the map is touched. Bare planet lines, owners in a map with other
 * races, and cutting are covered too.
 */
#include "core/editing/PlanetClipboard.h"

#include "EditingTestSupport.h"
#include "core/editing/EditHistory.h"
#include "core/map/MapStore.h"
#include "core/map/RaceList.h"
#include "core/rules/Common.h"

namespace {

using PlanetClipboardTest = EditingTest;

// Goes through TRaceList, so the line has the form that AddRace() writes and the tests need not
// spell it out.
std::string RaceLine(const std::string& Name) {
    TRaceList List;
    List.AddRace(Name, "pw", "a@b.c", "KOI8", "none");
    return List.Lines.front();
}

// Copies the selected planets of Doc through our own text form.
TPlanetClip ThroughText(const TMapDocument& Doc) {
    // The galaxy size passed in is 0, so a size of 1000 in the result must have come from the
    // text.
    const TResult<TPlanetClip> Clip =
        DecodePlanetClip(EncodePlanetClip(CopySelectedPlanets(Doc)), 0);
    EXPECT_TRUE(Clip.Ok()) << (Clip ? "" : Clip.Error());
    // A failed decode is reported above and gives an empty clip, so the calling test goes on to
    // its own checks.
    return Clip ? Clip.Value() : TPlanetClip{};
}

TEST_F(PlanetClipboardTest, CopyKeepsTheSelectedRecordsAroundTheirWrappedCentre) {
    AddPlanet(1, 990, 10, 255).Race = 1;
    AddPlanet(2, 500, 500);
    TPlanetRecord& Named = AddPlanet(3, 20, 30, 255);
    SetPlanetName(Named, "Far Away");
    Named.Mat = 0.25;
    Map.RaceCount = 1;
    Load();
    // The copy closes the gap left by the unselected planet, so Planets[1] is the named one. The X
    // centre goes the short way round: 990 and 20 are 30 apart across the edge, and 990 + 15 =
    // 1005 folds to 5.
    const TPlanetClip Clip = ThroughText(Doc);
    ASSERT_EQ(Clip.Planets.size(), 2u);
    EXPECT_EQ(Clip.Planets[0].Number, 1);
    EXPECT_EQ(PlanetName(Clip.Planets[1]), "Far Away");
    EXPECT_EQ(double{Clip.Planets[1].Mat}, 0.25);
    EXPECT_EQ(Clip.GalaxySize, 1000);
    // Across the seam: the middle of 990 and 20 is 5, not 505.
    EXPECT_DOUBLE_EQ(Clip.CenterX, 5);
    EXPECT_DOUBLE_EQ(Clip.CenterY, 20);
    // The map has no race lines, yet the owner of the first copied planet is listed under its
    // number.
    ASSERT_EQ(Clip.RaceNames.size(), 1u);
    EXPECT_EQ(Clip.RaceNames[0].first, 1);
}

TEST_F(PlanetClipboardTest, BarePlanetLinesReadBackAndBadTextIsRefused) {
    AddPlanet(7, 100, 200, 255);
    AddPlanet(8, 300, 200, 255);
    Load();
    const std::string Lines = PlanetLinesText(CopySelectedPlanets(Doc));
    EXPECT_EQ(Lines.substr(0, 6), "7 0 0 ");
    // Blank lines at the end are skipped. The centre is the one of the planets themselves, halfway
    // between X 100 and 300.
    const TResult<TPlanetClip> Bare = DecodePlanetClip(Lines + "\r\n  \r\n", 1000);
    ASSERT_TRUE(Bare.Ok());
    EXPECT_EQ(Bare->Planets.size(), 2u);
    EXPECT_DOUBLE_EQ(Bare->CenterX, 200);
    EXPECT_TRUE(Bare->RaceNames.empty());

    const std::pair<std::string, std::string> Bad[] = {
        {"", "The clipboard holds no planets."},
        {"hello world", "Line 1 of the clipboard is no planet line."},
        {Lines + "1 2 3 x\r\n", "Line 3 of the clipboard is no planet line."},
        {"Orvandel planets 1\r\n1000 x 5\r\n",
         "The planets on the clipboard are damaged (line 2)."},
        {"Orvandel planets 1\r\n1000 5 5\r\n2\r\n1 A\r\n",
         "The planets on the clipboard are damaged (line 5)."},
    };
    for (const auto& [Text, Reason] : Bad) {
        const TResult<TPlanetClip> Clip = DecodePlanetClip(Text, 1000);
        ASSERT_FALSE(Clip.Ok()) << Text;
        EXPECT_EQ(Clip.Error(), Reason) << Text;
    }
}

TEST_F(PlanetClipboardTest, PasteNumbersAfterTheHighestPlacesAroundThePointAndIsOneStep) {
    AddPlanet(4, 990, 10, 255);
    AddPlanet(9, 500, 500);
    AddPlanet(2, 20, 30, 255);
    Load();
    const TMapBytes Before = MapBytes(Doc);
    // The first planet lies (-15, -10) from the centre, across the edge. Around (0, 995) that
    // gives (-15, 985), folded to (985, 985). The other lies (15, 10) from it and lands on (15,
    // 1005), folded to (15, 5).
    const TResult<TPastePlan> Plan = PlanPaste(Doc, ThroughText(Doc), 0, 995);
    ASSERT_TRUE(Plan.Ok());
    Doc.Apply(MakePasteStep(Plan->Planets));
    // New numbers follow the highest one, 9, and not the count of 3, which could clash with a
    // number already in the table.
    EXPECT_EQ(Numbers(Doc), (std::vector<int32_t>{4, 9, 2, 10, 11}));
    // Offsets from the centre (5, 20) kept, folded into the galaxy.
    EXPECT_DOUBLE_EQ(double{Doc.Planet(3).X}, 985);
    EXPECT_DOUBLE_EQ(double{Doc.Planet(3).Y}, 985);
    EXPECT_DOUBLE_EQ(double{Doc.Planet(4).X}, 15);
    EXPECT_DOUBLE_EQ(double{Doc.Planet(4).Y}, 5);
    EXPECT_EQ(Doc.CountSelected(), 2u); // only the pasted planets
    EXPECT_TRUE(Doc.IsSelected(3) && Doc.IsSelected(4));
    EXPECT_EQ(Doc.History().UndoName(), "Paste");
    EXPECT_EQ(PasteReport(*Plan), "Pasted 2 planets.");
    Doc.Undo();
    // The bytes include the selection, so undo must also select planets 4 and 2 again.
    EXPECT_EQ(MapBytes(Doc), Before);
    Doc.Redo();
    EXPECT_EQ(Doc.PlanetCount(), 5u);
    EXPECT_EQ(Doc.CountSelected(), 2u);
}

TEST_F(PlanetClipboardTest, OwnersStayOnlyWhereTheTargetHasTheRace) {
    // The source: races 1 "Red", 2 "Blue", 3 unnamed (no line).
    AddPlanet(1, 10, 10, 255).Race = 1;
    AddPlanet(2, 20, 10, 255).Race = 2;
    AddPlanet(3, 30, 10, 255).Race = 3;
    AddPlanet(4, 40, 10, 255).Race = 0;
    Map.RaceCount = 3;
    Map.RaceLines = {RaceLine("Red"), RaceLine("Blue")};
    Load();
    const TPlanetClip Clip = ThroughText(Doc);

    struct TCase {
        uint32_t Races;
        std::vector<std::string> Names;
        std::vector<int32_t> Owners;
        // Counts planets that lost an owner. The one that had race 0 lost none, which is why the
        // first row expects 0.
        uint32_t Unowned;
    };
    // In the second row Red is race 1 in the source and 2 in the target, and Blue the other way
    // round, so owners 1 and 2 become 2 and 1. Race 3 has no name to match by and goes by its
    // number: kept where the target has three races, 0 where it has two.
    const TCase Cases[] = {
        {3, {"Red", "Blue"}, {1, 2, 3, 0}, 0}, // the same map
        {2, {"Blue", "Red"}, {2, 1, 0, 0}, 1}, // named alike elsewhere; no race 3
        {1, {"Green"}, {0, 0, 0, 0}, 3},       // race 1 named otherwise, 2 and 3 absent
        {5, {}, {1, 2, 3, 0}, 0},              // a map that names no race: by number
    };
    for (const TCase& Case : Cases) {
        TMapDocument Target;
        TMapImage Image;
        Image.GalaxySize = 1000;
        Image.RaceCount = Case.Races;
        for (const std::string& Name : Case.Names)
            Image.RaceLines.push_back(RaceLine(Name));
        Target.Commit(std::move(Image), nullptr, {});
        const TResult<TPastePlan> Plan = PlanPaste(Target, Clip, 500, 500);
        ASSERT_TRUE(Plan.Ok());
        std::vector<int32_t> Owners;
        for (const TPlanetRecord& P : Plan->Planets)
            Owners.push_back(int32_t(P.Race)); // a copy of the packed field
        EXPECT_EQ(Owners, Case.Owners) << Case.Races;
        EXPECT_EQ(Plan->Unowned, Case.Unowned) << Case.Races;
    }
    // The report needs no document: a plan filled in by hand with one planet and one lost owner is
    // enough to get the singular wording.
    TPastePlan One;
    One.Planets.resize(1);
    One.Unowned = 1;
    EXPECT_EQ(PasteReport(One),
              "Pasted 1 planet; 1 planet lost their owner: the race is not in this map.");
}

TEST_F(PlanetClipboardTest, APasteThatDoesNotFitIsRefusedWhole) {
    Map.Planets.resize(MaxPlanets - 1);
    for (uint32_t I = 0; I < Map.Planets.size(); ++I) {
        Map.Planets[I].Number = int32_t(I + 1);
        Map.Planets[I].Selected = I < 2 ? 255 : 0;
    }
    Load();
    const TPlanetClip Clip = CopySelectedPlanets(Doc);
    // 99999 + 2 is one more than the table holds. The plan fails as a whole instead of taking the
    // one planet that would fit.
    const TResult<TPastePlan> Plan = PlanPaste(Doc, Clip, 0, 0);
    ASSERT_FALSE(Plan.Ok());
    EXPECT_EQ(Plan.Error(), "The planet table holds 100000 planets at most: 2 planets do not fit "
                            "beside the map's 99999. Nothing was pasted.");
    EXPECT_FALSE(Doc.Modified());
    TPlanetClip One = Clip;
    One.Planets.resize(1);
    ASSERT_TRUE(PlanPaste(Doc, One, 0, 0).Ok()); // exactly the last free record
}

TEST_F(PlanetClipboardTest, CutIsOneStepThatUndoesWhole) {
    AddPlanet(1, 10, 10, 255);
    AddPlanet(2, 20, 10);
    AddPlanet(3, 30, 10, 255);
    Load();
    const TMapBytes Before = MapBytes(Doc);
    // The step is given no indices and takes the planets selected in Doc. Undo has to put the
    // records back at places 0 and 2, on both sides of the planet that stayed.
    Doc.Apply(MakeCutStep());
    EXPECT_EQ(Numbers(Doc), (std::vector<int32_t>{2}));
    EXPECT_EQ(Doc.History().UndoName(), "Cut");
    Doc.Undo();
    EXPECT_EQ(MapBytes(Doc), Before);
}

} // namespace
