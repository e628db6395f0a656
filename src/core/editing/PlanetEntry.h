#pragma once
// The rules of the planet editor: the texts of its fields for a record, the checks of OK
// in their order, and the creation of a new planet through the plug-in.
#include <cstdint>
#include <string>

#include "OrvandelGenerator.h"
#include "core/check/PlanetRules.h"
#include "core/rules/Common.h"

class TGalaxyConfig;

// The fields of the editor as texts, and the index of the chosen planet type (-1: none).
struct TPlanetEntry {
    std::string RaceNo, X, Y, Size, Res, Pop, Ind, Col, Cap, Mat, Name;
    int32_t TypeIndex = -1;
};

// The fields of a record: numbers by RealToText, Race as a decimal integer. TypeIndex is
// the record's PType.
TPlanetEntry EntryOfPlanet(const TPlanetRecord& Planet);

// Runs the checks of OK in order and returns the first failing field with what is wrong
// (Field None when all pass): a text that is no number fails its field, then the planet
// rules (core/check/PlanetRules.h) with races up to RaceCount + 1 (a new race). The numeric
// fields (and the race number) are trimmed in Entry before they are read. The type is made
// current in Config (SelectType). Nothing in the map store changes.
TFieldProblem CheckPlanetEntry(TPlanetEntry& Entry, TGalaxyConfig& Config);

// Writes a checked entry into Planet: the values, PType, Selected 255, the trimmed name cut
// to 40 characters. Number and Reserved stay. A race number of RaceCount + 1 raises
// RaceCount: the planet starts a new race.
void WritePlanetEntry(const TPlanetEntry& Entry, TPlanetRecord& Planet);

// An empty planet as the plug-in appends it (Size and Res 0) would be refused by the
// editor's own checks: Size and Res that lie outside the ranges of the entry's type (type 0
// when none is chosen) start from the low end of those ranges instead, and an empty name
// becomes "P<Number>". Selects the type in Config.
void FitEntryToType(TPlanetEntry& Entry, TGalaxyConfig& Config, int32_t Number);

// The warning of a name the exchange planet file can't carry (a blank splits it into two
// fields there); empty for any other name.
std::string NameWarning(const std::string& Name);

// The hint of a range field: "min - max", max taken as min when it is 0.
std::string RangeHint(const TValueRange& Range);

// Creation modes of the editor's radio buttons; NoMode when none is checked.
constexpr int32_t NoMode = -1;
// Asks the plug-in to append a planet in Mode (type TypeIndex for "by type", 0 otherwise)
// at (X, Y). When that fails, the empty-planet call is made once more and its result
// ignored. Returns the first call's result (false for NoMode).
bool AppendNewPlanet(const std::string& TemplateName, int32_t Mode, int32_t TypeIndex, double X,
                     double Y);
