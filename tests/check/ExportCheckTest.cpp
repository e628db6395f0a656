#include "core/check/ExportCheck.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

#include "core/check/MapCheck.h"
#include "core/document/MapDocument.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"
#include "core/rules/GalaxyConfig.h"

namespace {

// Each test changes Map, then checks it in Doc.
class ExportCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        Map.GalaxySize = 1000;
        Map.HomeProduction = Map.DaughterProduction = Map.OtherProduction = "Drive";
        for (int32_t N = 1; N <= 4; ++N)
            Add(N, "P" + std::to_string(N));
    }

    void Add(int32_t Number, const std::string& Name) {
        TPlanetRecord P;
        std::memset(&P, 0, sizeof P);
        P.Number = Number;
        P.X = P.Y = 10;
        SetPlanetName(P, Name);
        Map.Planets.push_back(P);
    }

    // Puts Map into Doc and checks it.
    std::vector<TMapProblem> Check() {
        Doc.Commit(TMapImage(Map), nullptr, {});
        TGalaxyConfig Config("absent.CFG"); // no template: types are not checked
        return CheckMap(Doc, Config, &Items);
    }

    TMapImage Map;
    TMapDocument Doc;
    std::vector<std::string> Items{"Drive", "Weapons"};
};

std::vector<TProblemKind> Kinds(const std::vector<TMapProblem>& Problems) {
    std::vector<TProblemKind> Result;
    for (const TMapProblem& Problem : Problems)
        Result.push_back(Problem.Kind);
    return Result;
}

TEST_F(ExportCheckTest, ProductionItemsTheDefinitionsDoNotKnowAreFindings) {
    EXPECT_EQ(ExportFindings(Doc, Check(), TExportTarget::ExchangeSet).size(), 0u);
    Map.HomeProduction = "drive"; // items compare without regard to case
    Map.DaughterProduction = "Shields";
    Map.OtherProduction = "";
    const std::vector<TMapProblem> Found = ExportFindings(Doc, Check(), TExportTarget::ExchangeSet);
    ASSERT_EQ(Kinds(Found), (std::vector{TProblemKind::Production, TProblemKind::Production}));
    EXPECT_EQ(Found[0].Text,
              "DaughterProduction \"Shields\" is not a production item of the definitions");
    EXPECT_EQ(Found[1].Text, "OtherProduction is empty");
    EXPECT_EQ(Found[0].Record, -1);
    // The report writes the items' IDs: nothing lost there.
    EXPECT_TRUE(ExportFindings(Doc, Check(), TExportTarget::Report).empty());
}

TEST_F(ExportCheckTest, NamesWhatTheExchangeFilesLeaveOutAndCannotReadBack) {
    // After a delete and an insert: numbers above the count, and a name with a blank.
    Map.Planets[1].Number = 2000;
    Map.Planets[3].Number = 2001;
    SetPlanetName(Map.Planets[2], "New Prime");
    const std::vector<TMapProblem> Problems = Check();
    const std::vector<TMapProblem> Exchange =
        ExportFindings(Doc, Problems, TExportTarget::ExchangeSet);
    EXPECT_EQ(Kinds(Exchange), (std::vector{TProblemKind::LostInExchange, TProblemKind::Unreadable,
                                            TProblemKind::LostInExchange}));
    EXPECT_TRUE(RenumberingHelps(Exchange));
    EXPECT_EQ(ExportWarning(Doc, Exchange, TExportTarget::ExchangeSet),
              "The exchange files will leave out 2 planets (numbers 2000, 2001) and can't be "
              "read back (planet 3's name holds a blank).");
    const std::vector<TMapProblem> Report = ExportFindings(Doc, Problems, TExportTarget::Report);
    EXPECT_EQ(Kinds(Report), (std::vector{TProblemKind::Unreadable}));
    EXPECT_FALSE(RenumberingHelps(Report));
    EXPECT_EQ(ExportWarning(Doc, Report, TExportTarget::Report),
              "The turn-zero report can't be read back (planet 3's name holds a blank).");
}

// Planets sharing a number are all written: only numbers outside 1..PlanetCount are left
// out, and a load numbers the planets by line, so the second of two planets 2 comes back
// as 3.
TEST_F(ExportCheckTest, RepeatedNumbersAreWrittenAndCountedExactly) {
    for (int32_t N = 5; N <= 10; ++N)
        Add(N, "P" + std::to_string(N));
    Map.Planets[2].Number = 2; // 1, 2, 2, 4 .. 10
    std::vector<TMapProblem> Found = ExportFindings(Doc, Check(), TExportTarget::ExchangeSet);
    ASSERT_EQ(Kinds(Found), std::vector{TProblemKind::Renumbered});
    EXPECT_EQ(Found[0].Record, 2);
    EXPECT_EQ(Found[0].Text, "planet 2 (record 2): number also used by record 1; the exchange "
                             "files bring it back as number 3");
    EXPECT_TRUE(RenumberingHelps(Found));
    EXPECT_EQ(ExportWarning(Doc, Found, TExportTarget::ExchangeSet),
              "The exchange files will bring back 1 planet with another number (number 2).");

    // Two planets 5 among them, a number above the count and one below 1: two left out.
    Map.Planets[2].Number = 3;
    Map.Planets[6].Number = 5; // was 7
    Map.Planets[8].Number = 900;
    Map.Planets[9].Number = -4;
    Found = ExportFindings(Doc, Check(), TExportTarget::ExchangeSet);
    EXPECT_EQ(ExportWarning(Doc, Found, TExportTarget::ExchangeSet),
              "The exchange files will leave out 2 planets (numbers 900, -4) and will bring back "
              "1 planet with another number (number 5).");
}

