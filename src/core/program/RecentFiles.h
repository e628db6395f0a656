#pragma once
// The list of recently loaded or saved maps, newest first, each with the load method that
// reads it again and the format's description.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/mapfiles/MapFormats.h"

struct TDocumentFile;

struct TRecentFile {
    std::string FileName; // in the file system's encoding
    int32_t Method = 0;   // load method number (1 native, 2 exchange)
    std::string Format;   // the format's description, as the definitions file names it
    bool operator==(const TRecentFile&) const = default;
};

constexpr size_t RecentFileLimit = 10;

// Puts File first; an entry of the same file name further down goes, and the list keeps at
// most Limit entries.
void RememberRecentFile(std::vector<TRecentFile>& List, const TRecentFile& File,
                        size_t Limit = RecentFileLimit);
// Removes the entries of FileName; true when there was one.
bool ForgetRecentFile(std::vector<TRecentFile>& List, const std::string& FileName);

// The recent maps' entry for the file a document belongs to (File: its path, absolute, and
// its load method), named by the description of the first load entry of that method; none
// for a map without a file. Exports are never a document's file, so they are never listed.
std::optional<TRecentFile> RecentFileOf(const TDocumentFile& File,
                                        const std::vector<TFormatEntry>& LoadEntries);
