/*
 * Turns one named section of an INI-style template file into a TSpiralTemplate. ReadSpiralTemplate
 * loads the file into memory and hands it to ParseSpiralTemplate, which splits the text into
 * sections and lets Load interpret the wanted one. A section either lists its planet types itself
 * or corrects a parent section; the parent is then loaded first, and its values stay wherever the
 * correction gives none. Malformed text makes the small readers return false, which ends the whole
 * load. Out may then be partly filled, so it counts only after true.
 */
#include "SpiralTemplate.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace {

constexpr long MaxFileBytes = 1L << 20;
constexpr size_t MaxLine = 2047;
constexpr size_t MaxTypes = 256;
constexpr int MaxDepth = 16;

using TSection = std::vector<std::pair<std::string, std::string>>;

std::string Lower(std::string Text) {
    for (char& C : Text)
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
    return Text;
}

std::string Trim(const std::string& Text) {
    const size_t First = Text.find_first_not_of(" \t");
    if (First == std::string::npos)
        return "";
    return Text.substr(First, Text.find_last_not_of(" \t") - First + 1);
}

// Sections by lower-case name, each with its keys in file order; the first section of a
// name counts, and within it the first key of a name.
std::map<std::string, TSection> SplitSections(const std::string& Text) {
    std::map<std::string, TSection> Sections;
    TSection* Current = nullptr;
    bool Skipping = true;
    size_t Start = 0;
    while (Start < Text.size()) {
        size_t End = Text.find('\n', Start);
        if (End == std::string::npos)
            End = Text.size();
        // One character more than MaxLine is kept so that a line of 2047 characters still has its
        // '\r' to strip. Anything beyond is dropped, because Start moves on from the real line
        // end.
        std::string Line = Text.substr(Start, std::min(End - Start, MaxLine + 1));
        Start = End + 1;
        if (!Line.empty() && Line.back() == '\r')
            Line.pop_back();
        Line = Trim(Line);
        if (Line.empty() || Line[0] == ';')
            continue;
        if (Line[0] == '[') {
            const size_t Close = Line.find(']');
            const std::string Name = Lower(
                Trim(Line.substr(1, Close == std::string::npos ? std::string::npos : Close - 1)));
            Skipping = Sections.count(Name) != 0;
            // Pointers to std::map values stay valid while more sections are added. For a repeated
            // section name Current is null, and its keys are skipped until the next heading.
            Current = Skipping ? nullptr : &Sections[Name];
            continue;
        }
        const size_t Equals = Line.find('=');
        if (Skipping || Current == nullptr || Equals == std::string::npos)
            continue;
        std::string Value = Trim(Line.substr(Equals + 1));
        if (Value.size() >= 2 && Value.front() == '"' && Value.back() == '"')
            Value = Value.substr(1, Value.size() - 2);
        Current->emplace_back(Lower(Trim(Line.substr(0, Equals))), Value);
    }
    return Sections;
}

// Keys are stored in lower case already, so only Key is converted. The result points into Section;
// null means an absent key, which callers can tell from an empty value.
const std::string* Find(const TSection& Section, const std::string& Key) {
    const std::string Wanted = Lower(Key);
    for (const auto& [Name, Value] : Section)
        if (Name == Wanted)
            return &Value;
    return nullptr;
}

// Fields separated by commas; a field in double quotes keeps its blanks, others lose them.
std::vector<std::string> Fields(const std::string& Text) {
    std::vector<std::string> Out;
    size_t I = 0;
    // The bound includes Text.size() so that a trailing comma yields a last empty field: "a,"
    // gives two fields, and an empty text gives one.
    while (I <= Text.size()) {
        std::string Field;
        while (I < Text.size() && Text[I] == ' ')
            ++I;
        if (I < Text.size() && Text[I] == '"') {
            const size_t Close = Text.find('"', I + 1);
            Field =
                Text.substr(I + 1, Close == std::string::npos ? std::string::npos : Close - I - 1);
            I = Close == std::string::npos ? Text.size() : Close + 1;
            while (I < Text.size() && Text[I] != ',')
                ++I;
        } else {
            while (I < Text.size() && Text[I] != ',') {
                if (Text[I] != ' ' && Text[I] != '\t')
                    Field += Text[I];
                ++I;
            }
        }
        Out.push_back(Field);
        ++I; // the comma
    }
    return Out;
}

