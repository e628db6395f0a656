#pragma once
// orvandel-cli races: race files read as the game parameters dialog's Load reads them, and
// the game data of the command line checked as its OK checks them. Every problem is named
// with its file and line, so a server can tell the game master what to mend.
#include <optional>
#include <string>
#include <vector>

#include "core/gameparams/GameSettings.h"

class TIniFile;

struct TRaceImport {
    TRaceList Races;
    std::vector<std::string> Problems; // one line each; the races may not be used when any
};

// Reads the files in order, five lines per race. A file that cannot be read or whose line
// count is not a multiple of 5, a race with a forbidden character, and a race that repeats
// an earlier race's name or password are problems.
TRaceImport ImportRaceFiles(const std::vector<std::string>& Files);

// The command line's game data, each given only when its option was.
struct TGameOptionsGiven {
    std::optional<std::string> GameName;
    std::optional<std::string> Features;
    std::optional<std::string> HomeProduction;
    std::optional<std::string> DaughterProduction;
};

// The settings to write: the name trimmed, the features checked against the game options and
// completed with Necessary and the ENABLE links, the productions matched to the production
// items without regard to case (written as the items spell them). Problems go to Problems.
TGameSettings GameSettingsFromOptions(const TGameOptionsGiven& Given, const TIniFile& Definitions,
                                      std::vector<std::string>& Problems);
