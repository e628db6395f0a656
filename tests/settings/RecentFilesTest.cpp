/*
 * Checks the list of recent maps, a plain vector that is changed in place with the newest entry
 * first. RememberRecentFile and ForgetRecentFile recognise an entry by its file name, whatever its
 * format. RecentFileOf builds an entry from a document's file and the load formats, ready to be
 * remembered.
 */
#include "core/program/RecentFiles.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "core/document/MapDocument.h"

namespace {

std::vector<std::string> Names(const std::vector<TRecentFile>& List) {
    std::vector<std::string> Result;
    for (const TRecentFile& Entry : List)
        Result.push_back(Entry.FileName);
    return Result;
}

TEST(RecentFiles, NewestFirstWithoutRepeatsAndAtMostTen) {
    std::vector<TRecentFile> List;
    // Twelve files go into a list of ten, so map1 and map2 fall off the end and map3 is the oldest
    // left.
    for (int I = 1; I <= 12; ++I)
        RememberRecentFile(List, {"map" + std::to_string(I) + ".mgn", 1, "Native maps"});
    ASSERT_EQ(List.size(), 10u);
    EXPECT_EQ(List.front().FileName, "map12.mgn");
    EXPECT_EQ(List.back().FileName, "map3.mgn");
    // The same file again moves to the top with its new format, once.
    RememberRecentFile(List, {"map7.mgn", 2, "Exchange maps"});
    EXPECT_EQ(List.size(), 10u);
    EXPECT_EQ(List.front(), (TRecentFile{"map7.mgn", 2, "Exchange maps"}));
    const std::vector<std::string> After = Names(List);
    EXPECT_EQ(After[1], "map12.mgn");
    EXPECT_EQ(std::count(After.begin(), After.end(), "map7.mgn"), 1);
}

TEST(RecentFiles, ForgetsAFile) {
    std::vector<TRecentFile> List = {{"a", 1, ""}, {"b", 1, ""}};
    EXPECT_TRUE(ForgetRecentFile(List, "a"));
    // The entry is already gone, so the result tells whether anything was removed.
    EXPECT_FALSE(ForgetRecentFile(List, "a"));
    EXPECT_EQ(Names(List), std::vector<std::string>{"b"});
}

// The recent maps list a document's own file, named by its load format; a map without a
// file has no entry.
TEST(RecentFiles, TheDocumentsOwnFileWithItsFormat) {
    const std::vector<TFormatEntry> Loads = {
        {1, "x", "*.bad", "Broken", TFormatDirection::Load, ""},
        {2, "1", "*.mgn", "Native maps", TFormatDirection::Load, ""},
        {3, "2", "*.mkg", "Exchange maps", TFormatDirection::Load, ""}};
    // Format 1 gives Native maps and 2 gives Exchange maps, so the first number of a row, 2 and 3
    // there, is not what is matched.
    EXPECT_EQ(RecentFileOf(TDocumentFile{"/m/cup.mgn", 1}, Loads),
              (TRecentFile{"/m/cup.mgn", 1, "Native maps"}));
    EXPECT_EQ(RecentFileOf(TDocumentFile{"/m/cup.mkg", 2}, Loads),
              (TRecentFile{"/m/cup.mkg", 2, "Exchange maps"}));
    // An unknown format still gives an entry, only with an empty format name.
    EXPECT_EQ(RecentFileOf(TDocumentFile{"/m/cup.mgn", 1}, {}), (TRecentFile{"/m/cup.mgn", 1, ""}));
    EXPECT_EQ(RecentFileOf(TDocumentFile{}, Loads), std::nullopt);
}

} // namespace
