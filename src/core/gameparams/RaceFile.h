#pragma once
// Race parameter files: five lines per race (name, password, mail address, code table,
// pack mode), as the game parameters' Load and orvandel-cli races read them.
#include <string>
#include <string_view>
#include <vector>

#include "core/map/MapStore.h"
#include "core/rules/Errors.h"

class TRaceList;

constexpr int RaceFileGroupLines = 5;

// A race file that cannot be read: "Cannot open file "%s". <the system's reason>".
class ERaceFileError : public EOrvandelError {
public:
    using EOrvandelError::EOrvandelError;
};

// The longest race field a race file may give: longer fields are refused with their race.
// (A field of hundreds of megabytes once went into a map that no reader took back.)
constexpr size_t MaxRaceFieldLength = 2047;

// The file's lines (CR LF, LF or CR end a line; a last line without an end counts). Only a
// regular file (or a link to one) of at most MaxReadFileSize bytes is read, as for the
// map files: a FIFO or a device is refused without waiting; so is a file of more lines than
// its size allows (MaxTextLinesFor). Raises ERaceFileError.
std::vector<std::string> ReadRaceFileLines(const std::string& FileName);
// How many lines RaceFileLinesOf would give.
size_t RaceFileLineCount(std::string_view Data);
// The same on the file's content.
std::vector<std::string> RaceFileLinesOf(const std::string& Data);
// Race files are UTF-8 text; the map holds Windows-1252. Line Index (0-based) of a race
// file in the code page, or why it can't be: the character the code page can't hold and its
// position ("The character 'X' (U+2603) at position 4 has no Windows-1252 code"), but for a
// password line the field and the position only, never a character of the password.
TResult<std::string> RaceFileLineToCp1252(std::string_view Line, size_t Index);
// Converts every line, and raises ERaceFileError "FILE: line N: ..." with the reason of
// RaceFileLineToCp1252 for the first line that can't be converted.
void ConvertRaceFileLines(std::vector<std::string>& Lines, const std::string& FileName);

// True when the lines make whole races only; otherwise the dialog asks whether to go on.
inline bool IsWholeRaceFile(size_t LineCount) {
    return LineCount % RaceFileGroupLines == 0;
}

// A group of five lines that AddRace refused.
struct TRefusedRace {
    int Line = 0;  // 1-based line of the race's name
    int Field = 0; // 0..4: the first field holding a forbidden character or too long
    std::string Name;
    bool TooLong = false; // the field is longer than MaxRaceFieldLength
};

// Why the refused race's field was refused: "holds one of ..." or "is longer than 2047
// characters", to follow "its name".
std::string RefusalText(const TRefusedRace& Refused);

struct TRaceGroups {
    std::vector<int> Added;      // indexes in the race list of the races added, in file order
    std::vector<int> AddedLines; // the 1-based line of each added race's name
    std::vector<TRefusedRace> Refused;
};

// Adds a race with AddRace for each complete group of five lines, in order; lines after the
// last complete group are left out.
TRaceGroups AddRaceGroups(TRaceList& Races, const std::vector<std::string>& Lines);
