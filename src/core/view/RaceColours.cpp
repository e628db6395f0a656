#include "core/view/RaceColours.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/map/MapStore.h"

namespace {

constexpr int32_t Bgr(int R, int G, int B) {
    return R | (G << 8) | (B << 16);
}

struct TRgb {
    double R, G, B;
};

TRgb RgbOf(int32_t Colour) {
    return {double(Colour & 0xFF), double((Colour >> 8) & 0xFF), double((Colour >> 16) & 0xFF)};
}

// The "redmean" weighted distance: closer to what the eye sees than the plain distance in
// RGB, and cheap.
double ColourDistance(int32_t A, int32_t B) {
    const TRgb P = RgbOf(A), Q = RgbOf(B);
    const double Mean = (P.R + Q.R) / 2;
    const double Dr = P.R - Q.R, Dg = P.G - Q.G, Db = P.B - Q.B;
    return std::sqrt((2 + Mean / 256) * Dr * Dr + 4 * Dg * Dg + (2 + (255 - Mean) / 256) * Db * Db);
}

// A coordinate folded into [0, Side); NaN and infinities count as 0.
double Fold(double V, double Side) {
    if (!std::isfinite(V))
        return 0;
    const double F = V - std::floor(V / Side) * Side;
    return F >= 0 && F < Side ? F : 0;
}

} // namespace

const std::array<int32_t, RacePaletteSize> RacePalette = {
    Bgr(230, 25, 75),  Bgr(60, 180, 75),   Bgr(255, 225, 25), Bgr(70, 130, 255),
    Bgr(245, 130, 49), Bgr(170, 80, 230),  Bgr(66, 212, 244), Bgr(240, 50, 230),
    Bgr(191, 239, 69), Bgr(250, 170, 200), Bgr(0, 160, 150),  Bgr(170, 110, 40)};

namespace {

using TPaletteTable = std::array<std::array<double, RacePaletteSize>, RacePaletteSize>;

// The distances of every two palette colours, computed once.
const TPaletteTable& PaletteTable() {
    static const TPaletteTable Table = [] {
        TPaletteTable T{};
        for (int I = 0; I < RacePaletteSize; ++I)
            for (int J = 0; J < RacePaletteSize; ++J)
                T[I][J] = ColourDistance(RacePalette[I], RacePalette[J]);
        return T;
    }();
    return Table;
}

} // namespace

double PaletteDistance(int A, int B) {
    return PaletteTable()[A][B];
}

std::vector<TRaceAnchor> RaceAnchors(const TPlanetRecord* Table, uint32_t Count) {
    // Index of the anchor planet per race; whether it is a home world.
    // Sized by the highest owner seen, not by the bound: a repaint of a usual map stays cheap.
    uint32_t Highest = 0;
    for (uint32_t I = 0; I < Count; ++I) {
        const int32_t Race = Table[I].Race;
        if (Race > 0 && static_cast<uint32_t>(Race) <= MaxOwningRaces)
            Highest = std::max(Highest, static_cast<uint32_t>(Race));
    }
    std::vector<int32_t> First(size_t{Highest} + 1, -1);
    std::vector<bool> IsHome(size_t{Highest} + 1, false);
    for (uint32_t I = 0; I < Count; ++I) {
        const int32_t Race = Table[I].Race;
        if (Race <= 0 || static_cast<uint32_t>(Race) > Highest)
            continue;
        const bool Home = Table[I].PType == 0;
        if (First[Race] < 0 || (Home && !IsHome[Race])) {
            First[Race] = static_cast<int32_t>(I);
            IsHome[Race] = Home;
        }
    }
    std::vector<TRaceAnchor> Anchors;
    for (uint32_t Race = 1; Race <= Highest; ++Race)
        if (First[Race] >= 0) {
            const TPlanetRecord& P = Table[First[Race]];
            Anchors.push_back({static_cast<int32_t>(Race), P.X, P.Y});
        }
    return Anchors;
}

