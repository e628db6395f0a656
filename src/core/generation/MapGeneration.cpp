#include "core/generation/MapGeneration.h"

#include <cmath>
#include <stdexcept>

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
    int32_t TypeCount = -1;
    if (GalaxyConfig != nullptr) {
        GalaxyConfig->SelectTemplate(TemplateName);
        TypeCount = GalaxyConfig->Types.Count();
    }
    const std::string Problem = CheckGeneratedMap(TypeCount);
    if (!Problem.empty()) {
        // Nothing of a map the files could not carry stays in the store.
        PlanetCount = 0;
        RaceCount = 0;
        RaceList.Clear();
        GalaxySize = Size;
        GalaxyHalfSize = Size / 2;
        throw std::runtime_error("The generator " + GeneratorName +
                                 " left a map that cannot be kept: " + Problem);
    }
    MapModified = true;
    return true;
}

std::string CheckGeneratedMap(int32_t TypeCount) {
    if (!std::isfinite(GalaxySize) || !(GalaxySize > 0))
        return "galaxy size " + RealToText(GalaxySize) + " is no number above 0";
    if (!std::isfinite(GalaxyHalfSize))
        return "half galaxy size " + RealToText(GalaxyHalfSize) + " is no number";
    if (RaceCount > MaxRaces)
        return "race count " + std::to_string(RaceCount) + " above " + std::to_string(MaxRaces);
    if (PlanetCount > MaxPlanets)
        return "planet count " + std::to_string(PlanetCount) + " above " +
               std::to_string(MaxPlanets);
    for (uint32_t Record = 0; Record < PlanetCount; ++Record) {
        const TPlanetRecord& P = Planets[Record];
        const std::string Where =
            "planet " + std::to_string(P.Number) + " (record " + std::to_string(Record) + "): ";
        // Copies: the record is packed, so its doubles cannot be bound to references.
        const std::pair<const char*, double> Reals[] = {
            {"X", double{P.X}},     {"Y", double{P.Y}},     {"Size", double{P.Size}},
            {"Res", double{P.Res}}, {"Pop", double{P.Pop}}, {"Ind", double{P.Ind}},
            {"Col", double{P.Col}}, {"Cap", double{P.Cap}}, {"Mat", double{P.Mat}}};
        for (const auto& [Field, Value] : Reals)
            if (!std::isfinite(Value))
                return Where + Field + " " + RealToText(Value) + " is no finite number";
        for (const auto& [Field, Value] : {Reals[0], Reals[1]})
            if (!(Value >= 0 && Value <= GalaxySize))
                return Where + Field + " " + RealToText(Value) + " outside the galaxy 0.." +
                       RealToText(GalaxySize);
        if (P.Name[0] > ORV_NAME_LENGTH)
            return Where + "name length " + std::to_string(P.Name[0]) + " above " +
                   std::to_string(ORV_NAME_LENGTH);
        for (int I = 1; I <= P.Name[0]; ++I)
            if (P.Name[I] < 0x20 || P.Name[I] == 0x7F)
                return Where + "name holds a control character at position " + std::to_string(I);
        if (P.Race < 0 || static_cast<uint32_t>(P.Race) > RaceCount)
            return Where + "race " + std::to_string(P.Race) + " outside 0.." +
                   std::to_string(RaceCount);
        if (TypeCount > 0 && (P.PType < 0 || P.PType >= TypeCount))
            return Where + "type " + std::to_string(P.PType) + " outside the template's 0.." +
                   std::to_string(TypeCount - 1);
    }
    return {};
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
