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

// Why CheckGenerationRequest refused, in words for the dialog's message line: "Size must be
// a number above 0", "Races must be 1 - 10000", "Planets must be 20 - 100000 for 10 races"
// (asks the plug-in's StartPlanets again). Empty for Ok.
std::string GenerationCheckText(TGenerationCheck Check, int64_t Races,
                                const std::string& TemplateName);

// Automatic generation of a checked request: clears MapLoaded and MapModified, sets the
// galaxy size, clears RaceList, sets the counts, calls Generate. On success sets
// MapModified and selects the template in GalaxyConfig. False on failure (also while no
// plug-in is loaded).
bool GenerateMap(double Size, uint32_t Races, uint32_t PlanetTotal,
                 const std::string& TemplateName);

// The request in words, for a message about a generation the plug-in refused: "template
// Standard, galaxy size 1000, 10 races, 500 planets".
std::string DescribeGenerationRequest(double Size, uint32_t Races, uint32_t PlanetTotal,
                                      const std::string& TemplateName);

// Manual mode: an empty map of the given size (PlanetCount and RaceCount 0, MapModified set).
void SetUpManualMap(double Size);

// What OK of the generation dialog gives a new game: GameName "game", GameFeatures from
// [GameParams] Default, the three productions from [Production] DefaultHW/DW/Other.
void ApplyNewGameDefaults();
