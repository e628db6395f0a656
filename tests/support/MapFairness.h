#pragma once
// Measures a generated map as a game master would judge it: how far apart the races start,
// how alike their vicinities and territories are, and how close any two planets come.
#include <cstdint>

#include "OrvandelGenerator.h"

class TMapDocument;

struct TMapFairness {
    double HomeSpacingBound = 0; // sqrt(2 Size^2 / (sqrt(3) Races))
    double SpreadRatio = 0;      // closest first home worlds / bound (0 for one race)
    double ExpectedPerRace = 0;  // uninhabited planets expected within half the bound
    double CountVariation = 0;   // coefficient of variation across races
    double FewestNear = 0;       // the fewest uninhabited planets within half the bound
    double ResourceVariation = 0;
    double MinSeparation = 0; // closest two planets (Size when there are fewer than two)
    // Territories: the uninhabited planets nearer to a race's first home world than to any
    // other (a tie counts for the lower race number).
    double TerritoryCountSpan = 0;    // most minus fewest planets in a territory
    double TerritoryResourceSpan = 0; // (richest - poorest) / mean territory resources
    // How much nearer the uninhabited planet closest to a territory border lies to its own
    // first home world than to the next one (Size when no planet has a next one).
    double TerritoryBorderGap = 0;
    // The first home worlds' pattern: the absolute value of the mean over races of the mean
    // over the 6 nearest rival first home worlds of exp(6i x angle): about 1 on a lattice,
    // near 0 when no orientation is shared (0 for fewer than two races).
    double HexagonalOrder = 0;
    // Coefficient of variation of the distance from each first home world to the nearest
    // rival one.
    double NearestRivalVariation = 0;
};

// A race's first home world is its first type 0 record in table order.
TMapFairness MeasureFairness(const TPlanetRecord* Planets, uint32_t Count, uint32_t Races,
                             double Size);

// The same for the map of Doc, with its race count and galaxy size.
TMapFairness MeasureFairness(const TMapDocument& Doc);

// Wrapped squared distance between a planet and a point.
double WrappedDistance2(const TPlanetRecord& Planet, double X, double Y, double Size);
