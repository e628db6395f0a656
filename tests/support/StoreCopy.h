#pragma once
// A copy of the whole map store (the planet table, all of it, the counters and sizes, the
// race list, the game texts, the production names and the flags), for tests that prove an
// operation left the store byte for byte as it was.
#include <cstdint>
#include <memory>
#include <string>

#include "core/map/MapStore.h"

class TStoreCopy {
public:
    TStoreCopy(); // copies the store as it is now
    TStoreCopy(const TStoreCopy&) = delete;
    TStoreCopy& operator=(const TStoreCopy&) = delete;

    bool operator==(const TStoreCopy& Other) const { return FirstDifference(Other).empty(); }
    // The first part that differs ("Planets[17]", "GameName", ...); empty when none does.
    std::string FirstDifference(const TStoreCopy& Other) const;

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
