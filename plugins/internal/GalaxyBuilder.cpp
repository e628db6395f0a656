#include "GalaxyBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

#include "NaturalSites.h"
#include "Random.h"
#include "TorusLattice.h"

namespace {

// Tuning, documented in the plug-in's notes of the README.
constexpr double SeparationFactor = 0.3;    // minimum separation / mean planet spacing
constexpr double SatelliteFactor = 0.35;    // satellites stay within this share of home spacing
constexpr double VicinityMargin = 1.01;     // keeps foreign planets clearly out of a vicinity
constexpr double SmallestSeparation = 0.01; // coordinates are edited with two decimals
constexpr double BorderMargin = 1e-6;       // free planets stay this share of the side off borders
constexpr int PlanetTries = 200;
constexpr int HoleTries = 1000;
constexpr int ExtraTries = 256;
constexpr int FreeTriesAnywhere = 2000;
constexpr int PhaseTries = 32;
constexpr int GapSamples = 4096;
constexpr double TwoPi = 2 * std::numbers::pi;

double Wrap(double Value, double Size) {
    Value = std::fmod(Value, Size);
    if (Value < 0)
        Value += Size;
    return Value < Size ? Value : 0.0;
}

double TorusDistance2(double X1, double Y1, double X2, double Y2, double Size) {
    double Dx = std::fabs(X1 - X2), Dy = std::fabs(Y1 - Y2);
    Dx = std::min(Dx, Size - Dx);
    Dy = std::min(Dy, Size - Dy);
    return Dx * Dx + Dy * Dy;
}

// Grid-bucketed points on the torus: a query for neighbours within a radius no larger than
// the cell looks at the 3 x 3 cells around the point only, so placement stays O(n).
class TTorusGrid {
public:
    TTorusGrid(double ASize, double MinCell, size_t Capacity, size_t MaxSide) : Size(ASize) {
        double Side = MinCell > 0 ? std::floor(Size / MinCell) : 1.0;
        Side = std::clamp(Side, 1.0, static_cast<double>(std::max<size_t>(MaxSide, 1)));
        Cells = static_cast<int>(Side);
        Cell = Size / Cells;
        Head.assign(static_cast<size_t>(Cells) * Cells, -1);
        Next.reserve(Capacity);
        Xs.reserve(Capacity);
        Ys.reserve(Capacity);
    }

    int Add(double X, double Y) {
        const int Index = static_cast<int>(Xs.size());
        const size_t C = CellIndex(CellOf(X), CellOf(Y));
        Xs.push_back(X);
        Ys.push_back(Y);
        Next.push_back(Head[C]);
        Head[C] = Index;
        return Index;
    }

    // True when a point other than Skip lies nearer than Radius (Radius <= cell side).
    bool AnyWithin(double X, double Y, double Radius, int Skip = -1) const {
        const double Radius2 = Radius * Radius;
        auto Scan = [&](int Cx, int Cy) {
            for (int I = Head[CellIndex(Cx, Cy)]; I >= 0; I = Next[I])
                if (I != Skip && TorusDistance2(X, Y, Xs[I], Ys[I], Size) < Radius2)
                    return true;
            return false;
        };
        if (Cells < 3) {
            for (int Cy = 0; Cy < Cells; ++Cy)
                for (int Cx = 0; Cx < Cells; ++Cx)
                    if (Scan(Cx, Cy))
                        return true;
            return false;
        }
        const int Cx = CellOf(X), Cy = CellOf(Y);
        for (int Dy = -1; Dy <= 1; ++Dy)
            for (int Dx = -1; Dx <= 1; ++Dx)
                if (Scan((Cx + Dx + Cells) % Cells, (Cy + Dy + Cells) % Cells))
                    return true;
        return false;
    }

    // Squared distance to the nearest point other than Skip, searched in rings of cells
    // outwards; infinity when no such point lies within Limit.
    double Nearest2(double X, double Y, int Skip, double Limit) const {
        double Best = std::numeric_limits<double>::infinity();
        const int Cx = CellOf(X), Cy = CellOf(Y);
        for (int Ring = 0; Ring <= Cells / 2 + 1; ++Ring) {
            const double Reach = (Ring - 1) * Cell; // no point of this ring is nearer
            if (Ring > 0 && (Reach > Limit || Best <= Reach * Reach))
                break;
            for (int Dy = -Ring; Dy <= Ring; ++Dy)
                for (int Dx = -Ring; Dx <= Ring; Dx += (Dy == -Ring || Dy == Ring) ? 1 : 2 * Ring)
                    for (int I = Head[CellIndex(Around(Cx + Dx), Around(Cy + Dy))]; I >= 0;
                         I = Next[I])
                        if (I != Skip)
                            Best = std::min(Best, TorusDistance2(X, Y, Xs[I], Ys[I], Size));
        }
        return Best <= Limit * Limit ? Best : std::numeric_limits<double>::infinity();
    }

