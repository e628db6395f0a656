#pragma once
// A copy of the whole map store: the planet table (all of it, not only the map's records),
// the counters and sizes, the race list, the game texts, the production names and the
// flags. Taken before an operation that may fail part way and put back when it does;
// two snapshots compare byte for byte.
#include <cstdint>
#include <memory>
#include <string>

#include "map/MapStore.h"

class TMapSnapshot {
public:
    TMapSnapshot(); // copies the store as it is now
    ~TMapSnapshot();
    TMapSnapshot(const TMapSnapshot&) = delete;
    TMapSnapshot& operator=(const TMapSnapshot&) = delete;

    // Puts the copied values back into the store.
    void Restore() const;
    // True when both copies hold the same bytes (doubles compared by their bits).
    bool operator==(const TMapSnapshot& Other) const;
    bool operator!=(const TMapSnapshot& Other) const { return !(*this == Other); }
    // The first part that differs ("Planets[17]", "GameName", ...); empty when none does.
    std::string FirstDifference(const TMapSnapshot& Other) const;

private:
    std::unique_ptr<TPlanetRecord[]> SavedPlanets;
    uint32_t SavedPlanetCount = 0;
    uint32_t SavedRaceCount = 0;
    double SavedGalaxySize = 0;
    double SavedGalaxyHalfSize = 0;
    int32_t SavedRetries = 0;
    TRaceList SavedRaceList;
    std::string SavedGameName;
    std::string SavedGameFeatures;
    std::string SavedHomeProduction;
    std::string SavedDaughterProduction;
    std::string SavedOtherProduction;
    TStringList SavedProductionNames;
    bool SavedMapLoaded = false;
    bool SavedMapModified = false;
};