std::vector<std::vector<uint32_t>> AnchorNeighbours(const std::vector<TRaceAnchor>& Placed,
                                                    double GalaxySide, int Neighbours) {
    const size_t N = Placed.size();
    std::vector<std::vector<uint32_t>> Result(N);
    if (N < 2 || Neighbours <= 0)
        return Result;
    const double Side = std::isfinite(GalaxySide) && GalaxySide > 0 ? GalaxySide : 1;
    std::vector<TRaceAnchor> Anchors = Placed;
    for (TRaceAnchor& A : Anchors) {
        A.X = Fold(A.X, Side);
        A.Y = Fold(A.Y, Side);
    }
    // A grid of about four anchors per cell, wrapped like the galaxy, its cells' anchors
    // stored one cell after another.
    const int Cells = std::clamp(static_cast<int>(std::sqrt(N / 4.0)), 1, 1024);
    const double CellSize = Side / Cells;
    auto CellOf = [&](double V) { return std::min(Cells - 1, static_cast<int>(V / CellSize)); };
    std::vector<uint32_t> CellStart(static_cast<size_t>(Cells) * Cells + 1, 0);
    std::vector<uint32_t> CellIndex(N);
    for (size_t I = 0; I < N; ++I) {
        CellIndex[I] = static_cast<uint32_t>(CellOf(Anchors[I].Y)) * Cells + CellOf(Anchors[I].X);
        ++CellStart[CellIndex[I] + 1];
    }
    for (size_t C = 1; C < CellStart.size(); ++C)
        CellStart[C] += CellStart[C - 1];
    // The anchors in cell order, their coordinates side by side for the search.
    std::vector<uint32_t> InCell(N);
    std::vector<double> CellX(N), CellY(N);
    {
        std::vector<uint32_t> Next(CellStart.begin(), CellStart.end() - 1);
        for (size_t I = 0; I < N; ++I) {
            const uint32_t At = Next[CellIndex[I]]++;
            InCell[At] = static_cast<uint32_t>(I);
            CellX[At] = Anchors[I].X;
            CellY[At] = Anchors[I].Y;
        }
    }

    const size_t K = std::min<size_t>(Neighbours, N - 1);
    std::vector<std::pair<double, uint32_t>> Best(K + 1); // nearest first
    for (size_t I = 0; I < N; ++I) {
        size_t Found = 0;
        double Worst = std::numeric_limits<double>::infinity(); // the K-th distance found
        const double Hx = Anchors[I].X, Hy = Anchors[I].Y;
        const int Cx = CellOf(Hx), Cy = CellOf(Hy);
        auto Consider = [&](int X, int Y) {
            X = X < 0 ? X + Cells : X >= Cells ? X - Cells : X;
            Y = Y < 0 ? Y + Cells : Y >= Cells ? Y - Cells : Y;
            const size_t Cell = static_cast<size_t>(Y) * Cells + X;
            for (uint32_t At = CellStart[Cell]; At < CellStart[Cell + 1]; ++At) {
                double Dx = std::fabs(CellX[At] - Hx), Dy = std::fabs(CellY[At] - Hy);
                Dx = std::min(Dx, Side - Dx);
                Dy = std::min(Dy, Side - Dy);
                const double D = Dx * Dx + Dy * Dy;
                if (D >= Worst || InCell[At] == I)
                    continue;
                // Insertion into the short sorted list.
                size_t P = Found < K ? Found++ : K - 1;
                while (P > 0 && Best[P - 1].first > D) {
                    Best[P] = Best[P - 1];
                    --P;
                }
                Best[P] = {D, InCell[At]};
                if (Found == K)
                    Worst = Best[K - 1].first;
            }
        };
        // Rings of cells around the anchor's cell; on an even grid the last ring would meet
        // itself on the far side, so it stops one cell short there.
        for (int R = 0; R <= Cells / 2; ++R) {
            const int High = 2 * R == Cells ? R - 1 : R;
            if (R == 0) {
                Consider(Cx, Cy);
            } else {
                for (int Dx = -R; Dx <= High; ++Dx) {
                    Consider(Cx + Dx, Cy - R);
                    if (High == R)
                        Consider(Cx + Dx, Cy + R);
                }
                for (int Dy = -R + 1; Dy <= R - 1; ++Dy) {
                    Consider(Cx - R, Cy + Dy);
                    if (High == R)
                        Consider(Cx + R, Cy + Dy);
                }
            }
            // Every anchor in a further ring is at least R cells away.
            const double Reach = R * CellSize;
            if (Worst <= Reach * Reach)
                break;
        }
        Result[I].reserve(2 * K);
        for (size_t B = 0; B < Found; ++B)
            Result[I].push_back(Best[B].second);
    }
    // Neighbourhood goes both ways.
    for (size_t I = 0; I < N; ++I)
        for (size_t At = 0; At < Result[I].size(); ++At) {
            const uint32_t J = Result[I][At];
            if (std::find(Result[J].begin(), Result[J].end(), I) == Result[J].end())
                Result[J].push_back(static_cast<uint32_t>(I));
        }
    return Result;
}

