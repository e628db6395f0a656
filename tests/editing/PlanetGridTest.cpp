#include "core/editing/PlanetGrid.h"

#include <random>

#include "EditingTestSupport.h"
#include "core/editing/PlanetEdits.h"
#include "core/editing/Selection.h"
#include "core/map/MapStore.h"

namespace {

using PlanetGridTest = EditingTest;

TEST_F(PlanetGridTest, TheNearestPlanetIsFoundAcrossTheEdges) {
    EXPECT_EQ(Doc.NearestPlanet(5, 5), -1); // no map
    Load();
    EXPECT_EQ(Doc.NearestPlanet(5, 5), -1); // empty table
    AddPlanet(1, 10, 10);
    AddPlanet(2, 20, 10);
    AddPlanet(3, 990, 10);
    Load();
    const TMapState Copy = CopyOfMap(Doc);
    const std::tuple<double, double, int32_t> Cases[] = {
        {995, 10, 2}, {5, 10, 0},   {15, 10, 0} /* a tie: the lower index */,
        {16, 10, 1},  {500, 10, 1}, {999, 999, 2}};
    for (const auto& [X, Y, Expected] : Cases) {
        EXPECT_EQ(Doc.NearestPlanet(X, Y), Expected) << X << ", " << Y;
        EXPECT_EQ(NearestPlanetScan(Copy, X, Y), Expected) << X << ", " << Y;
    }
}

TEST_F(PlanetGridTest, PlanetsOnTheSameSpotGiveTheLowerIndex) {
    for (int I = 0; I < 50; ++I)
        AddPlanet(I + 1, 300 + I, 300);
    AddPlanet(51, 700, 700);
    AddPlanet(52, 700, 700);
    Load();
    EXPECT_EQ(Doc.NearestPlanet(701, 701), 50);
}

// Random maps, clustered maps, planets on the edges and outside the galaxy: the grid
// answers exactly what the scan answers.
TEST_F(PlanetGridTest, AnswersEqualTheFullScan) {
    std::mt19937 Random(11);
    for (const uint32_t Count : {1u, 2u, 7u, 100u, 5000u}) {
        StartMap(1000);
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
        Load();
        const TMapState Copy = CopyOfMap(Doc);
        TPlanetGrid Grid; // the grid on raw state, as the document holds one
        for (int Q = 0; Q < 2000; ++Q) {
            const double X = std::round(Anywhere(Random)), Y = std::round(Anywhere(Random));
            const int32_t Scan = NearestPlanetScan(Copy, X, Y);
            ASSERT_EQ(Doc.NearestPlanet(X, Y), Scan) << Count << " planets, at " << X << ", " << Y;
            ASSERT_EQ(Grid.Nearest(Copy, X, Y), Scan) << Count << " planets, at " << X << ", " << Y;
        }
    }
}

// The document's grid follows every change of its map: moves while they are dragged,
// deletes, inserts, undo and redo, and a new map.
TEST_F(PlanetGridTest, FollowsMovesInsertsDeletesAndUndo) {
    std::mt19937 Random(5);
    std::uniform_real_distribution<double> Anywhere(0, 1000);
    for (int I = 0; I < 3000; ++I)
        AddPlanet(I + 1, Anywhere(Random), Anywhere(Random), I % 30 == 0 ? 255 : 0);
    Load();
    auto Check = [&] {
        const TMapState Copy = CopyOfMap(Doc);
        for (int Q = 0; Q < 300; ++Q) {
            const double X = Anywhere(Random), Y = Anywhere(Random);
            ASSERT_EQ(Doc.NearestPlanet(X, Y), NearestPlanetScan(Copy, X, Y));
        }
    };
    Check();
    {
        TPlanetMove Move(Doc, Doc.TakeSelection());
        for (int K = 0; K < 20; ++K) {
            Move.MoveBy(37.5, -61.25);
            Check();
        }
    }
    DeleteSelectedPlanets(Doc);
    Check();
    TPlanetRecord New{};
    New.Number = 9999;
    New.X = New.Y = 1;
    Doc.Apply(MakeInsertPlanetStep(New));
    EXPECT_EQ(Doc.NearestPlanet(1, 1), int32_t(Doc.PlanetCount() - 1));
    Check();
    for (int K = 0; K < 3; ++K) {
        ASSERT_TRUE(Doc.Undo());
        Check();
    }
    ASSERT_TRUE(Doc.Redo());
    Check();
    StartMap(500);
    AddPlanet(1, 400, 400);
    Load();
    EXPECT_EQ(Doc.NearestPlanet(1, 1), 0);
    Check();
}

} // namespace
