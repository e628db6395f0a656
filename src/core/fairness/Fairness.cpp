#include "core/fairness/Fairness.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"

namespace {

// Wrapped squared distance on the torus of side Size, for any finite coordinates.
// Inlined: it is the inner loop of every query.
[[gnu::always_inline]] inline double Distance2(double X1, double Y1, double X2, double Y2,
                                               double Size) {
    double Dx = std::fabs(X1 - X2), Dy = std::fabs(Y1 - Y2);
    if (Dx >= Size)
        Dx = std::fmod(Dx, Size);
    if (Dy >= Size)
        Dy = std::fmod(Dy, Size);
    Dx = std::min(Dx, Size - Dx);
    Dy = std::min(Dy, Size - Dy);
    return Dx * Dx + Dy * Dy;
}

// V folded into [0, Size).
double Folded(double V, double Size) {
    if (V >= 0 && V < Size)
        return V;
    V = std::fmod(V, Size);
    if (V < 0)
        V += Size;
    return V < Size ? V : 0.0;
}

bool Usable(double X, double Y) {
    return std::isfinite(X) && std::isfinite(Y);
}

// Above this share of changed planets a whole computation is cheaper than following them.
constexpr uint32_t WholeMapShare = 4;

// The races that get a row: RaceCount's, but none beyond the last home world's race once
// past the 10,000 a generation makes (a race without a home world has no figures), and
// none that can own no planet. A race count of billions read from a file costs nothing.
uint32_t TabledRaces(const TPlanetRecord* Table, uint32_t Count, uint32_t Races) {
    uint32_t Highest = MaxRaces;
    for (uint32_t I = 0; I < Count; ++I) {
        const int32_t Race = Table[I].Race;
        if (Table[I].PType == 0 && Race > 0 && static_cast<uint32_t>(Race) <= MaxOwningRaces)
            Highest = std::max(Highest, static_cast<uint32_t>(Race));
    }
    return std::min(Races, Highest);
}

} // namespace

// What the last refresh saw of a planet: what its figures depend on.
struct TFairness::TSeen {
    double X, Y, Res;
    int32_t Race, PType;
    bool operator==(const TSeen&) const = default;
};

// The home worlds bucketed in square cells of at least the vicinity radius (a torus of
// Cells x Cells cells), their positions in arrays ordered by cell.
class TFairness::THomeGrid {
public:
    THomeGrid(const std::vector<TRaceFairness>& Rows, double ASize, double Radius) : Size(ASize) {
        // About one home world per cell: cells of the hexagonal bound (twice the radius).
        Cells = static_cast<int32_t>(std::clamp(std::floor(Size / (2 * Radius)), 1.0, 1024.0));
        Cell = Size / Cells;
        Start.assign(static_cast<size_t>(Cells) * Cells + 1, 0);
        for (const TRaceFairness& Row : Rows)
            if (Row.HasHome())
                ++Start[CellOf(Row.HomeX, Row.HomeY) + 1];
        for (size_t C = 1; C < Start.size(); ++C)
            Start[C] += Start[C - 1];
        std::vector<uint32_t> Next(Start.begin(), Start.end() - 1);
        Homes.resize(Start.back());
        for (const TRaceFairness& Row : Rows)
            if (Row.HasHome())
                Homes[Next[CellOf(Row.HomeX, Row.HomeY)]++] = {Row.HomeX, Row.HomeY, Row.Race};
    }