    // Calls Visit(Index, Dx, Dy) for every point other than Skip within Limit, with its
    // shortest wrapped offset; on a small torus a point may be visited more than once.
    template <typename F>
    void ForEachWithin(double X, double Y, double Limit, int Skip, F Visit) const {
        const int Cx = CellOf(X), Cy = CellOf(Y);
        const int Rings = std::min(static_cast<int>(std::ceil(Limit / Cell)), Cells / 2 + 1);
        for (int Dy = -Rings; Dy <= Rings; ++Dy)
            for (int Dx = -Rings; Dx <= Rings; ++Dx)
                for (int I = Head[CellIndex(Around(Cx + Dx), Around(Cy + Dy))]; I >= 0;
                     I = Next[I]) {
                    if (I == Skip)
                        continue;
                    const double OffsetX = Shortest(Xs[I] - X), OffsetY = Shortest(Ys[I] - Y);
                    if (OffsetX * OffsetX + OffsetY * OffsetY <= Limit * Limit)
                        Visit(I, OffsetX, OffsetY);
                }
    }

    // The point no longer counts in any query.
    void Remove(int Index) {
        Xs[Index] = std::numeric_limits<double>::quiet_NaN();
        Ys[Index] = std::numeric_limits<double>::quiet_NaN();
    }

private:
    int CellOf(double V) const { return std::min(static_cast<int>(V / Cell), Cells - 1); }
    int Around(int C) const { return (C % Cells + Cells) % Cells; }
    double Shortest(double D) const {
        return D > Size / 2 ? D - Size : (D < -Size / 2 ? D + Size : D);
    }
    size_t CellIndex(int Cx, int Cy) const { return static_cast<size_t>(Cy) * Cells + Cx; }

    double Size;
    int Cells = 1;
    double Cell = 1;
    std::vector<int> Head, Next;
    std::vector<double> Xs, Ys;
};

// Largest-remainder split of Total in proportion to Weights.
std::vector<uint32_t> Apportion(uint64_t Total, const std::vector<double>& Weights) {
    std::vector<uint32_t> Shares(Weights.size(), 0);
    double Sum = 0;
    for (double W : Weights)
        Sum += W;
    if (Weights.empty() || Sum <= 0)
        return Shares;
    std::vector<std::pair<double, size_t>> Remainders;
    uint64_t Given = 0;
    for (size_t I = 0; I < Weights.size(); ++I) {
        const double Exact = Total * Weights[I] / Sum;
        Shares[I] = static_cast<uint32_t>(std::floor(Exact));
        Given += Shares[I];
        Remainders.push_back({Exact - Shares[I], I});
    }
    std::stable_sort(Remainders.begin(), Remainders.end(),
                     [](const auto& A, const auto& B) { return A.first > B.first; });
    for (size_t K = 0; Given < Total; ++K, ++Given)
        ++Shares[Remainders[K % Remainders.size()].second];
    return Shares;
}

// Progress for the host's window: one line per phase, the bar in percent of the planets,
// at most about a hundred position updates per attempt.
class TProgress {
public:
    TProgress(TProgressCallback ACallback, uint32_t ATotal) : Callback(ACallback), Total(ATotal) {}
    void Send(uint32_t Code, int32_t Value, const char* Text) const {
        if (Callback != nullptr)
            Callback(Code, Value, Text);
    }
    void Phase(const char* Text) const { Send(ORV_PROGRESS_LINE2, 0, Text); }
    void Placed(uint32_t Done) {
        const int32_t Percent =
            Total == 0 ? 100 : static_cast<int32_t>(uint64_t(Done) * 100 / Total);
        if (Percent != LastPercent) {
            LastPercent = Percent;
            Send(ORV_PROGRESS_POSITION, Percent, nullptr);
        }
    }

private:
    TProgressCallback Callback;
    uint32_t Total;
    int32_t LastPercent = -1;
};

struct TSlot {
    int32_t PType;
    double Distance; // satellites only
    double Size, Res;
};

struct TPoint {
    double X, Y;
};

// A race's territory as seen from its first home world: the wrapped offsets of the home
// worlds around it, and the farthest any point of it can lie.
struct TCellShape {
    std::vector<TPoint> Neighbours;
    double Reach = 0;
};

// Cut: the part of a convex polygon (offsets from a home world) nearer to the home world
// than to the neighbour at offset N.
void CutByBisector(const std::vector<TPoint>& Polygon, const TPoint& N, std::vector<TPoint>& Cut) {
    const double Limit = (N.X * N.X + N.Y * N.Y) / 2;
    auto Side = [&](const TPoint& P) { return P.X * N.X + P.Y * N.Y - Limit; };
    Cut.clear();
    for (size_t I = 0; I < Polygon.size(); ++I) {
        const TPoint& A = Polygon[I];
        const TPoint& B = Polygon[(I + 1) % Polygon.size()];
        const double Sa = Side(A), Sb = Side(B);
        if (Sa <= 0)
            Cut.push_back(A);
        if ((Sa < 0 && Sb > 0) || (Sa > 0 && Sb < 0)) {
            const double T = Sa / (Sa - Sb);
            Cut.push_back({A.X + T * (B.X - A.X), A.Y + T * (B.Y - A.Y)});
        }
    }
}

// The resources of one race's planets in one part of its territory, and how far the type
// ranges let them move.
struct TResourceSums {
    double Sum = 0, Low = 0, High = 0;
};

// The common value all races move towards: the mean, cut to what every race can reach.
// Reachable tells whether every race can reach it.
double CommonTarget(const std::vector<TResourceSums>& Sums, bool* Reachable = nullptr) {
    double Mean = 0, Lowest = 0, Highest = std::numeric_limits<double>::max();
    for (const TResourceSums& Race : Sums) {
        Mean += Race.Sum / Sums.size();
        Lowest = std::max(Lowest, Race.Low);
        Highest = std::min(Highest, Race.High);
    }
    if (Reachable != nullptr)
        *Reachable = Lowest <= Highest;
    return Lowest <= Highest ? std::clamp(Mean, Lowest, Highest) : Mean;
}

class TBuilder {
public:
    TBuilder(const TGalaxyRequest& ARequest, const TTorusLattice& ALattice, TRandom& ARandom,
             TProgress& AProgress, std::vector<TPlacedPlanet>& AOut)
        : Request(ARequest), Lattice(ALattice), Random(ARandom), Progress(AProgress), Out(AOut),
          Side(ARequest.Size), Separation(MinimumSeparation(ARequest.Size, ARequest.Planets)),
          Margin(BorderMargin * ARequest.Size),
          Grid(Side, Separation, ARequest.Planets,
               static_cast<size_t>(std::sqrt(static_cast<double>(ARequest.Planets))) + 1) {}

