/*
 * Tests property edits on the selected planets: which values the selection shares, which edits the
 * rules refuse and for what reason, and how edits and nudges become undo steps. Each test starts
 * from three planets, the first two selected, with rules read from a small config file written for
 * the test. An edit goes through a check first, and only a passed check leads to a step on the
 * document.
 */
#include "core/editing/PlanetProperties.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "EditingTestSupport.h"
#include "core/editing/EditHistory.h"
#include "core/editing/PlanetEdits.h"
#include "core/editing/PlanetNudge.h"
#include "core/map/MapStore.h"
#include "core/rules/GalaxyConfig.h"

namespace {

using F = TPlanetField;

class PlanetPropertiesTest : public EditingTest {
protected:
    void SetUp() override {
        // The name carries the process id so that test processes running at the same time don't
        // overwrite or delete each other's file.
        File = std::filesystem::temp_directory_path() /
               ("orvandel-properties-" + std::to_string(::getpid()) + ".cfg");
        // The stream is a temporary, so it is closed and its text written by the end of this
        // statement, before the config is built from the file. Type 0 gets Size 100-200 and Res
        // 10-20, type 1 gets Size 1-50 and Res 0-5.
        std::ofstream(File) << "[T]\r\nItem0=HW, 100-200, 10-20, 1, Home\r\n"
                               "Item1=Other, 1-50, 0-5, 1, Other\r\n";
        Config = std::make_unique<TGalaxyConfig>(File.string());
        Config->SelectTemplate("T");
        // Three planets of type 1, the first two selected; Size = number, Res 1.
        for (int32_t N = 1; N <= 3; ++N) {
            TPlanetRecord& P = AddPlanet(N * 10, 100.0 * N, 50, N < 3 ? 255 : 0);
            P.PType = 1;
            P.Pop = 5;
            SetPlanetName(P, "P" + std::to_string(N));
        }
        Map.RaceCount = 2;
        Load();
    }
    void TearDown() override {
        Config.reset();
        std::filesystem::remove(File);
    }
    // Checks and, when it passes, applies Text to Field of the selection.
    TFieldProblem Edit(TPlanetField Field, std::string Text) {
        TFieldProblem Problem = CheckPropertyEdit(Doc, Field, Text, *Config);
        // Field None stands for a passed check. A refused edit leaves the document alone and hands
        // the problem to the caller.
        if (Problem.Field == F::None)
            Doc.Apply(MakePropertyEditStep(Doc, Field, Text));
        return Problem;
    }
    std::filesystem::path File;
    std::unique_ptr<TGalaxyConfig> Config;
};

TEST_F(PlanetPropertiesTest, EqualValuesAreSharedAndMixedOnesAreNot) {
    TSharedProperties Shared = SharedProperties(Doc);
    // Planets 10 and 20 agree on Type, Y and Pop, but X is 100 and 200 and Size 10 and 20, so
    // those two come back without a value.
    EXPECT_EQ(Shared.Count, 2u);
    EXPECT_FALSE(Shared.Number);
    EXPECT_EQ(Shared[F::Type], "1");
    EXPECT_EQ(Shared[F::Y], "50");
    EXPECT_EQ(Shared[F::Pop], "5");
    EXPECT_FALSE(Shared[F::X]);
    EXPECT_FALSE(Shared[F::Size]);
    EXPECT_FALSE(Shared[F::Name]);
    Doc.ClearSelection();
    EXPECT_EQ(SharedProperties(Doc).Count, 0u);
    EXPECT_FALSE(SharedProperties(Doc)[F::Y]);
    Doc.SetSelected(2, true);
    Shared = SharedProperties(Doc);
    EXPECT_EQ(Shared.Number, 30);
    EXPECT_EQ(Shared[F::X], "300");
    EXPECT_EQ(Shared[F::Name], "P3");
}

TEST_F(PlanetPropertiesTest, AnEditChangesEverySelectedPlanetAsOneStep) {
    const TMapBytes Before = MapBytes(Doc);
    EXPECT_EQ(Edit(F::Res, " 4.5 ").Field, F::None);
    EXPECT_EQ(double{Doc.Planet(0).Res}, 4.5);
    EXPECT_EQ(double{Doc.Planet(1).Res}, 4.5);
    EXPECT_EQ(double{Doc.Planet(2).Res}, 1); // not selected
    EXPECT_EQ(Doc.History().UndoName(), "Change planets");
    EXPECT_EQ(SharedProperties(Doc)[F::Res], "4.5");
    EXPECT_EQ(Edit(F::Name, "  Twin ").Field, F::None);
    EXPECT_EQ(PlanetName(Doc.Planet(1)), "Twin");
    EXPECT_EQ(Edit(F::RaceNo, "3").Field, F::None); // the race count + 1: a new race
    EXPECT_EQ(Doc.RaceCount(), 3u);
    // Three edits were applied, one step each, so three undos must lead back to the bytes taken at
    // the start.
    Doc.Undo();
    Doc.Undo();
    Doc.Undo();
    EXPECT_EQ(MapBytes(Doc), Before);
}

TEST_F(PlanetPropertiesTest, TheEditorsRulesRefuseAndNameTheReason) {
    const TMapBytes Before = MapBytes(Doc);
    // Failed is the field the refusal blames, which need not be the edited one: setting Type to 0
    // fails on Size, since Size 10 doesn't fit 100..200.
    struct TCase {
        TPlanetField Field;
        std::string Text;
        TPlanetField Failed;
        std::string Reason;
    };
    const TCase Cases[] = {
        {F::X, "abc", F::X, "no number"},
        {F::X, "-0.01", F::X, "planet 10: X -0.01 outside 0..1000"},
        {F::Res, "6", F::Res, "planet 10: Res 6 outside 0..5 of type 1"},
        {F::Size, "15", F::None, ""}, // Pop 5 stays within the new Size
        {F::Pop, "15", F::Pop, "planet 10: Pop 15 outside 0..Size 10"},
        {F::RaceNo, "4", F::RaceNo, "planet 10: race 4 outside 0..3"},
        {F::RaceNo, "-1", F::RaceNo, "planet 10: race -1 outside 0..3"},
        {F::Name, "  ", F::Name, "planet 10: empty name"},
        {F::Type, "0", F::Size, "planet 10: Size 10 outside 100..200 of type 0"},
        {F::Col, "", F::None, ""}, // blank reads as 0
    };
    for (const TCase& Case : Cases) {
        std::string Text = Case.Text;
        const TFieldProblem Problem = CheckPropertyEdit(Doc, Case.Field, Text, *Config);
        EXPECT_EQ(Problem.Field, Case.Failed) << Case.Text;
        EXPECT_EQ(Problem.Text, Case.Reason) << Case.Text;
    }
    EXPECT_EQ(MapBytes(Doc), Before); // checks change nothing
    // A rule a planet broke already does not stop an edit of another field.
    TPlanetRecord Broken = Doc.Planet(2);
    // Res 9 is outside 0..5 of type 1. It gets in because the step is applied directly, without
    // the check.
    Broken.Res = 9;
    Doc.Apply(MakeChangePlanetStep(2, Broken));
    Doc.ClearSelection();
    Doc.SetSelected(2, true);
    Doc.SetSelected(0, true);
    EXPECT_EQ(Edit(F::Size, "12").Field, F::None);
    // One planet: no number in front of the reason.
    Doc.SetSelected(0, false);
    std::string Text = "99";
    // Res is still 9 on this planet, yet the reason speaks only of the edited Size.
    EXPECT_EQ(CheckPropertyEdit(Doc, F::Size, Text, *Config).Text,
              "Size 99 outside 1..50 of type 1");
}

TEST_F(PlanetPropertiesTest, ABurstOfNudgesIsOneStep) {
    TPlanetNudge Nudge(Doc);
    ASSERT_TRUE(Nudge.NudgeBy(1, 0, 1000));
    ASSERT_TRUE(Nudge.NudgeBy(1, 0, 1100));
    ASSERT_TRUE(Nudge.NudgeBy(0, -10, 1200));
    EXPECT_EQ(double{Doc.Planet(0).X}, 102);
    EXPECT_EQ(double{Doc.Planet(1).Y}, 40);
    EXPECT_EQ(double{Doc.Planet(2).X}, 300);
    EXPECT_EQ(Doc.History().Count(), 1u);
    EXPECT_EQ(Doc.History().UndoName(), "Move planets");
    // A pause longer than the gap, another selection, or another step starts a new one.
    ASSERT_TRUE(Nudge.NudgeBy(1, 0, 1200 + TPlanetNudge::BurstGap + 1));
    EXPECT_EQ(Doc.History().Count(), 2u);
    Doc.SetSelected(2, true);
    ASSERT_TRUE(Nudge.NudgeBy(1, 0, 5000));
    EXPECT_EQ(Doc.History().Count(), 3u);
    Doc.Undo();
    // By the clock this is only 1 after the last nudge, but that nudge has been undone, so this
    // one must not join it. It becomes a step of its own, and the count is 3 again.
    ASSERT_TRUE(Nudge.NudgeBy(1, 0, 5001));
    EXPECT_EQ(Doc.History().Count(), 3u);
    Doc.Undo();
    Doc.Undo();
    Doc.Undo();
    EXPECT_EQ(double{Doc.Planet(0).X}, 100);
    EXPECT_EQ(double{Doc.Planet(1).Y}, 50);
    // Folded at the seam; nothing selected: no step.
    Doc.ClearSelection();
    Doc.SetSelected(0, true);
    // 100 - 150 is -50, which folds to 950 in the galaxy of 1000.
    ASSERT_TRUE(Nudge.NudgeBy(-150, 0, 9000));
    EXPECT_EQ(double{Doc.Planet(0).X}, 950);
    Doc.ClearSelection();
    EXPECT_FALSE(Nudge.NudgeBy(1, 0, 9001));
}

} // namespace
