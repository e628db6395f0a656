#pragma once
// The consistency check of a document's map: everything the exchange files would leave
// out, a reader could not take back, the race list or the planet editor would not accept.
// The problems panel and "orvandel-cli check" both list its findings.
#include <cstdint>
#include <string>
#include <vector>

#include "OrvandelGenerator.h"

class TGalaxyConfig;
class TIniFile;
class TMapDocument;

// What a finding means for the game master.
enum class TProblemKind {
    LostInExchange,    // the exchange files would leave the planet out
    Renumbered,        // the exchange files would bring the planet back with another number
    ChangedInExchange, // values the exchange files bring back reset (the export check only)
    Unreadable,        // a file written now could not be read back
    Races,             // race lines and records
    Production,        // production items the definitions do not know
    Counts,            // counts that do not fit
    Values,            // planet values the planet editor would not accept
};

// "will be lost in the exchange files", "can't be read back", "race list", ...
const char* ProblemKindName(TProblemKind Kind);

struct TMapProblem {
    TProblemKind Kind = TProblemKind::Values;
    int64_t Record = -1; // the planet's record, -1 when no planet is concerned
    std::string Text;    // one line, e.g. "planet 7 (record 6): empty name"
};

// The finding "planet N (record R): Text" of Doc's record Record.
TMapProblem PlanetProblem(const TMapDocument& Doc, TProblemKind Kind, uint32_t Record,
                          const std::string& Text);

// A field of a planet the exchange files bring back with another value: the planet line
// has no Col, Cap or Mat, and an owner only for home and daughter worlds.
struct TExchangeLoss {
    const char* Field; // "Race", "Col", "Cap", "Mat"
    double Value;      // the planet's
    double Back;       // what a load of the exchange files gives
};
std::vector<TExchangeLoss> ExchangeLosses(const TPlanetRecord& Planet);

// The findings of Doc's map in a fixed order: the race list (with the races that have no
// planet or no home world left), the template, the production items, then every planet in
// table order. Planet values are checked against the types of
// Config's current template (the map's template after loading); the map's production items
// against ProductionItems when given (the exchange files name each item's full name, found
// there). Linear in the planet and race counts. Selects types in Config while it works and
// restores the current type afterwards.
std::vector<TMapProblem> CheckMap(const TMapDocument& Doc, TGalaxyConfig& Config,
                                  const std::vector<std::string>* ProductionItems = nullptr);
