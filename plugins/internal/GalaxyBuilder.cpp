#include "GalaxyBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

#include "Random.h"
#include "TorusLattice.h"

namespace {

// Tuning, documented in the plug-in's notes of the README.
constexpr double SeparationFactor = 0.3;    // minimum separation / mean planet spacing
constexpr double SatelliteFactor = 0.35;    // satellites stay within this share of home spacing
constexpr double VicinityMargin = 1.01;     // keeps foreign planets clearly out of a vicinity
constexpr double SmallestSeparation = 0.01; // coordinates are edited with two decimals
constexpr int PlanetTries = 200;
constexpr int FreeTriesOutside = 64;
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
    TTorusGrid(double Size, double MinCell, size_t Capacity, size_t MaxSide) : Size(Size) {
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

private:
    int CellOf(double V) const { return std::min(static_cast<int>(V / Cell), Cells - 1); }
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
    TProgress(TProgressCallback Callback, uint32_t Total) : Callback(Callback), Total(Total) {}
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

class TBuilder {
public:
    TBuilder(const TGalaxyRequest& Request, const TTorusLattice& Lattice, TRandom& Random,
             TProgress& Progress, std::vector<TPlacedPlanet>& Out)
        : Q(Request), Lattice(Lattice), Random(Random), Progress(Progress), Out(Out),
          S(Request.Size), Separation(MinimumSeparation(Request.Size, Request.Planets)),
          Grid(S, Separation, Request.Planets,
               static_cast<size_t>(std::sqrt(static_cast<double>(Request.Planets))) + 1) {}

    bool Run(TGalaxyFigures& Figures) {
        Out.clear();
        Out.reserve(Q.Planets);
        const uint64_t PerRace = static_cast<uint64_t>(Q.HomeWorlds) + Q.DaughterWorlds;
        const uint32_t Free = static_cast<uint32_t>(Q.Planets - Q.Races * PerRace);
        Figures.MinSeparation = Separation;
        if (Q.Races > 0) {
            Progress.Phase("Placing home worlds");
            PlaceHomes(Figures);
            if (!PlaceRaces())
                return false;
        }
        std::vector<double> Weights;
        for (size_t T = 2; T < Q.Types.size(); ++T)
            Weights.push_back(std::max(0, Q.Types[T].Count));
        if (std::all_of(Weights.begin(), Weights.end(), [](double W) { return W == 0; }))
            std::fill(Weights.begin(), Weights.end(), 1.0);
        uint32_t PerVicinity = 0;
        if (Q.Races > 0 && Free > 0) {
            const double Gap = GapFraction();
            PerVicinity = static_cast<uint32_t>(
                std::min<double>(Free / Q.Races, std::llround(Free * (1 - Gap) / Q.Races)));
            Progress.Phase("Placing the planets around the home worlds");
            if (!PlaceVicinities(PerVicinity, Weights))
                return false;
        }
        Figures.VicinityPlanets = PerVicinity;
        Progress.Phase("Placing free planets");
        if (!PlaceFree(Free - PerVicinity * Q.Races, Free, Weights))
            return false;
        return Out.size() == Q.Planets;
    }

private:
    void PlaceHomes(TGalaxyFigures& Figures) {
        const double Bound = HexagonalSpacing(Q.Races) * S;
        const double LatticeDistance = Lattice.MinDistance * S;
        // Jitter only as far as the fairness bound allows.
        const double Jitter =
            std::min(0.03 * LatticeDistance, std::max(0.0, (LatticeDistance - 0.905 * Bound) / 2));
        Vicinity = Bound / 2;
        MinHome = LatticeDistance - 2 * Jitter;
        SatelliteLimit = SatelliteFactor * std::min(MinHome, S);
        Figures.HomeSpacingBound = Bound;
        Figures.MinHomeDistance = MinHome;
        Figures.VicinityRadius = Vicinity;
        Figures.SatelliteLimit = SatelliteLimit;

        // A random symmetry of the torus and a random order of races over the sites.
        const double Tx = Random.Unit() * S, Ty = Random.Unit() * S;
        const bool Swap = Random.Below(2) != 0, FlipX = Random.Below(2) != 0,
                   FlipY = Random.Below(2) != 0;
        std::vector<uint32_t> Order(Q.Races);
        for (uint32_t I = 0; I < Q.Races; ++I)
            Order[I] = I;
        for (uint32_t I = Q.Races; I > 1; --I)
            std::swap(Order[I - 1], Order[Random.Below(I)]);
        HomeX.resize(Q.Races);
        HomeY.resize(Q.Races);
        Homes = std::make_unique<TTorusGrid>(S, Vicinity * VicinityMargin, Q.Races,
                                             static_cast<size_t>(-1));
        for (uint32_t R = 0; R < Q.Races; ++R) {
            const TLatticeSite& Site = Lattice.Sites[Order[R]];
            double X = Site.X * S, Y = Site.Y * S;
            if (Swap)
                std::swap(X, Y);
            if (FlipX)
                X = S - X;
            if (FlipY)
                Y = S - Y;
            const double Angle = Random.Unit() * TwoPi, Radius = Random.Unit() * Jitter;
            HomeX[R] = Wrap(X + Tx + Radius * std::cos(Angle), S);
            HomeY[R] = Wrap(Y + Ty + Radius * std::sin(Angle), S);
            Homes->Add(HomeX[R], HomeY[R]);
        }
    }

    double SatelliteDistance(const TRange& Range) {
        const double Floor = std::min(1.5 * Separation, SatelliteLimit);
        return std::clamp(DrawInRange(Random, Range), Floor, SatelliteLimit);
    }

    // Home and daughter worlds. Every race gets the same sizes, resources and distances.
    bool PlaceRaces() {
        const TSlot First = {0, 0, DrawInRange(Random, Q.Types[0].Size),
                             DrawInRange(Random, Q.Types[0].Res)};
        std::vector<TSlot> Satellites;
        for (int I = 1; I < Q.HomeWorlds; ++I)
            Satellites.push_back({0, SatelliteDistance(Q.HomeDistance),
                                  DrawInRange(Random, Q.Types[0].Size),
                                  DrawInRange(Random, Q.Types[0].Res)});
        for (int I = 0; I < Q.DaughterWorlds; ++I)
            Satellites.push_back({1, SatelliteDistance(Q.DaughterDistance),
                                  DrawInRange(Random, Q.Types[1].Size),
                                  DrawInRange(Random, Q.Types[1].Res)});
        std::vector<std::pair<double, double>> Ring(Satellites.size());
        for (uint32_t R = 0; R < Q.Races; ++R) {
            const int32_t Race = static_cast<int32_t>(R + 1);
            Add(HomeX[R], HomeY[R], Race, First);
            bool Placed = Satellites.empty();
            for (int Try = 0; Try < PhaseTries && !Placed; ++Try) {
                const double Phase = Random.Unit() * TwoPi;
                Placed = true;
                for (size_t K = 0; K < Satellites.size() && Placed; ++K) {
                    const double Angle = Phase + TwoPi * K / Satellites.size();
                    const double X = Wrap(HomeX[R] + Satellites[K].Distance * std::cos(Angle), S);
                    const double Y = Wrap(HomeY[R] + Satellites[K].Distance * std::sin(Angle), S);
                    Ring[K] = {X, Y};
                    Placed = !Grid.AnyWithin(X, Y, Separation);
                    for (size_t J = 0; J < K && Placed; ++J)
                        Placed = TorusDistance2(X, Y, Ring[J].first, Ring[J].second, S) >=
                                 Separation * Separation;
                }
            }
            if (!Placed)
                return false;
            for (size_t K = 0; K < Satellites.size(); ++K)
                Add(Ring[K].first, Ring[K].second, Race, Satellites[K]);
        }
        return true;
    }

    // Share of the galaxy outside every race's vicinity, estimated by sampling.
    double GapFraction() {
        int Outside = 0;
        for (int I = 0; I < GapSamples; ++I)
            Outside +=
                !Homes->AnyWithin(Random.Unit() * S, Random.Unit() * S, Vicinity * VicinityMargin);
        return static_cast<double>(Outside) / GapSamples;
    }

    // Every race gets the same number of uninhabited planets in its vicinity, each inside
    // its own race's vicinity and outside every other one. The types are dealt from one
    // list in the template's proportions, so two races differ by at most one planet per
    // type, and the resources are then evened out within the types' ranges.
    bool PlaceVicinities(uint32_t PerVicinity, const std::vector<double>& Weights) {
        const uint64_t Total = static_cast<uint64_t>(PerVicinity) * Q.Races;
        VicinityTotals = Apportion(Total, Weights);
        std::vector<int32_t> Dealt;
        Dealt.reserve(Total);
        for (size_t T = 0; T < VicinityTotals.size(); ++T)
            Dealt.insert(Dealt.end(), VicinityTotals[T], static_cast<int32_t>(T + 2));
        std::vector<TSlot> Slots(Total);
        for (uint32_t R = 0; R < Q.Races; ++R)
            for (uint32_t K = 0; K < PerVicinity; ++K) {
                const int32_t PType = Dealt[static_cast<size_t>(K) * Q.Races + R];
                const TPlanetType& Type = Q.Types[PType];
                Slots[static_cast<size_t>(R) * PerVicinity + K] = {
                    PType, 0, DrawInRange(Random, Type.Size), DrawInRange(Random, Type.Res)};
            }
        EvenOutResources(Slots, PerVicinity);
        const double Reach = 0.98 * Vicinity;
        const double Foreign = Vicinity * VicinityMargin;
        for (uint32_t R = 0; R < Q.Races; ++R)
            for (uint32_t K = 0; K < PerVicinity; ++K) {
                bool Placed = false;
                for (int Try = 0; Try < PlanetTries && !Placed; ++Try) {
                    const double Radius = Reach * std::sqrt(Random.Unit());
                    const double Angle = Random.Unit() * TwoPi;
                    const double X = Wrap(HomeX[R] + Radius * std::cos(Angle), S);
                    const double Y = Wrap(HomeY[R] + Radius * std::sin(Angle), S);
                    if (Homes->AnyWithin(X, Y, Foreign, static_cast<int>(R)) ||
                        Grid.AnyWithin(X, Y, Separation))
                        continue;
                    Add(X, Y, 0, Slots[static_cast<size_t>(R) * PerVicinity + K]);
                    Placed = true;
                }
                if (!Placed)
                    return false;
            }
        return true;
    }

    // Moves each race's vicinity resources towards one common total, every planet staying
    // within its type's range; the total is the mean, cut to what every race can reach.
    void EvenOutResources(std::vector<TSlot>& Slots, uint32_t PerVicinity) {
        if (PerVicinity == 0)
            return;
        double Mean = 0, Lowest = 0, Highest = std::numeric_limits<double>::max();
        for (uint32_t R = 0; R < Q.Races; ++R) {
            double Sum = 0, Low = 0, High = 0;
            for (uint32_t K = 0; K < PerVicinity; ++K) {
                const TSlot& Slot = Slots[static_cast<size_t>(R) * PerVicinity + K];
                Sum += Slot.Res;
                Low += Q.Types[Slot.PType].Res.Low;
                High += Q.Types[Slot.PType].Res.High;
            }
            Mean += Sum / Q.Races;
            Lowest = std::max(Lowest, Low);
            Highest = std::min(Highest, High);
        }
        const double Target = Lowest <= Highest ? std::clamp(Mean, Lowest, Highest) : Mean;
        for (uint32_t R = 0; R < Q.Races; ++R) {
            TSlot* Race = &Slots[static_cast<size_t>(R) * PerVicinity];
            double Sum = 0, Room = 0;
            for (uint32_t K = 0; K < PerVicinity; ++K)
                Sum += Race[K].Res;
            const bool Raise = Sum < Target;
            for (uint32_t K = 0; K < PerVicinity; ++K) {
                const TRange& Range = Q.Types[Race[K].PType].Res;
                Room += Raise ? Range.High - Race[K].Res : Race[K].Res - Range.Low;
            }
            if (Room <= 0)
                continue;
            const double Share = std::min(1.0, std::fabs(Target - Sum) / Room);
            for (uint32_t K = 0; K < PerVicinity; ++K) {
                const TRange& Range = Q.Types[Race[K].PType].Res;
                const double Moved =
                    Share * (Raise ? Range.High - Race[K].Res : Race[K].Res - Range.Low);
                Race[K].Res =
                    std::clamp(Race[K].Res + (Raise ? Moved : -Moved), Range.Low, Range.High);
            }
        }
    }

    // The rest, in the gaps between vicinities while there is room, so that no race gains
    // by them; the types keep the template's proportions over the whole map.
    bool PlaceFree(uint32_t Count, uint32_t Free, const std::vector<double>& Weights) {
        std::vector<uint32_t> Shares = Apportion(Free, Weights);
        for (size_t T = 0; T < Shares.size() && T < VicinityTotals.size(); ++T) {
            const uint64_t Used = VicinityTotals[T];
            Shares[T] = Shares[T] > Used ? static_cast<uint32_t>(Shares[T] - Used) : 0;
        }
        uint64_t Sum = 0;
        for (uint32_t Share : Shares)
            Sum += Share;
        while (Sum > Count) // rounding of the vicinity shares
            for (size_t T = 0; T < Shares.size() && Sum > Count; ++T)
                if (Shares[T] > 0) {
                    --Shares[T];
                    --Sum;
                }
        for (size_t T = 0; Sum < Count; T = (T + 1) % Shares.size())
            if (Weights[T] > 0) {
                ++Shares[T];
                ++Sum;
            }
        std::vector<int32_t> Types;
        Types.reserve(Count);
        for (size_t T = 0; T < Shares.size(); ++T)
            Types.insert(Types.end(), Shares[T], static_cast<int32_t>(T + 2));
        const double Foreign = Vicinity * VicinityMargin;
        for (int32_t PType : Types) {
            const TPlanetType& Type = Q.Types[PType];
            const TSlot Slot = {PType, 0, DrawInRange(Random, Type.Size),
                                DrawInRange(Random, Type.Res)};
            bool Placed = false;
            for (int Try = 0; Try < FreeTriesOutside + FreeTriesAnywhere && !Placed; ++Try) {
                const double X = Random.Unit() * S, Y = Random.Unit() * S;
                if (Try < FreeTriesOutside && Homes && Homes->AnyWithin(X, Y, Foreign))
                    continue;
                if (Grid.AnyWithin(X, Y, Separation))
                    continue;
                Add(X, Y, 0, Slot);
                Placed = true;
            }
            if (!Placed)
                return false;
        }
        return true;
    }

    void Add(double X, double Y, int32_t Race, const TSlot& Slot) {
        Grid.Add(X, Y);
        Out.push_back({X, Y, Race, Slot.PType, Slot.Size, Slot.Res});
        Progress.Placed(static_cast<uint32_t>(Out.size()));
    }

    const TGalaxyRequest& Q;
    const TTorusLattice& Lattice;
    TRandom& Random;
    TProgress& Progress;
    std::vector<TPlacedPlanet>& Out;
    double S;
    double Separation;
    TTorusGrid Grid;
    std::unique_ptr<TTorusGrid> Homes;
    std::vector<double> HomeX, HomeY;
    std::vector<uint32_t> VicinityTotals;
    double Vicinity = 0, MinHome = 0, SatelliteLimit = 0;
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
    const TTorusLattice Lattice = BestTorusLattice(Request.Races);
    TGalaxyFigures Local;
    bool Done = false;
    for (int Attempt = 0; Attempt < std::max(Request.Attempts, 1) && !Done; ++Attempt) {
        TRandom Random(Request.Seed + 0x9E3779B97F4A7C15ull * Attempt);
        TBuilder Builder(Request, Lattice, Random, Progress, Out);
        Done = Builder.Run(Local);
    }
    if (!Done)
        Out.clear();
    else if (Figures != nullptr)
        *Figures = Local;
    Progress.Send(ORV_PROGRESS_CLOSE, 0, nullptr);
    return Done;
}
