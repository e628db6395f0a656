#include "SpiralGalaxy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// How a spiral galaxy stays fair.
//
// Four logarithmic arms wind out of a dense core. The races' fairness is measured as for
// every galaxy of the game: a vicinity of half the hexagonal bound sqrt(2 Size^2 /
// (sqrt(3) Races)) around each first home world, and a territory of the points nearer to
// it than to any other.
//  - Up to 128 races the first home worlds lie on the arms, inside the disc: on the ridges
//    while they give every pair room enough, otherwise in lanes across the arms (up to
//    0.9 of an arm's half width). From an even start over the four arms, close pairs are
//    pushed apart and back into their lanes; the widest spacing that every pair keeps is
//    searched for, and taken when the distances to the nearest rivals are alike. The
//    closest two stay at least half the bound apart, or the arms are left.
//  - With more races the home worlds follow a relaxed Poisson-disc pattern over the whole
//    galaxy (random darts, then close pairs pushed apart).
// Either way every race gets the same count in its vicinity (the part of it no other
// vicinity reaches) and in the rest of its territory, as far as the smallest of these gaps
// holds them.
// Inside its territory a race's planets gather where the galaxy is dense (the core, then
// the arms) and stay sparse in the void, and each takes the type of its place: core
// planets in the core, arm planets on the arms, void rocks elsewhere. Resources are then
// evened out per vicinity and per territory within the types' ranges.

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double GalaxyRadius = 0.47; // of the side: the spiral's disc
constexpr double CoreRadius = 0.06;
constexpr double Pitch = 0.5;                         // tan of the arms' pitch angle
constexpr double HomeInner = 0.11, HomeOuter = 0.462; // home worlds on the arms between
constexpr uint32_t MaxArmRaces = 128;
constexpr double LaneWidths[] = {0, 0.45, 0.9}; // of the arm's half width
constexpr double ArmSpacing = 0.6;  // of the hexagonal bound: a narrower lane is good enough
constexpr double HomeSpacing = 0.5; // of the bound: at least, or the arms are left
constexpr int SpacingSteps = 8;
constexpr double MaxRivalVariation = 0.06; // of the distances to the nearest rival
constexpr int SpreadPasses = 100;
constexpr double ArmWidth = 0.04, ArmWidening = 0.15; // half width: ArmWidth + r x widening
constexpr double ArmDensity = 0.06;      // free planets per area on the arms, against the core
constexpr double VoidDensity = 0.006;    // and in the void
constexpr double DartSpacing = 0.65;     // of the hexagonal bound
constexpr double SpreadSpacing = 0.8;    // close home worlds are pushed this far apart
constexpr double SeparationFactor = 0.3; // minimum separation / mean planet spacing
constexpr double SatelliteFactor = 0.35;
constexpr double VicinityMargin = 1.005;
constexpr double BorderMargin = 1e-6;
constexpr int PlanetTries = 3000;
constexpr int DensityProbes = 6;
constexpr int PhaseTries = 32;
constexpr int GapSamples = 4096;

class TRandom { // xoshiro256** seeded by splitmix64: the same galaxy with every compiler
public:
    explicit TRandom(uint64_t Seed) {
        for (uint64_t& Word : State) {
            Seed += 0x9E3779B97F4A7C15ull;
            uint64_t Z = Seed;
            Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
            Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
            Word = Z ^ (Z >> 31);
        }
    }
    uint64_t Next() {
        const uint64_t Result = Rotl(State[1] * 5, 7) * 9;
        const uint64_t T = State[1] << 17;
        State[2] ^= State[0];
        State[3] ^= State[1];
        State[1] ^= State[2];
        State[0] ^= State[3];
        State[2] ^= T;
        State[3] = Rotl(State[3], 45);
        return Result;
    }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    uint64_t Below(uint64_t Bound) { return Next() % Bound; }
    double In(const TSpiralRange& Range) {
        return Range.High > Range.Low ? Range.Low + (Range.High - Range.Low) * Unit() : Range.Low;
    }

private:
    static uint64_t Rotl(uint64_t X, int K) { return (X << K) | (X >> (64 - K)); }
    uint64_t State[4];
};

double Wrap(double V, double Size) {
    V = std::fmod(V, Size);
    if (V < 0)
        V += Size;
    return V < Size ? V : 0.0;
}

double Shortest(double D, double Size) {
    return D > Size / 2 ? D - Size : (D < -Size / 2 ? D + Size : D);
}

double Distance2(double X1, double Y1, double X2, double Y2, double Size) {
    const double Dx = Shortest(X1 - X2, Size), Dy = Shortest(Y1 - Y2, Size);
    return Dx * Dx + Dy * Dy;
}

