#pragma once
// Finding the planet nearest to a world point. NearestPlanetScan walks the whole table;
// TPlanetGrid answers the same from a grid of the planets' positions, which is rebuilt
// when the map changed and follows single planets while they are dragged. The document
// owns one grid for its map.
#include <cstdint>
#include <vector>

struct TMapState;

// Index of the planet nearest to (X, Y) on the wrapped galaxy, -1 for an empty table.
// Among planets at equal distance the lowest index wins.
int32_t NearestPlanetScan(const TMapState& Map, double X, double Y);

class TPlanetGrid {
public:
    // The map changed in more than the positions of known planets: the grid is rebuilt at
    // the next question.
    void Invalidate() { Valid = false; }
    // The same answer as NearestPlanetScan.
    int32_t Nearest(const TMapState& Map, double X, double Y);
    // Planet Index moved from (OldX, OldY) to its current position.
    void Moved(const TMapState& Map, uint32_t Index, double OldX, double OldY);

private:
    void Rebuild(const TMapState& Map);
    // The cell of a position inside [0, GalaxySize], or -1 for one the grid cannot place.
    int32_t CellOf(double X, double Y) const;
    void Consider(const TMapState& Map, uint32_t Index, double X, double Y, int32_t& Best,
                  double& BestDistance) const;

    bool Valid = false;
    uint32_t Count = 0; // PlanetCount and GalaxySize the grid was built for
    double Size = 0;
    int32_t Side = 0; // cells per row and column
    double CellSize = 0;
    std::vector<std::vector<uint32_t>> Cells;
    std::vector<uint32_t> Outside; // planets away from [0, GalaxySize]: always examined
};
