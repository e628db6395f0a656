/*
 * Copies the map store's global state into an object, writes it back on Restore and names the
 * first part in which two copies differ. The constructor, Restore and FirstDifference go through
 * the same set of fields, so a field added to one belongs in all three. The planet table is
 * handled as raw bytes, whatever PlanetCount says, and its memory passes from a destroyed snapshot
 * to a later one.
 */
#include "map/MapSnapshot.h"

#include <cstring>
#include <utility>

namespace {

// A copy of the table is 12.7 MB. The last one given back is kept for the next snapshot,
// so that a run of loads (orvandel-cli's commands, the fuzz targets) copies into memory
// already in use instead of mapping and touching fresh pages for every load. The map store
// is used from one thread only.
std::unique_ptr<TPlanetRecord[]> SpareTable;

// Moving the spare out leaves SpareTable null, so a second snapshot alive at the same time gets a
// table of its own.
std::unique_ptr<TPlanetRecord[]> TakeTable() {
    if (SpareTable)
        return std::move(SpareTable);
    // Left uninitialised because the constructor overwrites it; zeroing it first would be wasted
    // work.
    return std::make_unique_for_overwrite<TPlanetRecord[]>(MaxPlanets);
}

// Compares bits, so a NaN matches an identical NaN, while 0.0 and -0.0 count as different.
bool SameBits(double A, double B) {
    return std::memcmp(&A, &B, sizeof A) == 0;
}

} // namespace

TMapSnapshot::TMapSnapshot()
    : SavedPlanets(TakeTable()), SavedPlanetCount(PlanetCount), SavedRaceCount(RaceCount),
      SavedGalaxySize(GalaxySize), SavedGalaxyHalfSize(GalaxyHalfSize), SavedRetries(Retries),
      SavedRaceList(RaceList), SavedGameName(GameName), SavedGameFeatures(GameFeatures),
      SavedHomeProduction(HomeProduction), SavedDaughterProduction(DaughterProduction),
      SavedOtherProduction(OtherProduction), SavedProductionNames(ProductionNames),
      SavedMapLoaded(MapLoaded), SavedMapModified(MapModified) {
    // A reused table still holds an earlier snapshot's records. Copying only the records in use
    // would leave those behind, to show up as differences and be written back by Restore.
    std::memcpy(SavedPlanets.get(), Planets, sizeof(Planets));
}

TMapSnapshot::~TMapSnapshot() {
    // At most one spare is kept; when the place is taken, SavedPlanets frees its table as usual.
    if (!SpareTable)
        SpareTable = std::move(SavedPlanets);
}

// Copies and moves nothing out, so the same snapshot can be restored again.
void TMapSnapshot::Restore() const {
    // Written in place: the table keeps its address, which a plug-in may hold.
    std::memcpy(Planets, SavedPlanets.get(), sizeof(Planets));
    PlanetCount = SavedPlanetCount;
    RaceCount = SavedRaceCount;
    GalaxySize = SavedGalaxySize;
    GalaxyHalfSize = SavedGalaxyHalfSize;
    Retries = SavedRetries;
    RaceList = SavedRaceList;
    GameName = SavedGameName;
    GameFeatures = SavedGameFeatures;
    HomeProduction = SavedHomeProduction;
    DaughterProduction = SavedDaughterProduction;
    OtherProduction = SavedOtherProduction;
    ProductionNames = SavedProductionNames;
    MapLoaded = SavedMapLoaded;
    MapModified = SavedMapModified;
}

// Equality rests on FirstDifference returning an empty text, so both follow the same rules.
bool TMapSnapshot::operator==(const TMapSnapshot& Other) const {
    return FirstDifference(Other).empty();
}

// Planets come first, then the order of Parts: when record 3 and GameName both differ, the result
// is "Planets[3]".
std::string TMapSnapshot::FirstDifference(const TMapSnapshot& Other) const {
    // The scan for the index runs only once the tables are known to differ. It goes up to
    // MaxPlanets, so bytes left in an unused record count as a difference too.
    if (std::memcmp(SavedPlanets.get(), Other.SavedPlanets.get(), sizeof(Planets)) != 0) {
        for (uint32_t I = 0; I < MaxPlanets; ++I)
            if (std::memcmp(&SavedPlanets[I], &Other.SavedPlanets[I], sizeof(TPlanetRecord)) != 0)
                return "Planets[" + std::to_string(I) + "]";
    }
    const std::pair<bool, const char*> Parts[] = {
        {SavedPlanetCount == Other.SavedPlanetCount, "PlanetCount"},
        {SavedRaceCount == Other.SavedRaceCount, "RaceCount"},
        {SameBits(SavedGalaxySize, Other.SavedGalaxySize), "GalaxySize"},
        {SameBits(SavedGalaxyHalfSize, Other.SavedGalaxyHalfSize), "GalaxyHalfSize"},
        {SavedRetries == Other.SavedRetries, "Retries"},
        {SavedRaceList.Lines == Other.SavedRaceList.Lines, "RaceList"},
        {SavedGameName == Other.SavedGameName, "GameName"},
        {SavedGameFeatures == Other.SavedGameFeatures, "GameFeatures"},
        {SavedHomeProduction == Other.SavedHomeProduction, "HomeProduction"},
        {SavedDaughterProduction == Other.SavedDaughterProduction, "DaughterProduction"},
        {SavedOtherProduction == Other.SavedOtherProduction, "OtherProduction"},
        {SavedProductionNames.Lines == Other.SavedProductionNames.Lines, "ProductionNames"},
        {SavedMapLoaded == Other.SavedMapLoaded, "MapLoaded"},
        {SavedMapModified == Other.SavedMapModified, "MapModified"},
    };
    // Parts already holds the results; the first false one gives the name.
    for (const auto& [Same, Name] : Parts)
        if (!Same)
            return Name;
    return {};
}
