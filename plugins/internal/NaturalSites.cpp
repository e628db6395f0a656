#include "NaturalSites.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

#include "Random.h"

// Natural home world sites: a relaxed Poisson-disc distribution.
//
// The textbook ways to blue noise with equal cells are a capacity-constrained Voronoi
// tessellation and a power diagram relaxed to equal areas. Both need many sweeps (point
// swaps, or an optimal transport solve per Lloyd step), far more than a full table of
// 10,000 races allows within its generation budget, and Lloyd steps of any kind drift
// towards the hexagonal crystal we want to avoid. We take the cheaper relative instead:
//  - random darts at 0.65 of the hexagonal bound (Bridson's grid: O(n)) give exactly
//    Count sites in blue noise without any orientation;
//  - then every pair nearer than 0.82 of the bound is pushed apart until none is nearer
//    than 0.97 of that (a few passes over the sites that moved). This lifts the closest
//    distance well above the darts' and narrows the spread of nearest-rival distances
//    (their CV falls to about 0.03) while the orientation of every neighbourhood stays
//    random, so the global hexagonal order stays near 0.
// The cells of such a near-jammed disc packing differ in area by some per cent; the
// placement of the planets evens out what the areas cannot: every territory gets the same
// count and the same resources whatever its area. Small counts, whose order may come out
// higher by chance, draw a few starts and keep the one with the least order.

