#include "core/map/RaceList.h"

#include "core/rules/Common.h"

bool TRaceList::IsValidRaceField(const std::string& Value) {
    return Value.find_first_of("\"',()") == std::string::npos && FirstControlCharacter(Value) < 0;
}

int TRaceList::AddRace(const std::string& Name, const std::string& Password,
                       const std::string& Address, const std::string& CodeTable,
                       const std::string& PackMode) {
    for (const std::string* Value : {&Name, &Password, &Address, &CodeTable, &PackMode})
        if (!IsValidRaceField(*Value))
            return -1;
    return Add("\"" + Name + "\",\"" + Password + "\",\"" + Address + "\",\"" + CodeTable +
               "\",\"" + PackMode + "\"");
}

std::string TRaceList::GetField(int Index, int Field) const {
    std::string Rest = Get(Index);
    std::string Text;
    for (int K = 1; K <= Field; ++K)
        Text = NextField(Rest);
    return Text;
}

void TRaceList::SetField(int Index, int Field, const std::string& Value) {
    std::string Rest = Get(Index);
    std::string Line;
    for (int K = 1; K <= Field; ++K) {
        const std::string Old = NextField(Rest);
        if (K < Field)
            Line += "\"" + Old + "\",";
    }
    Line += "\"" + Value + "\"";
    if (Field < 5)
        Line += "," + Rest;
    Put(Index, Line);
}
