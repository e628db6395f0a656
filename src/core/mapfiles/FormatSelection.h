#pragma once
// Which reader or writer handles a file: the entries of the Exchange section of Define.lst
// (method number, mask, description), matched against the file's base name, or a method
// number given on the command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/mapfiles/MapFormats.h"
#include "core/rules/Errors.h"

// A file name no entry matches, or a method number the direction does not know. It carries
// what each user interface needs to word its own message: the window lists the entries, the
// command-line tool adds how to name a method with its options. what() is a plain summary
// of the same data, without advice.
class EFormatSelectionError : public EOrvandelError {
public:
    enum class TReason {
        NoMatch,       // no entry's mask matches FileName
        UnknownMethod, // Method, given by the caller, is no method of Direction
    };
    EFormatSelectionError(TReason AReason, TFormatDirection ADirection, std::string AFileName,
                          std::vector<TFormatEntry> AEntries, int32_t AMethod);

    TReason Reason;
    TFormatDirection Direction;
    std::string FileName;              // the base name, without its folder
    std::vector<TFormatEntry> Entries; // the entries of Direction that were tried
    int32_t Method = 0;                // the unknown method (UnknownMethod only)
};

// "1 native map file, 2 exchange file set" for loading; saving adds "3 turn-zero report".
std::string FormatMethodNames(TFormatDirection Direction);

// "no load format of Define.lst matches "x.txt"; its load formats are:" followed by one
// line per entry ("  Load1: method 1, *.mgn, Native maps"), or "...; Define.lst lists
// none." when there are none.
std::string NoMatchingFormatText(const EFormatSelectionError& Error);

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