    // The race whose home world is nearest to (X, Y), the lower race number on a tie (0
    // when there is none; Exclude is left out), with its squared distance in Best; and
    // Visit(race) for every race whose home world lies within Radius, once.
    template <class F>
    uint32_t Nearest(double X, double Y, uint32_t Exclude, double& Best, double Radius,
                     F Visit) const {
        const double Radius2 = Radius * Radius;
        uint32_t Owner = 0;
        Best = INFINITY;
        // Inlined: the innermost loop of every query.
        auto Scan = [&](size_t C, bool Near) __attribute__((always_inline)) {
            for (uint32_t I = Start[C]; I < Start[C + 1]; ++I) {
                const THome& H = Homes[I];
                if (H.Race == Exclude)
                    continue;
                const double D = Distance2(X, Y, H.X, H.Y, Size);
                if (Near && D <= Radius2)
                    Visit(H.Race);
                if (D < Best || (D == Best && H.Race < Owner)) {
                    Best = D;
                    Owner = H.Race;
                }
            }
        };
        if (Cells <= 3) { // the 3 x 3 cells around would meet themselves: all, once
            for (size_t C = 0; C + 1 < Start.size(); ++C)
                Scan(C, true);
            return Owner;
        }
        const int32_t Cx = Column(X), Cy = Column(Y);
        for (int32_t Dy = -1; Dy <= 1; ++Dy)
            for (int32_t Dx = -1; Dx <= 1; ++Dx)
                Scan(Wrapped(Cy + Dy) * Cells + Wrapped(Cx + Dx), true);
        for (int32_t Ring = 2; Ring <= Cells / 2 + 1; ++Ring) {
            // No home world of this ring or beyond is nearer than Ring - 1 cells.
            const double Reach = (Ring - 1) * Cell;
            if (Owner != 0 && Best < Reach * Reach)
                break;
            for (int32_t Dy = -Ring; Dy <= Ring; ++Dy) {
                const bool Edge = Dy == -Ring || Dy == Ring;
                for (int32_t Dx = -Ring; Dx <= Ring; Dx += Edge ? 1 : 2 * Ring)
                    Scan(Wrapped(Cy + Dy) * Cells + Wrapped(Cx + Dx), false);
            }
        }
        return Owner;
    }
    uint32_t Nearest(double X, double Y, uint32_t Exclude, double& Best) const {
        return Nearest(X, Y, Exclude, Best, -1, [](uint32_t) {});
    }

    size_t CellCount() const { return static_cast<size_t>(Cells) * Cells; }
    size_t CellOf(double X, double Y) const {
        return static_cast<size_t>(Column(Y)) * Cells + Column(X);
    }
    // The squared distance from (X, Y) to the nearest point of cell C, a little less so
    // that a point the rounding put in the cell is never nearer.
    double CellDistance2(double X, double Y, size_t C) const {
        const double Slack = Cell * 1e-9;
        auto Axis = [&](double V, int32_t Index) {
            V = Folded(V, Size);
            const double Low = Index * Cell - Slack;
            const double High = Index == Cells - 1 ? Size + Slack : (Index + 1) * Cell + Slack;
            if (V >= Low && V <= High)
                return 0.0;
            auto Around = [&](double A) {
                const double D = std::fabs(V - A);
                return std::min(D, Size - D);
            };
            return std::max(0.0, std::min(Around(Low), Around(High)) - Slack);
        };
        const double Dx = Axis(X, static_cast<int32_t>(C % Cells));
        const double Dy = Axis(Y, static_cast<int32_t>(C / Cells));
        return Dx * Dx + Dy * Dy;
    }

private:
    struct THome {
        double X, Y;
        uint32_t Race;
    };
    int32_t Column(double V) const {
        return std::min(static_cast<int32_t>(Folded(V, Size) / Cell), Cells - 1);
    }
    // C within one turn of the torus either way.
    size_t Wrapped(int32_t C) const {
        return static_cast<size_t>(C < 0 ? C + Cells : C >= Cells ? C - Cells : C);
    }

    double Size;
    int32_t Cells = 1;
    double Cell = 1;
    std::vector<uint32_t> Start; // first entry of each cell in Homes, and the end
    std::vector<THome> Homes;
};

double FairnessVicinityRadius(double Size, uint32_t Races) {
    if (Races == 0)
        return 0;
    return std::sqrt(2 * Size * Size / (std::sqrt(3.0) * Races)) / 2;
}

double CoefficientOfVariation(const std::vector<double>& Values) {
    if (Values.empty())
        return 0;
    double Mean = 0, Square = 0;
    for (double V : Values)
        Mean += V;
    Mean /= static_cast<double>(Values.size());
    for (double V : Values)
        Square += (V - Mean) * (V - Mean);
    return Mean == 0 ? 0 : std::sqrt(Square / static_cast<double>(Values.size())) / Mean;
}