// Points bucketed in square cells of the torus.
class TGrid {
public:
    TGrid(double ASize, double MinCell, size_t MaxSide) : Size(ASize) {
        Cells = static_cast<int>(std::clamp(std::floor(Size / std::max(MinCell, 1e-300)), 1.0,
                                            static_cast<double>(std::max<size_t>(MaxSide, 1))));
        Cell = Size / Cells;
        Head.assign(static_cast<size_t>(Cells) * Cells, -1);
    }
    int Add(double X, double Y) {
        const int Index = static_cast<int>(Xs.size());
        const size_t C = Bucket(CellOf(X), CellOf(Y));
        Xs.push_back(X);
        Ys.push_back(Y);
        Next.push_back(Head[C]);
        Head[C] = Index;
        return Index;
    }
    // The point no longer counts in any query.
    void Remove(int Index) {
        const size_t Old = Bucket(CellOf(Xs[Index]), CellOf(Ys[Index]));
        for (int* Link = &Head[Old]; *Link >= 0; Link = &Next[*Link])
            if (*Link == Index) {
                *Link = Next[Index];
                break;
            }
    }
    void Move(int Index, double X, double Y) {
        Remove(Index);
        Xs[Index] = X;
        Ys[Index] = Y;
        const size_t C = Bucket(CellOf(X), CellOf(Y));
        Next[Index] = Head[C];
        Head[C] = Index;
    }
    // Calls Visit(Index, Dx, Dy) for each point other than Skip within Radius, with its
    // shortest wrapped offset; stops early when Visit returns true, and returns true then.
    template <typename F> bool Within(double X, double Y, double Radius, int Skip, F Visit) const {
        // Rings that would meet around the torus: every cell once instead.
        const double Wanted = std::ceil(Radius / Cell);
        const bool All = 2 * Wanted + 1 >= Cells;
        const int Rings = All ? 0 : static_cast<int>(Wanted);
        const int Cx = All ? 0 : CellOf(X), Cy = All ? 0 : CellOf(Y);
        const int From = All ? 0 : -Rings, To = All ? Cells - 1 : Rings;
        const double Radius2 = Radius * Radius;
        for (int Dy = From; Dy <= To; ++Dy) {
            const size_t Row = static_cast<size_t>(Around(Cy + Dy)) * Cells;
            for (int Dx = From; Dx <= To; ++Dx)
                for (int I = Head[Row + Around(Cx + Dx)]; I >= 0; I = Next[I]) {
                    if (I == Skip)
                        continue;
                    const double Ox = Shortest(Xs[I] - X, Size), Oy = Shortest(Ys[I] - Y, Size);
                    if (Ox * Ox + Oy * Oy < Radius2 && Visit(I, Ox, Oy))
                        return true;
                }
        }
        return false;
    }
    bool Any(double X, double Y, double Radius, int Skip = -1) const {
        return Within(X, Y, Radius, Skip, [](int, double, double) { return true; });
    }
    double X(int I) const { return Xs[I]; }
    double Y(int I) const { return Ys[I]; }

private:
    int CellOf(double V) const { return std::min(static_cast<int>(V / Cell), Cells - 1); }
    int Around(int C) const { return C < 0 ? C + Cells : (C >= Cells ? C - Cells : C); }
    size_t Bucket(int Cx, int Cy) const { return static_cast<size_t>(Cy) * Cells + Cx; }
    double Size;
    int Cells = 1;
    double Cell = 1;
    std::vector<int> Head, Next;
    std::vector<double> Xs, Ys;
};

// Free planets per unit of area at a place, relative to the arms.
double DensityAt(TSpiralZone Zone) {
    return Zone == TSpiralZone::Core ? 1.0 : (Zone == TSpiralZone::Arm ? ArmDensity : VoidDensity);
}

struct TSums {
    double Sum = 0, Low = 0, High = 0;
};

// The mean of the sums, cut to what every one of them can reach.
double CommonTarget(const std::vector<TSums>& All, bool& Reachable) {
    double Mean = 0, Lowest = 0, Highest = std::numeric_limits<double>::max();
    for (const TSums& S : All) {
        Mean += S.Sum / All.size();
        Lowest = std::max(Lowest, S.Low);
        Highest = std::min(Highest, S.High);
    }
    Reachable = Lowest <= Highest;
    return Reachable ? std::clamp(Mean, Lowest, Highest) : Mean;
}

class TSpiralBuilder {
public:
    TSpiralBuilder(const TSpiralRequest& ARequest, TRandom& ARandom,
                   std::vector<TSpiralPlanet>& AOut)
        : Request(ARequest), Types(ARequest.Template.Types), Random(ARandom), Out(AOut),
          Side(ARequest.Size),
          Separation(SeparationFactor * ARequest.Size /
                     std::sqrt(static_cast<double>(std::max<uint32_t>(ARequest.Planets, 1)))),
          Grid(Side, Separation, static_cast<size_t>(std::sqrt(double(ARequest.Planets))) + 1) {}

    // Arms false: the home worlds spread over the whole galaxy.
    bool Run(bool Arms) {
        Out.clear();
        Out.reserve(Request.Planets);
        const uint64_t PerRace = static_cast<uint64_t>(Request.Template.HomeWorlds) +
                                 std::max(Request.Template.DaughterWorlds, 0);
        const uint32_t Free = static_cast<uint32_t>(Request.Planets - Request.Races * PerRace);
        Progress(ORV_PROGRESS_LINE2, 0, "Placing home worlds");
        if (Request.Races > 0) {
            PlaceHomes(Arms);
            if (!PlaceRaces())
                return false;
        }
        Progress(ORV_PROGRESS_LINE2, 0, "Placing the free planets");
        if (Free > 0 && !(Request.Races > 0 ? PlaceTerritories(Free) : PlaceAnywhere(Free)))
            return false;
        return Out.size() == Request.Planets;
    }

private:
    void Progress(uint32_t Code, int32_t Value, const char* Text) const {
        if (Request.Progress != nullptr)
            Request.Progress(Code, Value, Text);
    }
    void Placed() {
        const auto Percent = static_cast<int32_t>(uint64_t(Out.size()) * 100 /
                                                  std::max<uint32_t>(Request.Planets, 1));
        if (Percent != LastPercent)
            Progress(ORV_PROGRESS_POSITION, LastPercent = Percent, nullptr);
    }
    TSpiralZone ZoneAt(double X, double Y) const { return SpiralZoneAt(X, Y, Side); }

