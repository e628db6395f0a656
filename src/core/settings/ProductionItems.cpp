/*
 * Reads the numbered items of the definitions file and turns them into a name=value table.
 * ReadProductionItems works from one snapshot of the file, and ReadProductionIds keeps only the
 * IDs of its result. ProductionNameList replays the items in order and finds earlier lines through
 * a hash map of lower-case names.
 */
#include "core/settings/ProductionItems.h"

#include <unordered_map>

#include "core/rules/Common.h"
#include "core/rules/IniFile.h"

std::vector<TProductionItem> ReadProductionItems(const TIniFile& Definitions) {
    std::vector<TProductionItem> Items;
    const auto File = Definitions.Snapshot();
    const int32_t Count = ReadListCount(*File, "Production", "Count");
    for (int32_t N = 1; N <= Count; ++N) {
        std::string Item = File->ReadString("Production", "Prod" + std::to_string(N), "");
        // The ID has to be taken first: both calls work on the same Item, and the second gets the
        // field after it.
        std::string Id = NextField(Item);
        Items.push_back({std::move(Id), NextField(Item)});
    }
    return Items;
}

std::vector<std::string> ReadProductionIds(const TIniFile& Definitions) {
    std::vector<std::string> Ids;
    for (TProductionItem& Item : ReadProductionItems(Definitions))
        Ids.push_back(std::move(Item.Id));
    return Ids;
}

TStringList ProductionNameList(const std::vector<TProductionItem>& Items) {
    std::vector<std::string> Lines;
    std::vector<bool> Present;
    // Lower-case name part of a line (the text before its first "=") -> the lines with that
    // name, in order, those before First removed; SetValue finds the first present.
    struct THolders {
        std::vector<std::size_t> Lines;
        std::size_t First = 0;
        bool Empty() const { return First == Lines.size(); }
        std::size_t Front() const { return Lines[First]; }
    };
    std::unordered_map<std::string, THolders> ByName;
    for (const TProductionItem& Item : Items) {
        const std::string& Name = Item.Id;
        THolders* Holders = nullptr;
        // A name with "=" matches no line: a line's name part never holds one.
        if (Name.find('=') == std::string::npos)
            if (const auto Found = ByName.find(LowerCase(Name));
                Found != ByName.end() && !Found->second.Empty())
                Holders = &Found->second;
        if (Item.FullName.empty()) {
            if (Holders) {
                // The line is only marked absent, because erasing it would shift the indexes kept
                // in ByName.
                Present[Holders->Front()] = false;
                ++Holders->First;
            }
        } else if (Holders) {
            // The line keeps its place in the table but takes the later item's spelling of the ID.
            Lines[Holders->Front()] = Name + "=" + Item.FullName;
        } else {
            Lines.push_back(Name + "=" + Item.FullName);
            Present.push_back(true);
            // The key stops at the first "=": an ID "A=B" is stored under "a", so a later item "A"
            // overwrites that line.
            ByName[LowerCase(Name.substr(0, Name.find('=')))].Lines.push_back(Lines.size() - 1);
        }
    }
    TStringList List;
    for (std::size_t I = 0; I < Lines.size(); ++I)
        if (Present[I])
            List.Lines.push_back(std::move(Lines[I]));
    return List;
}
