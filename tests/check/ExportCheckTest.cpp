#include "core/check/ExportCheck.h"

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
    EXPECT_EQ(ExportFindings(Check(), TExportTarget::ExchangeSet).size(), 0u);
    Map.HomeProduction = "drive"; // items compare without regard to case
    Map.DaughterProduction = "Shields";
    Map.OtherProduction = "";
    const std::vector<TMapProblem> Found = ExportFindings(Check(), TExportTarget::ExchangeSet);
    ASSERT_EQ(Kinds(Found), (std::vector{TProblemKind::Production, TProblemKind::Production}));
    EXPECT_EQ(Found[0].Text,
              "DaughterProduction \"Shields\" is not a production item of the definitions");
    EXPECT_EQ(Found[1].Text, "OtherProduction is empty");
    EXPECT_EQ(Found[0].Record, -1);
    // The report writes the items' IDs: nothing lost there.
    EXPECT_TRUE(ExportFindings(Check(), TExportTarget::Report).empty());
}

TEST_F(ExportCheckTest, NamesWhatTheExchangeFilesLeaveOutAndCannotReadBack) {
    // After a delete and an insert: numbers above the count, and a name with a blank.
    Map.Planets[1].Number = 2000;
    Map.Planets[3].Number = 2001;
    SetPlanetName(Map.Planets[2], "New Prime");
    const std::vector<TMapProblem> Problems = Check();
    const std::vector<TMapProblem> Exchange = ExportFindings(Problems, TExportTarget::ExchangeSet);
    EXPECT_EQ(Kinds(Exchange), (std::vector{TProblemKind::LostInExchange, TProblemKind::Unreadable,
                                            TProblemKind::LostInExchange}));
    EXPECT_TRUE(RenumberingHelps(Exchange));
    EXPECT_EQ(ExportWarning(Doc, Exchange, TExportTarget::ExchangeSet),
              "The exchange files will leave out 2 planets (numbers 2000, 2001) and can't be "
              "read back (planet 3's name holds a blank).");
    const std::vector<TMapProblem> Report = ExportFindings(Problems, TExportTarget::Report);
    EXPECT_EQ(Kinds(Report), (std::vector{TProblemKind::Unreadable}));
    EXPECT_FALSE(RenumberingHelps(Report));
    EXPECT_EQ(ExportWarning(Doc, Report, TExportTarget::Report),
              "The turn-zero report can't be read back (planet 3's name holds a blank).");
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
    const auto Found = ExportFindings(Check(), TExportTarget::ExchangeSet);
    EXPECT_EQ(ExportWarning(Doc, Found, TExportTarget::ExchangeSet),
              "The exchange files will leave out 7 planets (numbers 101, 102, 103, 104, 200 "
              "and 2 more).");
}

} // namespace
