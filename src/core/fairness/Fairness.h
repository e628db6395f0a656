#pragma once
// How fairly a map treats its races, as a game master judges a starting galaxy: for each
// race its home world, the distance to the nearest rival, what lies in its vicinity and in
// its territory, and how much these figures vary between the races. The definitions are in
// HACKING.md ("Fairness figures"); in short, all distances wrap on the torus as the
// generator measures them:
//
// - a race's home world is its first home world (type 0) in table order;
// - its vicinity is the disc of radius VicinityRadius around the home world, half the
//   hexagonal bound sqrt(2 Size^2 / (sqrt(3) Races)), the radius Internal.dll evens out;
// - its territory is the part of the galaxy nearer to its home world than to any other
//   (a point at equal distance belongs to the lower race number);
// - vicinities and territories count the uninhabited planets (race 0) and their resources.
//
// TFairness keeps the figures of one map and follows its edits: a refresh compares the
// table with what it saw last time and recomputes only the planets that changed and, when
// home worlds moved, came or went, the territories, vicinities and nearest rivals around
// their old and new places; when much of the table changed it recomputes the whole map.
#include <cstdint>
#include <memory>
#include <vector>

#include "OrvandelGenerator.h"

class TMapDocument;

// One race's figures.
struct TRaceFairness {
    uint32_t Race = 0;      // 1 .. RaceCount
    int32_t HomeWorld = -1; // record index of its home world; -1: none, and no figures
    double HomeX = 0;
    double HomeY = 0;
    // Distance to the nearest other race's home world; -1 when there is none.
    double NearestRival = -1;
    uint32_t VicinityPlanets = 0;
    double VicinityResources = 0;
    uint32_t TerritoryPlanets = 0;
    double TerritoryResources = 0;

    bool HasHome() const { return HomeWorld >= 0; }
};

// The spread of the figures over the races that have a home world. A coefficient of
// variation is the standard deviation (of the population) over the mean, 0 when the mean
// is 0 or there is no race; a span is the largest value minus the smallest.
struct TFairnessSummary {
    uint32_t Races = 0; // races with a home world
    double VicinityRadius = 0;
    double NearestRivalCv = 0; // over the races that have a rival
    double VicinityPlanetsCv = 0;
    double VicinityResourcesCv = 0;
    double TerritoryPlanetsCv = 0;
    double TerritoryResourcesCv = 0;
    double TerritoryPlanetsSpan = 0;
    double TerritoryResourcesSpan = 0;
};

// The vicinity radius for a galaxy of side Size with Races races (0 without races).
double FairnessVicinityRadius(double Size, uint32_t Races);

// Coefficient of variation and span of Values, as the summary defines them.
double CoefficientOfVariation(const std::vector<double>& Values);
double ValueSpan(const std::vector<double>& Values);

class TFairness {
public:
    TFairness();
    ~TFairness();
    TFairness(const TFairness&) = delete;
    TFairness& operator=(const TFairness&) = delete;

    // Brings the figures up to the map of Doc (no races and no figures while no map is
    // loaded). Cheap after an edit step that left the home worlds alone.
    void Refresh(const TMapDocument& Doc);
    // The same for Table[0 .. Count) with Races races on a galaxy of side Size.
    void Refresh(const TPlanetRecord* Table, uint32_t Count, uint32_t Races, double Size);
    // Forgets everything: the next refresh computes the whole map.
    void Reset();

    // Race r is at index r - 1.
    const std::vector<TRaceFairness>& Races() const { return Rows; }
    const TFairnessSummary& Summary() const { return Totals; }
    double VicinityRadius() const { return Totals.VicinityRadius; }
    // The race whose territory holds the point (X, Y), 0 when no race has a home world (or
    // the point or the galaxy has no usable coordinates).
    uint32_t TerritoryAt(double X, double Y) const;
    // How the last refresh went: true when it recomputed the whole map.
    bool LastRefreshWasFull() const { return WholeMap; }

private:
    struct TSeen; // what the last refresh saw of a planet
    class THomeGrid;
    void ComputeWhole(const TPlanetRecord* Table, uint32_t Count, uint32_t Races, double Size);
    bool ComputeChanges(const TPlanetRecord* Table, uint32_t Count);
    struct THomeChange;
    void AddPlanet(uint32_t Index, double X, double Y, double Res, int Sign);
    void MoveHomes(const std::vector<THomeChange>& Changes);
    void Summarise();

    std::vector<TRaceFairness> Rows;
    TFairnessSummary Totals;
    std::vector<TSeen> Seen;
    std::vector<uint32_t> Owner;     // territory of each uninhabited planet seen, 0 for none
    std::unique_ptr<THomeGrid> Grid; // of the home worlds, null without any
    // The uninhabited planets counted, by cell of Grid (whose cells stay while the galaxy
    // size and race count do), each one's place in its cell and squared distance to the
    // home world of its territory, and for each cell at least the largest such distance.
    std::vector<std::vector<uint32_t>> PlanetCells;
    std::vector<uint32_t> Slot;
    std::vector<double> OwnerDistance2;
    std::vector<double> CellReach2;
    uint32_t SeenRaces = 0;
    double SeenSize = 0;
    bool Valid = false;
    bool WholeMap = false;
};