    void PlaceHomes(bool Arms) {
        const uint32_t Races = Request.Races;
        Bound = std::sqrt(2 * Side * Side / (std::sqrt(3.0) * Races));
        Vicinity = Bound / 2;
        Foreign = Vicinity * VicinityMargin;
        HomeX.clear();
        HomeY.clear();
        OnArms = Arms && PlaceHomesOnArms();
        if (!OnArms)
            PlaceHomesInBlueNoise();
        Homes = TGrid(Side, std::max(Foreign, Bound), Races + 1);
        for (uint32_t R = 0; R < Races; ++R)
            Homes.Add(HomeX[R], HomeY[R]);
        MinHome = Side;
        for (uint32_t R = 0; R < Races && Races > 1; ++R) {
            double Nearest2 = std::numeric_limits<double>::infinity();
            for (double Radius = Bound; std::isinf(Nearest2) && Radius < 2 * Side; Radius *= 2)
                Homes.Within(HomeX[R], HomeY[R], Radius, static_cast<int>(R),
                             [&](int, double Dx, double Dy) {
                                 Nearest2 = std::min(Nearest2, Dx * Dx + Dy * Dy);
                                 return false;
                             });
            MinHome = std::min(MinHome, std::sqrt(Nearest2));
        }
        SatelliteLimit = SatelliteFactor * MinHome;
    }

    // Up to MaxArmRaces races the first home worlds lie on the arms: first on the ridges,
    // in lanes across the arms when the ridges are too short. In each lane width the
    // widest spacing that every pair keeps is searched for (halving the interval); a
    // narrower lane wins while it reaches ArmSpacing of the bound. False when no lane
    // reaches HomeSpacing.
    bool PlaceHomesOnArms() {
        const uint32_t Races = Request.Races;
        if (Races > MaxArmRaces)
            return false;
        // The start: the races in random order, spread over the four arms (opposite arms
        // first) and along each, the arms' slots shifted at random.
        std::vector<uint32_t> Order(Races);
        for (uint32_t R = 0; R < Races; ++R)
            Order[R] = R;
        for (size_t I = Order.size(); I > 1; --I)
            std::swap(Order[I - 1], Order[Random.Below(I)]);
        const uint32_t FirstArm = static_cast<uint32_t>(Random.Below(4));
        const uint32_t ArmOrder[4] = {0, 2, 1, 3};
        StartArm.assign(Races, 0);
        StartR.assign(Races, 0);
        StartSide.assign(Races, 0);
        const double Inner = HomeInner * Side, Outer = HomeOuter * Side;
        uint32_t Slot = 0;
        for (uint32_t K = 0; K < 4; ++K) {
            const uint32_t Count = Races / 4 + (K < Races % 4 ? 1 : 0);
            const uint32_t Arm = (ArmOrder[K] + FirstArm) % 4;
            const double Phase = 0.25 + 0.5 * Random.Unit();
            const double Flip = Random.Below(2) == 0 ? 1 : -1;
            for (uint32_t J = 0; J < Count; ++J, ++Slot) {
                StartArm[Order[Slot]] = Arm;
                StartR[Order[Slot]] = Inner + (J + Phase) * (Outer - Inner) / Count;
                StartSide[Order[Slot]] = J % 2 == 0 ? Flip : -Flip;
            }
        }
        // In each lane the widest spacing that every pair keeps is searched for (halving the
        // interval), and kept when the nearest rivals are alike; a narrower lane wins while
        // it reaches ArmSpacing.
        double BestSpacing = 0;
        for (const double Lane : LaneWidths) {
            if (!SpreadOnArms(HomeSpacing * Bound, Lane))
                continue;
            double Low = HomeSpacing * Bound, High = 1.3 * Bound, Reached = 0;
            for (int Step = 0; Step <= SpacingSteps; ++Step) {
                const double Try = Step == 0 ? Low : (Low + High) / 2;
                if (Step > 0 && !SpreadOnArms(Try, Lane)) {
                    High = Try;
                    continue;
                }
                Low = Try;
                if (NearestRivalVariation() > MaxRivalVariation)
                    continue;
                Reached = Try;
                if (Reached > BestSpacing) {
                    BestSpacing = Reached;
                    HomeX = TryX;
                    HomeY = TryY;
                }
            }
            if (Reached >= ArmSpacing * Bound)
                break;
        }
        return BestSpacing >= HomeSpacing * Bound;
    }

    // From the start, pushes every pair of home worlds nearer than Spacing apart, each then
    // back into its arm's lane of Lane x the arm's half width; true when every pair keeps
    // Spacing (to a hair) within SpreadPasses passes.
    bool SpreadOnArms(double Spacing, double Lane) {
        const size_t Races = StartR.size();
        TryX.resize(Races);
        TryY.resize(Races);
        for (size_t R = 0; R < Races; ++R)
            AtArm(StartArm[R], StartR[R], 0.8 * Lane * StartSide[R], TryX[R], TryY[R]);
        const double Keep2 = Spacing * Spacing * (1 - 1e-3);
        for (int Pass = 0; Pass < SpreadPasses; ++Pass) {
            bool Close = false;
            for (size_t R = 0; R < Races; ++R) {
                double Mx = 0, My = 0;
                for (size_t J = 0; J < Races; ++J) {
                    if (J == R)
                        continue;
                    const double Dx = Shortest(TryX[J] - TryX[R], Side),
                                 Dy = Shortest(TryY[J] - TryY[R], Side);
                    const double D2 = Dx * Dx + Dy * Dy;
                    if (D2 >= Spacing * Spacing)
                        continue;
                    Close = Close || D2 < Keep2;
                    const double D = std::sqrt(D2);
                    if (D > 0) {
                        Mx -= Dx * 0.5 * (Spacing - D) / D;
                        My -= Dy * 0.5 * (Spacing - D) / D;
                    }
                }
                if (Mx != 0 || My != 0)
                    IntoLane(TryX[R] + Mx, TryY[R] + My, Lane, TryX[R], TryY[R]);
            }
            if (!Close)
                return true;
        }
        return false;
    }

