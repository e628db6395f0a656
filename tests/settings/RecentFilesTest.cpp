#include "core/program/RecentFiles.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Names(const std::vector<TRecentFile>& List) {
    std::vector<std::string> Result;
    for (const TRecentFile& Entry : List)
        Result.push_back(Entry.FileName);
    return Result;
}

TEST(RecentFiles, NewestFirstWithoutRepeatsAndAtMostTen) {
    std::vector<TRecentFile> List;
    for (int I = 1; I <= 12; ++I)
        RememberRecentFile(List, {"map" + std::to_string(I) + ".mgn", 1, "Native maps"});
    ASSERT_EQ(List.size(), 10u);
    EXPECT_EQ(List.front().FileName, "map12.mgn");
    EXPECT_EQ(List.back().FileName, "map3.mgn");
    // The same file again moves to the top with its new format, once.
    RememberRecentFile(List, {"map7.mgn", 2, "Exchange maps"});
    EXPECT_EQ(List.size(), 10u);
    EXPECT_EQ(List.front(), (TRecentFile{"map7.mgn", 2, "Exchange maps"}));
    EXPECT_EQ(Names(List)[1], "map12.mgn");
    EXPECT_EQ(std::count(Names(List).begin(), Names(List).end(), "map7.mgn"), 1);
}

TEST(RecentFiles, ForgetsAFile) {
    std::vector<TRecentFile> List = {{"a", 1, ""}, {"b", 1, ""}};
    EXPECT_TRUE(ForgetRecentFile(List, "a"));
    EXPECT_FALSE(ForgetRecentFile(List, "a"));
    EXPECT_EQ(Names(List), std::vector<std::string>{"b"});
}

TEST(RecentFiles, OnlyLoadableSavesAreRemembered) {
    EXPECT_EQ(LoadMethodForSave(1), 1);
    EXPECT_EQ(LoadMethodForSave(2), 2);
    EXPECT_EQ(LoadMethodForSave(3), 0); // turn-zero report
    EXPECT_EQ(LoadMethodForSave(0), 0);
}

} // namespace