namespace {

constexpr double DartSpacing = 0.65;   // dart distance / hexagonal bound
constexpr int DartTriesPerSite = 30;   // before the dart distance shrinks a little
constexpr double SpreadSpacing = 0.82; // pairs are pushed apart to this / hexagonal bound
constexpr double SpreadTrigger = 0.97; // pairs nearer than this share of it move
constexpr int SpreadPasses = 200;      // the passes end long before this
constexpr double WantedOrder = 0.2;    // a start with more hexagonal order is drawn again
constexpr int StartTries = 4;          // starts drawn at most (small counts only)
constexpr unsigned RetryLimit = 4000;  // larger counts have no room for order by chance

struct TOffset {
    double X, Y, Distance2;
};

double Wrap1(double V) {
    V -= std::floor(V);
    return V < 1.0 ? V : 0.0;
}

// Sites sorted by square cells of the unit torus, each cell's sites side by side.
class TSiteGrid {
public:
    TSiteGrid(const std::vector<TLatticeSite>& Sites, double MinCell) {
        Cells = std::clamp(static_cast<int>(1.0 / MinCell), 1, 4096);
        Cell = 1.0 / Cells;
        Start.assign(static_cast<size_t>(Cells) * Cells + 1, 0);
        for (const TLatticeSite& Site : Sites)
            ++Start[Bucket(CellOf(Site.X), CellOf(Site.Y)) + 1];
        for (size_t C = 1; C < Start.size(); ++C)
            Start[C] += Start[C - 1];
        std::vector<int> Fill(Start.begin(), Start.end() - 1);
        Members.resize(Sites.size());
        for (size_t I = 0; I < Sites.size(); ++I) {
            const int Slot = Fill[Bucket(CellOf(Sites[I].X), CellOf(Sites[I].Y))]++;
            Members[Slot] = {Sites[I].X, Sites[I].Y, static_cast<int>(I)};
        }
    }
    // Calls Visit(Index, Dx, Dy) for every image of every site within Radius of (X, Y), Self's own
    // position excluded; images of the same site may come more than once.
    template <typename F> void Around(double X, double Y, double Radius, int Self, F Visit) const {
        const int Rings = static_cast<int>(std::ceil(Radius / Cell));
        const int Cx = CellOf(X), Cy = CellOf(Y);
        const double Radius2 = Radius * Radius;
        for (int Vy = Cy - Rings; Vy <= Cy + Rings; ++Vy) {
            int Wy = Vy;
            double ShiftY = 0;
            Fold(Wy, ShiftY);
            for (int Vx = Cx - Rings; Vx <= Cx + Rings; ++Vx) {
                int Wx = Vx;
                double ShiftX = 0;
                Fold(Wx, ShiftX);
                const size_t C = Bucket(Wx, Wy);
                for (int K = Start[C]; K < Start[C + 1]; ++K) {
                    const TMember& M = Members[K];
                    const double OffsetX = M.X + ShiftX - X, OffsetY = M.Y + ShiftY - Y;
                    if (M.Index == Self && ShiftX == 0 && ShiftY == 0)
                        continue;
                    if (OffsetX * OffsetX + OffsetY * OffsetY <= Radius2)
                        Visit(M.Index, OffsetX, OffsetY);
                }
            }
        }
    }

private:
    struct TMember {
        double X, Y;
        int Index;
    };
    int CellOf(double V) const { return std::min(static_cast<int>(V / Cell), Cells - 1); }
    void Fold(int& C, double& Shift) const {
        while (C < 0) {
            C += Cells;
            Shift -= 1;
        }
        while (C >= Cells) {
            C -= Cells;
            Shift += 1;
        }
    }
    size_t Bucket(int Cx, int Cy) const { return static_cast<size_t>(Cy) * Cells + Cx; }
    int Cells;
    double Cell;
    std::vector<int> Start;
    std::vector<TMember> Members;
};

// Bridson's background grid for the darts: cells of the dart distance over the square root
// of two hold one site at most, and a dart looks at the 5 x 5 cells around it only.
class TDartGrid {
public:
    explicit TDartGrid(double Distance)
        : Cells(std::clamp(static_cast<int>(std::sqrt(2.0) / Distance), 1, 8192)),
          Slots(static_cast<size_t>(Cells) * Cells, -1) {}
    bool Free(const std::vector<TLatticeSite>& Sites, double X, double Y, double Distance) const {
        const int Cx = CellOf(X), Cy = CellOf(Y);
        const int Rings = Cells < 5 ? 0 : 2;
        if (Rings == 0) { // a tiny grid: look at every site
            for (const TLatticeSite& S : Sites)
                if (Distance2(S, X, Y) < Distance * Distance)
                    return false;
            return true;
        }
        for (int Dy = -Rings; Dy <= Rings; ++Dy)
            for (int Dx = -Rings; Dx <= Rings; ++Dx) {
                const int Slot = Slots[Index(Cx + Dx, Cy + Dy)];
                if (Slot >= 0 && Distance2(Sites[Slot], X, Y) < Distance * Distance)
                    return false;
            }
        return true;
    }
    void Add(const TLatticeSite& Site, int Slot) {
        Slots[Index(CellOf(Site.X), CellOf(Site.Y))] = Slot;
    }

private:
    static double Distance2(const TLatticeSite& S, double X, double Y) {
        double Dx = std::fabs(S.X - X), Dy = std::fabs(S.Y - Y);
        Dx = std::min(Dx, 1 - Dx);
        Dy = std::min(Dy, 1 - Dy);
        return Dx * Dx + Dy * Dy;
    }
    int CellOf(double V) const { return std::min(static_cast<int>(V * Cells), Cells - 1); }
    size_t Index(int Cx, int Cy) const {
        Cx = (Cx + Cells) % Cells;
        Cy = (Cy + Cells) % Cells;
        return static_cast<size_t>(Cy) * Cells + Cx;
    }
    int Cells;
    std::vector<int> Slots;
};

// Exactly Count sites, none nearer than the dart distance, which shrinks a little whenever
// the darts stop finding room.
std::vector<TLatticeSite> ThrowDarts(unsigned Count, double Bound, TRandom& Random) {
    std::vector<TLatticeSite> Sites;
    Sites.reserve(Count);
    double Distance = DartSpacing * Bound;
    while (Sites.size() < Count) {
        TDartGrid Grid(Distance);
        for (size_t I = 0; I < Sites.size(); ++I)
            Grid.Add(Sites[I], static_cast<int>(I));
        for (size_t Try = 0; Try < size_t(DartTriesPerSite) * Count && Sites.size() < Count;
             ++Try) {
            const TLatticeSite Site = {Random.Unit(), Random.Unit()};
            if (!Grid.Free(Sites, Site.X, Site.Y, Distance))
                continue;
            Grid.Add(Site, static_cast<int>(Sites.size()));
            Sites.push_back(Site);
        }
        Distance *= 0.9;
    }
    return Sites;
}

struct TPoint2 {
    double X, Y;
};

// Pushes apart the sites nearer than Distance, each by a little more than half of what the
// pair lacks. A push may bring a third site too near, so passes follow until none is; after
// the first, a pass looks only at the sites that moved and their neighbours.
// True when no pair is left nearer than the trigger share of Distance.
bool SpreadApart(std::vector<TLatticeSite>& Sites, double Distance) {
    const double Trigger = SpreadTrigger * Distance;
    std::vector<TPoint2> Moves(Sites.size());
    std::vector<uint32_t> Active(Sites.size()), Next;
    std::vector<char> Marked(Sites.size(), 0);
    for (size_t I = 0; I < Sites.size(); ++I)
        Active[I] = static_cast<uint32_t>(I);
    std::vector<uint32_t> Pushed;
    for (int Pass = 0; Pass < SpreadPasses && !Active.empty(); ++Pass) {
        const TSiteGrid Grid(Sites, Distance);
        Pushed.clear();
        for (uint32_t I : Active) {
            TPoint2 Move = {0, 0};
            Grid.Around(Sites[I].X, Sites[I].Y, Distance, static_cast<int>(I),
                        [&](int, double Dx, double Dy) {
                            const double D = std::sqrt(Dx * Dx + Dy * Dy);
                            if (D <= 0 || D >= Trigger)
                                return;
                            const double Push = 0.5 * (Distance - D) / D;
                            Move.X -= Dx * Push;
                            Move.Y -= Dy * Push;
                        });
            if (Move.X != 0 || Move.Y != 0) {
                Moves[I] = Move;
                Pushed.push_back(I);
            }
        }
        Next.clear();
        for (uint32_t I : Pushed) {
            Sites[I] = {Wrap1(Sites[I].X + Moves[I].X), Wrap1(Sites[I].Y + Moves[I].Y)};
            if (!Marked[I]) {
                Marked[I] = 1;
                Next.push_back(I);
            }
        }
        // The neighbours of a moved site may now be too near it.
        for (uint32_t I : Pushed)
            Grid.Around(Sites[I].X, Sites[I].Y, Distance, static_cast<int>(I),
                        [&](int J, double, double) {
                            if (!Marked[J]) {
                                Marked[J] = 1;
                                Next.push_back(static_cast<uint32_t>(J));
                            }
                        });
        std::sort(Next.begin(), Next.end());
        for (uint32_t I : Next)
            Marked[I] = 0;
        Active.swap(Next);
    }
    return Active.empty();
}

// The nearest Wanted neighbours' offsets of every site, nearest first.
template <typename F>
void ForNearest(const std::vector<TLatticeSite>& Sites, size_t Wanted, F Visit) {
    const double Bound = HexagonalSpacing(static_cast<unsigned>(Sites.size()));
    const TSiteGrid Grid(Sites, 0.6 * Bound);
    std::vector<TOffset> Near;
    for (size_t I = 0; I < Sites.size(); ++I) {
        for (double Radius = 1.6 * Bound;; Radius *= 1.5) {
            Near.clear();
            Grid.Around(Sites[I].X, Sites[I].Y, Radius, static_cast<int>(I),
                        [&](int, double Dx, double Dy) {
                            Near.push_back({Dx, Dy, Dx * Dx + Dy * Dy});
                        });
            if (Near.size() >= Wanted || Radius > 2)
                break;
        }
        const size_t Kept = std::min(Wanted, Near.size());
        std::partial_sort(
            Near.begin(), Near.begin() + static_cast<long>(Kept), Near.end(),
            [](const TOffset& A, const TOffset& B) { return A.Distance2 < B.Distance2; });
        Near.resize(Kept);
        Visit(Near);
    }
}

double SmallestDistance(const std::vector<TLatticeSite>& Sites) {
    double Best2 = 1.0;
    ForNearest(Sites, 1, [&](const std::vector<TOffset>& Near) {
        if (!Near.empty())
            Best2 = std::min(Best2, Near[0].Distance2);
    });
    return std::sqrt(Best2);
}

} // namespace

