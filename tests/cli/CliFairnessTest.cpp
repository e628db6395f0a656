// orvandel-cli fairness and render --overlay territories run as processes.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#ifdef ORVANDEL_CLI_RENDERS
#include <QImage>
#endif

#include "CliTestSupport.h"

namespace {

// Two races on a galaxy of 100 (vicinity radius 37.99): planet 3 lies 15 from race 1 across
// the seam and 35 from race 2, planet 4 halfway between them (race 1's on the tie), planet 5
// in race 2's territory, 45 from its home world; planet 6 is race 1's second home world.
const char* const FairnessMap = "Orvandel Save File\r\n"
                                "2\r\n"
                                "Standard\r\n"
                                "Even\r\n"
                                "KUC\r\n"
                                "100 6 2 2 Drive Drive Capital\r\n"
                                "\"Alpha\",\"pw-a\",\"a@example.org\",\"ALT\",\"ZIP\"\r\n"
                                "\"Beta\",\"pw-b\",\"b@example.org\",\"ALT\",\"ZIP\"\r\n"
                                "1 1 0 10 50 1000 10 500 100 0 0 0 Alphaworld\r\n"
                                "2 2 0 60 50 1000 10 500 100 0 0 0 Betaworld\r\n"
                                "3 0 2 95 50 50 3 0 0 0 0 0 A\r\n"
                                "4 0 2 35 50 50 4 0 0 0 0 0 B\r\n"
                                "5 0 2 60 95 50 7 0 0 0 0 0 C\r\n"
                                "6 1 0 61 50 1000 10 500 100 0 0 0 Alphatwo\r\n";

// Every test starts with even.mgn in its own folder; the tests that need another map write it
// beside this one.
class CliFairnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir.MakeWorkingFolder();
        Dir.Write("even.mgn", FairnessMap);
    }
    // The folder option is put first, so the arguments given here begin with the command.
    TCliRun Cli(std::vector<std::string> Arguments) const {
        Arguments.insert(Arguments.begin(), {"--appdir", Dir.Root().string()});
        return RunCli(Arguments, Dir.Root());
    }
    TCliFolder Dir;
};

TEST_F(CliFairnessTest, PrintsOneAlignedLinePerRaceAndTheSpread) {
    const TCliRun Run = Cli({"fairness", "even.mgn"});
    EXPECT_EQ(Run.Code, 0) << Run.Err;
    EXPECT_EQ(Run.Err, "");
    // Only a race's first home world counts: measured from planet 6 at (61, 50), the nearest rival
    // would be 1 away and not 50. Race 2 has planets 3 and 4 in its vicinity, with resources 3 + 4
    // = 7, but only planet 5 in its territory, again 7. Territory planets 2 and 1 have the mean
    // 1.5 and the deviation 0.5, hence 0.3333, and a span of 1.
    EXPECT_EQ(Run.Out,
              "Race  Home      X      Y  Rival  Vicinity  Resources  Territory  Resources  Name\n"
              "   1     1  10.00  50.00  50.00         2       7.00          2       7.00  Alpha\n"
              "   2     2  60.00  50.00  50.00         2       7.00          1       7.00  Beta\n"
              "\n"
              "Races with a home world: 2; vicinity radius: 37.99\n"
              "Coefficient of variation: nearest rival 0.0000, vicinity planets 0.0000, "
              "vicinity resources 0.0000, territory planets 0.3333, territory resources "
              "0.0000\n"
              "Span: territory planets 1, territory resources 0.00\n");
}