    // The coefficient of variation of the distance from each trial home world to the
    // nearest other one.
    double NearestRivalVariation() const {
        const size_t Races = TryX.size();
        if (Races < 2)
            return 0;
        double Sum = 0, Square = 0;
        for (size_t R = 0; R < Races; ++R) {
            double Nearest2 = std::numeric_limits<double>::infinity();
            for (size_t J = 0; J < Races; ++J)
                if (J != R)
                    Nearest2 =
                        std::min(Nearest2, Distance2(TryX[R], TryY[R], TryX[J], TryY[J], Side));
            const double Nearest = std::sqrt(Nearest2);
            Sum += Nearest;
            Square += Nearest * Nearest;
        }
        const double Mean = Sum / Races;
        return std::sqrt(std::max(0.0, Square / Races - Mean * Mean)) / Mean;
    }

    // The point Across x the arm's half width off the ridge of arm Arm, R from the centre.
    void AtArm(uint32_t Arm, double R, double Across, double& X, double& Y) const {
        const double Rs = R / Side;
        const double SinPitch = Pitch / std::sqrt(1 + Pitch * Pitch);
        const double Angle = Arm * std::numbers::pi / 2 + std::log(Rs / CoreRadius) / Pitch +
                             Across * (ArmWidth + ArmWidening * Rs) / (Rs * SinPitch);
        X = Side / 2 + R * std::cos(Angle);
        Y = Side / 2 + R * std::sin(Angle);
    }

    // The point of an arm's lane nearest to (X, Y), near enough: its distance from the
    // centre kept between HomeInner and HomeOuter, then its offset from the nearest ridge
    // at that distance cut to Lane x the arm's half width.
    void IntoLane(double X, double Y, double Lane, double& LaneX, double& LaneY) const {
        const double Dx = X / Side - 0.5, Dy = Y / Side - 0.5;
        const double R = std::clamp(std::hypot(Dx, Dy), HomeInner, HomeOuter);
        const double Ridge = std::log(R / CoreRadius) / Pitch;
        const double Quarter = std::numbers::pi / 2;
        double Off = std::atan2(Dy, Dx) - Ridge;
        Off -= Quarter * std::floor(Off / Quarter + 0.5);
        const double SinPitch = Pitch / std::sqrt(1 + Pitch * Pitch);
        const double Most = Lane * (ArmWidth + ArmWidening * R) / (R * SinPitch);
        const double Angle = std::atan2(Dy, Dx) - Off + std::clamp(Off, -Most, Most);
        LaneX = Side * (0.5 + R * std::cos(Angle));
        LaneY = Side * (0.5 + R * std::sin(Angle));
    }

    // Too many races for the arms: a relaxed Poisson-disc pattern over the whole galaxy
    // (random darts, then close pairs pushed apart until none is nearer than the spread
    // distance), so that every vicinity keeps room of its own; the spiral then shows in the
    // free planets alone.
    void PlaceHomesInBlueNoise() {
        const uint32_t Races = Request.Races;
        double Distance = DartSpacing * Bound;
        while (HomeX.size() < Races) {
            TGrid Darts(Side, Distance, Races + 1);
            for (size_t I = 0; I < HomeX.size(); ++I)
                Darts.Add(HomeX[I], HomeY[I]);
            for (uint64_t Try = 0; Try < 40ull * Races && HomeX.size() < Races; ++Try) {
                const double X = Random.Unit() * Side, Y = Random.Unit() * Side;
                if (Darts.Any(X, Y, Distance))
                    continue;
                Darts.Add(X, Y);
                HomeX.push_back(X);
                HomeY.push_back(Y);
            }
            Distance *= 0.9;
        }
        const double Spread = SpreadSpacing * Bound, Trigger = 0.97 * Spread;
        TGrid Near(Side, Spread, Races + 1);
        for (uint32_t R = 0; R < Races; ++R)
            Near.Add(HomeX[R], HomeY[R]);
        // Later passes look only at the sites that moved and their neighbours.
        std::vector<uint32_t> Active(Races), Next;
        std::vector<char> Marked(Races, 0);
        for (uint32_t R = 0; R < Races; ++R)
            Active[R] = R;
        for (int Pass = 0; Pass < 200 && Races > 1 && !Active.empty(); ++Pass) {
            Next.clear();
            auto Mark = [&](uint32_t R) {
                if (!Marked[R]) {
                    Marked[R] = 1;
                    Next.push_back(R);
                }
            };
            for (uint32_t R : Active) {
                double Mx = 0, My = 0;
                Near.Within(HomeX[R], HomeY[R], Trigger, static_cast<int>(R),
                            [&](int, double Dx, double Dy) {
                                const double D = std::sqrt(Dx * Dx + Dy * Dy);
                                if (D > 0) {
                                    Mx -= Dx * 0.5 * (Spread - D) / D;
                                    My -= Dy * 0.5 * (Spread - D) / D;
                                }
                                return false;
                            });
                if (Mx == 0 && My == 0)
                    continue;
                // Gauss-Seidel: the next site sees the move.
                HomeX[R] = Wrap(HomeX[R] + Mx, Side);
                HomeY[R] = Wrap(HomeY[R] + My, Side);
                Near.Move(static_cast<int>(R), HomeX[R], HomeY[R]);
                Mark(R);
                Near.Within(HomeX[R], HomeY[R], Spread, static_cast<int>(R),
                            [&](int J, double, double) {
                                Mark(static_cast<uint32_t>(J));
                                return false;
                            });
            }
            std::sort(Next.begin(), Next.end());
            for (uint32_t R : Next)
                Marked[R] = 0;
            Active.swap(Next);
        }
    }

    double SatelliteDistance(const TSpiralRange& Range) {
        const double Floor = std::min(1.5 * Separation, SatelliteLimit);
        return std::clamp(Random.In(Range), Floor, SatelliteLimit);
    }

