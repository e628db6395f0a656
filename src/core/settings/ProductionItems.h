#pragma once
// The production items of the definitions file: [Production] Count and Prod<n>, each an item
// ID and, in double quotes, its full name on the game server.
#include <string>
#include <vector>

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