TEST_F(CliFairnessTest, JsonHoldsEveryRaceAndTheSummary) {
    // The third number of the header line is the race count. Raising it from 2 to 3 adds a race
    // for which the map has no race line and no planet; both texts have seven characters, so the
    // rest stays in place.
    Dir.Write(
        "gap.mgn",
        std::string(FairnessMap).replace(std::string(FairnessMap).find("100 6 2"), 7, "100 6 3"));
    const TCliRun Run = Cli({"fairness", "--json", "gap.mgn"});
    ASSERT_EQ(Run.Code, 0) << Run.Err;
    const nlohmann::json Out = nlohmann::json::parse(Run.Out);
    EXPECT_EQ(Out["file"], "gap.mgn");
    EXPECT_EQ(Out["race_count"], 3);
    // The radius depends on the race count of the header, not on the races that have a home world:
    // with 3 it is about 31.02 instead of 37.99. The narrow tolerance demands the unrounded value.
    EXPECT_NEAR(Out["vicinity_radius"].get<double>(),
                std::sqrt(2 * 100.0 * 100 / (std::sqrt(3.0) * 3)) / 2, 1e-9);
    ASSERT_EQ(Out["races"].size(), 3u);
    const nlohmann::json& First = Out["races"][0];
    EXPECT_EQ(First["race"], 1);
    EXPECT_EQ(First["name"], "Alpha");
    // The record is the position in the planet list, from 0, while the number is the one stored
    // with the planet.
    EXPECT_EQ(First["home"]["record"], 0);
    EXPECT_EQ(First["home"]["number"], 1);
    EXPECT_EQ(First["home"]["x"], 10.0);
    EXPECT_EQ(First["home"]["y"], 50.0);
    // Race 3 has no home world and so can't be anyone's rival; the distance stays that of the
    // two-race map.
    EXPECT_EQ(First["nearest_rival"], 50.0);
    EXPECT_EQ(First["territory"]["planets"], 2);
    EXPECT_EQ(First["territory"]["resources"], 7.0);
    EXPECT_TRUE(First["vicinity"].contains("planets"));
    // Race 3 has neither a home world nor a race line.
    const nlohmann::json& Third = Out["races"][2];
    EXPECT_EQ(Third["name"], "");
    EXPECT_TRUE(Third["home"].is_null());
    EXPECT_TRUE(Third["nearest_rival"].is_null());
    EXPECT_TRUE(Third["territory"].is_null());
    // Race 3 is listed above but left out of the statistics.
    EXPECT_EQ(Out["summary"]["races_with_home"], 2);
    for (const char* Key : {"nearest_rival", "vicinity_planets", "vicinity_resources",
                            "territory_planets", "territory_resources"})
        EXPECT_TRUE(Out["summary"]["cv"][Key].is_number()) << Key;
    EXPECT_EQ(Out["summary"]["span"]["territory_planets"], 1.0);
    EXPECT_EQ(Out["summary"]["span"]["territory_resources"], 0.0);
    // Without any threshold the list is present and empty, so a reader need not handle a missing
    // key.
    EXPECT_TRUE(Out["exceeded"].is_array());
    EXPECT_TRUE(Out["exceeded"].empty());
}

// Options holds an option and its value first, as the trace text reads the first two entries.
// Named is null where no threshold is exceeded, and standard error must then be empty.
struct TThresholdCase {
    std::vector<std::string> Options;
    int Code;
    const char* Named; // on standard error when exceeded
};

TEST_F(CliFairnessTest, ThresholdsDecideTheExitCode) {
    // A limit may be reached: a span of 1 passes with limit 1 and fails with 0. The coefficient
    // 0.3333 lies between 0.3 and 0.34. The last row shows that one exceeded limit is enough,
    // although the span keeps well within 5.
    const TThresholdCase Cases[] = {
        {{"--max-territory-span", "1"}, 0, nullptr},
        {{"--max-territory-span", "0"}, 1, "territory planets span 1 exceeds 0"},
        {{"--max-cv", "0.34"}, 0, nullptr},
        {{"--max-cv", "0.3"}, 1, "territory planets coefficient of variation 0.3333 exceeds"},
        {{"--max-cv", "0.5", "--max-territory-span", "2"}, 0, nullptr},
        {{"--max-cv", "0", "--max-territory-span", "5"}, 1, "territory planets coefficient"},
    };
    for (const TThresholdCase& Case : Cases) {
        std::vector<std::string> Arguments = {"fairness"};
        Arguments.insert(Arguments.end(), Case.Options.begin(), Case.Options.end());
        Arguments.push_back("even.mgn");
        const TCliRun Run = Cli(Arguments);
        SCOPED_TRACE(Case.Options[0] + " " + Case.Options[1]);
        EXPECT_EQ(Run.Code, Case.Code) << Run.Err;
        // The table is printed whether or not a threshold is exceeded.
        EXPECT_NE(Run.Out.find("Race  Home"), std::string::npos);
        if (Case.Named)
            EXPECT_NE(Run.Err.find(std::string("even.mgn: ") + Case.Named), std::string::npos)
                << Run.Err;
        else
            EXPECT_EQ(Run.Err, "");
    }
    // The JSON form lists what was exceeded too.
    const TCliRun Json = Cli({"fairness", "--json", "--max-territory-span", "0", "even.mgn"});
    EXPECT_EQ(Json.Code, 1);
    EXPECT_EQ(nlohmann::json::parse(Json.Out)["exceeded"][0], "territory planets span 1 exceeds 0");
}

