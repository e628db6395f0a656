#pragma once
// Reading an exchange file set back: the main file, the planet file B.map and the type file
// B.map.defs.
#include <string>
#include <vector>

#include "core/map/MapImage.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/settings/ProductionItems.h"

class TGalaxyConfig;
class TMapDocument;
class TSettings;

// Reads the set into Image, touching nothing else: the whole map (Base null; Config, when
// given, names the first template for a set without a type file; the production items
// Image holds on entry stay for the classes the set has no planet of) or the planets and
// races to append to Base. ProductionItems, the definitions' items, turn the full names of
// the planet file back into item IDs and tell the export's planet lines from the fixed
// layout. Done; Failed for a file that cannot be read or a refused set; BadContent for a
// bad planet line; with the reason and the warnings.
TMapLoadOutcome ReadExchangeMap(const std::string& FileName, const TAppendBase* Base,
                                const TGalaxyConfig* Config,
                                const std::vector<TProductionItem>& ProductionItems,
                                TMapImage& Image);

// Reads the set and, when it was read whole, replaces Doc's map with it (Settings' template
// store selects its template) or appends it; Settings' definitions give the production
// items. A failed load changes nothing.
TMapLoadOutcome LoadExchangeMap(TMapDocument& Doc, TSettings& Settings, const std::string& FileName,
                                bool Append);
