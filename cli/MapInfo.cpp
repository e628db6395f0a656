#include "MapInfo.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "core/map/MapStore.h"
#include "core/rules/Common.h"
#include "core/rules/GalaxyConfig.h"

namespace {

void Line(std::string& Out, const std::string& Key, const std::string& Value) {
    Out += Key;
    Out += ": ";
    Out += Value;
    Out += '\n';
}

} // namespace

std::string MapInfoText(const TGalaxyConfig& Config) {
    std::string Out;
    Line(Out, "Template", Config.TemplateName);
    Line(Out, "Game name", GameName);
    Line(Out, "Features", GameFeatures);
    Line(Out, "Home production", HomeProduction);
    Line(Out, "Daughter production", DaughterProduction);
    Line(Out, "Other production", OtherProduction);
    Line(Out, "Galaxy size", RealToText(GalaxySize));
    Line(Out, "Planets", std::to_string(PlanetCount));
    Line(Out, "Races", std::to_string(RaceCount));
    Line(Out, "Race lines", std::to_string(RaceList.Count()));

    TStringList TypeNames;
    Config.GetTypeNames(TypeNames);
    const uint32_t Count = std::min(PlanetCount, MaxPlanets);
    std::vector<uint32_t> PerType(static_cast<size_t>(TypeNames.Count()), 0);
    std::map<int32_t, uint32_t> OtherTypes; // types the template does not list
    // A damaged file may claim billions of races: the races with a race line are listed one
    // by one, the rest are summed up in one line, so the work follows the file's size and
    // never the numbers written in it.
    const uint32_t RaceLines = static_cast<uint32_t>(RaceList.Count());
    const uint32_t Listed = std::min(RaceCount, RaceLines);
    std::vector<uint32_t> PerRace(static_cast<size_t>(Listed) + 1, 0);
    uint32_t WithoutLine = 0; // planets of races Listed + 1 .. RaceCount
    uint32_t OtherRaces = 0;
    for (uint32_t I = 0; I < Count; ++I) {
        // Copies: the packed record's fields may not be bound to references.
        const int32_t Type = Planets[I].PType;
        const int32_t Race = Planets[I].Race;
        if (Type >= 0 && Type < TypeNames.Count())
            ++PerType[Type];
        else
            ++OtherTypes[Type];
        if (Race >= 0 && static_cast<uint32_t>(Race) <= Listed)
            ++PerRace[Race];
        else if (Race > 0 && static_cast<uint32_t>(Race) <= RaceCount)
            ++WithoutLine;
        else
            ++OtherRaces;
    }

    Out += "Planets per type:\n";
    for (int T = 0; T < TypeNames.Count(); ++T)
        Out += "  " + std::to_string(T) + " " + TypeNames.Get(T) + ": " +
               std::to_string(PerType[T]) + "\n";
    for (const auto& [Type, OfType] : OtherTypes)
        Out += "  " + std::to_string(Type) + " (not in the template): " + std::to_string(OfType) +
               "\n";

    Out += "Planets per race:\n";
    Out += "  0 (no owner): " + std::to_string(PerRace[0]) + "\n";
    for (uint32_t R = 1; R <= Listed; ++R)
        Out += "  " + std::to_string(R) + " " + RaceList.GetRaceName(static_cast<int>(R - 1)) +
               ": " + std::to_string(PerRace[R]) + "\n";
    if (Listed < RaceCount)
        Out += "  " + std::to_string(Listed + 1) +
               (Listed + 1 < RaceCount ? ".." + std::to_string(RaceCount) : std::string()) +
               " (no race line): " + std::to_string(WithoutLine) + "\n";
    if (OtherRaces > 0)
        Out += "  (race out of range): " + std::to_string(OtherRaces) + "\n";
    for (uint64_t R = uint64_t{RaceCount} + 1; R <= RaceLines; ++R)
        Out += "  " + std::to_string(R) + " " + RaceList.GetRaceName(static_cast<int>(R - 1)) +
               " (race line beyond RaceCount): 0\n";
    return Out;
}
