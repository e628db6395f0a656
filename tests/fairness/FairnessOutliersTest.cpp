// The races that stand out from the mean beyond the game master's limits, and the summary
// line of the map window's status bar.
#include <gtest/gtest.h>

#include "core/fairness/Fairness.h"
#include "core/fairness/FairnessOutliers.h"

namespace {

TRaceFairness Race(uint32_t Number, double Rival, double Vicinity, double Territory) {
    TRaceFairness Row;
    Row.Race = Number;
    Row.HomeWorld = static_cast<int32_t>(Number - 1);
    Row.NearestRival = Rival;
    Row.VicinityResources = Vicinity;
    Row.TerritoryResources = Territory;
    return Row;
}

} // namespace

TEST(FairnessOutliers, MarksTheFiguresBeyondTheLimits) {
    // Means: rival 100 (race 4 has none), vicinity 100, territory 100; race 5 has no home.
    std::vector<TRaceFairness> Races = {Race(1, 89, 100, 100), Race(2, 100, 106, 97),
                                        Race(3, 111, 94, 103), Race(4, -1, 100, 100),
                                        TRaceFairness{.Race = 5}};
    const TFairnessMeans Means = FairnessMeans(Races);
    EXPECT_DOUBLE_EQ(Means.NearestRival, 100);
    EXPECT_DOUBLE_EQ(Means.VicinityResources, 100);
    EXPECT_DOUBLE_EQ(Means.TerritoryResources, 100);
    struct TCase {
        TFairnessLimits Limits;
        std::vector<uint8_t> Marks;
    };
    const uint8_t R = OutlierNearestRival, V = OutlierVicinityResources,
                  T = OutlierTerritoryResources;
    const TCase Cases[] = {
        {{5, 10}, {R, V, uint8_t(R | V), 0, 0}},
        {{2, 12}, {0, uint8_t(V | T), uint8_t(V | T), 0, 0}},
        {{6, 11}, {0, 0, 0, 0, 0}}, // exactly at the limit is within it
        {{0, 0}, {R, uint8_t(V | T), uint8_t(R | V | T), 0, 0}},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(FairnessOutliers(Races, Means, Case.Limits), Case.Marks)
            << Case.Limits.Resources << " " << Case.Limits.NearestRival;
    EXPECT_DOUBLE_EQ(DeviationPercent(111, 100), 11);
    EXPECT_DOUBLE_EQ(DeviationPercent(5, 0), 0);
    // Nothing stands out from a mean of 0.
    EXPECT_EQ(FairnessOutliers({Race(1, 0, 0, 0), Race(2, 0, 0, 0)}, {}, {0, 0}),
              (std::vector<uint8_t>{0, 0}));
}

TEST(FairnessOutliers, SummaryTextNamesTheTerritorySpans) {
    TFairness Fairness;
    EXPECT_EQ(FairnessSummaryText(Fairness), "Fair: no home worlds");
    // Two home worlds on a galaxy of 1000: race 1 gets 2 planets worth 30, race 2 one worth 10.
    std::vector<TPlanetRecord> Table(5);
    auto Put = [&Table](size_t I, double X, double Y, int32_t Race, int32_t PType, double Res) {
        Table[I].X = X;
        Table[I].Y = Y;
        Table[I].Race = Race;
        Table[I].PType = PType;
        Table[I].Res = Res;
    };
    Put(0, -250, 0, 1, 0, 0);
    Put(1, 250, 0, 2, 0, 0);
    Put(2, -250, 100, 0, 2, 10);
    Put(3, -250, -100, 0, 2, 20);
    Put(4, 250, 100, 0, 2, 10);
    Fairness.Refresh(Table.data(), 5, 2, 1000);
    // Span 1 planet; resources 30 and 10: span 20 over a mean of 20.
    EXPECT_EQ(FairnessSummaryText(Fairness), "Fair: territory span 1 planet, 100.0 %");
    Table[4].Res = 30;
    Table[3].Race = 2; // owned: no longer counted
    Fairness.Refresh(Table.data(), 5, 2, 1000);
    // Race 1 keeps 10 and race 2 has 30.
    EXPECT_EQ(FairnessSummaryText(Fairness), "Fair: territory span 0 planets, 100.0 %");
    Table[4].Res = 10;
    Fairness.Refresh(Table.data(), 5, 2, 1000);
    EXPECT_EQ(FairnessSummaryText(Fairness), "Fair: territory span 0 planets, 0.0 %");
}
