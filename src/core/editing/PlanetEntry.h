#pragma once
// The rules of the planet editor: the texts of its fields for a record, the checks of OK
// in their order, and the creation of a new planet through the plug-in.
#include <cstdint>
#include <optional>
#include <string>

#include "OrvandelGenerator.h"
#include "core/check/PlanetRules.h"
#include "core/rules/Common.h"

class TGalaxyConfig;
class TGeneratorHost;
class TMapDocument;

// The fields of the editor as texts, and the index of the chosen planet type (-1: none).
struct TPlanetEntry {
    std::string RaceNo, X, Y, Size, Res, Pop, Ind, Col, Cap, Mat, Name;
    int32_t TypeIndex = -1;
};

// The editor's reading of a race number: a decimal integer (optional sign, digits only); an
// empty text is no number.
bool ReadDecimal(const std::string& Text, int64_t& Value);
// The editor's reading of a real field: trims Field in place and reads it; blank reads as
// 0, other text that is no number fails.
bool ReadNumber(std::string& Field, double& Value);

// The fields of a record: numbers by RealToText, Race as a decimal integer. TypeIndex is
// the record's PType.
TPlanetEntry EntryOfPlanet(const TPlanetRecord& Planet);

// Runs the checks of OK in order and returns the first failing field with what is wrong
// (Field None when all pass): a text that is no number fails its field, then the planet
// rules (core/check/PlanetRules.h) on Doc's galaxy with races up to its RaceCount + 1 (a
// new race). The numeric fields (and the race number) are trimmed in Entry before they are
// read. The type is made current in Config (SelectType). The map does not change.
TFieldProblem CheckPlanetEntry(const TMapDocument& Doc, TPlanetEntry& Entry, TGalaxyConfig& Config);

// Writes a checked entry into Planet: the values, PType, Selected 255, the trimmed name cut
// to 40 characters. Number and Reserved stay. Planet is a copy: the change or insertion
// step (core/editing/PlanetEdits.h) puts it into the map and raises the race count when
// its race number is RaceCount + 1 (the planet starts a new race).
void WritePlanetEntry(const TPlanetEntry& Entry, TPlanetRecord& Planet);

// An empty planet as the plug-in appends it (Size and Res 0) would be refused by the
// editor's own checks: Size and Res that lie outside the ranges of the entry's type (type 0
// when none is chosen) start from the low end of those ranges instead, and an empty name
// becomes "P<Number>". Selects the type in Config.
void FitEntryToType(TPlanetEntry& Entry, TGalaxyConfig& Config, int32_t Number);

// The warning of a name the exchange planet file can't carry (a blank splits it into two
// fields there); empty for any other name.
std::optional<std::string> NameWarning(const std::string& Name);

// The hint of a range field: "min - max", max taken as min when it is 0.
std::string RangeHint(const TValueRange& Range);

// Creation modes of the editor's radio buttons; NoMode when none is checked.
constexpr int32_t NoMode = -1;

// A planet the plug-in made for the editor, not yet in the map.
struct TNewPlanet {
    std::optional<TPlanetRecord> Record; // none when no call gave a planet
    bool Made = false;                   // the call in the chosen mode gave it
};
// Asks the plug-in for a planet after Doc's planets in Mode (type TypeIndex for "by type",
// 0 otherwise) at (X, Y). When that fails (or for NoMode), the empty-planet call is made
// once more and its planet taken without filling the fields from it. The map does not
// change: the record comes back out of the table.
TNewPlanet NewPlanetRecord(TMapDocument& Doc, TGeneratorHost& Host, const std::string& TemplateName,
                           int32_t Mode, int32_t TypeIndex, double X, double Y);
