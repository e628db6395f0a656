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

struct TDocumentFile;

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

// What a confirmed file dialog stands for: the file to read or write and the method of the
// format that handles it (a number no reader or writer knows makes the command say so).
struct TChosenMapFile {
    std::string FileName;
    int32_t Method = 0;
    bool operator==(const TChosenMapFile&) const = default;
};

// The entry (1-based index in Entries) that a name typed into a file dialog asks for: the
// type chosen (ChosenIndex) while its mask matches the name, else the first entry whose mask
// matches; 0 when none does (a name without a known extension keeps the chosen type).
int EntryForTypedName(const std::vector<TFormatEntry>& Entries, int ChosenIndex,
                      const std::string& Typed);

// The save dialog confirmed with Typed and the type Chosen (entry Chosen.Index of Entries,
// or an empty entry when there is none): a name whose extension matches the mask of a save
// entry is written in that format (the chosen one first); any other name gets the chosen
// type's extension (DefaultExtension when its mask has none) and is written in that format.
// Raises the conversion error of FormatMethod for a method field that is no number.
TChosenMapFile ChooseSaveFile(const std::vector<TFormatEntry>& Entries, const TFormatEntry& Chosen,
                              const std::string& Typed, const std::string& DefaultExtension);

// The open dialog confirmed with Typed and the type Chosen (none: "All files"). A name that
// is no file gets the chosen type's extension when it has none. Then the format is that of
// the chosen type while its mask matches, else of the first entry whose mask matches, else
// the native map when the file starts with its mark, else the chosen type's. With "All
// files" and nothing found, raises EFormatSelectionError (NoMatch) as SelectMethod does; the
// conversion error of FormatMethod for a method field that is no number.
TChosenMapFile ChooseLoadFile(const std::vector<TFormatEntry>& Entries,
                              const std::optional<TFormatEntry>& Chosen, const std::string& Typed,
                              const std::string& DefaultExtension);

// Where the save dialog starts and what it proposes.
struct TSaveProposal {
    std::string Folder; // with a trailing separator
    std::string FileName;
    int FilterIndex = 1; // the type shown, 1-based
    bool operator==(const TSaveProposal&) const = default;
};

// The save dialog for a map that belongs to OwnFile: the file's folder and name with the
// type of the first native save entry (the native map holds the whole map); a file of
// another format (an exchange set) is proposed as a native map of the same name. A new map
// (no file): StartFolder and GameName (in the file system's encoding) with the first type.
TSaveProposal ProposeSaveFile(const std::vector<TFormatEntry>& Entries,
                              const TDocumentFile& OwnFile, const std::string& GameName,
                              const std::string& StartFolder);
