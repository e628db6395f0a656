/*
 * Keeps text lines in one vector and offers them by index, as one joined text, or as name=value
 * entries. The name lookups go through IndexOfName, whose -1 for an absent name decides whether
 * SetValue replaces, adds or leaves the list alone.
 */
#include "core/rules/StringList.h"

#include "core/rules/Common.h"
#include "core/rules/Errors.h"

namespace {
[[noreturn]] void RaiseIndex(int Index) {
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}
} // namespace

const std::string& TStringList::Get(int Index) const {
    if (Index < 0 || Index >= Count())
        RaiseIndex(Index);
    return Lines[Index];
}

void TStringList::Put(int Index, const std::string& Value) {
    if (Index < 0 || Index >= Count())
        RaiseIndex(Index);
    Lines[Index] = Value;
}

int TStringList::Add(const std::string& Value) {
    Lines.push_back(Value);
    return Count() - 1;
}

void TStringList::Insert(int Index, const std::string& Value) {
    // Index may equal Count() here, which appends; the other index methods refuse it.
    if (Index < 0 || Index > Count())
        RaiseIndex(Index);
    Lines.insert(Lines.begin() + Index, Value);
}

void TStringList::Delete(int Index) {
    if (Index < 0 || Index >= Count())
        RaiseIndex(Index);
    Lines.erase(Lines.begin() + Index);
}

std::string TStringList::Text() const {
    std::string Text;
    for (const std::string& Line : Lines) {
        Text += Line;
        Text += "\r\n";
    }
    return Text;
}

void TStringList::SetText(const std::string& Text) {
    Lines.clear();
    size_t Start = 0;
    const size_t Length = Text.size();
    // A line end closes a line but opens none: "a\r\n\r\nb\r\n" gives "a", "" and "b", and an
    // empty Text gives no lines.
    while (Start < Length) {
        size_t End = Start;
        while (End < Length && Text[End] != '\r' && Text[End] != '\n')
            ++End;
        Lines.emplace_back(Text, Start, End - Start);
        // CR LF is tested before the single characters; taken one by one, the pair would leave an
        // extra empty line.
        if (End < Length && Text[End] == '\r' && End + 1 < Length && Text[End + 1] == '\n')
            End += 2;
        else if (End < Length)
            ++End;
        Start = End;
    }
}

int TStringList::IndexOfName(const std::string& Name) const {
    for (int I = 0; I < Count(); ++I) {
        const std::string& Line = Lines[I];
        const size_t Equals = Line.find('=');
        // Lines without "=" are passed over, and the first match wins.
        if (Equals != std::string::npos && SameText(Line.substr(0, Equals), Name))
            return I;
    }
    return -1;
}

std::string TStringList::Value(const std::string& Name) const {
    const int Index = IndexOfName(Name);
    if (Index < 0)
        return {};
    const std::string& Line = Lines[Index];
    // Cutting at the first "=" keeps later ones: "a=b=c" gives "b=c".
    return Line.substr(Line.find('=') + 1);
}

void TStringList::SetValue(const std::string& Name, const std::string& Value) {
    const int Index = IndexOfName(Name);
    if (Value.empty()) {
        if (Index >= 0)
            Delete(Index);
    } else if (Index >= 0) {
        Lines[Index] = Name + "=" + Value;
    } else {
        Add(Name + "=" + Value);
    }
}
