#pragma once
// Home world sites that follow no lattice: blue noise whose Voronoi cells are all about
// the same size. Positions are in units of the galaxy side, on the unit torus.
#include "TorusLattice.h"

class TRandom;

// Exactly Count sites in [0, 1); MinDistance is the smallest wrapped distance between two.
TTorusLattice NaturalSites(unsigned Count, TRandom& Random);

// The global hexagonal order of sites on the unit torus: the absolute value of the mean over
// the sites of the mean over their six nearest neighbours of exp(6i x angle). A lattice gives
// about 1, sites without a common orientation nearly 0.
double HexagonalOrder(const std::vector<TLatticeSite>& Sites);
