#pragma once
// The list of recently loaded or saved maps, newest first, each with the load method that
// reads it again and the format's description.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// The load method that reads what save method SaveMethod wrote: the native map (1) and the
// exchange map (2) read back with the load methods of the same number; the turn-zero
// report (3) and unknown methods can't be loaded: 0.
int32_t LoadMethodForSave(int32_t SaveMethod);