    // Home and daughter worlds: every race the same sizes, resources and distances.
    bool PlaceRaces() {
        struct TSlot {
            int32_t PType;
            double Distance, Size, Res;
        };
        const TSlot First = {0, 0, Random.In(Types[0].Size), Random.In(Types[0].Res)};
        std::vector<TSlot> Ring;
        for (int I = 1; I < Request.Template.HomeWorlds; ++I)
            Ring.push_back({0, SatelliteDistance(Request.Template.HomeDistance),
                            Random.In(Types[0].Size), Random.In(Types[0].Res)});
        for (int I = 0; I < Request.Template.DaughterWorlds; ++I)
            Ring.push_back({1, SatelliteDistance(Request.Template.DaughterDistance),
                            Random.In(Types[1].Size), Random.In(Types[1].Res)});
        std::vector<std::pair<double, double>> At(Ring.size());
        for (uint32_t R = 0; R < Request.Races; ++R) {
            const auto Race = static_cast<int32_t>(R + 1);
            Add(HomeX[R], HomeY[R], Race, 0, First.Size, First.Res);
            bool Fits = Ring.empty();
            for (int Try = 0; Try < PhaseTries && !Fits; ++Try) {
                const double Phase = Random.Unit() * TwoPi;
                Fits = true;
                for (size_t K = 0; K < Ring.size() && Fits; ++K) {
                    const double Angle = Phase + TwoPi * K / Ring.size();
                    At[K] = {Wrap(HomeX[R] + Ring[K].Distance * std::cos(Angle), Side),
                             Wrap(HomeY[R] + Ring[K].Distance * std::sin(Angle), Side)};
                    Fits = !Grid.Any(At[K].first, At[K].second, Separation);
                    for (size_t J = 0; J < K && Fits; ++J)
                        Fits = Distance2(At[K].first, At[K].second, At[J].first, At[J].second,
                                         Side) >= Separation * Separation;
                }
            }
            if (!Fits)
                return false;
            for (size_t K = 0; K < Ring.size(); ++K)
                Add(At[K].first, At[K].second, Race, Ring[K].PType, Ring[K].Size, Ring[K].Res);
        }
        return true;
    }

    // A free point of race R's territory: in its vicinity and no other (Near), or outside
    // every vicinity. Drawn evenly around the home world, then kept by the density of its
    // place, so that the planets gather in the core and on the arms.
    bool FindPoint(uint32_t R, bool Near, double& X, double& Y) {
        const double Inner = Near ? 0 : Foreign, Outer = Near ? 0.995 * Vicinity : Reach;
        if (Outer <= Inner)
            return false;
        // Home worlds on the arms have territories of any shape, reaching into the empty
        // corners: their points are drawn in the territory itself. Elsewhere a ring around
        // the home world holds it closely.
        const bool InCell = OnArms && !Near;
        if (InCell && CellOf != R)
            MapCell(R);
        auto Draw = [&] {
            if (InCell && !Fan.empty()) {
                const double Pick = Random.Unit() * Fan.back();
                const size_t T = static_cast<size_t>(
                    std::upper_bound(Fan.begin(), Fan.end(), Pick) - Fan.begin());
                const TPoint& B = Cell[std::min(T, Fan.size() - 1) + 1];
                const TPoint& C = Cell[std::min(T, Fan.size() - 1) + 2];
                double U = Random.Unit(), V = Random.Unit();
                if (U + V > 1) {
                    U = 1 - U;
                    V = 1 - V;
                }
                X = Wrap(HomeX[R] + Cell[0].X + U * (B.X - Cell[0].X) + V * (C.X - Cell[0].X),
                         Side);
                Y = Wrap(HomeY[R] + Cell[0].Y + U * (B.Y - Cell[0].Y) + V * (C.Y - Cell[0].Y),
                         Side);
                return;
            }
            const double Radius =
                std::sqrt(Inner * Inner + Random.Unit() * (Outer * Outer - Inner * Inner));
            const double Angle = Random.Unit() * TwoPi;
            X = Wrap(HomeX[R] + Radius * std::cos(Angle), Side);
            Y = Wrap(HomeY[R] + Radius * std::sin(Angle), Side);
        };
        // The densest place around the home world scales the density, so that a race in
        // the void does not draw most of its points in vain.
        double& Densest = (Near ? NearDensest : GapDensest)[R];
        if (Densest == 0) {
            // The core is small: found by its distance rather than by probing.
            const double FromCentre =
                std::sqrt(Distance2(HomeX[R], HomeY[R], Side / 2, Side / 2, Side));
            Densest =
                FromCentre - (InCell ? CellReach : Outer) <= CoreRadius * Side ? 1.0 : VoidDensity;
            for (int Probe = 0; Probe < DensityProbes; ++Probe) {
                Draw();
                Densest = std::max(Densest, DensityAt(ZoneAt(X, Y)));
            }
        }
        // The other home worlds that could be nearer to a point drawn, as offsets: gathered
        // once per race, so that a try looks at a short list instead of the grid.
        const double Farthest = InCell ? CellReach : Outer;
        if (NeighboursOf != R || NeighboursNear != Near) {
            NeighboursOf = R;
            NeighboursNear = Near;
            Neighbours.clear();
            Homes.Within(HomeX[R], HomeY[R], Farthest + std::max(Farthest, Foreign) + Side * 1e-5,
                         static_cast<int>(R), [&](int, double Dx, double Dy) {
                             Neighbours.push_back({Dx, Dy});
                             return false;
                         });
        }
        const double Margin = BorderMargin * Side;
        // When the densest place lies where no point may go, the rest is drawn in vain:
        // after PlanetTries the scale falls towards the void's.
        for (;;) {
            for (int Try = 0; Try < PlanetTries; ++Try) {
                Draw();
                // In the vicinity: no other home world within the vicinity's reach. Outside:
                // no home world at all within it, and none other nearer than its own (by a
                // margin that rounding the coordinates cannot cross).
                const double Dx = Shortest(X - HomeX[R], Side), Dy = Shortest(Y - HomeY[R], Side);
                const double Own = std::sqrt(Dx * Dx + Dy * Dy);
                if (!Near && Own < Foreign)
                    continue;
                const double Keep = Near ? Foreign : Own + Margin;
                bool Taken = false;
                for (const TPoint& N : Neighbours)
                    if (Distance2(Dx, Dy, N.X, N.Y, Side) < Keep * Keep) {
                        Taken = true;
                        break;
                    }
                if (Taken || Grid.Any(X, Y, Separation))
                    continue;
                if (Random.Unit() * Densest >= DensityAt(ZoneAt(X, Y)))
                    continue;
                return true;
            }
            if (Densest <= VoidDensity)
                return false;
            Densest = std::max(VoidDensity, Densest / 10);
        }
    }

