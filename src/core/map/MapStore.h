#pragma once
// What a map is made of: the planet table, the galaxy counters, the game texts, the race
// list and the production names. The map document (core/document/MapDocument.h) owns one
// TMapState; edit steps and the generator host work on it, everyone else reads it through
// the document.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "OrvandelGenerator.h"
#include "core/map/RaceList.h"
#include "core/rules/StringList.h"

constexpr uint32_t MaxPlanets = ORV_MAX_PLANETS;
// The races a generation makes at most.
constexpr uint32_t MaxRaces = ORV_MAX_RACES;
// The races a map read from a file or appended to may count: what the exchange main file's
// race count (a 32-bit signed number) carries. Two generated maps appended make more than
// MaxRaces; nothing holds a table per race counted, only per race line (see
// MaxTextLinesFor).
constexpr uint32_t MaxMapRaces = 2147483647;
// The races the tables kept per race number (the view's race colours and labels, the
// fairness figures) hold at most: a map's planets can't be owned by more races. Owners above
// it count for no race there, as owners outside 1..RaceCount do.
constexpr uint32_t MaxOwningRaces = MaxPlanets;
constexpr int MaxPlanetNameLength = ORV_NAME_LENGTH;
// Retries when the definitions file names none ([GenerateParams] Retries).
constexpr int32_t DefaultRetries = 100000;

// The counters a plug-in keeps the addresses of (Initialize), with their exact types.
struct TGalaxyCounters {
    uint32_t PlanetCount = 0;
    uint32_t RaceCount = 0;
    int32_t Retries = DefaultRetries;
    double GalaxySize = 0;
    double GalaxyHalfSize = 0; // always GalaxySize / 2
};

// The game's texts: its name, the IDs of the game options in force, and the production
// item IDs of home worlds, daughter worlds and every other planet type.
struct TGameTexts {
    std::string GameName;
    std::string GameFeatures;
    std::string HomeProduction;
    std::string DaughterProduction;
    std::string OtherProduction;
};

// Frees a planet table made by NewPlanetTable.
struct TPlanetTableFree {
    void operator()(TPlanetRecord* Table) const;
};
using TPlanetTable = std::unique_ptr<TPlanetRecord[], TPlanetTableFree>;
// MaxPlanets records, all bytes zero, in a mapping of their own that ends with an
// inaccessible guard page right after the last record: a plug-in (or anyone) reading or
// writing past record MaxPlanets - 1 faults at once instead of changing other memory. The
// memory comes from the system as it is first touched, so a table only a few records of
// which are used costs only those pages. Raises std::bad_alloc when the system has no room.
TPlanetTable NewPlanetTable();

struct TMapState {
    TMapState();

    TPlanetTable Table; // MaxPlanets records at an address that never moves
    TGalaxyCounters Counters;
    TGameTexts Texts;
    TRaceList RaceList;
    TStringList ProductionNames; // item ID=full name
    bool Loaded = false;         // a map is present

    TPlanetRecord& Planet(uint32_t Index) { return Table[Index]; }
    const TPlanetRecord& Planet(uint32_t Index) const { return Table[Index]; }
    // PlanetCount capped at the table's size.
    uint32_t MapPlanetCount() const;
    // GalaxySize and GalaxyHalfSize together.
    void SetGalaxySize(double Size);
};

// HomeProduction for type 0, DaughterProduction for type 1, OtherProduction otherwise.
const std::string& ProductionItemId(const TGameTexts& Texts, int32_t PlanetType);

// The length-prefixed Name field: the stored characters (a length above 40 counts as 40),
// and setting a name cut to 40 characters with the unused bytes cleared.
std::string_view PlanetNameView(const TPlanetRecord& Planet);
std::string PlanetName(const TPlanetRecord& Planet);
void SetPlanetName(TPlanetRecord& Planet, std::string_view Name);

// What is wrong when a map's race lines and its RaceCount differ, and what to do ("The map
// has 30 races but 0 race records: enter them under Options"); empty when they agree.
std::optional<std::string> MissingRacesDetail(int RaceLines, uint32_t Races);
