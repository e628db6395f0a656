#pragma once
// The production items of the definitions file: [Production] Count and Prod<n>, each an item
// ID and, in double quotes, its full name on the game server.
#include <string>
#include <vector>

#include "core/rules/StringList.h"

class TIniFile;

struct TProductionItem {
    std::string Id;
    std::string FullName; // may hold blanks, may be empty
};

// The items in file order, from one read of the file. A count above MaxListCount raises an
// error naming the file, section and key.
std::vector<TProductionItem> ReadProductionItems(const TIniFile& Definitions);
// Their IDs alone, in file order.
std::vector<std::string> ReadProductionIds(const TIniFile& Definitions);
// The name=value table of the items (ID=full name): what TStringList::SetValue item after
// item leaves (an empty full name removes the ID's entry, a later item of an ID replaces its
// entry), in time linear in the items rather than a search of the table per item.
TStringList ProductionNameList(const std::vector<TProductionItem>& Items);
