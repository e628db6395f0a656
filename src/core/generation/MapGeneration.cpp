#include "core/generation/MapGeneration.h"

#include <algorithm>
#include <exception>

#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/rules/Common.h"
#include "core/settings/Settings.h"

TGenerationCheck CheckGenerationRequest(double Size, int64_t Races, uint32_t PlanetTotal,
                                        const std::string& TemplateName, bool Automatic) {
    if (!(Size > 0)) // NaN fails too
        return TGenerationCheck::BadSize;
    if (!Automatic)
        return TGenerationCheck::Ok;
    if (Races < 1 || Races > static_cast<int64_t>(MaxRaces))
        return TGenerationCheck::BadRaces;
    if (!GeneratorLoaded())
        return TGenerationCheck::BadPlanets;
    uint32_t PerRace = 0;
    try {
        PerRace = CallStartPlanets(TemplateName);
    } catch (...) {
        return TGenerationCheck::BadPlanets;
    }
    const uint64_t Needed = static_cast<uint64_t>(Races) * PerRace;
    if (PlanetTotal < Needed || PlanetTotal > MaxPlanets)
        return TGenerationCheck::BadPlanets;
    return TGenerationCheck::Ok;
}

std::string GenerationCheckText(TGenerationCheck Check, int64_t Races,
                                const std::string& TemplateName) {
    switch (Check) {
    case TGenerationCheck::Ok:
        return {};
    case TGenerationCheck::BadSize:
        return "Size must be a number above 0";
    case TGenerationCheck::BadRaces:
        return "Races must be 1 - " + std::to_string(MaxRaces);
    case TGenerationCheck::BadPlanets:
        break;
    }
    if (!GeneratorLoaded())
        return "No generator is loaded";
    uint64_t PerRace = 0;
    try {
        PerRace = CallStartPlanets(TemplateName);
    } catch (const std::exception& Error) {
        return std::string("The generator refused the template: ") + Error.what();
    }
    const uint64_t Needed = static_cast<uint64_t>(std::max<int64_t>(Races, 0)) * PerRace;
    if (Needed > MaxPlanets)
        return "The map can't hold " + std::to_string(PerRace) + " planets for each of " +
               std::to_string(Races) + " races";
    return "Planets must be " + std::to_string(Needed) + " - " + std::to_string(MaxPlanets) +
           " for " + std::to_string(Races) + " races";
}

bool GenerateMap(double Size, uint32_t Races, uint32_t PlanetTotal,
                 const std::string& TemplateName) {
    if (!GeneratorLoaded())
        return false;
    MapLoaded = false;
    MapModified = false;
    GalaxySize = Size;
    GalaxyHalfSize = GalaxySize / 2;
    RaceList.Clear();
    PlanetCount = PlanetTotal;
    RaceCount = Races;
    if (!CallGenerate(TemplateName))
        return false;
    MapModified = true;
    if (GalaxyConfig != nullptr)
        GalaxyConfig->SelectTemplate(TemplateName);
    return true;
}

std::string DescribeGenerationRequest(double Size, uint32_t Races, uint32_t PlanetTotal,
                                      const std::string& TemplateName) {
    return "template " + TemplateName + ", galaxy size " + RealToText(Size) + ", " +
           std::to_string(Races) + " races, " + std::to_string(PlanetTotal) + " planets";
}

void SetUpManualMap(double Size) {
    MapLoaded = false;
    MapModified = false;
    GalaxySize = Size;
    GalaxyHalfSize = GalaxySize / 2;
    RaceList.Clear();
    PlanetCount = 0;
    RaceCount = 0;
    MapModified = true;
}

void ApplyNewGameDefaults() {
    auto Read = [](const char* Section, const char* Key) {
        return Definitions != nullptr ? Definitions->ReadString(Section, Key, "") : std::string();
    };
    GameName = "game";
    GameFeatures = Read("GameParams", "Default");
    HomeProduction = Read("Production", "DefaultHW");
    DaughterProduction = Read("Production", "DefaultDW");
    OtherProduction = Read("Production", "DefaultOther");
}
