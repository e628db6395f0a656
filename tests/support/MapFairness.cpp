#include "MapFairness.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Records bucketed by cell on the torus, for neighbour queries within one cell side.
class TBuckets {
public:
    TBuckets(const TPlanetRecord* Planets, double Size, double MinCell)
        : Planets(Planets), Cells(std::clamp(static_cast<int>(Size / MinCell), 1, 2000)),
          Cell(Size / Cells), Lists(static_cast<size_t>(Cells) * Cells) {}
    void Add(uint32_t Index) {
        Lists[CellOf(Planets[Index].Y) * Cells + CellOf(Planets[Index].X)].push_back(Index);
    }
    template <typename F> void Near(double X, double Y, F Visit) const {
        std::set<int> Seen;
        for (int Dy = -1; Dy <= 1; ++Dy)
            for (int Dx = -1; Dx <= 1; ++Dx) {
                const int C =
                    ((CellOf(Y) + Dy + Cells) % Cells) * Cells + (CellOf(X) + Dx + Cells) % Cells;
                if (Seen.insert(C).second)
                    for (uint32_t I : Lists[C])
                        Visit(I);
            }
    }

private:
    int CellOf(double V) const { return std::clamp(static_cast<int>(V / Cell), 0, Cells - 1); }
    const TPlanetRecord* Planets;
    int Cells;
    double Cell;
    std::vector<std::vector<uint32_t>> Lists;
};

double CoefficientOfVariation(const std::vector<double>& Values) {
    if (Values.empty())
        return 0;
    double Mean = 0, Square = 0;
    for (double V : Values)
        Mean += V;
    Mean /= Values.size();
    for (double V : Values)
        Square += (V - Mean) * (V - Mean);
    return Mean == 0 ? 0 : std::sqrt(Square / Values.size()) / Mean;
}

} // namespace

double WrappedDistance2(const TPlanetRecord& Planet, double X, double Y, double Size) {
    double Dx = std::fabs(Planet.X - X), Dy = std::fabs(Planet.Y - Y);
    Dx = std::min(Dx, Size - Dx);
    Dy = std::min(Dy, Size - Dy);
    return Dx * Dx + Dy * Dy;
}

TMapFairness MeasureFairness(const TPlanetRecord* Planets, uint32_t Count, uint32_t Races,
                             double Size) {
    TMapFairness Result;
    // Closest pair: every pair nearer than the mean spacing shares or touches a cell.
    Result.MinSeparation = Size;
    TBuckets All(Planets, Size, Size / std::sqrt(std::max<double>(Count, 1)));
    for (uint32_t I = 0; I < Count; ++I) {
        All.Near(Planets[I].X, Planets[I].Y, [&](uint32_t J) {
            Result.MinSeparation =
                std::min(Result.MinSeparation,
                         std::sqrt(WrappedDistance2(Planets[J], Planets[I].X, Planets[I].Y, Size)));
        });
        All.Add(I);
    }
    if (Races == 0)
        return Result;

    std::vector<uint32_t> First(Races + 1, Count);
    for (uint32_t I = 0; I < Count; ++I) {
        const int32_t Race = Planets[I].Race;
        if (Race > 0 && static_cast<uint32_t>(Race) <= Races && Planets[I].PType == 0 &&
            First[Race] == Count)
            First[Race] = I;
    }
    const double Bound = std::sqrt(2 * Size * Size / (std::sqrt(3.0) * Races));
    const double Radius = Bound / 2;
    Result.HomeSpacingBound = Bound;
    // The closest first home worlds are nearer than the bound, so cells of twice the
    // bound find them.
    TBuckets Homes(Planets, Size, 2 * Bound);
    double Closest = Size;
    for (uint32_t R = 1; R <= Races; ++R) {
        if (First[R] == Count)
            continue;
        const TPlanetRecord& H = Planets[First[R]];
        Homes.Near(H.X, H.Y, [&](uint32_t J) {
            Closest = std::min(Closest, std::sqrt(WrappedDistance2(Planets[J], H.X, H.Y, Size)));
        });
        Homes.Add(First[R]);
    }
    Result.SpreadRatio = Races >= 2 ? Closest / Bound : 0;

    TBuckets Free(Planets, Size, Radius);
    uint32_t FreeCount = 0;
    for (uint32_t I = 0; I < Count; ++I)
        if (Planets[I].Race == 0) {
            Free.Add(I);
            ++FreeCount;
        }
    std::vector<double> Counts, Resources;
    for (uint32_t R = 1; R <= Races; ++R) {
        if (First[R] == Count)
            continue;
        const TPlanetRecord& H = Planets[First[R]];
        double Near = 0, Res = 0;
        Free.Near(H.X, H.Y, [&](uint32_t J) {
            if (WrappedDistance2(Planets[J], H.X, H.Y, Size) <= Radius * Radius) {
                ++Near;
                Res += Planets[J].Res;
            }
        });
        Counts.push_back(Near);
        Resources.push_back(Res);
    }
    Result.CountVariation = CoefficientOfVariation(Counts);
    Result.ResourceVariation = CoefficientOfVariation(Resources);
    Result.ExpectedPerRace = FreeCount * 3.14159265358979 * Radius * Radius / (Size * Size);
    return Result;
}
