#pragma once
// Home world sites on the square torus: the lattice that keeps the smallest wrapped distance
// between Count sites as large as possible. Positions are in units of the galaxy side.
#include <vector>

struct TLatticeSite {
    double X;
    double Y;
};

struct TTorusLattice {
    std::vector<TLatticeSite> Sites; // exactly Count sites in [0, 1)
    double MinDistance = 0;          // smallest wrapped distance between two sites
};

// The hexagonal packing bound: no Count points on the unit torus can all be farther apart.
double HexagonalSpacing(unsigned Count);

TTorusLattice BestTorusLattice(unsigned Count);
