/*
 * Turns a section of an INI file into a template: a list of planet types with counts and ranges.
 * SelectTemplate goes through SelectTemplateIn, which loads a definition directly, or loads the
 * parent of a correction first and then edits that result in place. The types stay as text in
 * Types, and SelectType splits one of them into separate fields. PlanetTotal is the sum of the
 * counts in Types, so code that changes an entry must adjust both.
 */
#include "settings/GalaxyConfig.h"

#include <stdexcept>

#include "map/Errors.h"

namespace {

// HW and DW are plain integers: unlike the count and index fields, an empty value is no
// number.
int32_t StrToInt(const std::string& Text) {
    if (Text.empty())
        throw EConvertError(FormatMessage("'%s' is not a valid integer value", Text));
    return TextToIntOrZero(Text);
}

bool BeginsNumber(const std::string& Field) {
    return !Field.empty() && ((Field[0] >= '0' && Field[0] <= '9') || Field[0] == '.');
}

// The count field (the fourth) of a planet type entry; empty = 0.
int32_t CountOf(std::string Entry) {
    // Entry is a copy, so cutting fields off it leaves the caller's text whole.
    for (int K = 1; K <= 3; ++K)
        NextField(Entry);
    return TextToIntOrZero(NextField(Entry));
}

// Reads the number fields that follow the count from Rest; returns the field that ended
// them, which is the type's name (possibly empty).
std::string ReadNumbersAndName(std::string& Rest, std::string* Numbers) {
    std::string Field = NextField(Rest);
    // An empty field ends the loop too. The fields 1.5, 2 and Rocky append ",1.5,2" to Numbers and
    // return Rocky; a name starting with a digit would be taken for a number.
    while (BeginsNumber(Field)) {
        if (Numbers) {
            *Numbers += ',';
            *Numbers += Field;
        }
        Field = NextField(Rest);
    }
    return Field;
}

[[noreturn]] void RaiseIndex(int32_t Index) {
    throw EListError(FormatMessage("List index out of bounds (%d)", std::to_string(Index)));
}

} // namespace

TGalaxyConfig::TGalaxyConfig(const std::string& FileName)
    : IniFile(std::make_unique<TIniFile>(FileName)), FileName(FileName) {
    TStringList Names;
    GetTemplateNames(Names);
    SelectTemplate(Names.Count() > 0 ? Names.Get(0) : std::string());
    SelectType(0);
}

void TGalaxyConfig::GetTemplateNames(TStringList& List) const {
    List.Clear();
    for (const std::string& Name : IniFile->ReadSections())
        List.Add(Name);
}

void TGalaxyConfig::SelectTemplate(const std::string& Name) {
    std::vector<std::string> Chain;
    SelectTemplateIn(Name, Chain);
}

void TGalaxyConfig::SelectTemplateIn(const std::string& Name, std::vector<std::string>& Chain) {
    // An empty name or a section without keys leaves no types and zero counts; SelectType(0) then
    // finds the list empty and deselects.
    if (Name.empty() || !IniFile->SectionHasKeys(Name)) {
        Description.Clear();
        Types.Clear();
        PlanetTotal = 0;
        HWCount = 0;
        DWCount = 0;
        SelectType(0);
        TemplateName.clear();
        return;
    }
    // Chain holds the names visited so far. If A corrects B and B corrects A, the second visit to
    // A stops here instead of recursing without end.
    for (const std::string& Loading : Chain)
        if (SameText(Loading, Name))
            throw std::runtime_error("Template '" + Name + "' is its own parent");
    Chain.push_back(Name);

    const bool Correction = IsCorrection(Name);
    // The parent must be loaded first, since the corrections edit its types and keep its values
    // where they give none. The parent's TemplateName is replaced by Name at the end.
    if (Correction)
        SelectTemplateIn(IniFile->ReadString(Name, "Parent", ""), Chain);
    LoadDescription(Name);
    if (Correction)
        ApplyCorrections(Name);
    else
        LoadDefinition(Name);
    TemplateName = Name;
}

// A missing Mode, or one other than CORRECTION, means a definition.
bool TGalaxyConfig::IsCorrection(const std::string& Name) const {
    return SameText(IniFile->ReadString(Name, "Mode", "DEFINITION"), "CORRECTION");
}

void TGalaxyConfig::LoadDescription(const std::string& Section) {
    Description.Clear();
    for (int N = 1;; ++N) {
        const std::string Key = "Description" + std::to_string(N);
        if (!IniFile->ValueExists(Section, Key))
            break;
        Description.Add(IniFile->ReadString(Section, Key, ""));
    }
}

