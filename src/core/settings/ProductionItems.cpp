#include "core/settings/ProductionItems.h"

#include "core/rules/Common.h"
#include "core/rules/IniFile.h"

std::vector<TProductionItem> ReadProductionItems(const TIniFile& Definitions) {
    std::vector<TProductionItem> Items;
    const auto File = Definitions.Snapshot();
    const int32_t Count = ReadListCount(*File, "Production", "Count");
    for (int32_t N = 1; N <= Count; ++N) {
        std::string Item = File->ReadString("Production", "Prod" + std::to_string(N), "");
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