    bool Run(TGalaxyFigures& Figures) {
        Out.clear();
        Out.reserve(Request.Planets);
        const uint64_t PerRace = static_cast<uint64_t>(Request.HomeWorlds) + Request.DaughterWorlds;
        const uint32_t Free = static_cast<uint32_t>(Request.Planets - Request.Races * PerRace);
        Figures.MinSeparation = Separation;
        std::vector<double> Weights;
        for (size_t T = 2; T < Request.Types.size(); ++T)
            Weights.push_back(std::max(0, Request.Types[T].Count));
        if (std::all_of(Weights.begin(), Weights.end(), [](double W) { return W == 0; }))
            std::fill(Weights.begin(), Weights.end(), 1.0);
        if (Request.Races == 0) {
            Progress.Phase("Placing free planets");
            return PlaceWithoutRaces(Free, Weights) && Out.size() == Request.Planets;
        }
        Progress.Phase("Placing home worlds");
        PlaceHomes(Figures);
        if (!PlaceRaces())
            return false;
        if (Free > 0 && !PlaceTerritories(Free, Weights, Figures))
            return false;
        return Out.size() == Request.Planets;
    }

private:
    void PlaceHomes(TGalaxyFigures& Figures) {
        const double Bound = HexagonalSpacing(Request.Races) * Side;
        const double LatticeDistance = Lattice.MinDistance * Side;
        // Jitter only as far as the fairness bound allows (natural sites have none to spare).
        const double Jitter =
            std::min(0.03 * LatticeDistance, std::max(0.0, (LatticeDistance - 0.905 * Bound) / 2));
        Vicinity = Bound / 2;
        Foreign = Vicinity * VicinityMargin;
        MinHome = LatticeDistance - 2 * Jitter;
        SatelliteLimit = SatelliteFactor * std::min(MinHome, Side);
        Figures.HomeSpacingBound = Bound;
        Figures.MinHomeDistance = MinHome;
        Figures.VicinityRadius = Vicinity;
        Figures.SatelliteLimit = SatelliteLimit;

        // A random symmetry of the torus and a random order of races over the sites.
        const double Tx = Random.Unit() * Side, Ty = Random.Unit() * Side;
        const bool Swap = Random.Below(2) != 0, FlipX = Random.Below(2) != 0,
                   FlipY = Random.Below(2) != 0;
        std::vector<uint32_t> Order(Request.Races);
        for (uint32_t I = 0; I < Request.Races; ++I)
            Order[I] = I;
        Shuffle(Order);
        HomeX.resize(Request.Races);
        HomeY.resize(Request.Races);
        Homes = std::make_unique<TTorusGrid>(Side, Foreign, Request.Races, static_cast<size_t>(-1));
        for (uint32_t R = 0; R < Request.Races; ++R) {
            const TLatticeSite& Site = Lattice.Sites[Order[R]];
            double X = Site.X * Side, Y = Site.Y * Side;
            if (Swap)
                std::swap(X, Y);
            if (FlipX)
                X = Side - X;
            if (FlipY)
                Y = Side - Y;
            const double Angle = Random.Unit() * TwoPi, Radius = Random.Unit() * Jitter;
            HomeX[R] = Wrap(X + Tx + Radius * std::cos(Angle), Side);
            HomeY[R] = Wrap(Y + Ty + Radius * std::sin(Angle), Side);
            Homes->Add(HomeX[R], HomeY[R]);
        }
    }

