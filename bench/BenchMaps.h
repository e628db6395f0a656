#pragma once
// The full table the painting benchmarks draw: 100,000 planets spread evenly over a galaxy
// of size 1000, one in ten a home world, two in ten daughter worlds, one in a hundred
// selected; the home worlds belong to 10,000 named races in turn, each daughter world to a
// race at random, the rest to none.
#include <random>
#include <string>

#include "core/document/MapDocument.h"
#include "core/editing/Selection.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"
#include "core/map/RaceList.h"

// The mixed table of Seed; the records' Selected bytes mark the selected planets.
inline TMapImage MixedTableImage(unsigned Seed) {
    TMapImage Image;
    Image.GalaxySize = 1000;
    std::mt19937 Random(Seed);
    std::uniform_real_distribution<double> Position(0, Image.GalaxySize);
    std::uniform_int_distribution<int> Kind(0, 99);
    std::uniform_int_distribution<int32_t> AnyRace(1, static_cast<int32_t>(MaxRaces));
    Image.RaceCount = MaxRaces;
    TRaceList Races;
    for (uint32_t R = 1; R <= MaxRaces; ++R)
        Races.AddRace("Race of " + std::to_string(R), "secret", "race@example.org", "KOI8", "none");
    Image.RaceLines = std::move(Races.Lines);
    Image.Planets.resize(MaxPlanets);
    int32_t HomeWorlds = 0;
    for (uint32_t I = 0; I < MaxPlanets; ++I) {
        TPlanetRecord& P = Image.Planets[I];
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
        P.Selected = K == 99 ? SelectedMark : 0;
    }
    return Image;
}

// Replaces Doc's map with Image as a map read from a file. A commit leaves the selection to
// the table, so the selection the records' Selected bytes mark is set afterwards.
inline void CommitBenchMap(TMapDocument& Doc, TMapImage Image) {
    TSelectionSnapshot Selection;
    for (uint32_t I = 0; I < Image.Planets.size(); ++I)
        if (Image.Planets[I].Selected != 0) {
            Selection.Indices.push_back(I);
            Selection.Values.push_back(Image.Planets[I].Selected);
        }
    Doc.Commit(std::move(Image), nullptr, {});
    Doc.RestoreSelection(Selection);
}

// Replaces Doc's map with the mixed table of Seed.
inline void FillMixedTable(TMapDocument& Doc, unsigned Seed) {
    CommitBenchMap(Doc, MixedTableImage(Seed));
}
