/*
 * Summarizes a map document and writes the summary as plain text or as JSON. CollectMapInfo counts
 * the planets by type and by race in one pass, then turns the counters into rows in a fixed order.
 * MapInfoText and MapInfoJson read only the resulting TMapInfo, so both show the same counts. Race
 * names enter it through ShownRaceName, which withholds the name of an unsound line. The text form
 * writes the map's strings as they are stored, while the JSON form passes them through OutputText.
 */
#include "MapInfo.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "TextOut.h"
#include "core/document/MapDocument.h"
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

// The name of race line Index, none when the line is not sound.
std::optional<std::string> ShownRaceName(const TRaceList& RaceList, int Index) {
    // Tested on the raw line before the getter is used, as a name taken from an unsound line may
    // contain other fields.
    if (!TRaceList::IsSoundRaceLine(RaceList.Get(Index)))
        return std::nullopt;
    return RaceList.GetRaceName(Index);
}

// Takes the place of the withheld name in the text form; the JSON form writes null there.
constexpr const char* UnsoundLine = "(race line not five quoted fields)";

} // namespace

TMapInfo CollectMapInfo(const TMapDocument& Doc, const TGalaxyConfig& Config) {
    TMapInfo Info;
    const TGameTexts& Texts = Doc.Texts();
    const TRaceList& RaceList = Doc.RaceList();
    const uint32_t RaceCount = Doc.RaceCount();
    Info.Template = Config.TemplateName;
    Info.GameName = Texts.GameName;
    Info.Features = Texts.GameFeatures;
    Info.HomeProduction = Texts.HomeProduction;
    Info.DaughterProduction = Texts.DaughterProduction;
    Info.OtherProduction = Texts.OtherProduction;
    Info.GalaxySize = Doc.GalaxySize();
    Info.Planets = Doc.PlanetCount();
    Info.Races = RaceCount;
    Info.RaceLines = static_cast<uint32_t>(RaceList.Count());

    TStringList TypeNames;
    Config.GetTypeNames(TypeNames);
    // The planets counted below are those of MapPlanetCount(), while Info.Planets shows
    // PlanetCount().
    const uint32_t Count = Doc.MapPlanetCount();
    std::vector<uint32_t> PerType(static_cast<size_t>(TypeNames.Count()), 0);
    std::map<int32_t, uint32_t> OtherTypes; // types the template does not list
    // Races that exist and also have a line. With RaceCount 5 and 3 lines Listed is 3: PerRace
    // gets slots 0..3, and planets of races 4 and 5 go to WithoutLine.
    const uint32_t Listed = std::min(RaceCount, Info.RaceLines);
    std::vector<uint32_t> PerRace(static_cast<size_t>(Listed) + 1, 0);
    uint32_t WithoutLine = 0; // planets of races Listed + 1 .. RaceCount
    for (uint32_t I = 0; I < Count; ++I) {
        // Copies: the packed record's fields may not be bound to references.
        const int32_t Type = Doc.Planet(I).PType;
        const int32_t Race = Doc.Planet(I).Race;
        // Type comes from the file and may be negative or too large, so it is tested before it
        // serves as an index. Other values go into the map, which takes any key.
        if (Type >= 0 && Type < TypeNames.Count())
            ++PerType[Type];
        else
            ++OtherTypes[Type];
        // Each planet lands in exactly one counter. With RaceCount 5 and 3 lines, race 2 goes to
        // PerRace[2], race 5 to WithoutLine, and races -1 and 6 to OutOfRange.
        if (Race >= 0 && static_cast<uint32_t>(Race) <= Listed)
            ++PerRace[Race];
        else if (Race > 0 && static_cast<uint32_t>(Race) <= RaceCount)
            ++WithoutLine;
        else
            ++Info.OutOfRange;
    }
    // Types of the template are listed even when no planet has them.
    for (int T = 0; T < TypeNames.Count(); ++T)
        Info.PerType.push_back({T, TypeNames.Get(T), true, PerType[T]});
    // Only types that occur on a planet are here, in ascending order, as std::map keeps its keys
    // sorted.
    for (const auto& [Type, OfType] : OtherTypes)
        Info.PerType.push_back({Type, "", false, OfType});
    // Race 0 has no line by nature. Sound is true so that it does not look like a damaged one.
    Info.PerRace.push_back({0, 0, false, true, "", PerRace[0]});
    for (uint32_t R = 1; R <= Listed; ++R) {
        // Race R has line R - 1, as the list counts from 0.
        const std::optional<std::string> Name = ShownRaceName(RaceList, static_cast<int>(R - 1));
        Info.PerRace.push_back({R, R, true, Name.has_value(), Name.value_or(""), PerRace[R]});
    }
    // One row covers the whole span: First 4 and Last 5 in the example of 5 races and 3 lines.
    if (Listed < RaceCount)
        Info.PerRace.push_back({Listed + 1, RaceCount, false, true, "", WithoutLine});
    // Counted in 64 bits: with RaceCount at the largest uint32_t, adding 1 in 32 bits would wrap
    // to 0 and ask for line -1. An unsound line adds an empty entry instead of being skipped,
    // because the position gives the race number.
    for (uint64_t R = uint64_t{RaceCount} + 1; R <= Info.RaceLines; ++R)
        Info.LinesBeyondRaces.push_back(ShownRaceName(RaceList, static_cast<int>(R - 1)));
    return Info;
}

