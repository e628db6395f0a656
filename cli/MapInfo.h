#pragma once
// The summary of a map document printed by "orvandel-cli info", as text or JSON. Race
// passwords, addresses and the other access data are never part of it, nor the name of a
// race line that is not five quoted fields: a getter's name may run on into its password.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TGalaxyConfig;
class TMapDocument;

struct TMapInfo {
    std::string Template, GameName, Features;
    std::string HomeProduction, DaughterProduction, OtherProduction;
    double GalaxySize = 0;
    uint32_t Planets = 0, Races = 0, RaceLines = 0;

    struct TTypeCount {
        int32_t Type;
        std::string Name; // empty for a type the template does not list
        bool InTemplate;
        uint32_t Planets;
    };
    std::vector<TTypeCount> PerType; // the template's types in order, then the others

    struct TRaceCount {
        uint32_t First, Last; // one race, or races First..Last without a race line
        bool HasLine;         // a race with its race line (never race 0)
        bool Sound;           // its race line is five quoted fields (IsSoundRaceLine)
        std::string Name;     // the race line's name; empty when the line is not sound
        uint32_t Planets;
    };
    std::vector<TRaceCount> PerRace; // race 0, the races with a line, those without
    uint32_t OutOfRange = 0;         // planets of races outside 0..Races
    // Names of race lines after the last race; none for a line that is not sound.
    std::vector<std::optional<std::string>> LinesBeyondRaces;
};

// Counts of Doc's planets per type of the template and per race. One pass over the planets;
// a damaged file that claims billions of races gets one entry for the races without a race
// line, so the work follows the file's size and never the numbers written in it.
TMapInfo CollectMapInfo(const TMapDocument& Doc, const TGalaxyConfig& Config);

// "Template: ...", one line per field, then the planets per type and per race.
std::string MapInfoText(const TMapInfo& Info);
// The same content as one JSON object; the fields are listed in "orvandel-cli help info".
// Texts of the map are taken as Windows-1252.
std::string MapInfoJson(const TMapInfo& Info, const std::string& File);