// What the planet file has no field for comes back reset: Col, Cap and Mat as 0, and the
// owner of a planet that is neither home nor daughter world as none.
TEST_F(ExportCheckTest, NamesEveryFieldTheExchangeFilesDoNotBringBack) {
    Map.RaceCount = 2;
    Map.RaceLines = {"\"A\",\"a\",\"\",\"\",\"\"", "\"B\",\"b\",\"\",\"\",\"\""};
    Map.Planets[0].Race = 1; // a home world of race 1 keeps everything
    Map.Planets[1].Race = 2; // so does race 2's
    Map.Planets[2].Race = 2;
    Map.Planets[2].PType = 5;
    Map.Planets[2].Col = 7;
    Map.Planets[2].Cap = 3;
    Map.Planets[2].Mat = 1.5;
    Map.Planets[3].Mat = 2;
    const std::vector<TMapProblem> Found = ExportFindings(Doc, Check(), TExportTarget::ExchangeSet);
    ASSERT_EQ(Kinds(Found),
              (std::vector{TProblemKind::ChangedInExchange, TProblemKind::ChangedInExchange}));
    EXPECT_EQ(Found[0].Text, "planet 3 (record 2): the exchange files bring back Race 0 (not 2), "
                             "Col 0 (not 7), Cap 0 (not 3), Mat 0 (not 1.5)");
    EXPECT_EQ(Found[1].Text, "planet 4 (record 3): the exchange files bring back Mat 0 (not 2)");
    EXPECT_FALSE(RenumberingHelps(Found));
    EXPECT_EQ(ExportWarning(Doc, Found, TExportTarget::ExchangeSet),
              "The exchange files will bring back 2 planets with values reset (planet 3: Race, "
              "Col, Cap, Mat; planet 4: Mat).");
    // The report writes them all.
    EXPECT_TRUE(ExportFindings(Doc, Check(), TExportTarget::Report).empty());
}

// A race that lost its home world, or every planet, is still carried by the exchange files and
// the report: the check names it with the race list.
TEST_F(ExportCheckTest, RacesWithoutPlanetsOrHomeWorldAreFindings) {
    Map.RaceCount = 4;
    for (const char* Name : {"A", "B", "C", "D"})
        Map.RaceLines.push_back("\"" + std::string(Name) + "\",\"" + Name + "\",\"\",\"\",\"\"");
    Map.Planets[0].Race = 1; // home world
    Map.Planets[1].Race = 2;
    Map.Planets[1].PType = 1; // a daughter world only
    Map.Planets[2].Race = 4;  // home world
    Map.Planets[3].Race = 9;  // of no race of the list
    const std::vector<TMapProblem> Found = Check();
    std::vector<std::string> Texts;
    for (const TMapProblem& Problem : Found)
        if (Problem.Kind == TProblemKind::Races)
            Texts.push_back(Problem.Text);
    EXPECT_EQ(Texts, (std::vector<std::string>{"race 2 \"B\": no home world",
                                               "race 3 \"C\": no planets"}));
    const bool NamesTheOwner =
        std::any_of(Found.begin(), Found.end(), [](const TMapProblem& Problem) {
            return Problem.Record == 3 &&
                   Problem.Text == "planet 4 (record 3): race 9 outside 0..4";
        });
    EXPECT_TRUE(NamesTheOwner);
}

TEST_F(ExportCheckTest, TargetsOfTheSaveMethods) {
    EXPECT_EQ(ExportTargetOfMethod(1), std::nullopt); // the native map holds everything
    EXPECT_EQ(ExportTargetOfMethod(2), TExportTarget::ExchangeSet);
    EXPECT_EQ(ExportTargetOfMethod(3), TExportTarget::Report);
    EXPECT_EQ(ExportTargetOfMethod(4), std::nullopt);
    EXPECT_EQ(ExportWarning(Doc, {}, TExportTarget::ExchangeSet), "");
}

TEST_F(ExportCheckTest, LongListsAreCut) {
    for (uint32_t I = 0; I < Map.Planets.size(); ++I)
        Map.Planets[I].Number = static_cast<int32_t>(101 + I);
    Add(200, "P5");
    Add(300, "P6");
    Add(400, "P7");
    const auto Found = ExportFindings(Doc, Check(), TExportTarget::ExchangeSet);
    EXPECT_EQ(ExportWarning(Doc, Found, TExportTarget::ExchangeSet),
              "The exchange files will leave out 7 planets (numbers 101, 102, 103, 104, 200 "
              "and 2 more).");
}

} // namespace