    // Race R's territory as a polygon of offsets from its first home world: the square of
    // the galaxy around it cut by the bisectors to the home worlds near enough to matter;
    // Fan holds the running areas of the triangles from its first corner.
    void MapCell(uint32_t R) {
        CellOf = R;
        std::vector<TPoint> Near, Work;
        for (double Radius = 2 * Bound;; Radius *= 2) {
            Near.clear();
            Homes.Within(HomeX[R], HomeY[R], Radius, static_cast<int>(R),
                         [&](int, double Dx, double Dy) {
                             // With few races a home world's other copies around the
                             // torus cut the territory too.
                             for (int Ix = -1; Ix <= 1; ++Ix)
                                 for (int Iy = -1; Iy <= 1; ++Iy)
                                     Near.push_back({Dx + Ix * Side, Dy + Iy * Side});
                             return false;
                         });
            std::sort(Near.begin(), Near.end(), [](const TPoint& A, const TPoint& B) {
                return A.X * A.X + A.Y * A.Y < B.X * B.X + B.Y * B.Y;
            });
            const double Half = std::min(Radius / 2, Side / 2);
            Cell = {{-Half, -Half}, {Half, -Half}, {Half, Half}, {-Half, Half}};
            double Reach2 = 2 * Half * Half;
            for (const TPoint& N : Near) {
                if (N.X * N.X + N.Y * N.Y > 4 * Reach2)
                    break; // its bisector lies beyond every corner
                const double Limit = (N.X * N.X + N.Y * N.Y) / 2;
                Work.clear();
                for (size_t I = 0; I < Cell.size(); ++I) {
                    const TPoint& A = Cell[I];
                    const TPoint& B = Cell[(I + 1) % Cell.size()];
                    const double Sa = A.X * N.X + A.Y * N.Y - Limit,
                                 Sb = B.X * N.X + B.Y * N.Y - Limit;
                    if (Sa <= 0)
                        Work.push_back(A);
                    if ((Sa < 0 && Sb > 0) || (Sa > 0 && Sb < 0)) {
                        const double T = Sa / (Sa - Sb);
                        Work.push_back({A.X + T * (B.X - A.X), A.Y + T * (B.Y - A.Y)});
                    }
                }
                Cell.swap(Work);
                Reach2 = 0;
                for (const TPoint& P : Cell)
                    Reach2 = std::max(Reach2, P.X * P.X + P.Y * P.Y);
            }
            if (4 * Reach2 < Radius * Radius || Half >= Side / 2)
                break;
        }
        CellReach = 0;
        for (const TPoint& P : Cell)
            CellReach = std::max(CellReach, std::sqrt(P.X * P.X + P.Y * P.Y));
        Fan.clear();
        double Area = 0;
        for (size_t I = 1; I + 1 < Cell.size(); ++I) {
            Area += std::fabs((Cell[I].X - Cell[0].X) * (Cell[I + 1].Y - Cell[0].Y) -
                              (Cell[I + 1].X - Cell[0].X) * (Cell[I].Y - Cell[0].Y)) /
                    2;
            Fan.push_back(Area);
        }
    }

    // How far a territory reaches, and the share of the galaxy outside every vicinity,
    // from samples.
    void SampleGaps() {
        int Outside = 0;
        double Farthest2 = 0;
        for (int I = 0; I < GapSamples; ++I) {
            const double X = Random.Unit() * Side, Y = Random.Unit() * Side;
            if (Homes.Any(X, Y, Foreign))
                continue;
            ++Outside;
            double Nearest2 = std::numeric_limits<double>::infinity();
            for (double Radius = Bound; std::isinf(Nearest2) && Radius < 2 * Side; Radius *= 2)
                Homes.Within(X, Y, Radius, -1, [&](int, double Dx, double Dy) {
                    Nearest2 = std::min(Nearest2, Dx * Dx + Dy * Dy);
                    return false;
                });
            Farthest2 = std::max(Farthest2, Nearest2);
        }
        GapShare = static_cast<double>(Outside) / GapSamples;
        Reach = std::max(1.05 * std::sqrt(Farthest2), Foreign);
    }