void TGalaxyConfig::LoadDefinition(const std::string& Section) {
    Types.Clear();
    PlanetTotal = 0;
    // Numbering starts at 0 and stops at the first missing or empty item, so entries after a gap
    // are not read.
    for (int N = 0;; ++N) {
        const std::string Entry = IniFile->ReadString(Section, "Item" + std::to_string(N), "");
        if (Entry.empty())
            break;
        Types.Add(Entry);
        PlanetTotal += CountOf(Entry);
    }
    HWCount = StrToInt(IniFile->ReadString(Section, "HW", "1"));
    DWCount = StrToInt(IniFile->ReadString(Section, "DW", "2"));
    RaceHWRange = ParseRange(IniFile->ReadString(Section, "RaceHWRange", "30"));
    RaceDWRange = ParseRange(IniFile->ReadString(Section, "RaceDWRange", "30"));
    SelectType(0);
}

void TGalaxyConfig::ApplyCorrections(const std::string& Section) {
    // Corrections run in order from Item1, and each index counts in the list left by those before:
    // once type 0 is removed, the former type 1 is type 0.
    for (int N = 1;; ++N) {
        std::string Entry = IniFile->ReadString(Section, "Item" + std::to_string(N), "");
        if (Entry.empty())
            break;
        const std::string Action = NextField(Entry);
        if (SameText(Action, "CHANGE"))
            ChangeType(Entry);
        else if (SameText(Action, "REMOVE"))
            RemoveType(Entry);
    }
    // The current value serves as the default, so a correction without the key keeps the parent's.
    HWCount = StrToInt(IniFile->ReadString(Section, "HW", std::to_string(HWCount)));
    DWCount = StrToInt(IniFile->ReadString(Section, "DW", std::to_string(DWCount)));
    if (IniFile->ValueExists(Section, "RaceHWRange"))
        RaceHWRange = ParseRange(IniFile->ReadString(Section, "RaceHWRange", ""));
    if (IniFile->ValueExists(Section, "RaceDWRange"))
        RaceDWRange = ParseRange(IniFile->ReadString(Section, "RaceDWRange", ""));
    SelectType(0);
}

void TGalaxyConfig::ChangeType(const std::string& Rest) {
    std::string Entry = Rest;
    const int32_t Index = TextToIntOrZero(NextField(Entry));
    if (Index < 0 || Index >= Types.Count())
        RaiseIndex(Index);
    // Both counts are read before anything changes, so a bad count leaves the type list
    // and the total as they were.
    const int32_t OldCount = CountOf(Types.Get(Index));
    // The index is already cut off, so Entry is the new type itself. A total of 10 with an old
    // count of 3 and a new one of 5 becomes 12.
    const int32_t NewCount = CountOf(Entry);
    PlanetTotal = PlanetTotal - OldCount + NewCount;
    Types.Put(Index, Entry);
}

void TGalaxyConfig::RemoveType(const std::string& Rest) {
    std::string Entry = Rest;
    const int32_t Index = TextToIntOrZero(NextField(Entry));
    if (Index < 0 || Index >= Types.Count())
        RaiseIndex(Index);
    PlanetTotal -= CountOf(Types.Get(Index));
    Types.Delete(Index);
}

void TGalaxyConfig::SelectType(int32_t Index) {
    // An index outside the list is no error here: it deselects, with TypeIndex -1.
    if (Index < 0 || Index >= Types.Count()) {
        TypeIndex = -1;
        TypeCode.clear();
        TypeName.clear();
        SizeRange = TValueRange();
        ResRange = TValueRange();
        TypeCount = 0;
        TypeNumbers.clear();
        return;
    }
    TypeIndex = Index;
    std::string Rest = Types.Get(Index);
    TypeCode = NextField(Rest);
    SizeRange = ParseRange(NextField(Rest));
    ResRange = ParseRange(NextField(Rest));
    TypeCount = TextToIntOrZero(NextField(Rest));
    TypeNumbers.clear();
    TypeName = ReadNumbersAndName(Rest, &TypeNumbers);
}

void TGalaxyConfig::GetTypeNames(TStringList& List) const {
    List.Clear();
    for (const std::string& Type : Types.Lines) {
        std::string Rest = Type;
        for (int K = 1; K <= 4; ++K)
            NextField(Rest);
        List.Add(ReadNumbersAndName(Rest, nullptr));
    }
}

std::string TGalaxyConfig::ReadValue(const std::string& Section, const std::string& Key,
                                     const std::string& Default) const {
    return IniFile->ReadString(Section, Key, Default);
}

std::string TGalaxyConfig::TemplateGenerator(const std::string& Template) const {
    // A template without a Generator key counts as one for DefaultGeneratorName.
    return ReadValue(Template, "Generator", DefaultGeneratorName);
}

bool TGalaxyConfig::TemplateIsFor(const std::string& Template, const std::string& Generator) const {
    return SameText(TemplateGenerator(Template), Generator);
}