double ValueSpan(const std::vector<double>& Values) {
    if (Values.empty())
        return 0;
    const auto [Low, High] = std::minmax_element(Values.begin(), Values.end());
    return *High - *Low;
}

TFairness::TFairness() = default;
TFairness::~TFairness() = default;

void TFairness::Reset() {
    Rows.clear();
    Totals = {};
    Seen.clear();
    Owner.clear();
    Grid.reset();
    SeenRaces = 0;
    SeenSize = 0;
    Valid = false;
    WholeMap = false;
}

void TFairness::Refresh(const TMapDocument& Doc) {
    if (!Doc.Loaded()) {
        Reset();
        Valid = true;
        return;
    }
    Refresh(Doc.Planets(), Doc.MapPlanetCount(), Doc.RaceCount(), Doc.GalaxySize());
}

void TFairness::Refresh(const TPlanetRecord* Table, uint32_t Count, uint32_t Races, double Size) {
    Count = std::min(Count, MaxPlanets);
    Races = TabledRaces(Table, Count, Races);
    WholeMap = !Valid || Races != SeenRaces || !(Size == SeenSize) || !ComputeChanges(Table, Count);
    if (WholeMap)
        ComputeWhole(Table, Count, Races, Size);
    Summarise();
}

uint32_t TFairness::TerritoryAt(double X, double Y) const {
    if (!Grid || !Usable(X, Y))
        return 0;
    double Best = 0;
    return Grid->Nearest(X, Y, 0, Best);
}

// Planet Index, uninhabited, at (X, Y) with resources Res, counted (Sign 1) or taken out
// (Sign -1) of the vicinities around it, of its territory and of its cell.
void TFairness::AddPlanet(uint32_t Index, double X, double Y, double Res, int Sign) {
    if (!Grid || !Usable(X, Y))
        return;
    double Best = 0;
    const uint32_t R = Grid->Nearest(X, Y, 0, Best, Totals.VicinityRadius, [&](uint32_t Race) {
        TRaceFairness& Row = Rows[Race - 1];
        Row.VicinityPlanets = Sign > 0 ? Row.VicinityPlanets + 1 : Row.VicinityPlanets - 1;
        Row.VicinityResources += Sign * Res;
    });
    // Taken out, the planet leaves the territory it was counted in (the same one, as the
    // home worlds have not moved since).
    Owner[Index] = Sign > 0 ? R : 0;
    if (R != 0) {
        TRaceFairness& Row = Rows[R - 1];
        Row.TerritoryPlanets = Sign > 0 ? Row.TerritoryPlanets + 1 : Row.TerritoryPlanets - 1;
        Row.TerritoryResources += Sign * Res;
    }
    const size_t C = Grid->CellOf(X, Y);
    std::vector<uint32_t>& Cell = PlanetCells[C];
    if (Sign > 0) {
        Slot[Index] = static_cast<uint32_t>(Cell.size());
        Cell.push_back(Index);
        OwnerDistance2[Index] = Best;
        CellReach2[C] = std::max(CellReach2[C], Best);
    } else {
        const uint32_t Last = Cell.back();
        Cell[Slot[Index]] = Last;
        Slot[Last] = Slot[Index];
        Cell.pop_back();
    }
}