namespace {

constexpr uint8_t NoColour = 0xFF;

// The palette colour furthest from the colours that the neighbours Near already have. Ties
// go to a colour that turns with the race number, so that races far apart still use the
// whole palette.
uint8_t ChooseColour(int32_t Race, const std::vector<uint32_t>& Near,
                     const std::vector<uint8_t>& Colours) {
    const TPaletteTable& Distances = PaletteTable();
    const int Start = static_cast<int>(static_cast<uint32_t>(Race) * 5u % RacePaletteSize);
    int Chosen = Start;
    double ChosenScore = -1;
    for (int Step = 0; Step < RacePaletteSize; ++Step) {
        const int C = (Start + Step) % RacePaletteSize;
        double Score = std::numeric_limits<double>::infinity();
        for (uint32_t J : Near)
            if (Colours[J] != NoColour)
                Score = std::min(Score, Distances[C][Colours[J]]);
        if (Score > ChosenScore) {
            Chosen = C;
            ChosenScore = Score;
        }
    }
    return static_cast<uint8_t>(Chosen);
}

// Eight: the places around a place, whether the races lie in a square or a hexagonal
// pattern or at random.
constexpr int ColourNeighbours = 8;

// The ColourNeighbours anchors nearest to anchor I, by a full scan: for the few races that
// move while the others keep their colours.
std::vector<uint32_t> NearestAnchors(const std::vector<TRaceAnchor>& Anchors, size_t I,
                                     double GalaxySide) {
    std::vector<std::pair<double, uint32_t>> Found;
    Found.reserve(Anchors.size());
    for (size_t J = 0; J < Anchors.size(); ++J) {
        if (J == I)
            continue;
        double Dx = std::fabs(Anchors[J].X - Anchors[I].X);
        double Dy = std::fabs(Anchors[J].Y - Anchors[I].Y);
        Dx = std::min(Dx, GalaxySide - Dx);
        Dy = std::min(Dy, GalaxySide - Dy);
        Found.push_back({Dx * Dx + Dy * Dy, static_cast<uint32_t>(J)});
    }
    const size_t K = std::min<size_t>(ColourNeighbours, Found.size());
    std::partial_sort(Found.begin(), Found.begin() + K, Found.end());
    std::vector<uint32_t> Near(K);
    for (size_t B = 0; B < K; ++B)
        Near[B] = Found[B].second;
    return Near;
}

// Up to this many changed races find their neighbours one by one; more, through the grid.
constexpr size_t MaxRacesRecolouredAlone = 64;

} // namespace

std::vector<uint8_t> AssignRaceColours(const std::vector<TRaceAnchor>& Anchors, double GalaxySide) {
    const std::vector<std::vector<uint32_t>> Near =
        AnchorNeighbours(Anchors, GalaxySide, ColourNeighbours);
    std::vector<uint8_t> Colours(Anchors.size(), NoColour);
    for (size_t I = 0; I < Anchors.size(); ++I)
        Colours[I] = ChooseColour(Anchors[I].Race, Near[I], Colours);
    return Colours;
}

void TRaceColouring::Update(const TPlanetRecord* Table, uint32_t Count, double GalaxySide) {
    std::vector<TRaceAnchor> Now = RaceAnchors(Table, Count);
    if (Now == Anchors && GalaxySide == Side && !ByRace.empty())
        return;
    // Colours belong to the races: a race that is still where it was keeps its colour when
    // planets are deleted, races come or go or the numbering of the table shifts. Only races
    // new to the map or moved (a home world dragged, deleted or added) take a colour, in race
    // order, against their neighbours' colours; so colours don't change all over the
    // picture, and a drag step stays cheap.
    std::vector<uint8_t> NowColours(Now.size(), NoColour);
    std::vector<size_t> Changed;
    const bool SameGalaxy = GalaxySide == Side;
    for (size_t I = 0, J = 0; I < Now.size(); ++I) {
        while (J < Anchors.size() && Anchors[J].Race < Now[I].Race)
            ++J;
        if (SameGalaxy && J < Anchors.size() && Anchors[J] == Now[I])
            NowColours[I] = Colours[J];
        else
            Changed.push_back(I);
    }
    Anchors = std::move(Now);
    Colours = std::move(NowColours);
    Side = GalaxySide;
    if (Changed.size() <= MaxRacesRecolouredAlone) {
        for (size_t I : Changed)
            Colours[I] = ChooseColour(Anchors[I].Race, NearestAnchors(Anchors, I, Side), Colours);
    } else {
        const std::vector<std::vector<uint32_t>> Near =
            AnchorNeighbours(Anchors, Side, ColourNeighbours);
        for (size_t I : Changed)
            Colours[I] = ChooseColour(Anchors[I].Race, Near[I], Colours);
    }
    ByRace.assign(Anchors.empty() ? 1 : Anchors.back().Race + 1, -1);
    for (size_t I = 0; I < Anchors.size(); ++I)
        ByRace[Anchors[I].Race] = RacePalette[Colours[I]];
}
