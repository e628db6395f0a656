#pragma once
// The one in-memory map: the planet table, the galaxy counters and texts, the race list
// and the flags. Program-wide variables at fixed addresses, because the generator plug-in
// receives the addresses of the table and of five counters once and keeps them.
#include <cstdint>
#include <string>
#include <string_view>

#include "OrvandelGenerator.h"
#include "core/map/RaceList.h"

constexpr uint32_t MaxPlanets = ORV_MAX_PLANETS;
constexpr uint32_t MaxRaces = ORV_MAX_RACES;
constexpr int MaxPlanetNameLength = ORV_NAME_LENGTH;

extern TPlanetRecord Planets[MaxPlanets];
extern uint32_t PlanetCount;
extern uint32_t RaceCount;
extern double GalaxySize;
extern double GalaxyHalfSize;
extern int32_t Retries;
// Retries when the definitions file names none ([GenerateParams] Retries).
constexpr int32_t DefaultRetries = 100000;

extern TRaceList RaceList;
extern std::string GameName;
extern std::string GameFeatures;
extern std::string HomeProduction;
extern std::string DaughterProduction;
extern std::string OtherProduction;
extern TStringList ProductionNames; // item ID=full name

extern bool MapLoaded;
extern bool MapModified;

// HomeProduction for type 0, DaughterProduction for type 1, OtherProduction otherwise.
const std::string& ProductionItemId(int32_t PlanetType);
// Full name of ProductionItemId(PlanetType) in ProductionNames; empty when absent.
std::string ProductionFullName(int32_t PlanetType);

// The length-prefixed Name field: the stored characters (a length above 40 counts as 40),
// and setting a name cut to 40 characters with the unused bytes cleared.
std::string_view PlanetNameView(const TPlanetRecord& Planet);
std::string PlanetName(const TPlanetRecord& Planet);
void SetPlanetName(TPlanetRecord& Planet, std::string_view Name);

// What is wrong when a map's race lines and its RaceCount differ, and what to do ("The map
// has 30 races but 0 race records: enter them under Options"); empty when they agree.
std::string MissingRacesDetail(int RaceLines, uint32_t Races);

// Puts the whole map store back to its start-up state (table zeroed, counters, texts,
// lists and flags cleared). For start-up and for tests.
void ResetMapStore();