void TFairness::ComputeWhole(const TPlanetRecord* Table, uint32_t Count, uint32_t Races,
                             double Size) {
    Rows.assign(Races, {});
    Grid.reset();
    PlanetCells.clear();
    CellReach2.clear();
    Seen.resize(Count);
    Owner.assign(Count, 0);
    Slot.assign(Count, 0);
    OwnerDistance2.assign(Count, 0);
    SeenRaces = Races;
    SeenSize = Size;
    Valid = true;
    for (uint32_t R = 1; R <= Races; ++R)
        Rows[R - 1].Race = R;
    for (uint32_t I = 0; I < Count; ++I) {
        const TPlanetRecord& P = Table[I];
        Seen[I] = {P.X, P.Y, P.Res, P.Race, P.PType};
        if (P.PType == 0 && P.Race > 0 && static_cast<uint32_t>(P.Race) <= Races &&
            !Rows[P.Race - 1].HasHome() && Usable(P.X, P.Y)) {
            TRaceFairness& Row = Rows[P.Race - 1];
            Row.HomeWorld = static_cast<int32_t>(I);
            Row.HomeX = P.X;
            Row.HomeY = P.Y;
        }
    }
    Totals = {};
    if (Races == 0 || !(Size > 0) || !std::isfinite(Size) ||
        std::none_of(Rows.begin(), Rows.end(), [](const TRaceFairness& R) { return R.HasHome(); }))
        return;
    Totals.VicinityRadius = FairnessVicinityRadius(Size, Races);
    Grid = std::make_unique<THomeGrid>(Rows, Size, Totals.VicinityRadius);
    // Each cell's room first: filling them then moves no planet list.
    std::vector<uint32_t> InCell(Grid->CellCount(), 0);
    for (uint32_t I = 0; I < Count; ++I)
        if (Seen[I].Race == 0 && Usable(Seen[I].X, Seen[I].Y))
            ++InCell[Grid->CellOf(Seen[I].X, Seen[I].Y)];
    PlanetCells.resize(Grid->CellCount());
    for (size_t C = 0; C < InCell.size(); ++C)
        PlanetCells[C].reserve(InCell[C] + 4);
    CellReach2.assign(Grid->CellCount(), 0);
    for (TRaceFairness& Row : Rows) {
        if (!Row.HasHome())
            continue;
        double Best = 0;
        if (Grid->Nearest(Row.HomeX, Row.HomeY, Row.Race, Best) != 0)
            Row.NearestRival = std::sqrt(Best);
    }
    for (uint32_t I = 0; I < Count; ++I)
        if (Seen[I].Race == 0)
            AddPlanet(I, Seen[I].X, Seen[I].Y, Seen[I].Res, 1);
}

// A race's home world after an edit: the record and its place.
struct TFairness::THomeChange {
    uint32_t Race;
    int32_t HomeWorld;
    double X, Y;
};