    void Shuffle(std::vector<uint32_t>& Values) {
        for (size_t I = Values.size(); I > 1; --I)
            std::swap(Values[I - 1], Values[Random.Below(I)]);
    }

    double SatelliteDistance(const TRange& Range) {
        const double Floor = std::min(1.5 * Separation, SatelliteLimit);
        return std::clamp(DrawInRange(Random, Range), Floor, SatelliteLimit);
    }

    // Home and daughter worlds. Every race gets the same sizes, resources and distances.
    bool PlaceRaces() {
        const TSlot First = {0, 0, DrawInRange(Random, Request.Types[0].Size),
                             DrawInRange(Random, Request.Types[0].Res)};
        std::vector<TSlot> Satellites;
        for (int I = 1; I < Request.HomeWorlds; ++I)
            Satellites.push_back({0, SatelliteDistance(Request.HomeDistance),
                                  DrawInRange(Random, Request.Types[0].Size),
                                  DrawInRange(Random, Request.Types[0].Res)});
        for (int I = 0; I < Request.DaughterWorlds; ++I)
            Satellites.push_back({1, SatelliteDistance(Request.DaughterDistance),
                                  DrawInRange(Random, Request.Types[1].Size),
                                  DrawInRange(Random, Request.Types[1].Res)});
        std::vector<TPoint> Ring(Satellites.size());
        for (uint32_t R = 0; R < Request.Races; ++R) {
            const int32_t Race = static_cast<int32_t>(R + 1);
            Add(HomeX[R], HomeY[R], Race, First);
            bool RingFits = Satellites.empty();
            for (int Try = 0; Try < PhaseTries && !RingFits; ++Try) {
                const double Phase = Random.Unit() * TwoPi;
                RingFits = true;
                for (size_t K = 0; K < Satellites.size() && RingFits; ++K) {
                    const double Angle = Phase + TwoPi * K / Satellites.size();
                    const double X =
                        Wrap(HomeX[R] + Satellites[K].Distance * std::cos(Angle), Side);
                    const double Y =
                        Wrap(HomeY[R] + Satellites[K].Distance * std::sin(Angle), Side);
                    Ring[K] = {X, Y};
                    RingFits = !Grid.AnyWithin(X, Y, Separation);
                    for (size_t J = 0; J < K && RingFits; ++J)
                        RingFits = TorusDistance2(X, Y, Ring[J].X, Ring[J].Y, Side) >=
                                   Separation * Separation;
                }
            }
            if (!RingFits)
                return false;
            for (size_t K = 0; K < Satellites.size(); ++K)
                Add(Ring[K].X, Ring[K].Y, Race, Satellites[K]);
        }
        return true;
    }

    // Samples the galaxy: the share outside every race's vicinity, and how far from its
    // home world any point of a territory lies (with some room for what the samples missed).
    void SampleGaps() {
        int Outside = 0;
        double Farthest2 = 0;
        for (int I = 0; I < GapSamples; ++I) {
            const double X = Random.Unit() * Side, Y = Random.Unit() * Side;
            if (Homes->AnyWithin(X, Y, Foreign))
                continue;
            ++Outside;
            Farthest2 = std::max(
                Farthest2, Homes->Nearest2(X, Y, -1, std::numeric_limits<double>::infinity()));
        }
        GapShare = static_cast<double>(Outside) / GapSamples;
        CellReach = std::max(1.05 * std::sqrt(Farthest2), Foreign);
    }

    // True when (X, Y) is nearer to race R's first home world than to any other, by more
    // than the border margin, so that rounding the coordinates cannot change its territory.
    bool Owns(uint32_t R, double X, double Y) const {
        const double Own = std::sqrt(TorusDistance2(X, Y, HomeX[R], HomeY[R], Side));
        return std::isinf(Homes->Nearest2(X, Y, static_cast<int>(R), Own + Margin));
    }

