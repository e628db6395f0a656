#include "core/rules/GalaxyConfig.h"

#include <stdexcept>

#include "OrvandelGenerator.h"
#include "core/rules/Errors.h"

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
    for (int K = 1; K <= 3; ++K)
        NextField(Entry);
    return TextToIntOrZero(NextField(Entry));
}

// Reads the number fields that follow the count from Rest; returns the field that ended
// them, which is the type's name (possibly empty).
std::string ReadNumbersAndName(std::string& Rest, std::string* Numbers) {
    std::string Field = NextField(Rest);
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

// Runs Read; a conversion or list error keeps its text and gets the place of the value
// added (Place empty: nothing added).
template <class TRead> auto AtPlace(const std::string& Place, TRead Read) -> decltype(Read()) {
    try {
        return Read();
    } catch (const EConvertError& Error) {
        if (Place.empty())
            throw;
        throw EConvertError(Error.what() + Place);
    } catch (const EListError& Error) {
        if (Place.empty())
            throw;
        throw EListError(Error.what() + Place);
    }
}

std::string PlaceOf(const TIniSnapshot& Ini, const std::string& Section, const std::string& Key) {
    return "\n" + SettingPlace(Ini.FileName(), Section, Key);
}

std::string ItemKey(int N) {
    return "Item" + std::to_string(N);
}

} // namespace

TGalaxyConfig::TGalaxyConfig(const std::string& AFileName)
    : IniFile(std::make_unique<TIniFile>(AFileName)), FileName(AFileName) {
    TOneRead Once(*this);
    TStringList Names;
    GetTemplateNames(Names);
    try {
        SelectTemplate(Names.Count() > 0 ? Names.Get(0) : std::string());
        SelectType(0);
    } catch (const std::exception& Error) {
        LoadProblem = Error.what();
        ClearTemplate();
    }
}

TGalaxyConfig::TOneRead::TOneRead(TGalaxyConfig& AConfig)
    : Config(AConfig), Owner(!AConfig.Reading) {
    if (Owner) {
        Config.Reading = Config.Ini();
        Config.Remembering = true;
    }
}

TGalaxyConfig::TOneRead::~TOneRead() {
    if (Owner) {
        Config.Reading.reset();
        Config.Resolved.clear();
        Config.Remembering = false;
    }
}

std::shared_ptr<const TIniSnapshot> TGalaxyConfig::Ini() const {
    if (Reading)
        return Reading;
    return IniFile->Snapshot();
}

void TGalaxyConfig::GetTemplateNames(TStringList& List) const {
    List.Clear();
    const auto File = Ini();
    for (const std::string& Name : File->ReadSections())
        List.Add(Name);
}

void TGalaxyConfig::ClearTemplate() {
    Description.Clear();
    Types.Clear();
    TypeSources.clear();
    PlanetTotal = 0;
    HWCount = 0;
    DWCount = 0;
    SelectType(0);
    TemplateName.clear();
}

void TGalaxyConfig::Keep(const std::string& Name, std::exception_ptr Problem) {
    if (!Remembering)
        return;
    TResolved& State = Resolved[LowerCase(Name)];
    State.Problem = Problem;
    if (Problem)
        return;
    State.Description = Description;
    State.Types = Types;
    State.TypeSources = TypeSources;
    State.PlanetTotal = PlanetTotal;
    State.HWCount = HWCount;
    State.DWCount = DWCount;
    State.RaceHWRange = RaceHWRange;
    State.RaceDWRange = RaceDWRange;
}

void TGalaxyConfig::Restore(const TResolved& State) {
    if (State.Problem)
        std::rethrow_exception(State.Problem);
    Description = State.Description;
    Types = State.Types;
    TypeSources = State.TypeSources;
    PlanetTotal = State.PlanetTotal;
    HWCount = State.HWCount;
    DWCount = State.DWCount;
    RaceHWRange = State.RaceHWRange;
    RaceDWRange = State.RaceDWRange;
    SelectType(0);
}

