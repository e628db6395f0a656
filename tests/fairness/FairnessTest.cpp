// The fairness figures against a computation by brute force (every planet against every
// home world), against the generator tests' own measure, and after edits against a fresh
// computation of the whole map.
#include "core/fairness/Fairness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "MapFairness.h"
#include "SampleMap.h"
#include "core/document/MapDocument.h"
#include "core/editing/PlanetEdits.h"

namespace {

double Wrapped2(double X1, double Y1, double X2, double Y2, double Size) {
    double Dx = std::fabs(X1 - X2), Dy = std::fabs(Y1 - Y2);
    Dx = std::min(Dx, Size - Dx);
    Dy = std::min(Dy, Size - Dy);
    return Dx * Dx + Dy * Dy;
}

// The figures straight from the definitions, every planet against every home world.
std::vector<TRaceFairness> BruteForce(const TPlanetRecord* P, uint32_t Count, uint32_t Races,
                                      double Size) {
    std::vector<TRaceFairness> Rows(Races);
    for (uint32_t R = 1; R <= Races; ++R) {
        Rows[R - 1].Race = R;
        for (uint32_t I = 0; I < Count; ++I)
            if (P[I].Race == static_cast<int32_t>(R) && P[I].PType == 0) {
                Rows[R - 1].HomeWorld = static_cast<int32_t>(I);
                Rows[R - 1].HomeX = P[I].X;
                Rows[R - 1].HomeY = P[I].Y;
                break;
            }
    }
    const double Radius = std::sqrt(2 * Size * Size / (std::sqrt(3.0) * Races)) / 2;
    for (TRaceFairness& A : Rows)
        for (const TRaceFairness& B : Rows)
            if (A.HasHome() && B.HasHome() && A.Race != B.Race) {
                const double D = std::sqrt(Wrapped2(A.HomeX, A.HomeY, B.HomeX, B.HomeY, Size));
                if (A.NearestRival < 0 || D < A.NearestRival)
                    A.NearestRival = D;
            }
    for (uint32_t I = 0; I < Count; ++I) {
        if (P[I].Race != 0)
            continue;
        double Best = INFINITY;
        TRaceFairness* Owner = nullptr;
        for (TRaceFairness& Row : Rows) {
            if (!Row.HasHome())
                continue;
            const double D = Wrapped2(P[I].X, P[I].Y, Row.HomeX, Row.HomeY, Size);
            if (D <= Radius * Radius) {
                ++Row.VicinityPlanets;
                Row.VicinityResources += P[I].Res;
            }
            if (D < Best) { // races in increasing order: a tie stays with the lower one
                Best = D;
                Owner = &Row;
            }
        }
        if (Owner) {
            ++Owner->TerritoryPlanets;
            Owner->TerritoryResources += P[I].Res;
        }
    }
    return Rows;
}

void ExpectSameRows(const std::vector<TRaceFairness>& Expected,
                    const std::vector<TRaceFairness>& Actual) {
    ASSERT_EQ(Expected.size(), Actual.size());
    for (size_t R = 0; R < Expected.size(); ++R) {
        SCOPED_TRACE("race " + std::to_string(R + 1));
        EXPECT_EQ(Expected[R].Race, Actual[R].Race);
        EXPECT_EQ(Expected[R].HomeWorld, Actual[R].HomeWorld);
        EXPECT_NEAR(Expected[R].NearestRival, Actual[R].NearestRival, 1e-9);
        EXPECT_EQ(Expected[R].VicinityPlanets, Actual[R].VicinityPlanets);
        EXPECT_NEAR(Expected[R].VicinityResources, Actual[R].VicinityResources, 1e-6);
        EXPECT_EQ(Expected[R].TerritoryPlanets, Actual[R].TerritoryPlanets);
        EXPECT_NEAR(Expected[R].TerritoryResources, Actual[R].TerritoryResources, 1e-6);
    }
}

// Planets at random on a galaxy of Size: the first Races records are the races' home
// worlds (Missing of them turned into daughter worlds), a few more owned worlds, the rest
// uninhabited, some of those on a coarse lattice so that ties and exact radii occur.
TMapImage RandomImage(uint32_t Planets, uint32_t Races, double Size, uint32_t Missing,
                      uint64_t Seed) {
    TMapImage Image;
    Image.GalaxySize = Size;
    Image.RaceCount = Races;
    std::mt19937_64 Random(Seed);
    std::uniform_real_distribution<double> Coordinate(0, Size), Amount(0, 10);
    Image.Planets.resize(Planets);
    for (uint32_t I = 0; I < Planets; ++I) {
        TPlanetRecord& P = Image.Planets[I];
        P.Number = static_cast<int32_t>(I + 1);
        P.Race = I < 2 * Races ? static_cast<int32_t>(I % Races) + 1 : 0;
        P.PType = I < Races && I >= Missing ? 0 : I < 2 * Races ? 1 : 2;
        const bool OnLattice = I % 7 == 0;
        P.X = OnLattice ? std::floor(Coordinate(Random) / 10) * 10 : Coordinate(Random);
        P.Y = OnLattice ? std::floor(Coordinate(Random) / 10) * 10 : Coordinate(Random);
        P.Size = Amount(Random);
        P.Res = std::round(Amount(Random) * 100) / 100;
    }
    return Image;
}

struct TCase {
    uint32_t Planets, Races;
    double Size;
    uint32_t Missing;
};
void PrintTo(const TCase& Case, std::ostream* Out) {
    *Out << Case.Planets << " planets, " << Case.Races << " races, size " << Case.Size << ", "
         << Case.Missing << " without a home world";
}

class FairnessAgainstBruteForce : public ::testing::TestWithParam<TCase> {};

TEST_P(FairnessAgainstBruteForce, FiguresAgree) {
    const TCase C = GetParam();
    const TMapImage Image = RandomImage(C.Planets, C.Races, C.Size, C.Missing, C.Planets + C.Races);
    TFairness Fairness;
    Fairness.Refresh(Image.Planets.data(), C.Planets, C.Races, C.Size);
    const std::vector<TRaceFairness> Expected =
        BruteForce(Image.Planets.data(), C.Planets, C.Races, C.Size);
    ExpectSameRows(Expected, Fairness.Races());
    EXPECT_EQ(Fairness.Summary().Races, C.Races - C.Missing);
    // Every uninhabited planet lies in exactly one territory.
    uint32_t InTerritories = 0;
    for (const TRaceFairness& Row : Fairness.Races())
        InTerritories += Row.TerritoryPlanets;
    EXPECT_EQ(InTerritories, C.Planets - 2 * C.Races);
    // The owner of a point is the owner the planets there got.
    for (uint32_t I = 2 * C.Races; I < C.Planets; I += 13) {
        const uint32_t Owner = Fairness.TerritoryAt(Image.Planets[I].X, Image.Planets[I].Y);
        const TRaceFairness& Row = Expected[Owner - 1];
        for (const TRaceFairness& Other : Expected) {
            if (!Other.HasHome())
                continue;
            EXPECT_LE(
                Wrapped2(Image.Planets[I].X, Image.Planets[I].Y, Row.HomeX, Row.HomeY, C.Size),
                Wrapped2(Image.Planets[I].X, Image.Planets[I].Y, Other.HomeX, Other.HomeY, C.Size));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, FairnessAgainstBruteForce,
                         ::testing::Values(TCase{200, 1, 100, 0}, TCase{300, 2, 100, 0},
                                           TCase{500, 7, 300, 0}, TCase{2000, 50, 1000, 3},
                                           TCase{3000, 200, 500, 0}, TCase{1500, 30, 40, 5}));

TEST(Fairness, SmallMapByHand) {
    // Two races on a galaxy of 100: vicinity radius sqrt(2 * 100^2 / (sqrt(3) * 2)) / 2.
    TMapImage Image;
    Image.GalaxySize = 100;
    Image.RaceCount = 2;
    Image.Planets.resize(6);
    SetPlanet(Image.Planets[0], 1, 1, 0, 10, 50, 1, 5, 0, 0, 0, 0, 0, "H1");
    SetPlanet(Image.Planets[1], 2, 2, 0, 60, 50, 1, 5, 0, 0, 0, 0, 0, "H2");
    SetPlanet(Image.Planets[2], 3, 0, 2, 95, 50, 1, 3, 0, 0, 0, 0, 0, "A");   // 15 from race 1
    SetPlanet(Image.Planets[3], 4, 0, 2, 35, 50, 1, 4, 0, 0, 0, 0, 0, "B");   // a tie: race 1
    SetPlanet(Image.Planets[4], 5, 0, 2, 60, 95, 1, 7, 0, 0, 0, 0, 0, "C");   // 45 from race 2
    SetPlanet(Image.Planets[5], 6, 1, 0, 61, 50, 1, 9, 0, 0, 0, 0, 0, "H1'"); // not the first
    TFairness Fairness;
    Fairness.Refresh(Image.Planets.data(), 6, 2, 100);
    const double Radius = std::sqrt(2 * 100.0 * 100 / (std::sqrt(3.0) * 2)) / 2;
    EXPECT_DOUBLE_EQ(Fairness.VicinityRadius(), Radius);
    EXPECT_DOUBLE_EQ(FairnessVicinityRadius(100, 2), Radius);
    const auto& R = Fairness.Races();
    ASSERT_EQ(R.size(), 2u);
    EXPECT_EQ(R[0].HomeWorld, 0);
    EXPECT_EQ(R[1].HomeWorld, 1);
    EXPECT_DOUBLE_EQ(R[0].NearestRival, 50);
    EXPECT_EQ(R[0].TerritoryPlanets, 2u);
    EXPECT_DOUBLE_EQ(R[0].TerritoryResources, 7);
    EXPECT_EQ(R[1].TerritoryPlanets, 1u);
    EXPECT_DOUBLE_EQ(R[1].TerritoryResources, 7);
    EXPECT_EQ(R[0].VicinityPlanets, 2u); // A at 15, B at 25; C is 50 + away
    EXPECT_EQ(R[1].VicinityPlanets, 2u); // A at 35, B at 25; C at 45 is beyond 37.99
    EXPECT_EQ(Fairness.TerritoryAt(35, 50), 1u);
    EXPECT_EQ(Fairness.TerritoryAt(36, 50), 2u);
    EXPECT_EQ(Fairness.TerritoryAt(99, 0), 1u);
    EXPECT_DOUBLE_EQ(Fairness.Summary().TerritoryPlanetsSpan, 1);
    EXPECT_DOUBLE_EQ(Fairness.Summary().TerritoryResourcesSpan, 0);
    EXPECT_DOUBLE_EQ(Fairness.Summary().TerritoryPlanetsCv, 1.0 / 3);
}

TEST(Fairness, NoMapNoRacesNoFigures) {
    TMapDocument Doc;
    TFairness Fairness;
    Fairness.Refresh(Doc);
    EXPECT_TRUE(Fairness.Races().empty());
    EXPECT_EQ(Fairness.Summary().Races, 0u);
    EXPECT_EQ(Fairness.TerritoryAt(1, 1), 0u);
    const TMapImage Image = RandomImage(50, 3, 100, 3, 1); // races without home worlds
    Fairness.Refresh(Image.Planets.data(), 50, 3, 100);
    EXPECT_EQ(Fairness.Races().size(), 3u);
    EXPECT_EQ(Fairness.Summary().Races, 0u);
    EXPECT_EQ(Fairness.TerritoryAt(1, 1), 0u);
}

// The generator tests' measure gives the same spread of the same definitions.
TEST(Fairness, AgreesWithTheGeneratorTestsMeasure) {
    const uint32_t Planets = 4000, Races = 60;
    const TMapImage Image = RandomImage(Planets, Races, 1500, 0, 7);
    TFairness Fairness;
    Fairness.Refresh(Image.Planets.data(), Planets, Races, 1500);
    const TMapFairness Measure = MeasureFairness(Image.Planets.data(), Planets, Races, 1500);
    const TFairnessSummary& S = Fairness.Summary();
    EXPECT_NEAR(S.VicinityPlanetsCv, Measure.CountVariation, 1e-9);
    EXPECT_NEAR(S.VicinityResourcesCv, Measure.ResourceVariation, 1e-9);
    EXPECT_NEAR(S.NearestRivalCv, Measure.NearestRivalVariation, 1e-9);
    EXPECT_DOUBLE_EQ(S.TerritoryPlanetsSpan, Measure.TerritoryCountSpan);
    double Mean = 0;
    for (const TRaceFairness& Row : Fairness.Races())
        Mean += Row.TerritoryResources / Races;
    EXPECT_NEAR(S.TerritoryResourcesSpan / Mean, Measure.TerritoryResourceSpan, 1e-9);
}

// After every kind of edit, the figures followed step by step equal a fresh computation.
TEST(Fairness, FollowsEditsAsAFreshComputation) {
    TMapDocument Doc;
    CommitImage(Doc, RandomImage(3000, 40, 800, 2, 3));
    TFairness Followed;
    Followed.Refresh(Doc);
    auto ExpectFresh = [&](const std::string& What, bool Full) {
        SCOPED_TRACE(What);
        Followed.Refresh(Doc);
        EXPECT_EQ(Followed.LastRefreshWasFull(), Full);
        TFairness Fresh;
        Fresh.Refresh(Doc);
        ExpectSameRows(Fresh.Races(), Followed.Races());
        ExpectSameRows(
            BruteForce(Doc.Planets(), Doc.MapPlanetCount(), Doc.RaceCount(), Doc.GalaxySize()),
            Followed.Races());
    };
    // Drag three uninhabited planets far across the galaxy, twice.
    Doc.ClearSelection();
    for (uint32_t I : {100u, 1000u, 2999u})
        Doc.SetSelected(I, true);
    {
        TPlanetMove Move(Doc, Doc.TakeSelection());
        Move.MoveBy(333.3, -120);
        ExpectFresh("move", false);
        Move.MoveBy(10, 400);
        ExpectFresh("move on", false);
    }
    // Resources and the owner of one planet.
    TPlanetRecord Changed = Doc.Planet(500);
    Changed.Res += 42;
    Doc.Apply(MakeChangePlanetStep(500, Changed));
    ExpectFresh("resources", false);
    Changed.Race = 5;
    Changed.PType = 1;
    Doc.Apply(MakeChangePlanetStep(500, Changed));
    ExpectFresh("owned", false);
    // A new planet at the end, then delete planets (the records after them move down).
    TPlanetRecord New = Doc.Planet(700);
    New.X = 1;
    New.Y = 799;
    Doc.Apply(MakeInsertPlanetStep(New));
    ExpectFresh("insert", false);
    Doc.ClearSelection();
    Doc.SetSelected(2990, true);
    DeleteSelectedPlanets(Doc);
    ExpectFresh("delete near the end", false);
    // A home world moves, and back.
    TPlanetRecord Home = Doc.Planet(10);
    Home.X = std::fmod(Home.X + 200, 800);
    Doc.Apply(MakeChangePlanetStep(10, Home));
    ExpectFresh("home world", false);
    ASSERT_TRUE(Doc.Undo());
    ExpectFresh("undo", false);
    ASSERT_TRUE(Doc.Undo());
    ExpectFresh("undo delete", false);
    ASSERT_TRUE(Doc.Redo());
    ExpectFresh("redo delete", false);
    // An edit early in the table shifts every record after it.
    Doc.ClearSelection();
    Doc.SetSelected(0, true);
    DeleteSelectedPlanets(Doc);
    ExpectFresh("delete the first record", true);
}

// Home worlds moved at random, alone and with uninhabited planets, made daughter worlds
// and home worlds again: followed step by step, the figures equal the brute force's.
TEST(Fairness, FollowsHomeWorldMovesAsAFreshComputation) {
    TMapDocument Doc;
    CommitImage(Doc, RandomImage(3000, 60, 900, 2, 11));
    TFairness Followed;
    Followed.Refresh(Doc);
    std::mt19937 Random(5);
    std::uniform_int_distribution<uint32_t> Record(0, 2999);
    std::uniform_real_distribution<double> Step(-150, 150), Far(0, 900);
    for (int Round = 0; Round < 60; ++Round) {
        SCOPED_TRACE("round " + std::to_string(Round));
        Doc.ClearSelection();
        const uint32_t Home = Random() % 60; // a home world, or a daughter world once one
        Doc.SetSelected(Home, true);
        if (Round % 3 == 1)
            for (int K = 0; K < 5; ++K)
                Doc.SetSelected(Record(Random), true);
        if (Round % 5 == 4) {
            TPlanetRecord Changed = Doc.Planet(Home);
            Changed.PType = Changed.PType == 0 ? 1 : 0;
            Doc.Apply(MakeChangePlanetStep(Home, Changed));
        } else if (Round % 7 == 6) {
            TPlanetRecord Changed = Doc.Planet(Home);
            Changed.X = Far(Random);
            Changed.Y = Far(Random);
            Doc.Apply(MakeChangePlanetStep(Home, Changed));
        } else {
            TPlanetMove Move(Doc, Doc.TakeSelection());
            Move.MoveBy(Step(Random), Step(Random));
            Move.MoveBy(Step(Random) / 10, Step(Random) / 10);
        }
        Followed.Refresh(Doc);
        EXPECT_FALSE(Followed.LastRefreshWasFull());
        ExpectSameRows(
            BruteForce(Doc.Planets(), Doc.MapPlanetCount(), Doc.RaceCount(), Doc.GalaxySize()),
            Followed.Races());
        TFairness Fresh;
        Fresh.Refresh(Doc);
        EXPECT_NEAR(Followed.Summary().TerritoryResourcesCv, Fresh.Summary().TerritoryResourcesCv,
                    1e-9);
        for (uint32_t I = 0; I < 3000; I += 97)
            EXPECT_EQ(Followed.TerritoryAt(Doc.Planet(I).X, Doc.Planet(I).Y),
                      Fresh.TerritoryAt(Doc.Planet(I).X, Doc.Planet(I).Y));
        if (HasFailure())
            break;
    }
}

} // namespace
