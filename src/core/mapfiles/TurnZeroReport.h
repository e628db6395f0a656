#pragma once
// The turn-zero full report of the game servers.
#include <string>

#include "core/mapfiles/MapFileResult.h"

class TMapDocument;

// Writes Doc's map: Written; FewRaceLines when the race list holds fewer lines than
// RaceCount; Failed. Doc stays modified as it was.
TMapSaveOutcome SaveTurnZeroReport(const TMapDocument& Doc, const std::string& FileName);
