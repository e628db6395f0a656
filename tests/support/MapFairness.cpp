/*
 * Measures how evenly a map treats its races, on a square whose opposite edges are joined. The
 * array overload does the work: it finds the closest pair of planets, then each race's first home
 * world and the spacing those homes could reach at best, then what lies near each home. The table
 * of homes and that spacing feed the territory and pattern measures, so both must be ready before
 * those run. Grids of cells keep the searches from comparing every planet with every other.
 */
#include "MapFairness.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <set>
#include <vector>

#include "core/document/MapDocument.h"

namespace {

// Records bucketed by cell on the torus, for neighbour queries within one cell side.
class TBuckets {
public:
    // The number of cells is rounded down, so a cell is at least MinCell wide, or the whole map is
    // one cell: Size 100 and MinCell 13.4 give 7 cells of 14.3. Planets is only borrowed and must
    // outlive the buckets.
    TBuckets(const TPlanetRecord* APlanets, double Size, double MinCell)
        : Planets(APlanets), Cells(std::clamp(static_cast<int>(Size / MinCell), 1, 2000)),
          Cell(Size / Cells), Lists(static_cast<size_t>(Cells) * Cells) {}
    void Add(uint32_t Index) {
        Lists[CellOf(Planets[Index].Y) * Cells + CellOf(Planets[Index].X)].push_back(Index);
    }
    // Visits the added records in the 3 by 3 block of cells around the point, across the edges
    // too. Some lie further away than one cell side, so a caller with a limit must check the
    // distance itself.
    template <typename F> void Near(double X, double Y, F Visit) const {
        // With one or two cells per side the block wraps onto itself; without Seen, planets would
        // be counted twice.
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
    // A coordinate equal to Size would give the index Cells, one past the end; the clamp puts it
    // in the last cell.
    int CellOf(double V) const { return std::clamp(static_cast<int>(V / Cell), 0, Cells - 1); }
    const TPlanetRecord* Planets;
    int Cells;
    double Cell;
    std::vector<std::vector<uint32_t>> Lists;
};

// Standard deviation over mean, so maps of different richness compare: 2 and 4 have mean 3 and
// deviation 1, which gives 0.33. No values or a zero mean give 0.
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

double Span(const std::vector<double>& Values) {
    if (Values.empty())
        return 0;
    const auto [Low, High] = std::minmax_element(Values.begin(), Values.end());
    return *High - *Low;
}

// The race whose first home world is nearest to each uninhabited planet: the homes are
// bucketed in cells of about the bound, and rings of cells are searched outwards until no
// nearer home can follow.
void MeasureTerritories(const TPlanetRecord* Planets, uint32_t Count, uint32_t Races, double Size,
                        const std::vector<uint32_t>& First, TMapFairness& Result) {
    // HomeSpacingBound must be set in Result before this call.
    const int Cells = std::clamp(static_cast<int>(Size / Result.HomeSpacingBound), 1, 2000);
    const double Cell = Size / Cells;
    std::vector<std::vector<uint32_t>> Lists(static_cast<size_t>(Cells) * Cells);
    auto CellOf = [&](double V) { return std::clamp(static_cast<int>(V / Cell), 0, Cells - 1); };
    for (uint32_t R = 1; R <= Races; ++R)
        if (First[R] != Count)
            Lists[CellOf(Planets[First[R]].Y) * Cells + CellOf(Planets[First[R]].X)].push_back(R);
    std::vector<double> Counts(Races + 1, 0), Resources(Races + 1, 0);
    // Stays at Size when no uninhabited planet has homes of two races to compare.
    Result.TerritoryBorderGap = Size;
    for (uint32_t I = 0; I < Count; ++I) {
        if (Planets[I].Race != 0)
            continue;
        const double X = Planets[I].X, Y = Planets[I].Y;
        const int Cx = CellOf(X), Cy = CellOf(Y);
        // The nearest first home world, and the nearest of any other race.
        double Best = -1, Second = -1;
        // Races count from 1, so 0 means that no home has been found yet.
        uint32_t Owner = 0;
        // This many rings cover the whole torus, so the search also ends when fewer than two homes
        // exist.
        for (int Ring = 0; Ring <= Cells / 2 + 1; ++Ring) {
            // Every home in a further ring is at least Ring - 1 cells away.
            const double Reach = (Ring - 1) * Cell;
            // Waits for the runner-up and not just the nearest home, because the border gap needs
            // both distances.
            if (Second >= 0 && Second < Reach * Reach)
                break;
            for (int Dy = -Ring; Dy <= Ring; ++Dy)
                for (int Dx = -Ring; Dx <= Ring; ++Dx) {
                    // Skips the inside of the square, which the smaller rings have covered.
                    if (std::max(std::abs(Dx), std::abs(Dy)) != Ring)
                        continue;
                    // The remainder of a negative number is negative in C++, hence the second
                    // step: with 5 cells, -2 stays -2, then becomes 3.
                    const size_t C =
                        static_cast<size_t>(((Cy + Dy) % Cells + Cells) % Cells) * Cells +
                        ((Cx + Dx) % Cells + Cells) % Cells;
                    for (uint32_t R : Lists[C]) {
                        const double D = WrappedDistance2(Planets[First[R]], X, Y, Size);
                        if (R == Owner)
                            continue; // seen before in a ring that wrapped around
                        // On equal distances the lower race number wins, so the owner does not
                        // depend on the order of the cells. The owner that is displaced becomes
                        // the runner-up.
                        if (Owner == 0 || D < Best || (D == Best && R < Owner)) {
                            Second = Best;
                            Best = D;
                            Owner = R;
                        } else if (Second < 0 || D < Second) {
                            Second = D;
                        }
                    }
                }
        }
        // A gap near 0 means a planet almost on the border between two territories. The roots are
        // taken first because a difference of squares is not a difference of distances.
        if (Second >= 0)
            Result.TerritoryBorderGap =
                std::min(Result.TerritoryBorderGap, std::sqrt(Second) - std::sqrt(Best));
        if (Owner != 0) {
            ++Counts[Owner];
            Resources[Owner] += Planets[I].Res;
        }
    }
    std::vector<double> PerRace, ResPerRace;
    double Mean = 0;
    for (uint32_t R = 1; R <= Races; ++R)
        if (First[R] != Count) {
            PerRace.push_back(Counts[R]);
            ResPerRace.push_back(Resources[R]);
            Mean += Resources[R];
        }
    if (PerRace.empty())
        return;
    Mean /= PerRace.size();
    Result.TerritoryCountSpan = Span(PerRace);
    // Relative to the mean, unlike the count span: resources of 10, 20 and 30 give 20 / 20 = 1.
    Result.TerritoryResourceSpan = Mean > 0 ? Span(ResPerRace) / Mean : 0;
}

// The hexagonal order and the nearest rival's spread of the first home worlds. Homes are
// bucketed in cells of about the bound; rings of cells are searched outwards until the six
// nearest rivals are certain.
void MeasurePattern(const TPlanetRecord* Planets, uint32_t Count, uint32_t Races, double Size,
                    const std::vector<uint32_t>& First, TMapFairness& Result) {
    const int Cells = std::clamp(static_cast<int>(Size / Result.HomeSpacingBound), 1, 2000);
    const double Cell = Size / Cells;
    std::vector<std::vector<uint32_t>> Lists(static_cast<size_t>(Cells) * Cells);
    auto CellOf = [&](double V) { return std::clamp(static_cast<int>(V / Cell), 0, Cells - 1); };
    for (uint32_t R = 1; R <= Races; ++R)
        if (First[R] != Count)
            Lists[CellOf(Planets[First[R]].Y) * Cells + CellOf(Planets[First[R]].X)].push_back(R);
    // Keeps the sign, which the angle below needs: with Size 100 an offset of 90 becomes -10, the
    // shorter way across the edge.
    auto Shortest = [&](double D) { return D - Size * std::round(D / Size); };
    std::complex<double> Order = 0;
    std::vector<double> Nearest;
    std::vector<std::pair<double, double>> Near; // squared distance, angle
    for (uint32_t R = 1; R <= Races; ++R) {
        if (First[R] == Count)
            continue;
        const double X = Planets[First[R]].X, Y = Planets[First[R]].Y;
        const int Cx = CellOf(X), Cy = CellOf(Y);
        Near.clear();
        std::set<uint32_t> Seen; // a small torus wraps rings onto each other
        for (int Ring = 0; Ring <= Cells / 2 + 1; ++Ring) {
            const double Reach = (Ring - 1) * Cell;
            if (Near.size() >= 6) {
                // Puts the sixth smallest distance at index 5 without a full sort. If it is below
                // the reach of this ring, no later home can displace one of the six.
                std::nth_element(Near.begin(), Near.begin() + 5, Near.end());
                if (Near[5].first < Reach * Reach)
                    break;
            }
            for (int Dy = -Ring; Dy <= Ring; ++Dy)
                for (int Dx = -Ring; Dx <= Ring; ++Dx) {
                    if (std::max(std::abs(Dx), std::abs(Dy)) != Ring)
                        continue;
                    const size_t C =
                        static_cast<size_t>(((Cy + Dy) % Cells + Cells) % Cells) * Cells +
                        ((Cx + Dx) % Cells + Cells) % Cells;
                    for (uint32_t Other : Lists[C]) {
                        if (Other == R || !Seen.insert(Other).second)
                            continue;
                        const double OffsetX = Shortest(Planets[First[Other]].X - X);
                        const double OffsetY = Shortest(Planets[First[Other]].Y - Y);
                        Near.push_back(
                            {OffsetX * OffsetX + OffsetY * OffsetY, std::atan2(OffsetY, OffsetX)});
                    }
                }
        }
        if (Near.empty())
            continue;
        std::sort(Near.begin(), Near.end());
        // With fewer than seven homes on the map there are fewer than six rivals.
        const size_t Kept = std::min<size_t>(6, Near.size());
        std::complex<double> Local = 0;
        // Six times the angle turns directions 60 degrees apart into the same one: 0, 60 and 120
        // become 0, 360 and 720. The unit vectors of a regular hexagon therefore add up to full
        // length.
        for (size_t K = 0; K < Kept; ++K)
            Local += std::polar(1.0, 6 * Near[K].second);
        Order += Local / static_cast<double>(Kept);
        Nearest.push_back(std::sqrt(Near[0].first));
    }
    if (Nearest.empty())
        return;
    // The sum stays complex until here, so hexagons turned differently cancel out; 1 needs the
    // same orientation all over the map.
    Result.HexagonalOrder = std::abs(Order) / static_cast<double>(Nearest.size());
    Result.NearestRivalVariation = CoefficientOfVariation(Nearest);
}

} // namespace

// Expects coordinates from 0 to Size. With Size 100, the positions 5 and 95 differ by 90, so the
// way across the edge, 10, is taken. The result is squared.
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
        // Each planet is added after its own query, so it never meets itself and each pair is
        // looked at once.
        All.Near(Planets[I].X, Planets[I].Y, [&](uint32_t J) {
            Result.MinSeparation =
                std::min(Result.MinSeparation,
                         std::sqrt(WrappedDistance2(Planets[J], Planets[I].X, Planets[I].Y, Size)));
        });
        All.Add(I);
    }
    if (Races == 0)
        return Result;

    // Holds the index of each race's first planet with PType 0. Count is no valid index and marks
    // a race without one; entry 0 is unused.
    std::vector<uint32_t> First(Races + 1, Count);
    for (uint32_t I = 0; I < Count; ++I) {
        const int32_t Race = Planets[I].Race;
        if (Race > 0 && static_cast<uint32_t>(Race) <= Races && Planets[I].PType == 0 &&
            First[Race] == Count)
            First[Race] = I;
    }
    // Spacing d of a hexagonal lattice with one point per race, each taking an area of sqrt(3) / 2
    // * d * d. Size 100 and 16 races give 26.9.
    const double Bound = std::sqrt(2 * Size * Size / (std::sqrt(3.0) * Races));
    // Circles of this radius around homes at the bound's spacing touch but do not overlap.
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

    // Cells at least Radius wide let one query reach the whole circle around a home.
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
    Result.FewestNear = Counts.empty() ? 0 : *std::min_element(Counts.begin(), Counts.end());
    MeasureTerritories(Planets, Count, Races, Size, First, Result);
    if (Races >= 2)
        MeasurePattern(Planets, Count, Races, Size, First, Result);
    Result.ResourceVariation = CoefficientOfVariation(Resources);
    // The circle's share of the map times the number of uninhabited planets, as an even spread
    // would give: 160 planets and 16 races make about 9.07, whatever the size.
    Result.ExpectedPerRace = FreeCount * 3.14159265358979 * Radius * Radius / (Size * Size);
    return Result;
}

TMapFairness MeasureFairness(const TMapDocument& Doc) {
    return MeasureFairness(Doc.Planets(), Doc.MapPlanetCount(), Doc.RaceCount(), Doc.GalaxySize());
}