double HexagonalOrder(const std::vector<TLatticeSite>& Sites) {
    if (Sites.size() < 2)
        return 0;
    std::complex<double> Sum = 0;
    ForNearest(Sites, 6, [&](const std::vector<TOffset>& Near) {
        std::complex<double> Local = 0;
        for (const TOffset& N : Near)
            Local += std::polar(1.0, 6 * std::atan2(N.Y, N.X));
        Sum += Local / static_cast<double>(Near.size());
    });
    return std::abs(Sum) / static_cast<double>(Sites.size());
}

TTorusLattice NaturalSites(unsigned Count, TRandom& Random) {
    TTorusLattice Best;
    if (Count == 0)
        return Best;
    if (Count == 1) {
        Best.Sites.push_back({Random.Unit(), Random.Unit()});
        Best.MinDistance = 1.0;
        return Best;
    }
    const double Bound = HexagonalSpacing(Count);
    double BestOrder = 2;
    bool Spread = false;
    const int Tries = Count <= RetryLimit ? StartTries : 1;
    for (int Try = 0; Try < Tries && BestOrder > WantedOrder; ++Try) {
        std::vector<TLatticeSite> Sites = ThrowDarts(Count, Bound, Random);
        const bool Done = SpreadApart(Sites, SpreadSpacing * Bound);
        const double Order = Tries > 1 ? HexagonalOrder(Sites) : 0;
        if (Order < BestOrder) {
            BestOrder = Order;
            Best.Sites = std::move(Sites);
            Spread = Done;
        }
    }
    // The spreading leaves no pair nearer than its trigger; measured only when it gave up.
    Best.MinDistance =
        Spread ? SpreadTrigger * SpreadSpacing * Bound : SmallestDistance(Best.Sites);
    return Best;
}
