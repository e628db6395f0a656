#pragma once
// Which findings of the map check matter before an export: the exchange set lists planets
// by number 1..PlanetCount, names them without quotes and writes the production items'
// full names; the turn-zero report names planets without quotes too. The window asks about
// them before it writes, orvandel-cli prints them as warnings (or refuses).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/check/MapCheck.h"

class TMapDocument;

enum class TExportTarget { ExchangeSet, Report };

// The export a save method makes: 2 the exchange set, 3 the turn-zero report; none for the
// native map (1), which holds everything, and for unknown methods.
std::optional<TExportTarget> ExportTargetOfMethod(int32_t Method);

// The findings of the map check (Problems, of Doc's map) that Target would lose or write
// unreadably, and for the exchange set the planets whose values it brings back reset
// (ChangedInExchange, which the map check leaves alone: the map is right, only this export
// can't carry it), in the check's order: the map's findings, then each planet's in table
// order.
std::vector<TMapProblem> ExportFindings(const TMapDocument& Doc,
                                        const std::vector<TMapProblem>& Problems,
                                        TExportTarget Target);

// True when renumbering the planets would bring back every planet the export leaves out.
bool RenumberingHelps(const std::vector<TMapProblem>& Findings);

// One sentence naming what ExportFindings found, e.g. "The exchange files will leave out 2
// planets (numbers 2000, 2001) and can't be read back (planet 300's name holds a blank)."
// Reads the planets' numbers and names from Doc, the map Findings were found in. Empty when
// Findings is empty.
std::string ExportWarning(const TMapDocument& Doc, const std::vector<TMapProblem>& Findings,
                          TExportTarget Target);
