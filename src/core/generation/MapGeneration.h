#pragma once
// The work behind the map generation dialog, shared by the dialog and the command-line
// tool: checking a request, running the plug-in into a fresh document and handing that
// document's map to the open one.
//
// A generation never writes the open document: it runs into a fresh one, which the open
// document adopts only when the user takes the map (the dialog's OK, the CLI once the map
// was made). A failed or cancelled generation leaves the open map as it was, byte for byte.
//
//   TMapDocument Fresh;                           // one per dialog run (or per command)
//   Fresh.SetRetries(Open.Retries());             // the plug-in reads the retry limit
//   CheckGenerationRequest(Host, Size, Races, PlanetTotal, Template, Automatic);
//   Automatic: GenerateMap(Fresh, Config, Host, Size, Races, PlanetTotal, Template)
//              (false or an error: the host is left bound to Fresh: Host.Bind(Open))
//   Manual:    SetUpManualMap(Fresh, Size)
//   OK:        ApplyNewGameDefaults(Fresh, Settings);
//              AdoptGeneratedMap(Open, Fresh, Host);  // Open.AdoptGenerated(Fresh) and
//                                                     // Host.Bind(Open)
//   Cancel:    Host.Bind(Open) when GenerateMap ran; Fresh is dropped.
#include <cstdint>
#include <optional>
#include <string>

class TGalaxyConfig;
class TGeneratorHost;
class TMapDocument;
class TSettings;

enum class TGenerationCheck { Ok, BadSize, BadRaces, BadPlanets };

// Size must be > 0. Automatic only: Races 1..10000; PlanetTotal (taken as unsigned) at least
// Races x StartPlanets(TemplateName) and at most 100000. Calls StartPlanets of the host's
// plug-in; with no plug-in loaded an automatic request is refused with BadPlanets.
TGenerationCheck CheckGenerationRequest(TGeneratorHost& Host, double Size, int64_t Races,
                                        uint32_t PlanetTotal, const std::string& TemplateName,
                                        bool Automatic);

// Why CheckGenerationRequest refused, in words for the dialog's message line: "Size must be
// a number above 0", "Races must be 1 - 10000", "Planets must be 20 - 100000 for 10 races"
// (asks the plug-in's StartPlanets again). Empty for Ok.
std::optional<std::string> GenerationCheckText(TGeneratorHost& Host, TGenerationCheck Check,
                                               int64_t Races, const std::string& TemplateName);

// Automatic generation of a checked request into Fresh (never the open document): Fresh's
// map is dropped, the galaxy size and the counts are set, the race list emptied, and the
// host's plug-in, bound to Fresh, generates. On success selects the template in Config and
// checks what the plug-in left (CheckGeneratedMap). False when the plug-in fails (also while
// no plug-in is loaded): Fresh then holds what the plug-in left and must not be adopted. A
// map the files could not carry is emptied (no planets, no races) and EOrvandelError
// names the first bad value. Fresh is not loaded afterwards: adopting it makes it the map.
bool GenerateMap(TMapDocument& Fresh, TGalaxyConfig& Config, TGeneratorHost& Host, double Size,
                 uint32_t Races, uint32_t PlanetTotal, const std::string& TemplateName);

// What a plug-in left in Doc, checked before anything is shown or written: a finite galaxy
// size above 0, counts within the table and the race limit, and for every planet finite
// values, coordinates inside the galaxy, a name of at most 40 characters without control
// characters, a race in 0..RaceCount and (when TypeCount > 0) a type of the template. The
// first problem with its planet ("planet 3 (record 2): X nan is no finite number"), or empty.
std::optional<std::string> CheckGeneratedMap(const TMapDocument& Doc, int32_t TypeCount);

// The request in words, for a message about a generation the plug-in refused: "template
// Standard, galaxy size 1000, 10 races, 500 planets".
std::string DescribeGenerationRequest(double Size, uint32_t Races, uint32_t PlanetTotal,
                                      const std::string& TemplateName);

// Manual mode: Fresh becomes an empty map of the given size (no planets, no races).
void SetUpManualMap(TMapDocument& Fresh, double Size);

// What OK of the generation dialog gives a new game, in Fresh before it is adopted: GameName
// "game", GameFeatures from [GameParams] Default, the three productions from [Production]
// DefaultHW/DW/Other of the settings' definitions.
void ApplyNewGameDefaults(TMapDocument& Fresh, const TSettings& Settings);

// The map of Fresh becomes Open's (Open.AdoptGenerated(Fresh): loaded, modified, no file,
// no history) and the host is bound to Open again, whose table the plug-in wrote.
void AdoptGeneratedMap(TMapDocument& Open, TMapDocument& Fresh, TGeneratorHost& Host);
