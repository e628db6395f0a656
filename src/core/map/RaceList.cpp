#include "core/map/RaceList.h"

#include "core/rules/Common.h"

bool TRaceList::IsValidRaceField(const std::string& Value) {
    return Value.find_first_of("\"',()") == std::string::npos && FirstControlCharacter(Value) < 0;
}

int TRaceList::AddRace(const std::string& Name, const std::string& Password,
                       const std::string& Address, const std::string& CodeTable,
                       const std::string& PackMode) {
    for (const std::string* value : {&Name, &Password, &Address, &CodeTable, &PackMode})
        if (!IsValidRaceField(*value))
            return -1;
    return Add("\"" + Name + "\",\"" + Password + "\",\"" + Address + "\",\"" + CodeTable +
               "\",\"" + PackMode + "\"");
}

std::string TRaceList::GetField(int Index, int Field) const {
    std::string rest = Get(Index);
    std::string field;
    for (int k = 1; k <= Field; ++k)
        field = NextField(rest);
    return field;
}

void TRaceList::SetField(int Index, int Field, const std::string& Value) {
    std::string rest = Get(Index);
    std::string line;
    for (int k = 1; k <= Field; ++k) {
        const std::string field = NextField(rest);
        if (k < Field)
            line += "\"" + field + "\",";
    }
    line += "\"" + Value + "\"";
    if (Field < 5)
        line += "," + rest;
    Put(Index, line);
}