    // Every territory the same number of free planets up to one, the same number in every
    // vicinity; the gaps between the vicinities get the same number per race as far as the
    // poorest gap holds them, the vicinities the rest. Races with one planet more (chosen at
    // random) keep it in their gap when there is room.
    bool PlaceTerritories(uint32_t Free) {
        const uint32_t Races = Request.Races, PerRace = Free / Races, Extras = Free % Races;
        SampleGaps();
        NearDensest.assign(Races, 0);
        GapDensest.assign(Races, 0);
        std::vector<uint32_t> Order(Races);
        for (uint32_t R = 0; R < Races; ++R)
            Order[R] = R;
        for (size_t I = Order.size(); I > 1; --I)
            std::swap(Order[I - 1], Order[Random.Below(I)]);
        std::vector<uint32_t> Extra(Races, 0);
        for (uint32_t K = 0; K < Extras; ++K)
            Extra[Order[K]] = 1;
        const auto GapWish =
            std::min<uint32_t>(PerRace, static_cast<uint32_t>(std::llround(PerRace * GapShare)));
        std::vector<std::vector<std::pair<double, int>>> Gap(Races); // X, grid index
        std::vector<std::vector<double>> GapY(Races);
        uint32_t Common = GapWish;
        for (uint32_t R = 0; R < Races; ++R) {
            double X = 0, Y = 0;
            while (Gap[R].size() < Common + Extra[R] && FindPoint(R, false, X, Y)) {
                Gap[R].push_back({X, Grid.Add(X, Y)});
                GapY[R].push_back(Y);
            }
            Common = std::min<uint32_t>(
                Common,
                static_cast<uint32_t>(Gap[R].size() - std::min<size_t>(Gap[R].size(), Extra[R])));
        }
        // Races keep Common gap points, one more for a planet more; the rest goes back.
        for (uint32_t R = 0; R < Races; ++R) {
            const size_t Kept = std::min<size_t>(Gap[R].size(), Common + Extra[R]);
            for (size_t K = Kept; K < Gap[R].size(); ++K)
                Grid.Remove(Gap[R][K].second);
            Gap[R].resize(Kept);
        }
        // The vicinities, then every race's planets in one run of Out: vicinity first.
        std::vector<std::vector<std::pair<double, double>>> Near(Races);
        for (uint32_t R = 0; R < Races; ++R) {
            const size_t Wanted = PerRace + Extra[R] - Gap[R].size();
            double X = 0, Y = 0;
            while (Near[R].size() < Wanted) {
                if (!FindPoint(R, true, X, Y))
                    return false; // another attempt draws other home worlds
                Grid.Add(X, Y);
                Near[R].push_back({X, Y});
            }
        }
        std::vector<size_t> Start(Races + 1), Far(Races);
        for (uint32_t R = 0; R < Races; ++R) {
            Start[R] = Out.size();
            for (const auto& [X, Y] : Near[R])
                AddFree(X, Y);
            Far[R] = Out.size();
            for (size_t K = 0; K < Gap[R].size(); ++K)
                AddFree(Gap[R][K].first, GapY[R][K]);
        }
        Start[Races] = Out.size();
        EvenOutResources(Start, Far);
        return true;
    }

    // Moves the resources of Out[Begin, End) towards Target within their types' ranges;
    // gives the sum reached.
    double MoveResources(size_t Begin, size_t End, double Target) {
        double Sum = 0, Room = 0;
        for (size_t I = Begin; I < End; ++I)
            Sum += Out[I].Res;
        const bool Raise = Sum < Target;
        for (size_t I = Begin; I < End; ++I) {
            const TSpiralRange& Range = Types[Out[I].PType].Res;
            Room += Raise ? Range.High - Out[I].Res : Out[I].Res - Range.Low;
        }
        if (Room <= 0)
            return Sum;
        const double Share = std::min(1.0, std::fabs(Target - Sum) / Room);
        double Reached = 0;
        for (size_t I = Begin; I < End; ++I) {
            const TSpiralRange& Range = Types[Out[I].PType].Res;
            const double Moved = Share * (Raise ? Range.High - Out[I].Res : Out[I].Res - Range.Low);
            Out[I].Res = std::clamp(Out[I].Res + (Raise ? Moved : -Moved), Range.Low, Range.High);
            Reached += Out[I].Res;
        }
        return Reached;
    }

    // One total for every territory and within it one for every vicinity, as far as the
    // ranges allow; when both cannot hold, the territory's wins.
    void EvenOutResources(const std::vector<size_t>& Start, const std::vector<size_t>& Far) {
        const uint32_t Races = Request.Races;
        std::vector<TSums> Near(Races), Gap(Races), Whole(Races);
        for (uint32_t R = 0; R < Races; ++R)
            for (size_t I = Start[R]; I < Start[R + 1]; ++I) {
                const TSpiralRange& Range = Types[Out[I].PType].Res;
                for (TSums* S : {I < Far[R] ? &Near[R] : &Gap[R], &Whole[R]}) {
                    S->Sum += Out[I].Res;
                    S->Low += Range.Low;
                    S->High += Range.High;
                }
            }
        bool NearReachable = false, GapReachable = false, Unused = false;
        const double NearTotal = CommonTarget(Near, NearReachable);
        const double GapTotal = CommonTarget(Gap, GapReachable);
        const double Total =
            NearReachable && GapReachable ? NearTotal + GapTotal : CommonTarget(Whole, Unused);
        for (uint32_t R = 0; R < Races; ++R) {
            const double GapReached = MoveResources(
                Far[R], Start[R + 1], std::clamp(Total - NearTotal, Gap[R].Low, Gap[R].High));
            MoveResources(Start[R], Far[R], Total - GapReached);
        }
    }

    bool PlaceAnywhere(uint32_t Count) {
        for (uint32_t K = 0; K < Count; ++K) {
            bool Found = false;
            for (int Try = 0; Try < 20 * PlanetTries && !Found; ++Try) {
                const double X = Random.Unit() * Side, Y = Random.Unit() * Side;
                if (Random.Unit() >= DensityAt(ZoneAt(X, Y)) || Grid.Any(X, Y, Separation))
                    continue;
                AddFree(X, Y, false);
                Found = true;
            }
            if (!Found)
                return false;
        }
        return true;
    }

