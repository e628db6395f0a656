#pragma once
// Which reader or writer handles a file: the entries of the Exchange section of Define.lst
// (method number, mask, description), matched against the file's base name, or a method
// number given on the command line.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/mapfiles/MapFormats.h"

// A file name no entry matches, or a method number the direction does not know. The
// command line was wrong: the tool exits with its usage code.
class EFormatSelectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Wildcard match of the file's base name (no folder) against the mask, without regard to
// ASCII case. "*" is any run of characters, "?" one character; a mask may hold several
// patterns separated by ";", as dialog filters do, and "*.*" matches every name.
bool MatchesMask(const std::string& FileName, const std::string& Mask);

// The method for FileName: MethodOverride when given, else the method of the first entry
// whose mask matches; a file to load that no mask matches but that starts with the native
// map's mark is a native map (method 1). Raises EFormatSelectionError for an unknown override or
// when no mask matches (the message lists the entries); the conversion error of FormatMethod
// (naming the entry) when the matching entry's method field is no number; "Incorrect number of
// loading method
// !" / "Incorrect number of saving method !" when the matching entry names an unknown method.
int32_t SelectMethod(const std::vector<TFormatEntry>& Entries, TFormatDirection Direction,
                     const std::string& FileName, std::optional<int32_t> MethodOverride);
