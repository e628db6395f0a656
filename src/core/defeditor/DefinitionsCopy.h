#pragma once
// The definitions editor's working copy of Define.lst: the load and save formats, the game
// options, the production items with the three default productions, the option strings,
// the code-table and pack-mode lists and the retry count. It is read from the file as a
// whole and written back as a whole: one safe replace that leaves the file exactly as
// writing its keys one after another would, or, when the write is refused, untouched.
#include <cstdint>
#include <string>
#include <vector>

#include "core/map/MapStore.h"

class TIniFile;
struct TIniWrite;
class TMapDocument;
class TSettings;

struct TFormatRow {
    std::string Method; // kept as text, written bare
    std::string Mask;
    std::string Description;
};

struct TGameOptionRow {
    std::string ID;
    std::string EnableLink;  // "+": the ID switched on together with this option, or empty
    std::string DisableLink; // "-": the ID switched off together with this option, or empty
    std::string Description;
};

struct TProductionRow {
    std::string ID; // the Corvantis item ID, without blanks
    std::string FullName;
};

struct TDefinitionsCopy {
    std::vector<TFormatRow> SaveFormats;
    std::vector<TFormatRow> LoadFormats;
    std::vector<TGameOptionRow> GameOptions;
    std::vector<TProductionRow> Productions;
    // The selected item of each default production list, whose item n is the ID of
    // production row n; -1 when none is selected.
    int DefaultHW = -1;
    int DefaultDW = -1;
    int DefaultOther = -1;
    std::string DefaultOptions = "+KUC";   // option IDs switched on in a new map
    std::string NecessaryOptions = "+KUC"; // option IDs always switched on
    std::vector<std::string> Coding;       // one entry per line, as the user typed them
    std::vector<std::string> Packing;
    std::string RetryText = std::to_string(DefaultRetries); // the retry count as typed
};

// The working copy of the definitions held in Content (the text of Define.lst).
TDefinitionsCopy DefinitionsCopyFrom(const std::string& Content);
// The working copy of the file; a missing or unreadable file gives the defaults.
TDefinitionsCopy ReadDefinitionsCopy(const TIniFile& File);

// The retry count of Text: trimmed, an integer by the file's integer rule; DefaultRetries
// when the text is not an integer.
int32_t RetryCountOf(const std::string& Text);

// The fields of a Coding or Packing value, one per line.
std::vector<std::string> SplitListValue(const std::string& Value);
// The value of the lines of a Coding or Packing list: each line trimmed, its blanks made
// underscores, joined by commas; a comma goes before a line only when the text so far is
// not empty, so leading empty lines leave nothing and later ones leave empty fields.
std::string JoinListLines(const std::vector<std::string>& Lines);

// Every key of the copy in the order the editor writes them (below).
std::vector<TIniWrite> DefinitionsWrites(const TDefinitionsCopy& Copy);
// Content with every key of the copy written in the order the editor writes them:
// Exchange, GameParams, Production, GenerateParams. Every other line stays as it was; keys
// of numbered entries above a count that shrank stay too.
std::string DefinitionsWithCopy(const std::string& Content, const TDefinitionsCopy& Copy);
// Writes the copy to File with one safe replace (of a user's file laid over the installed
// one, only the keys that change what is read). Raises EWriteError "Unable to write to
// %s" when the old file cannot be read or the new one cannot be written; the old file is
// then unchanged.
void ApplyDefinitionsCopy(const TIniFile& File, const TDefinitionsCopy& Copy);

// The editor's opening: the working copy of the settings' Define.lst, whose retry count
// becomes Doc's retry limit (the file may have been edited since start-up).
TDefinitionsCopy OpenDefinitionsCopy(TMapDocument& Doc, const TSettings& Settings);
// The editor's apply: writes the copy to the settings' Define.lst (as ApplyDefinitionsCopy,
// raising its error with Doc unchanged), then the copy's retry count becomes Doc's retry
// limit, which the plug-in reads from the next generation on.
void ApplyDefinitionsCopy(TMapDocument& Doc, TSettings& Settings, const TDefinitionsCopy& Copy);
