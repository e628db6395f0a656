#pragma once
// The race records: one line per race of five double-quoted, comma-separated fields
// (name, password, mail address, code table, pack mode).
#include <cstddef>
#include <string_view>

#include "core/rules/StringList.h"

// The most lines (race lines, race file lines, race blocks) a reader takes from an input of
// InputBytes bytes. An empty line is one byte of the input, but a race costs a text and the
// check's and the summaries' work per race (a hundred bytes and more), so the races are
// bounded by the input's size: a few megabytes' worth, and one per 16 bytes of the input (a
// race line of the native file takes 16 bytes at least), keep them within about ten times
// the input.
constexpr size_t MaxTextLinesFor(size_t InputBytes) {
    return InputBytes / 16 + 65536;
}

class TRaceList : public TStringList {
public:
    // False when Value holds a double quote, apostrophe, comma, parenthesis or a control
    // character (a line break would split the race's line).
    static bool IsValidRaceField(const std::string& Value);
    // True when Line is five fields in double quotes separated by commas and nothing else,
    // none holding a double quote: the form every writer of race lines gives. A double quote
    // inside a field would move the field borders, so that a getter's name reached into the
    // password.
    static bool IsSoundRaceLine(std::string_view Line);
    // The index of the first line that is not sound, -1 when all are.
    int FirstUnsoundLine() const;
    // Appends the race line and returns its index, or -1 (nothing added) when a value is invalid.
    int AddRace(const std::string& Name, const std::string& Password, const std::string& Address,
                const std::string& CodeTable, const std::string& PackMode);

    std::string GetRaceName(int Index) const { return GetField(Index, 1); }
    std::string GetRacePassword(int Index) const { return GetField(Index, 2); }
    std::string GetRaceAddress(int Index) const { return GetField(Index, 3); }
    std::string GetRaceCodeTable(int Index) const { return GetField(Index, 4); }
    std::string GetRacePackMode(int Index) const { return GetField(Index, 5); }

    void SetRaceName(int Index, const std::string& Value) { SetField(Index, 1, Value); }
    void SetRacePassword(int Index, const std::string& Value) { SetField(Index, 2, Value); }
    void SetRaceAddress(int Index, const std::string& Value) { SetField(Index, 3, Value); }
    void SetRaceCodeTable(int Index, const std::string& Value) { SetField(Index, 4, Value); }
    void SetRacePackMode(int Index, const std::string& Value) { SetField(Index, 5, Value); }

    // Field k (1..5) of line Index; empty when the line has fewer fields.
    std::string GetField(int Index, int Field) const;
    // Replaces field k (1..5); fields after it stay as written (after the fifth: dropped).
    void SetField(int Index, int Field, const std::string& Value);
};

// "race 3: its race line is not five fields in double quotes, so its fields cannot be told
// apart", for race line Index (0-based): what the check reports and the writers that would
// carry the line's fields refuse with. Names no field, as the name may hold the password.
std::string UnsoundRaceLineText(int Index);
