#include "core/generation/MapGeneration.h"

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
