#pragma once
// Writing the exchange file set of the game servers: the main file, the planet file B.map
// and the type file B.map.defs.
#include <string>
#include <vector>

#include "core/mapfiles/MapFileResult.h"

class TMapDocument;
class TSettings;

// How long a save waits for another save of the same folder's set to finish, in
// milliseconds, before it fails with a clear message.
inline int ExchangeLockWait = 5000;

// Writes Doc's map, naming the template selected in Settings. Doc's production names are
// rebuilt from Settings' definitions first (the planet file writes the full names). Written
// or Failed; Doc stays modified as it was: the set can't hold the whole map.
TMapSaveOutcome SaveExchangeMap(TMapDocument& Doc, const TSettings& Settings,
                                const std::string& FileName);

// The planet file name of an exchange set: FileName without a final ".mkg" + ".map".
std::string ExchangePlanetFileName(const std::string& FileName);
// The three files of the set, in the order they are written: main, planet and type file.
std::vector<std::string> ExchangeSetFileNames(const std::string& FileName);
