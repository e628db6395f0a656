#pragma once
// The turn-zero full report of the game servers.
#include <string>

#include "core/mapfiles/MapFileResult.h"

// Written; FewRaceLines when the race list holds fewer lines than RaceCount; Failed.
TMapSaveResult SaveTurnZeroReport(const std::string& FileName, TMapFileError* Error = nullptr);
