#include "core/editing/PlanetGrid.h"

#include <random>

#include "EditingTestSupport.h"
#include "core/editing/PlanetEdits.h"
#include "core/editing/Selection.h"
#include "core/map/MapStore.h"

namespace {

using PlanetGridTest = EditingTest;

TEST_F(PlanetGridTest, TheNearestPlanetIsFoundAcrossTheEdges) {
    EXPECT_EQ(NearestPlanet(5, 5), -1); // empty table
    AddPlanet(1, 10, 10);
    AddPlanet(2, 20, 10);
    AddPlanet(3, 990, 10);
    const std::tuple<double, double, int32_t> Cases[] = {
        {995, 10, 2}, {5, 10, 0},   {15, 10, 0} /* a tie: the lower index */,
        {16, 10, 1},  {500, 10, 1}, {999, 999, 2}};
    for (const auto& [X, Y, Expected] : Cases) {
        EXPECT_EQ(NearestPlanet(X, Y), Expected) << X << ", " << Y;
        EXPECT_EQ(NearestPlanetScan(X, Y), Expected) << X << ", " << Y;
    }
}

TEST_F(PlanetGridTest, PlanetsOnTheSameSpotGiveTheLowerIndex) {
    for (int I = 0; I < 50; ++I)
        AddPlanet(I + 1, 300 + I, 300);
    AddPlanet(51, 700, 700);
    AddPlanet(52, 700, 700);
    EXPECT_EQ(NearestPlanet(701, 701), 50);
}

// Random maps, clustered maps, planets on the edges and outside the galaxy: the grid
// answers exactly what the scan answers.
TEST_F(PlanetGridTest, AnswersEqualTheFullScan) {
    std::mt19937 Random(11);
    for (const uint32_t Count : {1u, 2u, 7u, 100u, 5000u}) {
        ResetEditingState(1000);
        std::uniform_real_distribution<double> Anywhere(0, 1000), Corner(0, 30);
        std::uniform_int_distribution<int> Kind(0, 19);
        for (uint32_t I = 0; I < Count; ++I) {
            const int K = Kind(Random);
            double X = K < 10 ? Anywhere(Random) : Corner(Random);
            double Y = K < 10 ? Anywhere(Random) : Corner(Random);
            if (K == 18)
                X = 1000; // on the edge
            if (K == 19)
                Y = -5; // outside the galaxy (a damaged file)
            AddPlanet(int32_t(I + 1), std::round(X), std::round(Y)); // many ties
        }
        for (int Q = 0; Q < 2000; ++Q) {
            const double X = std::round(Anywhere(Random)), Y = std::round(Anywhere(Random));
            ASSERT_EQ(NearestPlanet(X, Y), NearestPlanetScan(X, Y))
                << Count << " planets, at " << X << ", " << Y;
        }
    }
}

TEST_F(PlanetGridTest, FollowsMovesInsertsAndDeletes) {
    std::mt19937 Random(5);
    std::uniform_real_distribution<double> Anywhere(0, 1000);
    for (int I = 0; I < 3000; ++I)
        AddPlanet(I + 1, Anywhere(Random), Anywhere(Random), I % 30 == 0 ? 255 : 0);
    auto Check = [&] {
        for (int Q = 0; Q < 300; ++Q) {
            const double X = Anywhere(Random), Y = Anywhere(Random);
            ASSERT_EQ(NearestPlanet(X, Y), NearestPlanetScan(X, Y));
        }
    };
    Check();
    TPlanetMove Move(TakeSelection(), false);
    for (int K = 0; K < 20; ++K) {
        Move.MoveBy(37.5, -61.25);
        Check();
    }
    Move.Finish();
    DeleteSelectedPlanets();
    Check();
    AddPlanet(9999, 1, 1);
    PlanetGridChanged(); // a record written outside the edit functions (the plug-in)
    EXPECT_EQ(NearestPlanet(1, 1), int32_t(PlanetCount - 1));
    Check();
}

} // namespace
