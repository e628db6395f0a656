#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "core/map/MapStore.h"
#include "core/view/RaceColours.h"

namespace {

TPlanetRecord Planet(int32_t Race, int32_t PType, double X, double Y) {
    TPlanetRecord P{};
    P.Race = Race;
    P.PType = PType;
    P.X = X;
    P.Y = Y;
    return P;
}

// Races on a Side x Side lattice over a galaxy of size 1000, race numbers dealt at random
// as the generator deals them.
std::vector<TRaceAnchor> Lattice(int Side, unsigned Seed) {
    std::vector<int32_t> Races(static_cast<size_t>(Side) * Side);
    std::iota(Races.begin(), Races.end(), 1);
    std::mt19937 Random(Seed);
    std::shuffle(Races.begin(), Races.end(), Random);
    std::vector<TRaceAnchor> Anchors;
    const double Step = 1000.0 / Side;
    for (int Y = 0; Y < Side; ++Y)
        for (int X = 0; X < Side; ++X)
            Anchors.push_back(
                {Races[static_cast<size_t>(Y) * Side + X], (X + 0.5) * Step, (Y + 0.5) * Step});
    std::sort(Anchors.begin(), Anchors.end(),
              [](const TRaceAnchor& A, const TRaceAnchor& B) { return A.Race < B.Race; });
    return Anchors;
}

double Distance2(const TRaceAnchor& A, const TRaceAnchor& B, double Side) {
    double Dx = std::fabs(A.X - B.X), Dy = std::fabs(A.Y - B.Y);
    Dx = std::min(Dx, Side - Dx);
    Dy = std::min(Dy, Side - Dy);
    return Dx * Dx + Dy * Dy;
}

} // namespace

TEST(RacePalette, ColoursAreClearlyApartAndNotTheSelectionWhite) {
    for (int A = 0; A < RacePaletteSize; ++A) {
        EXPECT_EQ(PaletteDistance(A, A), 0);
        for (int B = A + 1; B < RacePaletteSize; ++B)
            EXPECT_GT(PaletteDistance(A, B), 120) << A << " " << B;
        const int32_t C = RacePalette[A];
        EXPECT_LT(std::min({C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF}), 200) << A;
    }
}

TEST(RaceAnchors, AHomeWorldPlacesItsRaceElseTheFirstPlanet) {
    const std::vector<TPlanetRecord> Records = {
        Planet(2, 1, 10, 10),     // a daughter world of race 2 before its home world
        Planet(0, 2, 20, 20),     // no owner
        Planet(2, 0, 30, 30),     // the home world of race 2
        Planet(2, 0, 40, 40),     // a second home world: the first one counts
        Planet(5, 1, 50, 50),     // race 5 has daughter worlds only
        Planet(5, 1, 60, 60),     //
        Planet(-3, 0, 70, 70),    // broken race numbers count for no race
        Planet(12000, 0, 80, 80), // two appended maps of 6,000 races
        Planet(int32_t(MaxOwningRaces) + 1, 0, 90, 90), // no map's planets have so many owners
        Planet(2147483647, 0, 95, 95)};
    const std::vector<TRaceAnchor> Anchors =
        RaceAnchors(Records.data(), static_cast<uint32_t>(Records.size()));
    EXPECT_EQ(Anchors, (std::vector<TRaceAnchor>{{2, 30, 30}, {5, 50, 50}, {12000, 80, 80}}));
}

TEST(AnchorNeighbours, AreTheNearestOnTheTorusAsAFullSearchFindsThem) {
    std::mt19937 Random(5);
    std::uniform_real_distribution<double> Position(0, 1000);
    for (size_t Count : {2u, 3u, 7u, 50u, 400u}) {
        std::vector<TRaceAnchor> Anchors;
        for (size_t I = 0; I < Count; ++I)
            Anchors.push_back({static_cast<int32_t>(I + 1), Position(Random), Position(Random)});
        const auto Near = AnchorNeighbours(Anchors, 1000, 6);
        for (size_t I = 0; I < Count; ++I) {
            std::vector<double> All;
            for (size_t J = 0; J < Count; ++J)
                if (J != I)
                    All.push_back(Distance2(Anchors[I], Anchors[J], 1000));
            std::sort(All.begin(), All.end());
            All.resize(std::min<size_t>(6, All.size()));
            // Its own nearest six, plus those that have it among theirs.
            std::vector<double> Found;
            for (uint32_t J : Near[I])
                Found.push_back(Distance2(Anchors[I], Anchors[J], 1000));
            std::sort(Found.begin(), Found.end());
            ASSERT_GE(Found.size(), All.size()) << Count << " " << I;
            Found.resize(All.size());
            EXPECT_EQ(Found, All) << Count << " " << I;
            for (uint32_t J : Near[I])
                EXPECT_NE(std::find(Near[J].begin(), Near[J].end(), I), Near[J].end());
        }
    }
}

