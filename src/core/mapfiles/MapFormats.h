#pragma once
// The load and save formats of Define.lst's Exchange section (Load<n> / Save<n>: method
// number, mask, description) and the dispatch from a method number to its reader or
// writer. The file commands of the program and the command-line tool both go through it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/mapfiles/MapFileResult.h"

class TIniFile;
class TIniSnapshot;
class TMapDocument;
class TSettings;

enum class TFormatDirection { Load, Save };

struct TFormatEntry {
    int Index = 0;      // n of Load<n> / Save<n>
    std::string Method; // first field, converted only when the entry is used
    std::string Mask;
    std::string Description;
    TFormatDirection Direction = TFormatDirection::Load;
    std::string FileName; // the definitions file it was read from, for messages
};

// Entry n of the direction (empty fields when the key is absent), split with NextField.
TFormatEntry ReadFormatEntry(const TIniFile& Definitions, TFormatDirection Direction, int N);
TFormatEntry ReadFormatEntry(const TIniSnapshot& Definitions, TFormatDirection Direction, int N);
// Entries 1 .. LoadCount / SaveCount, from one read of the file. A count above
// MaxListCount raises an error naming the file, section and key.
std::vector<TFormatEntry> ReadFormatEntries(const TIniFile& Definitions,
                                            TFormatDirection Direction);

// The entry's method number. Raises the conversion error of TextToIntOrZero, with the
// file, section and key added, when the method field is no number.
int32_t FormatMethod(const TFormatEntry& Entry);
// The extension a format's mask gives typed file names: "mgn" for "*.mgn" (the first
// pattern of a list such as "*.mgn;*.txt"); none for a mask such as "*.*", "*" or "map*".
std::string MaskExtension(const std::string& Mask);

// The file name to use for a name typed into a file dialog with the format of Mask chosen:
// a name whose last part has no "." gets the extension of the mask, or DefaultExtension
// when the mask has none; a name with an extension stays as typed.
std::string FileNameForFormat(const std::string& FileName, const std::string& Mask,
                              const std::string& DefaultExtension);

// 1 and 2 for loading; 1, 2 and 3 for saving.
bool IsKnownMethod(TFormatDirection Direction, int32_t Method);

// The reader's outcome for method 1 (native) or 2 (exchange set), reading FileName to
// replace Doc's map (committed with its file and method) or to append to it (one undoable
// step); no value for any other method (nothing is read). Settings give the template store
// and the definitions' production items.
std::optional<TMapLoadOutcome> LoadMapWithMethod(TMapDocument& Doc, TSettings& Settings,
                                                 int32_t Method, const std::string& FileName,
                                                 bool Append);
// The writer's outcome for method 1 (native), 2 (exchange set) or 3 (turn-zero report); no
// value for any other method (nothing is written). Only a native map written makes Doc
// count as saved (belonging to FileName, method 1); the exports leave it as it was.
std::optional<TMapSaveOutcome> SaveMapWithMethod(TMapDocument& Doc, const TSettings& Settings,
                                                 int32_t Method, const std::string& FileName);