// Follows the planets that changed since the last refresh. False, with nothing changed,
// when so many planets changed that the whole map is cheaper (or the first home world
// comes or the last one goes).
bool TFairness::ComputeChanges(const TPlanetRecord* Table, uint32_t Count) {
    const uint32_t Old = static_cast<uint32_t>(Seen.size());
    // The races whose home world may have changed: a changed record was or is a home world.
    std::vector<uint32_t> HomeRaces;
    std::vector<uint32_t> Place(SeenRaces + 1, 0); // 1 + index in HomeRaces, 0 when none
    auto Note = [&](int32_t Race, int32_t PType) {
        if (PType == 0 && Race > 0 && static_cast<uint32_t>(Race) <= SeenRaces &&
            Place[Race] == 0) {
            HomeRaces.push_back(static_cast<uint32_t>(Race));
            Place[Race] = static_cast<uint32_t>(HomeRaces.size());
        }
    };
    const uint32_t Most = Count / WholeMapShare + 16;
    std::vector<uint32_t> Changed;
    for (uint32_t I = 0; I < std::min(Count, Old); ++I) {
        const TPlanetRecord& P = Table[I];
        const TSeen& S = Seen[I];
        // Bitwise for the coordinates: a NaN that stays NaN is no change.
        if (P.Race == S.Race && P.PType == S.PType && std::memcmp(&P.X, &S.X, sizeof S.X) == 0 &&
            std::memcmp(&P.Y, &S.Y, sizeof S.Y) == 0 &&
            std::memcmp(&P.Res, &S.Res, sizeof S.Res) == 0)
            continue;
        Note(P.Race, P.PType);
        Note(S.Race, S.PType);
        Changed.push_back(I);
        if (Changed.size() > Most)
            return false;
    }
    for (uint32_t I = Count; I < Old; ++I)
        Note(Seen[I].Race, Seen[I].PType);
    for (uint32_t I = Old; I < Count; ++I)
        Note(Table[I].Race, Table[I].PType);
    if (Changed.size() + (Count > Old ? Count - Old : Old - Count) > Most)
        return false;

    // The home worlds of those races now: their first usable home world in table order.
    std::vector<THomeChange> Homes(HomeRaces.size());
    for (size_t H = 0; H < HomeRaces.size(); ++H)
        Homes[H] = {HomeRaces[H], -1, 0, 0};
    for (uint32_t I = 0, Found = 0; I < Count && Found < Homes.size(); ++I) {
        const TPlanetRecord& P = Table[I];
        if (P.PType != 0 || P.Race <= 0 || static_cast<uint32_t>(P.Race) > SeenRaces)
            continue;
        const uint32_t H = Place[P.Race];
        if (H != 0 && Homes[H - 1].HomeWorld < 0 && Usable(P.X, P.Y)) {
            Homes[H - 1] = {static_cast<uint32_t>(P.Race), static_cast<int32_t>(I), P.X, P.Y};
            ++Found;
        }
    }
    // Those that moved, came or went; the others at most changed their record.
    std::vector<THomeChange> Moved;
    int64_t HomesAfter = Totals.Races;
    for (const THomeChange& H : Homes) {
        TRaceFairness& Row = Rows[H.Race - 1];
        if (Row.HasHome() == (H.HomeWorld >= 0) &&
            (H.HomeWorld < 0 || (std::memcmp(&Row.HomeX, &H.X, sizeof H.X) == 0 &&
                                 std::memcmp(&Row.HomeY, &H.Y, sizeof H.Y) == 0))) {
            Row.HomeWorld = H.HomeWorld;
            continue;
        }
        HomesAfter += (H.HomeWorld >= 0) - static_cast<int>(Row.HasHome());
        Moved.push_back(H);
    }
    if (!Moved.empty() && (!Grid || HomesAfter <= 0))
        return false;

    for (uint32_t I : Changed)
        if (Seen[I].Race == 0)
            AddPlanet(I, Seen[I].X, Seen[I].Y, Seen[I].Res, -1);
    for (uint32_t I = Count; I < Old; ++I)
        if (Seen[I].Race == 0)
            AddPlanet(I, Seen[I].X, Seen[I].Y, Seen[I].Res, -1);
    Seen.resize(Count);
    Owner.resize(Count, 0);
    Slot.resize(Count, 0);
    OwnerDistance2.resize(Count, 0);
    for (uint32_t I : Changed) {
        const TPlanetRecord& P = Table[I];
        Seen[I] = {P.X, P.Y, P.Res, P.Race, P.PType};
    }
    for (uint32_t I = Old; I < Count; ++I) {
        const TPlanetRecord& P = Table[I];
        Seen[I] = {P.X, P.Y, P.Res, P.Race, P.PType};
    }
    if (!Moved.empty())
        MoveHomes(Moved);
    for (uint32_t I : Changed)
        if (Seen[I].Race == 0)
            AddPlanet(I, Seen[I].X, Seen[I].Y, Seen[I].Res, 1);
    for (uint32_t I = Old; I < Count; ++I)
        if (Seen[I].Race == 0)
            AddPlanet(I, Seen[I].X, Seen[I].Y, Seen[I].Res, 1);
    return true;
}

