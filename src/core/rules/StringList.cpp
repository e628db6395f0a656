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
    std::string text;
    for (const std::string& line : Lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TStringList::SetText(const std::string& Text) {
    Lines.clear();
    size_t start = 0;
    const size_t length = Text.size();
    while (start < length) {
        size_t end = start;
        while (end < length && Text[end] != '\r' && Text[end] != '\n')
            ++end;
        Lines.emplace_back(Text, start, end - start);
        if (end < length && Text[end] == '\r' && end + 1 < length && Text[end + 1] == '\n')
            end += 2;
        else if (end < length)
            ++end;
        start = end;
    }
}

int TStringList::IndexOfName(const std::string& Name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& line = Lines[i];
        const size_t equals = line.find('=');
        if (equals != std::string::npos && SameText(line.substr(0, equals), Name))
            return i;
    }
    return -1;
}

std::string TStringList::Value(const std::string& Name) const {
    const int index = IndexOfName(Name);
    if (index < 0)
        return {};
    const std::string& line = Lines[index];
    return line.substr(line.find('=') + 1);
}

void TStringList::SetValue(const std::string& Name, const std::string& Value) {
    const int index = IndexOfName(Name);
    if (Value.empty()) {
        if (index >= 0)
            Delete(index);
    } else if (index >= 0) {
        Lines[index] = Name + "=" + Value;
    } else {
        Add(Name + "=" + Value);
    }
}