void TGalaxyConfig::SelectTemplate(const std::string& Name) {
    // One read of the file for the whole call, also when it raises.
    TOneRead Once(*this);
    const auto File = Ini();
    // Up the parent chain, without recursion: a chain of any length is walked in a loop, and
    // one that comes back to a template of its own is reported.
    std::vector<std::string> Chain;
    std::unordered_map<std::string, bool> Seen;
    const TResolved* Base = nullptr;
    for (std::string Current = Name;;) {
        if (Current.empty() || !File->SectionHasKeys(Current))
            break;
        const std::string Key = LowerCase(Current);
        if (const auto Known = Resolved.find(Key); Known != Resolved.end()) {
            Base = &Known->second;
            break;
        }
        if (!Seen.emplace(Key, true).second) {
            const auto Problem = std::make_exception_ptr(
                EOrvandelError("Template '" + Current + "' is its own parent"));
            for (const std::string& Member : Chain)
                Keep(Member, Problem);
            std::rethrow_exception(Problem);
        }
        Chain.push_back(Current);
        if (!IsCorrection(Current))
            break;
        Current = File->ReadString(Current, "Parent", "");
    }
    if (Chain.empty() && !Base) {
        ClearTemplate();
        return;
    }
    if (Base) {
        try {
            Restore(*Base);
        } catch (...) {
            for (const std::string& Member : Chain)
                Keep(Member, std::current_exception());
            throw;
        }
    } else if (IsCorrection(Chain.back()))
        ClearTemplate(); // a correction of a template that does not exist
    for (auto Step = Chain.rbegin(); Step != Chain.rend(); ++Step) {
        try {
            const bool Correction = IsCorrection(*Step);
            LoadDescription(*Step);
            if (Correction)
                ApplyCorrections(*Step);
            else
                LoadDefinition(*Step);
        } catch (...) {
            // The templates built on this one fail with it.
            for (auto Failed = Step; Failed != Chain.rend(); ++Failed)
                Keep(*Failed, std::current_exception());
            throw;
        }
        TemplateName = *Step;
        Keep(*Step, nullptr);
    }
    if (Chain.empty())
        TemplateName = Name;
}

bool TGalaxyConfig::IsCorrection(const std::string& Name) const {
    return SameText(Ini()->ReadString(Name, "Mode", "DEFINITION"), "CORRECTION");
}

void TGalaxyConfig::LoadDescription(const std::string& Section) {
    const auto File = Ini();
    Description.Clear();
    for (int N = 1;; ++N) {
        const std::string Key = "Description" + std::to_string(N);
        std::string Line;
        if (!File->FindValue(Section, Key, Line))
            break;
        Description.Add(Line);
    }
}

std::string TGalaxyConfig::TypeSource(int32_t Index) const {
    if (static_cast<int32_t>(TypeSources.size()) != Types.Count() || Index < 0 ||
        Index >= Types.Count())
        return "";
    return TypeSources[static_cast<size_t>(Index)];
}

void TGalaxyConfig::AddToTotal(int64_t Change) {
    // Counted in 64 bits: counts of up to 2^31 each cannot overflow the sum, and a sum that
    // no map could hold is refused before it is stored in the 32-bit total.
    const int64_t Total = int64_t{PlanetTotal} + Change;
    if (Total < 0 || Total > ORV_MAX_PLANETS)
        throw EConvertError("The planet types count " + std::to_string(Total) +
                            " planets; a map holds 0 to " + std::to_string(ORV_MAX_PLANETS));
    PlanetTotal = static_cast<int32_t>(Total);
}

