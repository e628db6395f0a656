#pragma once
// The game-level data of a map as the game parameters dialog and orvandel-cli races set
// it: the choices the definitions file offers, and applying them to a map document as one
// edit step.
#include <optional>
#include <string>
#include <vector>

#include "core/gameparams/RaceChecks.h"
#include "core/map/RaceList.h"
#include "core/settings/ProductionItems.h"

class TIniFile;
class TMapDocument;

// The entries of a comma list of [GameParams] (Coding, default "ALT"; Packing, default
// "ZIP"). At least one entry, even when the value is empty.
std::vector<std::string> ReadChoiceList(const TIniFile& Definitions, const std::string& Key,
                                        const std::string& Default);
std::vector<std::string> ReadCodeTables(const TIniFile& Definitions);
std::vector<std::string> ReadPackModes(const TIniFile& Definitions);
// [GameParams] Necessary: the options that are always on.
std::string ReadNecessaryOptions(const TIniFile& Definitions);

// The index of the entry equal to Value without regard to letter case, -1 for none.
int FindChoice(const std::vector<std::string>& Choices, const std::string& Value);

// The values to write; those without a value keep the document's.
struct TGameSettings {
    std::optional<std::string> GameName;
    std::optional<std::string> GameFeatures;
    std::optional<std::string> HomeProduction;
    std::optional<std::string> DaughterProduction;
    std::optional<TRaceList> Races;
};

// Empty when Name can be the game's name, else why not: a line break or other control
// character inside it would split the map files' lines ("holds a control character at
// position 7").
std::optional<std::string> GameNameProblem(const std::string& Name);

// Checks the races (equal names or passwords, in the order of FirstDuplicateRace); when they
// pass, applies every value given to Doc (GameName, GameFeatures, HomeProduction,
// DaughterProduction, the race list) as one edit step, so Undo takes it back and the map
// counts as modified, and returns Kind None. Otherwise returns the duplicate and Doc is
// unchanged.
TRaceDuplicate ApplyGameSettings(TMapDocument& Doc, const TGameSettings& Settings);