std::string MapInfoText(const TMapInfo& Info) {
    std::string Out;
    Line(Out, "Template", Info.Template);
    Line(Out, "Game name", Info.GameName);
    Line(Out, "Features", Info.Features);
    Line(Out, "Home production", Info.HomeProduction);
    Line(Out, "Daughter production", Info.DaughterProduction);
    Line(Out, "Other production", Info.OtherProduction);
    Line(Out, "Galaxy size", RealToText(Info.GalaxySize));
    Line(Out, "Planets", std::to_string(Info.Planets));
    Line(Out, "Races", std::to_string(Info.Races));
    Line(Out, "Race lines", std::to_string(Info.RaceLines));

    Out += "Planets per type:\n";
    // Gives "  2 NAME: 14" for a type of the template and "  9 (not in the template): 1" for
    // another.
    for (const TMapInfo::TTypeCount& Type : Info.PerType)
        Out += "  " + std::to_string(Type.Type) +
               (Type.InTemplate ? " " + Type.Name : std::string(" (not in the template)")) + ": " +
               std::to_string(Type.Planets) + "\n";

    Out += "Planets per race:\n";
    for (const TMapInfo::TRaceCount& Race : Info.PerRace) {
        // Tested before HasLine, which is false for race 0 as well and would label it as a race
        // without a line.
        if (Race.First == 0)
            Out += "  0 (no owner): ";
        else if (Race.HasLine)
            Out += "  " + std::to_string(Race.First) + " " +
                   (Race.Sound ? Race.Name : std::string(UnsoundLine)) + ": ";
        else
            Out += "  " + std::to_string(Race.First) +
                   (Race.First < Race.Last ? ".." + std::to_string(Race.Last) : std::string()) +
                   " (no race line): ";
        Out += std::to_string(Race.Planets) + "\n";
    }
    // Left out when the count is 0, unlike the JSON field, which is written in either case.
    if (Info.OutOfRange > 0)
        Out += "  (race out of range): " + std::to_string(Info.OutOfRange) + "\n";
    // The entries carry no numbers, so they are counted on from Races: with 3 races the first is
    // 4. The planet count shown is 0 because a planet naming such a race was counted as out of
    // range.
    uint64_t Number = uint64_t{Info.Races};
    for (const std::optional<std::string>& Name : Info.LinesBeyondRaces)
        Out += "  " + std::to_string(++Number) + " " + Name.value_or(UnsoundLine) +
               " (race line beyond RaceCount): 0\n";
    return Out;
}

std::string MapInfoJson(const TMapInfo& Info, const std::string& File) {
    using nlohmann::ordered_json;
    // ordered_json keeps the order of insertion, so the order of these assignments is the order of
    // the fields in the output.
    ordered_json Out;
    Out["file"] = File; // from the command line: UTF-8 already
    Out["template"] = OutputText(Info.Template);
    Out["game_name"] = OutputText(Info.GameName);
    Out["features"] = OutputText(Info.Features);
    Out["home_production"] = OutputText(Info.HomeProduction);
    Out["daughter_production"] = OutputText(Info.DaughterProduction);
    Out["other_production"] = OutputText(Info.OtherProduction);
    Out["galaxy_size"] = Info.GalaxySize;
    Out["planets"] = Info.Planets;
    Out["races"] = Info.Races;
    Out["race_lines"] = Info.RaceLines;
    ordered_json Types = ordered_json::array();
    for (const TMapInfo::TTypeCount& Type : Info.PerType) {
        ordered_json Entry;
        Entry["type"] = Type.Type;
        // A default-made value is null, which tells a type without a template entry from one whose
        // name is empty.
        Entry["name"] = Type.InTemplate ? ordered_json(OutputText(Type.Name)) : ordered_json();
        Entry["in_template"] = Type.InTemplate;
        Entry["planets"] = Type.Planets;
        Types.push_back(std::move(Entry));
    }
    Out["planets_per_type"] = std::move(Types);
    ordered_json Races = ordered_json::array();
    for (const TMapInfo::TRaceCount& Race : Info.PerRace) {
        ordered_json Entry;
        Entry["first"] = Race.First;
        Entry["last"] = Race.Last;
        // Null for race 0, for races without a line and for an unsound line. Only the last of
        // these has race_line true.
        Entry["name"] =
            Race.HasLine && Race.Sound ? ordered_json(OutputText(Race.Name)) : ordered_json();
        Entry["race_line"] = Race.HasLine;
        Entry["planets"] = Race.Planets;
        Races.push_back(std::move(Entry));
    }
    Out["planets_per_race"] = std::move(Races);
    Out["planets_of_races_out_of_range"] = Info.OutOfRange;
    ordered_json Beyond = ordered_json::array();
    // Unsound lines stay in the array as null, so entry 0 is still race "races" + 1.
    for (const std::optional<std::string>& Name : Info.LinesBeyondRaces)
        Beyond.push_back(Name ? ordered_json(OutputText(*Name)) : ordered_json());
    Out["race_lines_beyond_races"] = std::move(Beyond);
    return Out.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}