    // The shape of race R's territory: the square of the torus around its first home world
    // cut by the bisectors to the home worlds near it. Home worlds farther off could only cut
    // it smaller, so the reach found is never too short.
    void MapCell(uint32_t R, TCellShape& Cell) {
        Cell.Neighbours.clear();
        Homes->ForEachWithin(HomeX[R], HomeY[R], std::min(2.5 * Foreign, Side), static_cast<int>(R),
                             [&](int, double Dx, double Dy) {
                                 Cell.Neighbours.push_back({Dx, Dy});
                             });
        const double Half = Side / 2;
        Polygon = {{-Half, -Half}, {Half, -Half}, {Half, Half}, {-Half, Half}};
        for (const TPoint& Neighbour : Cell.Neighbours) {
            CutByBisector(Polygon, Neighbour, Cutting);
            Polygon.swap(Cutting);
        }
        Cell.Reach = 0;
        for (const TPoint& Corner : Polygon)
            Cell.Reach = std::max(Cell.Reach, std::hypot(Corner.X, Corner.Y));
    }

    // A free point of race R's territory outside every vicinity, drawn evenly from the ring
    // between its vicinity and its territory's farthest corner.
    bool FindGapPoint(uint32_t R, const TCellShape& Cell, TPoint& Point, int Tries) {
        if (Cell.Reach <= Foreign)
            return false;
        const double Inner2 = Foreign * Foreign, Outer2 = Cell.Reach * Cell.Reach;
        for (int Try = 0; Try < Tries; ++Try) {
            const double Radius = std::sqrt(Inner2 + Random.Unit() * (Outer2 - Inner2));
            const double Angle = Random.Unit() * TwoPi;
            const double Dx = Radius * std::cos(Angle), Dy = Radius * std::sin(Angle);
            // The near home worlds first: most points fall in their vicinities.
            const double Own2 = (Radius + Margin) * (Radius + Margin);
            bool Taken = false;
            for (const TPoint& N : Cell.Neighbours) {
                const double D2 = (Dx - N.X) * (Dx - N.X) + (Dy - N.Y) * (Dy - N.Y);
                if (D2 < Inner2 || D2 < Own2) {
                    Taken = true;
                    break;
                }
            }
            if (Taken)
                continue;
            const double X = Wrap(HomeX[R] + Dx, Side), Y = Wrap(HomeY[R] + Dy, Side);
            if (Homes->AnyWithin(X, Y, Foreign) || !Owns(R, X, Y) ||
                Grid.AnyWithin(X, Y, Separation))
                continue;
            Point = {X, Y};
            return true;
        }
        return false;
    }

    // A free point in race R's vicinity, outside every other one; failing that anywhere in
    // its territory; failing that anywhere at all.
    bool FindVicinityPoint(uint32_t R, TPoint& Point) {
        const double Reach = 0.98 * Vicinity;
        for (int Try = 0; Try < PlanetTries; ++Try) {
            const double Radius = Reach * std::sqrt(Random.Unit());
            const double Angle = Random.Unit() * TwoPi;
            const double X = Wrap(HomeX[R] + Radius * std::cos(Angle), Side);
            const double Y = Wrap(HomeY[R] + Radius * std::sin(Angle), Side);
            if (Homes->AnyWithin(X, Y, Foreign, static_cast<int>(R)) ||
                Grid.AnyWithin(X, Y, Separation))
                continue;
            Point = {X, Y};
            return true;
        }
        for (int Try = 0; Try < PlanetTries; ++Try) {
            const double Radius = CellReach * std::sqrt(Random.Unit());
            const double Angle = Random.Unit() * TwoPi;
            const double X = Wrap(HomeX[R] + Radius * std::cos(Angle), Side);
            const double Y = Wrap(HomeY[R] + Radius * std::sin(Angle), Side);
            if (!Owns(R, X, Y) || Grid.AnyWithin(X, Y, Separation))
                continue;
            Point = {X, Y};
            return true;
        }
        return FindAnywhere(Point);
    }

    bool FindAnywhere(TPoint& Point) {
        for (int Try = 0; Try < FreeTriesAnywhere; ++Try) {
            const double X = Random.Unit() * Side, Y = Random.Unit() * Side;
            if (Grid.AnyWithin(X, Y, Separation))
                continue;
            Point = {X, Y};
            return true;
        }
        return false;
    }

