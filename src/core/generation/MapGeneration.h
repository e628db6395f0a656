#pragma once
// The work behind the map generation dialog, shared by the dialog and the command-line
// tool: checking a request, publishing it into the map store and calling the plug-in.
#include <cstdint>
#include <string>

enum class TGenerationCheck { Ok, BadSize, BadRaces, BadPlanets };

// Size must be > 0. Automatic only: Races 1..10000; PlanetTotal (taken as unsigned) at least
// Races x StartPlanets(TemplateName) and at most 100000. Calls StartPlanets of the loaded
// plug-in; with no plug-in loaded an automatic request is refused with BadPlanets.
TGenerationCheck CheckGenerationRequest(double Size, int64_t Races, uint32_t PlanetTotal,
                                        const std::string& TemplateName, bool Automatic);

// Automatic generation of a checked request: clears MapLoaded and MapModified, sets the
// galaxy size, clears RaceList, sets the counts, calls Generate. On success selects the
// template in GalaxyConfig, checks what the plug-in left (CheckGeneratedMap) and sets
// MapModified. False when the plug-in fails (also while no plug-in is loaded). A map the
// files could not carry is emptied (no planets, no races) and std::runtime_error names the
// first bad value.
bool GenerateMap(double Size, uint32_t Races, uint32_t PlanetTotal,
                 const std::string& TemplateName);

// What a plug-in left in the store, checked before anything is shown or written: a finite
// galaxy size above 0, counts within the table and the race limit, and for every planet
// finite values, coordinates inside the galaxy, a name of at most 40 characters without
// control characters, a race in 0..RaceCount and (when TypeCount > 0) a type of the
// template. The first problem with its planet ("planet 3 (record 2): X nan is no finite
// number"), or empty.
std::string CheckGeneratedMap(int32_t TypeCount);

// The request in words, for a message about a generation the plug-in refused: "template
// Standard, galaxy size 1000, 10 races, 500 planets".
std::string DescribeGenerationRequest(double Size, uint32_t Races, uint32_t PlanetTotal,
                                      const std::string& TemplateName);

// Manual mode: an empty map of the given size (PlanetCount and RaceCount 0, MapModified set).
void SetUpManualMap(double Size);

// What OK of the generation dialog gives a new game: GameName "game", GameFeatures from
// [GameParams] Default, the three productions from [Production] DefaultHW/DW/Other.
void ApplyNewGameDefaults();