// A decimal number with "." or "," as its separator: [sign] digits [. digits].
bool ReadNumber(const std::string& Text, double& Value) {
    size_t I = 0;
    bool Negative = false;
    if (I < Text.size() && (Text[I] == '-' || Text[I] == '+'))
        Negative = Text[I++] == '-';
    double Whole = 0, Scale = 1;
    bool Digits = false, Point = false;
    for (; I < Text.size(); ++I) {
        const char C = Text[I];
        if (C >= '0' && C <= '9') {
            Digits = true;
            if (Point) {
                // For 1.25 the digits after the point add 2 * 0.1 and 5 * 0.01 to the 1 before it.
                Scale /= 10;
                Whole += (C - '0') * Scale;
            } else {
                Whole = Whole * 10 + (C - '0');
            }
        } else if ((C == '.' || C == ',') && !Point) {
            Point = true;
        } else {
            return false;
        }
    }
    Value = Negative ? -Whole : Whole;
    // A sign or a point without any digit is not a number, and a magnitude of 1e15 or more is
    // refused.
    return Digits && Whole < 1e15;
}

bool ReadInteger(const std::string& Text, int64_t& Value) {
    const std::string T = Trim(Text);
    if (T.empty() || T.size() > 19)
        return false;
    size_t I = (T[0] == '-' || T[0] == '+') ? 1 : 0;
    // A lone sign is refused here; otherwise it would read as 0.
    if (I == T.size())
        return false;
    int64_t Result = 0;
    for (; I < T.size(); ++I) {
        if (T[I] < '0' || T[I] > '9')
            return false;
        Result = Result * 10 + (T[I] - '0');
    }
    Value = T[0] == '-' ? -Result : Result;
    return true;
}

// "low-high" or one value; one value v stands for v..v, and a reversed range is read the
// other way round. The empty text is 0.
bool ReadRange(const std::string& Text, TSpiralRange& Range) {
    const std::string T = Trim(Text);
    if (T.empty()) {
        Range = {0, 0};
        return true;
    }
    // Searching from position 1 leaves a leading minus as a sign: -5-3 splits into -5 and 3.
    const size_t Dash = T.find('-', 1);
    double Low = 0, High = 0;
    if (!ReadNumber(T.substr(0, Dash), Low))
        return false;
    if (Dash == std::string::npos || Trim(T.substr(Dash + 1)).empty())
        High = Low;
    else if (!ReadNumber(Trim(T.substr(Dash + 1)), High))
        return false;
    // An upper end of 0 counts as not given, so 5-0 reads as 5..5, just as 5- does.
    if (High == 0)
        High = Low;
    Range = {std::min(Low, High), std::max(Low, High)};
    return true;
}

bool ReadType(const std::string& Entry, TSpiralType& Type) {
    std::vector<std::string> F = Fields(Entry);
    // Padding to four fields lets an entry stop early: A,10-20 gets resources 0..0 and count 0.
    // Fields after the fourth are ignored.
    F.resize(std::max<size_t>(F.size(), 4));
    int64_t Count = 0;
    if (!ReadRange(F[1], Type.Size) || !ReadRange(F[2], Type.Res) ||
        (!F[3].empty() && !ReadInteger(F[3], Count)))
        return false;
    Type.Code = F[0];
    Type.Count = static_cast<int>(std::clamp<int64_t>(Count, 0, 1000000));
    return true;
}

// An absent key is no error and leaves Value alone, which is how a correction inherits its
// parent's number; a key that is present but empty fails.
bool ReadIntKey(const TSection& Section, const char* Key, int& Value) {
    const std::string* Text = Find(Section, Key);
    int64_t Read = 0;
    if (Text == nullptr)
        return true;
    if (!ReadInteger(*Text, Read))
        return false;
    Value = static_cast<int>(std::clamp<int64_t>(Read, -1000000, 1000000));
    return true;
}

