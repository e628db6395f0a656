/*
 * Keeps the recent list free of repeated file names by removing a file's old entries before
 * putting the new one in front. Names are compared exactly, so two spellings of one path are two
 * entries.
 */
#include "core/program/RecentFiles.h"

#include <algorithm>

#include "core/document/MapDocument.h"
#include "core/rules/Errors.h"

void RememberRecentFile(std::vector<TRecentFile>& List, const TRecentFile& File, size_t Limit) {
    // File must not refer to an entry of List, because this removal shifts or destroys entries
    // before File is copied.
    ForgetRecentFile(List, File.FileName);
    List.insert(List.begin(), File);
    if (List.size() > Limit)
        List.resize(Limit);
}

bool ForgetRecentFile(std::vector<TRecentFile>& List, const std::string& FileName) {
    const auto Gone = std::remove_if(List.begin(), List.end(), [&](const TRecentFile& Entry) {
        return Entry.FileName == FileName;
    });
    // Compared before the erase, which makes Gone invalid.
    const bool Found = Gone != List.end();
    List.erase(Gone, List.end());
    return Found;
}

std::optional<TRecentFile> RecentFileOf(const TDocumentFile& File,
                                        const std::vector<TFormatEntry>& LoadEntries) {
    if (File.Path.empty() || File.Method <= 0)
        return std::nullopt;
    TRecentFile Entry{File.Path, File.Method, {}};
    for (const TFormatEntry& Format : LoadEntries) {
        try {
            if (FormatMethod(Format) != File.Method)
                continue;
        } catch (const EConvertError&) {
            continue; // a broken entry names no format
        }
        Entry.Format = Format.Description;
        break;
    }
    // When no load entry has the method, the file is still listed, with an empty format.
    return Entry;
}