    // The uninhabited types of Total planets in the template's proportions, the types with
    // the richest lowest resources first, so that the planets dealt last are the poorest.
    std::vector<int32_t> DealTypes(uint32_t Total, const std::vector<double>& Weights) const {
        const std::vector<uint32_t> Shares = Apportion(Total, Weights);
        std::vector<size_t> Order(Shares.size());
        for (size_t T = 0; T < Order.size(); ++T)
            Order[T] = T;
        std::stable_sort(Order.begin(), Order.end(), [&](size_t A, size_t B) {
            return Request.Types[A + 2].Res.Low > Request.Types[B + 2].Res.Low;
        });
        std::vector<int32_t> Dealt;
        Dealt.reserve(Total);
        for (size_t T : Order)
            Dealt.insert(Dealt.end(), Shares[T], static_cast<int32_t>(T + 2));
        return Dealt;
    }

    // Every race's territory (the points nearer to its first home world than to any other)
    // gets the same number of uninhabited planets up to one and the same total resources.
    // Within the vicinity, half the bound around the first home world, every race gets the
    // same count; the gaps between the vicinities get the same count per race as far as the
    // smallest gap holds them; races with one planet more get it in their gap when there is
    // room. Positions are drawn per race at random, so no territory repeats another.
    bool PlaceTerritories(uint32_t Free, const std::vector<double>& Weights,
                          TGalaxyFigures& Figures) {
        const uint32_t Races = Request.Races;
        const uint32_t PerRace = Free / Races, Extras = Free % Races;
        SampleGaps();
        const uint32_t GapWish =
            PerRace - std::min<uint32_t>(
                          PerRace, static_cast<uint32_t>(std::llround(PerRace * (1 - GapShare))));
        // Which races get one planet more, and which of the poorest dealt types.
        std::vector<uint32_t> Order(Races);
        for (uint32_t R = 0; R < Races; ++R)
            Order[R] = R;
        Shuffle(Order);
        std::vector<uint32_t> ExtraRank(Races, UINT32_MAX);
        for (uint32_t K = 0; K < Extras; ++K)
            ExtraRank[Order[K]] = K;

        // Races with a planet more look for its room first, then every race for its share.
        Progress.Phase("Placing the planets between the vicinities");
        const size_t Stride = static_cast<size_t>(GapWish) + 1; // gap points a race may hold
        std::vector<TPoint> GapPoints(Stride * Races);
        std::vector<int> GapIndex(Stride * Races);
        std::vector<uint32_t> GapCount(Races, 0);
        TCellShape Cell;
        auto FillGap = [&](uint32_t R, uint32_t Wanted, int Tries) {
            if (GapCount[R] >= Wanted)
                return;
            MapCell(R, Cell);
            TPoint Point;
            while (GapCount[R] < Wanted && FindGapPoint(R, Cell, Point, Tries)) {
                GapPoints[R * Stride + GapCount[R]] = Point;
                GapIndex[R * Stride + GapCount[R]] = Grid.Add(Point.X, Point.Y);
                ++GapCount[R];
            }
        };
        for (uint32_t K = 0; K < Extras; ++K)
            FillGap(Order[K], 1, ExtraTries);
        uint32_t Common = GapWish; // gap planets every race has had room for so far
        for (uint32_t R = 0; R < Races; ++R) {
            const uint32_t Before = ExtraRank[R] != UINT32_MAX ? GapCount[R] : 0;
            FillGap(R, Common + Before, HoleTries);
            Common = std::min(Common, GapCount[R] - Before);
        }
        // Races keep Common gap planets, one more for a planet more; the rest goes back.
        for (uint32_t R = 0; R < Races; ++R) {
            const uint32_t Kept =
                std::min(GapCount[R], Common + (ExtraRank[R] != UINT32_MAX ? 1 : 0));
            for (uint32_t K = Kept; K < GapCount[R]; ++K)
                Grid.Remove(GapIndex[R * Stride + K]);
            GapCount[R] = Kept;
            Placed += Kept;
            Progress.Placed(Placed);
        }

        Progress.Phase("Placing the planets around the home worlds");
        const uint32_t InVicinity = PerRace - Common;
        Figures.VicinityPlanets = InVicinity;
        std::vector<TPoint> VicinityPoints;
        VicinityPoints.reserve(static_cast<size_t>(Free));
        std::vector<uint32_t> VicinityStart(Races + 1, 0);
        for (uint32_t R = 0; R < Races; ++R) {
            VicinityStart[R] = static_cast<uint32_t>(VicinityPoints.size());
            const uint32_t Count = PerRace + (ExtraRank[R] != UINT32_MAX ? 1 : 0) - GapCount[R];
            for (uint32_t K = 0; K < Count; ++K) {
                TPoint Point;
                if (!FindVicinityPoint(R, Point))
                    return false;
                Grid.Add(Point.X, Point.Y);
                VicinityPoints.push_back(Point);
                Progress.Placed(++Placed);
            }
        }
        VicinityStart[Races] = static_cast<uint32_t>(VicinityPoints.size());

        // Types and values per race: the vicinity points take the first dealt rounds, the
        // gap points the last ones, and a planet more takes one of the poorest types.
        const std::vector<int32_t> Dealt = DealTypes(Free, Weights);
        std::vector<size_t> RaceStart(Races + 1, 0), FarStart(Races, 0);
        std::vector<TPoint> Points;
        for (uint32_t R = 0; R < Races; ++R) {
            RaceStart[R] = Out.size();
            // The points in the vicinity first; a point from the fallbacks may lie outside.
            Points.clear();
            for (const bool Near : {true, false}) {
                auto Take = [&](const TPoint& P) {
                    if ((TorusDistance2(P.X, P.Y, HomeX[R], HomeY[R], Side) <=
                         Vicinity * Vicinity) == Near)
                        Points.push_back(P);
                };
                std::for_each(VicinityPoints.begin() + VicinityStart[R],
                              VicinityPoints.begin() + VicinityStart[R + 1], Take);
                std::for_each(GapPoints.begin() + R * Stride,
                              GapPoints.begin() + R * Stride + GapCount[R], Take);
                if (Near)
                    FarStart[R] = RaceStart[R] + Points.size();
            }
            for (size_t K = 0; K < Points.size(); ++K) {
                const int32_t PType = K < PerRace ? Dealt[K * Races + R]
                                                  : Dealt[size_t(PerRace) * Races + ExtraRank[R]];
                const TPlanetType& Type = Request.Types[PType];
                Out.push_back({Points[K].X, Points[K].Y, 0, PType, DrawInRange(Random, Type.Size),
                               DrawInRange(Random, Type.Res)});
            }
        }
        RaceStart[Races] = Out.size();
        EvenOutResources(RaceStart, FarStart);
        return true;
    }

