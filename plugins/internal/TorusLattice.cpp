#include "TorusLattice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Two families are searched, both exact on the torus:
//  - rank-1 lattices (i/n, i*j/n mod 1), whose shortest vector a Gauss reduction finds;
//  - m rows of k columns, odd rows shifted by half a column when m is even (m*k >= Count,
//    surplus sites are skipped evenly, which never brings two sites closer).
// Large counts fit a row grid almost perfectly; small awkward counts often fit a rank-1
// lattice better.

namespace {

double HypotInt(int64_t X, int64_t Y) {
    return std::sqrt(static_cast<double>(X) * X + static_cast<double>(Y) * Y);
}

// Shortest nonzero vector of the lattice spanned by (1, j) and (0, n), in units of 1/n.
double Rank1Shortest(int64_t N, int64_t J) {
    int64_t Ax = 1, Ay = J, Bx = 0, By = N;
    auto Norm2 = [](int64_t X, int64_t Y) { return X * X + Y * Y; };
    if (Norm2(Ax, Ay) > Norm2(Bx, By)) {
        std::swap(Ax, Bx);
        std::swap(Ay, By);
    }
    for (;;) {
        const int64_t Dot = Ax * Bx + Ay * By;
        const int64_t A2 = Norm2(Ax, Ay);
        const auto Q = static_cast<int64_t>(std::llround(static_cast<double>(Dot) / A2));
        Bx -= Q * Ax;
        By -= Q * Ay;
        if (Norm2(Bx, By) >= A2)
            break;
        std::swap(Ax, Bx);
        std::swap(Ay, By);
    }
    return HypotInt(Ax, Ay) / static_cast<double>(N);
}

double RowGridShortest(unsigned Rows, unsigned Columns) {
    const double Dx = 1.0 / Columns, Dy = 1.0 / Rows;
    double Best = 1.0;
    if (Columns > 1)
        Best = std::min(Best, Dx);
    if (Rows % 2 == 0) {
        Best = std::min(Best, std::hypot(Dx / 2, Dy));
        if (Rows > 2)
            Best = std::min(Best, 2 * Dy);
    } else if (Rows > 1) {
        Best = std::min(Best, Dy);
    }
    return Best;
}

} // namespace

double HexagonalSpacing(unsigned Count) {
    return Count == 0 ? 1.0 : std::sqrt(2.0 / (std::sqrt(3.0) * Count));
}

TTorusLattice BestTorusLattice(unsigned Count) {
    TTorusLattice Result;
    if (Count == 0)
        return Result;
    if (Count == 1) {
        Result.Sites.push_back({0, 0});
        Result.MinDistance = 1.0;
        return Result;
    }
    // Rank-1 search; j and n-j give mirror images.
    double BestRank1 = 0;
    int64_t BestJ = 1, BestN = Count;
    auto SearchRank1 = [&](int64_t N) {
        for (int64_t J = 1; J <= N / 2; ++J) {
            const double D = Rank1Shortest(N, J);
            if (D > BestRank1) {
                BestRank1 = D;
                BestJ = J;
                BestN = N;
            }
        }
    };
    SearchRank1(Count);
    // Row grids.
    double BestGrid = 0;
    unsigned BestRows = 1, BestColumns = Count;
    for (unsigned Rows = 1; Rows <= Count; ++Rows) {
        const unsigned Columns = (Count + Rows - 1) / Rows;
        if (static_cast<uint64_t>(Rows) * Columns > Count + Count / 4 + 2)
            continue;
        const double D = RowGridShortest(Rows, Columns);
        if (D > BestGrid) {
            BestGrid = D;
            BestRows = Rows;
            BestColumns = Columns;
        }
    }
    // A few small counts fit neither family well; a rank-1 lattice with some surplus sites
    // may. Only small counts get here, so the quadratic search stays cheap.
    if (std::max(BestRank1, BestGrid) < 0.93 * HexagonalSpacing(Count) && Count <= 4000)
        for (int64_t N = Count + 1; N <= Count + Count / 4 + 2; ++N)
            SearchRank1(N);
    Result.Sites.reserve(Count);
    if (BestRank1 >= BestGrid) {
        Result.MinDistance = BestRank1;
        for (int64_t I = 0; I < Count; ++I) {
            const int64_t Site = I * BestN / Count;
            Result.Sites.push_back({static_cast<double>(Site) / BestN,
                                    static_cast<double>((Site * BestJ) % BestN) / BestN});
        }
    } else {
        Result.MinDistance = BestGrid;
        const uint64_t Total = static_cast<uint64_t>(BestRows) * BestColumns;
        for (uint64_t I = 0; I < Count; ++I) {
            const uint64_t Site = I * Total / Count; // skips the surplus evenly
            const unsigned Row = static_cast<unsigned>(Site / BestColumns);
            const unsigned Column = static_cast<unsigned>(Site % BestColumns);
            const double Shift = (BestRows % 2 == 0 && Row % 2 == 1) ? 0.5 : 0.0;
            Result.Sites.push_back(
                {(Column + Shift) / BestColumns, static_cast<double>(Row) / BestRows});
        }
    }
    return Result;
}