bool Load(const std::map<std::string, TSection>& Sections, const std::string& Name, int Depth,
          TSpiralTemplate& Out) {
    const auto Found = Sections.find(Lower(Trim(Name)));
    // The depth limit ends a circle of parents, which would otherwise recurse without end; such a
    // template fails to load.
    if (Found == Sections.end() || Depth > MaxDepth)
        return false;
    const TSection& Section = Found->second;
    const std::string* Mode = Find(Section, "Mode");
    const bool Correction = Mode != nullptr && Lower(*Mode) == "correction";
    if (Correction) {
        const std::string* Parent = Find(Section, "Parent");
        if (Parent == nullptr || !Load(Sections, *Parent, Depth + 1, Out))
            return false;
        // Corrections count from Item1, type lists from Item0. They apply in order, so an index
        // refers to the list as the earlier items left it: removing 0 twice drops the first two
        // types.
        for (int N = 1;; ++N) {
            const std::string* Item = Find(Section, "Item" + std::to_string(N));
            if (Item == nullptr || Item->empty())
                break;
            std::vector<std::string> F = Fields(*Item);
            F.resize(std::max<size_t>(F.size(), 2));
            int64_t Index = 0;
            if (!ReadInteger(F[1], Index) || Index < 0 ||
                Index >= static_cast<int64_t>(Out.Types.size()))
                return false;
            const std::string Action = Lower(F[0]);
            if (Action == "remove") {
                Out.Types.erase(Out.Types.begin() + Index);
            } else if (Action == "change") {
                // The entry after the action and the index, quotes and all.
                size_t Cut = 0;
                // Cut stops just behind the second comma: for change,2,A,10-20 it is 9 and leaves
                // A,10-20. The raw text is used because Fields has dropped the quotes that protect
                // commas inside a field.
                for (int Commas = 0; Cut < Item->size() && Commas < 2; ++Cut)
                    Commas += (*Item)[Cut] == ',';
                if (!ReadType(Item->substr(Cut), Out.Types[Index]))
                    return false;
            }
        }
    } else {
        Out = TSpiralTemplate{};
        for (int N = 0; Out.Types.size() < MaxTypes; ++N) {
            const std::string* Item = Find(Section, "Item" + std::to_string(N));
            if (Item == nullptr || Item->empty())
                break;
            TSpiralType Type;
            if (!ReadType(*Item, Type))
                return false;
            Out.Types.push_back(Type);
        }
    }
    if (!ReadIntKey(Section, "HW", Out.HomeWorlds) ||
        !ReadIntKey(Section, "DW", Out.DaughterWorlds))
        return false;
    if (const std::string* Text = Find(Section, "RaceHWRange"))
        if (!ReadRange(*Text, Out.HomeDistance))
            return false;
    if (const std::string* Text = Find(Section, "RaceDWRange"))
        if (!ReadRange(*Text, Out.DaughterDistance))
            return false;
    // An empty Seed counts as absent and keeps a parent's seed. A negative one wraps to a large
    // unsigned value, -1 to 2^64 - 1.
    if (const std::string* Text = Find(Section, "Seed"); Text != nullptr && !Text->empty()) {
        int64_t Seed = 0;
        if (!ReadInteger(*Text, Seed))
            return false;
        Out.HasSeed = true;
        Out.Seed = static_cast<uint64_t>(Seed);
    }
    return true;
}

} // namespace

bool ParseSpiralTemplate(const std::string& Text, const std::string& Name, TSpiralTemplate& Out) {
    Out = TSpiralTemplate{};
    return Load(SplitSections(Text), Name, 0, Out);
}

bool ReadSpiralTemplate(const std::string& Path, const std::string& Name, TSpiralTemplate& Out) {
    std::FILE* File = std::fopen(Path.c_str(), "rb");
    if (File == nullptr)
        return false;
    std::string Text;
    char Buffer[65536];
    size_t Read = 0;
    // The loop ends once Text has passed MaxFileBytes, so an oversized file is not read to its
    // end; the size check below then refuses it.
    while ((Read = std::fread(Buffer, 1, sizeof(Buffer), File)) > 0 &&
           static_cast<long>(Text.size()) <= MaxFileBytes)
        Text.append(Buffer, Read);
    // A count of 0 from fread means either the end or an error; ferror tells them apart and has to
    // be asked before the file is closed.
    const bool Failed = std::ferror(File) != 0;
    std::fclose(File);
    if (Failed || static_cast<long>(Text.size()) > MaxFileBytes)
        return false;
    return ParseSpiralTemplate(Text, Name, Out);
}