// Moves the home worlds of Changes to their new places (or takes them away) while the
// planets counted stay: the planets whose territory may change are those of the cells
// around the old and new places that hold a planet at least as far from its own home
// world; the vicinities of the races that moved are counted again; the nearest rivals of
// the races within their nearest rival's distance of an old or new place are looked up
// again.
void TFairness::MoveHomes(const std::vector<THomeChange>& Changes) {
    std::vector<std::pair<double, double>> Places;
    for (const THomeChange& H : Changes) {
        TRaceFairness& Row = Rows[H.Race - 1];
        if (Row.HasHome())
            Places.emplace_back(Row.HomeX, Row.HomeY);
        if (H.HomeWorld >= 0)
            Places.emplace_back(H.X, H.Y);
        Row.HomeWorld = H.HomeWorld;
        Row.HomeX = H.HomeWorld >= 0 ? H.X : 0;
        Row.HomeY = H.HomeWorld >= 0 ? H.Y : 0;
        Row.NearestRival = -1;
        Row.VicinityPlanets = 0;
        Row.VicinityResources = 0;
    }
    Grid = std::make_unique<THomeGrid>(Rows, SeenSize, Totals.VicinityRadius);

    // Territories: every planet of a cell that may hold one whose owner changes.
    for (size_t C = 0; C < PlanetCells.size(); ++C) {
        if (PlanetCells[C].empty())
            continue;
        bool Near = false;
        for (const auto& [X, Y] : Places)
            if (Grid->CellDistance2(X, Y, C) <= CellReach2[C]) {
                Near = true;
                break;
            }
        if (!Near)
            continue;
        double Largest = 0;
        for (uint32_t I : PlanetCells[C]) {
            double Best = 0;
            const uint32_t R = Grid->Nearest(Seen[I].X, Seen[I].Y, 0, Best);
            if (R != Owner[I]) {
                TRaceFairness& From = Rows[Owner[I] - 1];
                --From.TerritoryPlanets;
                From.TerritoryResources -= Seen[I].Res;
                TRaceFairness& To = Rows[R - 1];
                ++To.TerritoryPlanets;
                To.TerritoryResources += Seen[I].Res;
                Owner[I] = R;
            }
            OwnerDistance2[I] = Best;
            Largest = std::max(Largest, Best);
        }
        CellReach2[C] = Largest;
    }

    // Vicinities of the races that moved, from the cells within the radius.
    const double Radius2 = Totals.VicinityRadius * Totals.VicinityRadius;
    for (const THomeChange& H : Changes) {
        if (H.HomeWorld < 0)
            continue;
        TRaceFairness& Row = Rows[H.Race - 1];
        for (size_t C = 0; C < PlanetCells.size(); ++C) {
            if (PlanetCells[C].empty() || Grid->CellDistance2(H.X, H.Y, C) > Radius2)
                continue;
            for (uint32_t I : PlanetCells[C])
                if (Distance2(Seen[I].X, Seen[I].Y, H.X, H.Y, SeenSize) <= Radius2) {
                    ++Row.VicinityPlanets;
                    Row.VicinityResources += Seen[I].Res;
                }
        }
    }

    // Nearest rivals.
    for (TRaceFairness& Row : Rows) {
        if (!Row.HasHome())
            continue;
        bool Again = Row.NearestRival < 0;
        const double Rival2 = Row.NearestRival * Row.NearestRival * (1 + 1e-9);
        for (size_t P = 0; P < Places.size() && !Again; ++P)
            Again = Distance2(Row.HomeX, Row.HomeY, Places[P].first, Places[P].second, SeenSize) <=
                    Rival2;
        if (!Again)
            continue;
        double Best = 0;
        Row.NearestRival =
            Grid->Nearest(Row.HomeX, Row.HomeY, Row.Race, Best) != 0 ? std::sqrt(Best) : -1;
    }
}

void TFairness::Summarise() {
    const double Radius = Totals.VicinityRadius;
    Totals = {};
    Totals.VicinityRadius = Radius;
    std::vector<double> Rivals, VicinityPlanets, VicinityResources, TerritoryPlanets,
        TerritoryResources;
    for (const TRaceFairness& Row : Rows) {
        if (!Row.HasHome())
            continue;
        ++Totals.Races;
        if (Row.NearestRival >= 0)
            Rivals.push_back(Row.NearestRival);
        VicinityPlanets.push_back(Row.VicinityPlanets);
        VicinityResources.push_back(Row.VicinityResources);
        TerritoryPlanets.push_back(Row.TerritoryPlanets);
        TerritoryResources.push_back(Row.TerritoryResources);
    }
    Totals.NearestRivalCv = CoefficientOfVariation(Rivals);
    Totals.VicinityPlanetsCv = CoefficientOfVariation(VicinityPlanets);
    Totals.VicinityResourcesCv = CoefficientOfVariation(VicinityResources);
    Totals.TerritoryPlanetsCv = CoefficientOfVariation(TerritoryPlanets);
    Totals.TerritoryResourcesCv = CoefficientOfVariation(TerritoryResources);
    Totals.TerritoryPlanetsSpan = ValueSpan(TerritoryPlanets);
    Totals.TerritoryResourcesSpan = ValueSpan(TerritoryResources);
}
