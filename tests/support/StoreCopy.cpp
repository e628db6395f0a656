#include "StoreCopy.h"

#include <cstring>
#include <utility>

namespace {

bool SameBits(double A, double B) {
    return std::memcmp(&A, &B, sizeof A) == 0;
}

} // namespace

TStoreCopy::TStoreCopy()
    : SavedPlanets(std::make_unique_for_overwrite<TPlanetRecord[]>(MaxPlanets)),
      SavedPlanetCount(PlanetCount), SavedRaceCount(RaceCount), SavedGalaxySize(GalaxySize),
      SavedGalaxyHalfSize(GalaxyHalfSize), SavedRetries(Retries), SavedRaceList(RaceList),
      SavedGameName(GameName), SavedGameFeatures(GameFeatures), SavedHomeProduction(HomeProduction),
      SavedDaughterProduction(DaughterProduction), SavedOtherProduction(OtherProduction),
      SavedProductionNames(ProductionNames), SavedMapLoaded(MapLoaded),
      SavedMapModified(MapModified) {
    std::memcpy(SavedPlanets.get(), Planets, sizeof(Planets));
}

std::string TStoreCopy::FirstDifference(const TStoreCopy& Other) const {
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
    for (const auto& [Same, Name] : Parts)
        if (!Same)
            return Name;
    return {};
}
