#include "core/settings/ProductionItems.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProductionNameList, IsWhatSettingTheValuesOneByOneLeaves) {
    // Replacing, removing and adding again, names in other cases, a name that an ID with
    // "=" shares, an empty ID.
    const std::vector<std::vector<TProductionItem>> Cases = {
        {{"Drive", "D"}, {"Weapons", "W"}, {"drive", "D2"}},
        {{"Drive", "D"}, {"Weapons", "W"}, {"DRIVE", ""}, {"Shields", "S"}, {"drive", "D3"}},
        {{"a=b", "X"}, {"a=b", "Y"}, {"A", "Z"}, {"a", ""}, {"a", ""}, {"a", "W"}},
        {{"", "E"}, {"x", ""}, {"", "F"}, {"=", "G"}, {"", ""}, {"", "H"}},
        {{"Cap", "C"}, {"Cap", ""}, {"Cap", ""}, {"Cap", "C2"}, {"Mat", "M"}},
    };
    for (const auto& Items : Cases) {
        TStringList OneByOne;
        for (const TProductionItem& Item : Items)
            OneByOne.SetValue(Item.Id, Item.FullName);
        EXPECT_EQ(ProductionNameList(Items).Lines, OneByOne.Lines) << Items.front().Id;
    }
}

} // namespace