    // Moves the resources of the planets Out[Begin, End) towards Target, each within its
    // type's range; gives the sum reached.
    double MoveResources(size_t Begin, size_t End, double Target) {
        double Sum = 0, Room = 0;
        for (size_t I = Begin; I < End; ++I)
            Sum += Out[I].Res;
        const bool Raise = Sum < Target;
        for (size_t I = Begin; I < End; ++I) {
            const TRange& Range = Request.Types[Out[I].PType].Res;
            Room += Raise ? Range.High - Out[I].Res : Out[I].Res - Range.Low;
        }
        if (Room <= 0)
            return Sum;
        const double Share = std::min(1.0, std::fabs(Target - Sum) / Room);
        double Reached = 0;
        for (size_t I = Begin; I < End; ++I) {
            const TRange& Range = Request.Types[Out[I].PType].Res;
            const double Moved = Share * (Raise ? Range.High - Out[I].Res : Out[I].Res - Range.Low);
            Out[I].Res = std::clamp(Out[I].Res + (Raise ? Moved : -Moved), Range.Low, Range.High);
            Reached += Out[I].Res;
        }
        return Reached;
    }

    // One total for every territory, and within it one total for every vicinity, as far as
    // the type ranges allow; when they cannot both hold, the territory total wins. Race R's
    // planets are Out[RaceStart[R], RaceStart[R + 1]), those from FarStart[R] on outside its
    // vicinity.
    void EvenOutResources(const std::vector<size_t>& RaceStart,
                          const std::vector<size_t>& FarStart) {
        const uint32_t Races = Request.Races;
        std::vector<TResourceSums> Near(Races), Far(Races), Whole(Races);
        for (uint32_t R = 0; R < Races; ++R)
            for (size_t I = RaceStart[R]; I < RaceStart[R + 1]; ++I) {
                const TRange& Range = Request.Types[Out[I].PType].Res;
                for (TResourceSums* Sums : {I < FarStart[R] ? &Near[R] : &Far[R], &Whole[R]}) {
                    Sums->Sum += Out[I].Res;
                    Sums->Low += Range.Low;
                    Sums->High += Range.High;
                }
            }
        bool NearReachable = false, FarReachable = false;
        const double NearTotal = CommonTarget(Near, &NearReachable);
        const double FarOnly = CommonTarget(Far, &FarReachable);
        const double Total =
            NearReachable && FarReachable ? NearTotal + FarOnly : CommonTarget(Whole);
        const double FarTotal = Total - NearTotal;
        for (uint32_t R = 0; R < Races; ++R) {
            const double FarReached = MoveResources(FarStart[R], RaceStart[R + 1],
                                                    std::clamp(FarTotal, Far[R].Low, Far[R].High));
            MoveResources(RaceStart[R], FarStart[R], Total - FarReached);
        }
    }