TEST(AnchorNeighbours, ReachAcrossTheSeams) {
    // Corners of the galaxy are neighbours on the torus.
    const std::vector<TRaceAnchor> Anchors = {
        {1, 5, 5}, {2, 995, 995}, {3, 500, 500}, {4, 250, 750}};
    const auto Near = AnchorNeighbours(Anchors, 1000, 1);
    EXPECT_EQ(Near[0].front(), 1u);
    EXPECT_EQ(Near[1].front(), 0u);
}

TEST(AssignRaceColours, NeighbouringRacesDifferWhateverTheirNumbers) {
    for (int Side : {3, 10, 40}) {
        const std::vector<TRaceAnchor> Anchors = Lattice(Side, static_cast<unsigned>(Side));
        const std::vector<uint8_t> Colours = AssignRaceColours(Anchors, 1000);
        ASSERT_EQ(Colours.size(), Anchors.size());
        const double Step2 = std::pow(1000.0 / Side, 2);
        for (size_t I = 0; I < Anchors.size(); ++I)
            for (size_t J = 0; J < Anchors.size(); ++J)
                // The four lattice neighbours and the four diagonal ones.
                if (I != J && Distance2(Anchors[I], Anchors[J], 1000) <= 2 * Step2 + 1e-6) {
                    EXPECT_NE(Colours[I], Colours[J])
                        << Side << ": races " << Anchors[I].Race << " and " << Anchors[J].Race;
                }
        // The whole palette is used on a large map.
        if (Side == 40) {
            for (int C = 0; C < RacePaletteSize; ++C)
                EXPECT_NE(std::find(Colours.begin(), Colours.end(), C), Colours.end()) << C;
        }
    }
}

TEST(AssignRaceColours, AllPlacesAtOnePointStillGetColours) {
    std::vector<TRaceAnchor> Anchors;
    for (int32_t R = 1; R <= 30; ++R)
        Anchors.push_back({R, 100, 100});
    const std::vector<uint8_t> Colours = AssignRaceColours(Anchors, 1000);
    ASSERT_EQ(Colours.size(), 30u);
    for (uint8_t C : Colours)
        EXPECT_LT(C, RacePaletteSize);
    // Broken coordinates and a galaxy without size do not break the colouring.
    EXPECT_EQ(AssignRaceColours({{1, NAN, 5}, {2, INFINITY, -1e300}}, 0).size(), 2u);
}

TEST(TRaceColouring, FollowsTheMapAndLeavesRacesWithoutPlanetsUncoloured) {
    std::vector<TPlanetRecord> Records = {Planet(1, 0, 100, 100), Planet(2, 0, 110, 100),
                                          Planet(3, 0, 500, 500), Planet(0, 2, 105, 100)};
    TRaceColouring Colouring;
    Colouring.Update(Records.data(), 4, 1000);
    EXPECT_EQ(Colouring.Races(), 3u);
    EXPECT_NE(Colouring.ColourOf(1), Colouring.ColourOf(2));
    for (int32_t Race : {1, 2, 3})
        EXPECT_NE(std::find(RacePalette.begin(), RacePalette.end(), Colouring.ColourOf(Race)),
                  RacePalette.end());
    for (int32_t Race : {0, 4, -1, 10001, 2147483647})
        EXPECT_EQ(Colouring.ColourOf(Race), -1) << Race;
    // Race 3 moves next to race 1 and 2: the three now differ.
    Records[2].X = 120;
    Records[2].Y = 100;
    Colouring.Update(Records.data(), 4, 1000);
    EXPECT_NE(Colouring.ColourOf(3), Colouring.ColourOf(1));
    EXPECT_NE(Colouring.ColourOf(3), Colouring.ColourOf(2));
    Colouring.Update(Records.data(), 0, 1000);
    EXPECT_EQ(Colouring.Races(), 0u);
    EXPECT_EQ(Colouring.ColourOf(1), -1);
}