    void AddFree(double X, double Y, bool InGrid = true) {
        const int32_t PType = SpiralTypeAt(X, Y, Side, Types.size());
        Add(X, Y, 0, PType, Random.In(Types[PType].Size), Random.In(Types[PType].Res), InGrid);
    }

    // Free planets of races are in the grid already.
    void Add(double X, double Y, int32_t Race, int32_t PType, double Size, double Res,
             bool InGrid = false) {
        if (!InGrid)
            Grid.Add(X, Y);
        Out.push_back({X, Y, Race, PType, Size, Res});
        Placed();
    }

    const TSpiralRequest& Request;
    const std::vector<TSpiralType>& Types;
    TRandom& Random;
    std::vector<TSpiralPlanet>& Out;
    double Side, Separation;
    TGrid Grid;
    TGrid Homes{1, 1, 1};
    std::vector<double> HomeX, HomeY;
    std::vector<double> StartR, StartSide, TryX, TryY; // PlaceHomesOnArms's start and trials
    std::vector<uint32_t> StartArm;
    double Bound = 0, Vicinity = 0, Foreign = 0, MinHome = 0, SatelliteLimit = 0;
    double GapShare = 0, Reach = 0;
    bool OnArms = false;
    struct TPoint {
        double X, Y;
    };
    std::vector<TPoint> Cell;       // MapCell's polygon, of race CellOf
    double CellReach = 0;           // its farthest corner
    std::vector<TPoint> Neighbours; // FindPoint's home worlds around race NeighboursOf
    uint32_t NeighboursOf = UINT32_MAX;
    bool NeighboursNear = false;
    std::vector<double> Fan;
    uint32_t CellOf = UINT32_MAX;
    std::vector<double> NearDensest, GapDensest; // per race, 0 until probed
    int32_t LastPercent = -1;
};

} // namespace

TSpiralZone SpiralZoneAt(double X, double Y, double Size) {
    const double Dx = X / Size - 0.5, Dy = Y / Size - 0.5;
    const double R = std::sqrt(Dx * Dx + Dy * Dy);
    if (R <= CoreRadius)
        return TSpiralZone::Core;
    if (R > GalaxyRadius)
        return TSpiralZone::Void;
    // The arms' angle at this radius; four arms a quarter turn apart.
    const double Ridge = std::log(R / CoreRadius) / Pitch;
    const double Quarter = std::numbers::pi / 2;
    double Off = std::atan2(Dy, Dx) - Ridge;
    Off -= Quarter * std::floor(Off / Quarter + 0.5); // -Quarter/2..Quarter/2
    const double Across = R * std::fabs(Off) * Pitch / std::sqrt(1 + Pitch * Pitch);
    return Across <= ArmWidth + ArmWidening * R ? TSpiralZone::Arm : TSpiralZone::Void;
}

int32_t SpiralTypeAt(double X, double Y, double Size, size_t TypeCount) {
    const TSpiralZone Zone = SpiralZoneAt(X, Y, Size);
    const int32_t Wanted = Zone == TSpiralZone::Core ? 2 : (Zone == TSpiralZone::Arm ? 3 : 4);
    return std::min<int32_t>(Wanted, static_cast<int32_t>(TypeCount) - 1);
}

const char* CheckSpiralRequest(const TSpiralRequest& Request) {
    const TSpiralTemplate& T = Request.Template;
    if (Request.Planets > ORV_MAX_PLANETS)
        return "more planets than the table holds";
    if (Request.Races > ORV_MAX_RACES)
        return "more than 10000 races";
    if (!std::isfinite(Request.Size) || !(Request.Size > 0))
        return "bad galaxy size";
    if (T.Types.size() < 2)
        return "the template has fewer than two planet types";
    if (Request.Races > 0 && (T.HomeWorlds < 1 || T.DaughterWorlds < 0))
        return "the template gives races no home world";
    const uint64_t Needed =
        uint64_t{Request.Races} * (static_cast<uint64_t>(std::max(T.HomeWorlds, 0)) +
                                   static_cast<uint64_t>(std::max(T.DaughterWorlds, 0)));
    if (Needed > Request.Planets)
        return "fewer planets than the races need";
    if (Needed < Request.Planets && T.Types.size() < 3)
        return "the template has no type for free planets";
    if (Request.Planets > 0 &&
        SeparationFactor * Request.Size / std::sqrt(static_cast<double>(Request.Planets)) < 0.01)
        return "the galaxy is too small for so many planets";
    return nullptr;
}

bool BuildSpiral(const TSpiralRequest& Request, std::vector<TSpiralPlanet>& Out) {
    Out.clear();
    if (CheckSpiralRequest(Request) != nullptr)
        return false;
    auto Send = [&](uint32_t Code, int32_t Value, const char* Text) {
        if (Request.Progress != nullptr)
            Request.Progress(Code, Value, Text);
    };
    Send(ORV_PROGRESS_SHOW, 0, nullptr);
    Send(ORV_PROGRESS_LINE1, 0, "Generating a spiral galaxy");
    Send(ORV_PROGRESS_MAXIMUM, 100, nullptr);
    bool Done = false;
    for (int Attempt = 0; Attempt < std::max(Request.Attempts, 1) && !Done; ++Attempt) {
        TRandom Random(Request.Seed + 0x9E3779B97F4A7C15ull * Attempt);
        TSpiralBuilder Builder(Request, Random, Out);
        // The last of several attempts spreads the home worlds over the galaxy, where the
        // arms could not carry every race's planets.
        Done = Builder.Run(Attempt == 0 || Attempt + 1 < Request.Attempts);
    }
    if (!Done)
        Out.clear();
    Send(ORV_PROGRESS_CLOSE, 0, nullptr);
    return Done;
}
