#include "core/editing/PlanetGrid.h"

#include <algorithm>
#include <cmath>

#include "core/map/MapStore.h"
#include "core/view/MapView.h"

namespace {

bool Inside(double V, double Size) {
    return V >= 0 && V <= Size; // false for NaN as well
}

// Rounding in TorusDistance may shorten a distance by a few units in the last place; the
// ring bound is lowered by far more than that so that no candidate is ever skipped.
constexpr double BoundSafety = 1 - 1e-9;

} // namespace

int32_t NearestPlanetScan(const TMapState& Map, double X, double Y) {
    const double Galaxy = Map.Counters.GalaxySize;
    const uint32_t Count = Map.MapPlanetCount();
    int32_t Best = -1;
    double BestDistance = 2 * Galaxy;
    for (uint32_t I = 0; I < Count; ++I) {
        const TPlanetRecord& P = Map.Table[I];
        const double D = TorusDistance(X, Y, P.X, P.Y, Galaxy);
        if (D < BestDistance) {
            Best = static_cast<int32_t>(I);
            BestDistance = D;
        }
    }
    return Best;
}

int32_t TPlanetGrid::CellOf(double X, double Y) const {
    if (!Inside(X, Size) || !Inside(Y, Size))
        return -1;
    const int32_t Cx = std::min(Side - 1, static_cast<int32_t>(X / CellSize));
    const int32_t Cy = std::min(Side - 1, static_cast<int32_t>(Y / CellSize));
    return Cy * Side + Cx;
}

void TPlanetGrid::Rebuild(const TMapState& Map) {
    Count = Map.MapPlanetCount();
    Size = Map.Counters.GalaxySize;
    // About two planets a cell keeps a question down to a few dozen distances.
    Side = static_cast<int32_t>(std::clamp(std::ceil(std::sqrt(Count / 2.0)), 1.0, 1024.0));
    CellSize = Size / Side;
    Cells.resize(static_cast<size_t>(Side) * Side);
    for (auto& Cell : Cells)
        Cell.clear();
    Outside.clear();
    for (uint32_t I = 0; I < Count; ++I) {
        const int32_t Cell = CellOf(Map.Table[I].X, Map.Table[I].Y);
        if (Cell < 0)
            Outside.push_back(I);
        else
            Cells[Cell].push_back(I);
    }
    Valid = true;
}

void TPlanetGrid::Moved(const TMapState& Map, uint32_t Index, double OldX, double OldY) {
    if (!Valid || Count != Map.MapPlanetCount() || Size != Map.Counters.GalaxySize ||
        Index >= Count)
        return Invalidate();
    const int32_t From = CellOf(OldX, OldY);
    const int32_t To = CellOf(Map.Table[Index].X, Map.Table[Index].Y);
    if (From == To)
        return;
    std::vector<uint32_t>& Old = From < 0 ? Outside : Cells[From];
    const auto Found = std::find(Old.begin(), Old.end(), Index);
    if (Found == Old.end())
        return Invalidate(); // the grid did not hold it where it should have
    *Found = Old.back();
    Old.pop_back();
    (To < 0 ? Outside : Cells[To]).push_back(Index);
}

void TPlanetGrid::Consider(const TMapState& Map, uint32_t Index, double X, double Y, int32_t& Best,
                           double& BestDistance) const {
    const TPlanetRecord& P = Map.Table[Index];
    const double D = TorusDistance(X, Y, P.X, P.Y, Size);
    if (D < BestDistance || (D == BestDistance && static_cast<int32_t>(Index) < Best)) {
        Best = static_cast<int32_t>(Index);
        BestDistance = D;
    }
}

int32_t TPlanetGrid::Nearest(const TMapState& Map, double X, double Y) {
    const double Galaxy = Map.Counters.GalaxySize;
    if (!(Galaxy > 0) || !std::isfinite(Galaxy) || !Inside(X, Galaxy) || !Inside(Y, Galaxy))
        return NearestPlanetScan(Map, X, Y);
    if (!Valid || Count != Map.MapPlanetCount() || Size != Galaxy)
        Rebuild(Map);
    int32_t Best = -1;
    double BestDistance = 2 * Galaxy;
    for (uint32_t I : Outside)
        Consider(Map, I, X, Y, Best, BestDistance);
    const int32_t Query = CellOf(X, Y);
    const int32_t Qx = Query % Side, Qy = Query / Side;
    // Ring R holds the cells R steps away (wrapped); every planet outside rings 0 .. R lies
    // at least R cell sizes away.
    for (int32_t R = 0;; ++R) {
        if (2 * R + 1 > Side) {
            // The rings wrap onto each other: the cells not seen yet are those beyond R - 1.
            for (int32_t Cy = 0; Cy < Side; ++Cy)
                for (int32_t Cx = 0; Cx < Side; ++Cx) {
                    const int32_t Dx = std::abs(Cx - Qx), Dy = std::abs(Cy - Qy);
                    const int32_t Ring = std::max(std::min(Dx, Side - Dx), std::min(Dy, Side - Dy));
                    if (Ring >= R)
                        for (uint32_t I : Cells[Cy * Side + Cx])
                            Consider(Map, I, X, Y, Best, BestDistance);
                }
            break;
        }
        for (int32_t Dy = -R; Dy <= R; ++Dy) {
            const bool Edge = Dy == -R || Dy == R;
            const int32_t Cy = ((Qy + Dy) % Side + Side) % Side;
            for (int32_t Dx = -R; Dx <= R; Dx += Edge ? 1 : 2 * R) {
                const int32_t Cx = ((Qx + Dx) % Side + Side) % Side;
                for (uint32_t I : Cells[Cy * Side + Cx])
                    Consider(Map, I, X, Y, Best, BestDistance);
                if (R == 0)
                    break;
            }
        }
        if (Best >= 0 && BestDistance < R * CellSize * BoundSafety)
            break;
    }
    return Best;
}
