#pragma once
// The full table the painting benchmarks draw: 100,000 planets spread evenly over a galaxy
// of size 1000, one in ten a home world, two in ten daughter worlds, one in a hundred
// selected; the home worlds belong to 10,000 named races in turn, each daughter world to a
// race at random, the rest to none.
#include <random>
#include <string>

#include "core/map/MapStore.h"
#include "core/view/MapView.h"

inline void FillMixedTable(unsigned Seed) {
    ResetMapStore();
    ResetViewState();
    GalaxySize = 1000;
    GalaxyHalfSize = 500;
    std::mt19937 Random(Seed);
    std::uniform_real_distribution<double> Position(0, GalaxySize);
    std::uniform_int_distribution<int> Kind(0, 99);
    std::uniform_int_distribution<int32_t> AnyRace(1, static_cast<int32_t>(MaxRaces));
    PlanetCount = MaxPlanets;
    RaceCount = MaxRaces;
    for (uint32_t R = 1; R <= MaxRaces; ++R)
        RaceList.AddRace("Race of " + std::to_string(R), "secret", "race@example.org", "KOI8",
                         "none");
    int32_t HomeWorlds = 0;
    for (uint32_t I = 0; I < PlanetCount; ++I) {
        TPlanetRecord& P = Planets[I];
        P.X = Position(Random);
        P.Y = Position(Random);
        const int K = Kind(Random);
        P.PType = K < 10 ? 0 : K < 30 ? 1 : 2;
        P.Race = P.PType == 0   ? HomeWorlds++ % static_cast<int32_t>(MaxRaces) + 1
                 : P.PType == 1 ? AnyRace(Random)
                                : 0;
        // At the fit of a 1000 x 800 view home worlds are discs of radius 3, daughter worlds
        // of radius 2, the rest dots.
        P.Size = P.PType == 0 ? 100000 : P.PType == 1 ? 30000 : 10;
        P.Selected = K == 99 ? 255 : 0;
    }
    MapLoaded = true;
}
