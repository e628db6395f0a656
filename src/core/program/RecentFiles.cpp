#include "core/program/RecentFiles.h"

#include <algorithm>

void RememberRecentFile(std::vector<TRecentFile>& List, const TRecentFile& File, size_t Limit) {
    ForgetRecentFile(List, File.FileName);
    List.insert(List.begin(), File);
    if (List.size() > Limit)
        List.resize(Limit);
}

bool ForgetRecentFile(std::vector<TRecentFile>& List, const std::string& FileName) {
    const auto Gone = std::remove_if(List.begin(), List.end(), [&](const TRecentFile& Entry) {
        return Entry.FileName == FileName;
    });
    const bool Found = Gone != List.end();
    List.erase(Gone, List.end());
    return Found;
}

int32_t LoadMethodForSave(int32_t SaveMethod) {
    return SaveMethod == 1 || SaveMethod == 2 ? SaveMethod : 0;
}