TEST_F(CliFairnessTest, UnreadableMapsAndBadOptionsExitWithTwo) {
    // The header line breaks off at "zz", where the planet count should stand, so the map can't be
    // loaded.
    Dir.Write("broken.mgn", "Orvandel Save File\r\n2\r\nStandard\r\nx\r\nKUC\r\n100 zz\r\n");
    // Code 2 keeps these apart from an exceeded threshold, which gives 1. Limits below 0 are
    // refused, a span must be a whole number, and in the last row the option is followed by a file
    // name instead of a number.
    const std::vector<std::vector<std::string>> Lines = {
        {"fairness", "absent.mgn"},
        {"fairness", "broken.mgn"},
        {"fairness"},
        {"fairness", "--max-cv", "much", "even.mgn"},
        {"fairness", "--max-cv", "-0.1", "even.mgn"},
        {"fairness", "--max-territory-span", "-1", "even.mgn"},
        {"fairness", "--max-territory-span", "1.5", "even.mgn"},
        {"fairness", "--max-territory-span", "even.mgn"},
    };
    for (const auto& Line : Lines) {
        const TCliRun Run = Cli(Line);
        SCOPED_TRACE(Line.back());
        EXPECT_EQ(Run.Code, 2) << Run.Out << Run.Err;
        // Nothing may reach standard output, so a program reading it never gets half a result.
        EXPECT_EQ(Run.Out, "");
        EXPECT_NE(Run.Err, "");
    }
}

TEST_F(CliFairnessTest, RenderTintsTheTerritoriesInTheRacesColours) {
#ifndef ORVANDEL_CLI_RENDERS
    GTEST_SKIP() << "this orvandel-cli is built without Qt and renders no pictures";
#else
    // The same map is drawn without the overlay at the same width, as the picture to compare with.
    ASSERT_EQ(Cli({"render", "--width", "100", "even.mgn", "plain.png"}).Code, 0);
    const TCliRun Run =
        Cli({"render", "--width", "100", "--overlay", "territories", "even.mgn", "over.png"});
    ASSERT_EQ(Run.Code, 0) << Run.Err;
    const QImage Plain(QString::fromStdString(Dir.Path("plain.png")));
    const QImage Over(QString::fromStdString(Dir.Path("over.png")));
    ASSERT_FALSE(Over.isNull());
    // Galaxy (x, y) is pixel (x, 100 - y): (20, 20) lies in race 1's territory, (70, 20) in
    // race 2's, far from every planet and vicinity circle.
    const QRgb Background = Plain.pixel(20, 80);
    EXPECT_EQ(Plain.pixel(70, 80), Background);
    EXPECT_NE(Over.pixel(20, 80), Background);
    EXPECT_NE(Over.pixel(70, 80), Background);
    EXPECT_NE(Over.pixel(20, 80), Over.pixel(70, 80));
    // The same race keeps its tint across its territory.
    EXPECT_EQ(Over.pixel(20, 80), Over.pixel(15, 85));

    // An unknown overlay name is a usage error, not a picture drawn without an overlay.
    const TCliRun Bad = Cli({"render", "--overlay", "borders", "even.mgn", "bad.png"});
    EXPECT_EQ(Bad.Code, 2);
    EXPECT_NE(Bad.Err.find("--overlay needs territories"), std::string::npos) << Bad.Err;
#endif
}

} // namespace