    // Without races the uninhabited planets go anywhere, in the template's proportions.
    bool PlaceWithoutRaces(uint32_t Count, const std::vector<double>& Weights) {
        const std::vector<int32_t> Types = DealTypes(Count, Weights);
        for (uint32_t K = 0; K < Count; ++K) {
            const int32_t PType = Types[(static_cast<uint64_t>(K) * 7919) % Count];
            const TPlanetType& Type = Request.Types[PType];
            const TSlot Slot = {PType, 0, DrawInRange(Random, Type.Size),
                                DrawInRange(Random, Type.Res)};
            TPoint Point;
            if (!FindAnywhere(Point))
                return false;
            Add(Point.X, Point.Y, 0, Slot);
        }
        return true;
    }

    void Add(double X, double Y, int32_t Race, const TSlot& Slot) {
        Grid.Add(X, Y);
        Out.push_back({X, Y, Race, Slot.PType, Slot.Size, Slot.Res});
        Progress.Placed(++Placed);
    }

    const TGalaxyRequest& Request;
    const TTorusLattice& Lattice;
    TRandom& Random;
    TProgress& Progress;
    std::vector<TPlacedPlanet>& Out;
    double Side;       // of the galaxy
    double Separation; // between any two planets
    double Margin;     // between a free planet and its territory's border
    TTorusGrid Grid;
    std::unique_ptr<TTorusGrid> Homes;
    std::vector<double> HomeX, HomeY;
    double Vicinity = 0, Foreign = 0, MinHome = 0, SatelliteLimit = 0;
    double GapShare = 0, CellReach = 0;
    std::vector<TPoint> Polygon, Cutting; // working space of MapCell
    uint32_t Placed = 0;
};

} // namespace

double DrawInRange(TRandom& Random, const TRange& Range) {
    return Range.High > Range.Low ? Random.Between(Range.Low, Range.High) : Range.Low;
}

double MinimumSeparation(double Size, uint32_t Planets) {
    return SeparationFactor * Size / std::sqrt(static_cast<double>(std::max<uint32_t>(Planets, 1)));
}

const char* CheckGalaxyRequest(const TGalaxyRequest& Request) {
    if (Request.Planets > ORV_MAX_PLANETS)
        return "more planets than the table holds";
    if (Request.Races > ORV_MAX_RACES)
        return "more than 10000 races";
    if (!std::isfinite(Request.Size) || !(Request.Size > 0))
        return "bad galaxy size";
    if (Request.Types.size() < 2)
        return "the template has fewer than two planet types";
    if (Request.Races > 0 && (Request.HomeWorlds < 1 || Request.DaughterWorlds < 0))
        return "the template gives races no home world";
    const uint64_t Needed = static_cast<uint64_t>(Request.Races) *
                            (static_cast<uint64_t>(std::max(Request.HomeWorlds, 0)) +
                             std::max(Request.DaughterWorlds, 0));
    if (Needed > Request.Planets)
        return "fewer planets than the races need";
    if (Needed < Request.Planets && Request.Types.size() < 3)
        return "the template has no type for uninhabited planets";
    if (Request.Planets > 0 &&
        MinimumSeparation(Request.Size, Request.Planets) < SmallestSeparation)
        return "the galaxy is too small for so many planets";
    return nullptr;
}

bool BuildGalaxy(const TGalaxyRequest& Request, std::vector<TPlacedPlanet>& Out,
                 TGalaxyFigures* Figures) {
    Out.clear();
    if (CheckGalaxyRequest(Request) != nullptr)
        return false;
    TProgress Progress(Request.Progress, Request.Planets);
    Progress.Send(ORV_PROGRESS_SHOW, 0, nullptr);
    const std::string Title = "Generating " + std::to_string(Request.Planets) + " planets for " +
                              std::to_string(Request.Races) + " races";
    Progress.Send(ORV_PROGRESS_LINE1, 0, Title.c_str());
    Progress.Send(ORV_PROGRESS_MAXIMUM, 100, nullptr);
    // The lattice is the same for every attempt; natural sites are drawn anew each time.
    const TTorusLattice Lattice =
        Request.Natural ? TTorusLattice{} : BestTorusLattice(Request.Races);
    TGalaxyFigures Local;
    bool Done = false;
    for (int Attempt = 0; Attempt < std::max(Request.Attempts, 1) && !Done; ++Attempt) {
        TRandom Random(Request.Seed + 0x9E3779B97F4A7C15ull * Attempt);
        const TTorusLattice Natural =
            Request.Natural ? NaturalSites(Request.Races, Random) : TTorusLattice{};
        TBuilder Builder(Request, Request.Natural ? Natural : Lattice, Random, Progress, Out);
        Done = Builder.Run(Local);
    }
    if (!Done)
        Out.clear();
    else if (Figures != nullptr)
        *Figures = Local;
    Progress.Send(ORV_PROGRESS_CLOSE, 0, nullptr);
    return Done;
}