TEST(TRaceColouring, AMovedRaceAloneTakesANewColourAndTheOthersKeepTheirs) {
    // Home worlds of 100 races on a 10 x 10 lattice, 100 apart, numbers dealt at random.
    std::vector<TPlanetRecord> Records;
    for (const TRaceAnchor& A : Lattice(10, 7))
        Records.push_back(Planet(A.Race, 0, A.X, A.Y));
    TRaceColouring Colouring;
    Colouring.Update(Records.data(), uint32_t(Records.size()), 1000);
    std::vector<int32_t> Before(101);
    for (int32_t Race = 1; Race <= 100; ++Race)
        Before[Race] = Colouring.ColourOf(Race);

    // A home world dragged, step by step, across the lattice.
    TPlanetRecord& Moving = Records[0];
    for (int Step = 0; Step < 20; ++Step) {
        Moving.X = std::fmod(Moving.X + 23, 1000);
        Moving.Y = std::fmod(Moving.Y + 11, 1000);
        Colouring.Update(Records.data(), uint32_t(Records.size()), 1000);
        for (int32_t Race = 1; Race <= 100; ++Race) {
            if (Race != Moving.Race) {
                ASSERT_EQ(Colouring.ColourOf(Race), Before[Race]) << "race " << Race;
            }
        }
        // Its colour differs from those of its eight nearest races where it now stands.
        std::vector<std::pair<double, int32_t>> ByDistance;
        for (const TPlanetRecord& P : Records)
            if (P.Race != Moving.Race) {
                double Dx = std::fabs(P.X - Moving.X), Dy = std::fabs(P.Y - Moving.Y);
                Dx = std::min(Dx, 1000 - Dx);
                Dy = std::min(Dy, 1000 - Dy);
                const int32_t Race = P.Race; // a copy: the packed field can't be bound
                ByDistance.push_back({Dx * Dx + Dy * Dy, Race});
            }
        std::sort(ByDistance.begin(), ByDistance.end());
        for (int N = 0; N < 8; ++N)
            EXPECT_NE(Colouring.ColourOf(Moving.Race), Colouring.ColourOf(ByDistance[N].second))
                << "step " << Step << ", neighbour race " << ByDistance[N].second;
    }
}

TEST(TRaceColouring, RacesKeepTheirColoursWhenPlanetsAreDeletedOrRacesGo) {
    // 400 races on a 20 x 20 lattice, each with its home world and a daughter world beside
    // it, and planets without an owner between them.
    std::vector<TPlanetRecord> Records;
    for (const TRaceAnchor& A : Lattice(20, 11)) {
        Records.push_back(Planet(A.Race, 0, A.X, A.Y));
        Records.push_back(Planet(A.Race, 1, A.X + 5, A.Y));
        Records.push_back(Planet(0, 2, A.X + 20, A.Y + 20));
    }
    TRaceColouring Colouring;
    Colouring.Update(Records.data(), uint32_t(Records.size()), 1000);
    std::vector<int32_t> Before(401);
    for (int32_t Race = 1; Race <= 400; ++Race)
        Before[Race] = Colouring.ColourOf(Race);
    // 70 planets deleted: both planets of races 1 to 20, and 30 planets without an owner;
    // the table closes up behind them.
    std::vector<TPlanetRecord> Kept;
    int Unowned = 0;
    for (const TPlanetRecord& P : Records) {
        const bool Gone = (P.Race >= 1 && P.Race <= 20) || (P.Race == 0 && Unowned++ < 30);
        if (!Gone)
            Kept.push_back(P);
    }
    ASSERT_EQ(Kept.size(), Records.size() - 70);
    Colouring.Update(Kept.data(), uint32_t(Kept.size()), 1000);
    EXPECT_EQ(Colouring.Races(), 380u);
    for (int32_t Race = 21; Race <= 400; ++Race)
        ASSERT_EQ(Colouring.ColourOf(Race), Before[Race]) << "race " << Race;
    // A race that comes back takes a colour its neighbours don't have.
    Colouring.Update(Records.data(), uint32_t(Records.size()), 1000);
    for (int32_t Race = 21; Race <= 400; ++Race)
        ASSERT_EQ(Colouring.ColourOf(Race), Before[Race]) << "race " << Race;
    for (int32_t Race = 1; Race <= 20; ++Race)
        EXPECT_NE(Colouring.ColourOf(Race), -1);
}