void TGalaxyConfig::LoadDefinition(const std::string& Section) {
    const auto File = Ini();
    Types.Clear();
    TypeSources.clear();
    PlanetTotal = 0;
    for (int N = 0;; ++N) {
        const std::string Entry = File->ReadString(Section, ItemKey(N), "");
        if (Entry.empty())
            break;
        Types.Add(Entry);
        TypeSources.push_back(PlaceOf(*File, Section, ItemKey(N)));
        AtPlace(TypeSources.back(), [&] { AddToTotal(CountOf(Entry)); });
    }
    HWCount = AtPlace(PlaceOf(*File, Section, "HW"),
                      [&] { return StrToInt(File->ReadString(Section, "HW", "1")); });
    DWCount = AtPlace(PlaceOf(*File, Section, "DW"),
                      [&] { return StrToInt(File->ReadString(Section, "DW", "2")); });
    RaceHWRange = AtPlace(PlaceOf(*File, Section, "RaceHWRange"), [&] {
        return ParseRange(File->ReadString(Section, "RaceHWRange", "30"));
    });
    RaceDWRange = AtPlace(PlaceOf(*File, Section, "RaceDWRange"), [&] {
        return ParseRange(File->ReadString(Section, "RaceDWRange", "30"));
    });
    SelectType(0);
}

void TGalaxyConfig::ApplyCorrections(const std::string& Section) {
    const auto File = Ini();
    for (int N = 1;; ++N) {
        std::string Entry = File->ReadString(Section, ItemKey(N), "");
        if (Entry.empty())
            break;
        const std::string Action = NextField(Entry);
        const std::string Place = PlaceOf(*File, Section, ItemKey(N));
        AtPlace(Place, [&] {
            if (SameText(Action, "CHANGE")) {
                ChangeType(Entry);
                const int32_t Index = TextToIntOrZero(NextField(Entry));
                if (static_cast<int32_t>(TypeSources.size()) == Types.Count())
                    TypeSources[static_cast<size_t>(Index)] = Place;
            } else if (SameText(Action, "REMOVE")) {
                RemoveType(Entry);
            }
        });
    }
    HWCount = AtPlace(PlaceOf(*File, Section, "HW"), [&] {
        return StrToInt(File->ReadString(Section, "HW", std::to_string(HWCount)));
    });
    DWCount = AtPlace(PlaceOf(*File, Section, "DW"), [&] {
        return StrToInt(File->ReadString(Section, "DW", std::to_string(DWCount)));
    });
    std::string Range;
    if (File->FindValue(Section, "RaceHWRange", Range))
        RaceHWRange =
            AtPlace(PlaceOf(*File, Section, "RaceHWRange"), [&] { return ParseRange(Range); });
    if (File->FindValue(Section, "RaceDWRange", Range))
        RaceDWRange =
            AtPlace(PlaceOf(*File, Section, "RaceDWRange"), [&] { return ParseRange(Range); });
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
    const int32_t NewCount = CountOf(Entry);
    AddToTotal(int64_t{NewCount} - int64_t{OldCount});
    Types.Put(Index, Entry);
}

void TGalaxyConfig::RemoveType(const std::string& Rest) {
    std::string Entry = Rest;
    const int32_t Index = TextToIntOrZero(NextField(Entry));
    if (Index < 0 || Index >= Types.Count())
        RaiseIndex(Index);
    AddToTotal(-int64_t{CountOf(Types.Get(Index))});
    if (static_cast<int32_t>(TypeSources.size()) == Types.Count())
        TypeSources.erase(TypeSources.begin() + Index);
    Types.Delete(Index);
}

void TGalaxyConfig::SelectType(int32_t Index) {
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
    AtPlace(TypeSource(Index), [&] {
        TypeCode = NextField(Rest);
        SizeRange = ParseRange(NextField(Rest));
        ResRange = ParseRange(NextField(Rest));
        TypeCount = TextToIntOrZero(NextField(Rest));
    });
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
    return Ini()->ReadString(Section, Key, Default);
}

std::string TGalaxyConfig::TemplateGenerator(const std::string& Template) const {
    return ReadValue(Template, "Generator", DefaultGeneratorName);
}

bool TGalaxyConfig::TemplateIsFor(const std::string& Template, const std::string& Generator) const {
    return SameText(TemplateGenerator(Template), Generator);
}
