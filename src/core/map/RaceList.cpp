/*
 * Builds, checks and splits race lines, the quoted text in which the inherited string list holds
 * each race. No parsed form is kept: a getter splits the stored line again, and a setter rebuilds
 * the line and puts it back whole. AddRace checks all five values before it joins them.
 */
#include "core/map/RaceList.h"

#include "core/rules/Common.h"

bool TRaceList::IsValidRaceField(const std::string& Value) {
    return Value.find_first_of("\"',()") == std::string::npos && FirstControlCharacter(Value) < 0;
}

bool TRaceList::IsSoundRaceLine(std::string_view Line) {
    // The size test comes first: a lone quote is both front and back, and Size - 2 would wrap
    // below.
    if (Line.size() < 2 || Line.front() != '"' || Line.back() != '"')
        return false;
    Line = Line.substr(1, Line.size() - 2);
    // Four borders part five fields, so the fifth is what remains after the loop; a sixth would
    // leave a quote there and fail the last test.
    for (int Field = 1; Field < 5; ++Field) {
        const size_t Border = Line.find("\",\"");
        if (Border == std::string_view::npos ||
            Line.substr(0, Border).find('"') != std::string_view::npos)
            return false;
        Line.remove_prefix(Border + 3);
    }
    return Line.find('"') == std::string_view::npos;
}

int TRaceList::FirstUnsoundLine() const {
    for (int I = 0; I < Count(); ++I)
        if (!IsSoundRaceLine(Get(I)))
            return I;
    return -1;
}

std::string UnsoundRaceLineText(int Index) {
    return "race " + std::to_string(Index + 1) +
           ": its race line is not five fields in double quotes, so its fields cannot be told "
           "apart";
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
    // For Field 3, fields 1 and 2 are quoted again, the old third is dropped, and Rest starts at
    // the fourth.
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
