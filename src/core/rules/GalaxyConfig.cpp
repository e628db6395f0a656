/*
 * Resolves a galaxy template from an INI snapshot and leaves it in the store's public fields.
 * SelectTemplate walks from the named section up its parents, then applies the chain from the
 * oldest ancestor down: a definition fills the type list and each correction edits it through
 * TTypeEditor. Types stay raw text entries; ShowType splits one of them into the current type's
 * fields. PlanetTotal follows each change of the list through AddToTotal. TOneRead pins one
 * snapshot for a whole call and can remember resolved templates. Conversion and list errors pass
 * through AtPlace, which adds the file, section and key.
 */
#include "core/rules/GalaxyConfig.h"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "OrvandelGenerator.h"
#include "core/rules/Errors.h"

namespace {

// HW and DW are plain integers: unlike the count and index fields, an empty value is no
// number.
int32_t StrToInt(const std::string& Text) {
    // The empty text has to be refused here, because TextToIntOrZero would turn it into 0.
    if (Text.empty())
        throw EConvertError(FormatMessage("'%s' is not a valid integer value", Text));
    return TextToIntOrZero(Text);
}

// Judges by the first character alone: "12" and ".5" begin numbers, "-5" does not. An empty field
// is no number, so it ends the run in ReadNumbersAndName.
bool BeginsNumber(const std::string& Field) {
    return !Field.empty() && ((Field[0] >= '0' && Field[0] <= '9') || Field[0] == '.');
}

// The count field (the fourth) of a planet type entry; empty = 0.
int32_t CountOf(std::string Entry) {
    // NextField takes the field off the front of Entry. Entry is a copy, so the caller's text
    // stays whole.
    for (int K = 1; K <= 3; ++K)
        NextField(Entry);
    return TextToIntOrZero(NextField(Entry));
}

// Reads the number fields that follow the count from Rest; returns the field that ended
// them, which is the type's name (possibly empty).
std::string ReadNumbersAndName(std::string& Rest, std::string* Numbers) {
    // Each number is appended with a comma before it: the fields 5, 7 and Gas append ",5,7" and
    // return "Gas". Numbers is not cleared here, and may be null when just the name is wanted.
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
        // Also serves a Read that returns nothing, such as a call of AddToTotal. Exceptions of
        // other types pass through unchanged.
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

// The leading line feed puts the place on a line of its own below the error's text.
std::string PlaceOf(const TIniSnapshot& Ini, const std::string& Section, const std::string& Key) {
    return "\n" + SettingPlace(Ini.SourceOf(Section, Key), Section, Key);
}

std::string ItemKey(int N) {
    return "Item" + std::to_string(N);
}

} // namespace

// The entries stay where they were read; removed ones are only marked, and a Fenwick tree
// of the entries still present finds the one an index names.
class TGalaxyConfig::TTypeEditor {
public:
    // Takes the entries and, when there is one per entry, their sources.
    TTypeEditor(std::vector<std::string>&& AEntries, std::vector<std::string>&& ASources)
        : Entries(std::move(AEntries)), Present(Entries.size(), true), Tree(Entries.size() + 1, 0),
          Live(static_cast<int32_t>(Entries.size())) {
        // Sources that do not match the entries one to one are dropped, since an index could then
        // name the wrong place. HasSources is false from there on, and Source and PutSource must
        // not be called.
        if (ASources.size() == Entries.size())
            Sources = std::move(ASources);
        else
            SourcesInStep = false;
        // Every entry present: each node counts the entries of its range.
        for (std::size_t I = 1; I < Tree.size(); ++I) {
            Tree[I] += 1;
            // I & (~I + 1) is the lowest set bit of I, and adding it gives the next node whose
            // range includes this one. With three entries node 1 passes its 1 to node 2, so the
            // nodes hold 1, 2 and 1.
            if (const std::size_t Parent = I + (I & (~I + 1)); Parent < Tree.size())
                Tree[Parent] += Tree[I];
        }
    }

    int32_t Count() const { return Live; }
    bool HasSources() const { return SourcesInStep; }
    // Index counts the entries still present, so it shifts down after a Delete in front of it. The
    // caller checks the range; Position does not.
    const std::string& Entry(int32_t Index) const { return Entries[Position(Index)]; }
    const std::string& Source(int32_t Index) const { return Sources[Position(Index)]; }
    void Put(int32_t Index, const std::string& Value) { Entries[Position(Index)] = Value; }
    void PutSource(int32_t Index, const std::string& Value) { Sources[Position(Index)] = Value; }
    void Delete(int32_t Index) {
        // The place must be looked up before the tree changes, as Position reads the counts
        // lowered below.
        const std::size_t At = Position(Index);
        Present[At] = false;
        Entries[At].clear();
        // Gives the text's memory back now, since the emptied slot itself stays until the editor
        // goes.
        Entries[At].shrink_to_fit();
        if (SourcesInStep) {
            Sources[At].clear();
            Sources[At].shrink_to_fit();
        }
        // Lowers each node whose range covers the entry. For place 1 of five entries these are
        // nodes 2 and 4; the next, 8, lies outside the tree.
        for (std::size_t I = At + 1; I < Tree.size(); I += I & (~I + 1))
            --Tree[I];
        --Live;
    }

    // The entries present, in order (sources: empty when they were not kept in step).
    void CopyInto(std::vector<std::string>& Out, std::vector<std::string>& OutSources) const {
        Out.clear();
        OutSources.clear();
        Out.reserve(static_cast<std::size_t>(Live));
        for (std::size_t I = 0; I < Entries.size(); ++I)
            if (Present[I]) {
                Out.push_back(Entries[I]);
                if (SourcesInStep)
                    OutSources.push_back(Sources[I]);
            }
    }
    // Hands the list back and leaves the editor empty. Out may be the vector the entries were
    // moved from: clearing it first gives it a known state again.
    void MoveInto(std::vector<std::string>& Out, std::vector<std::string>& OutSources) {
        Out.clear();
        OutSources.clear();
        Out.reserve(static_cast<std::size_t>(Live));
        for (std::size_t I = 0; I < Entries.size(); ++I)
            if (Present[I]) {
                Out.push_back(std::move(Entries[I]));
                if (SourcesInStep)
                    OutSources.push_back(std::move(Sources[I]));
            }
        *this = TTypeEditor({}, {});
    }

private:
    // The place of the entry at Index (0 <= Index < Count()).
    std::size_t Position(int32_t Index) const {
        // Descends by halving steps, passing a node while it holds fewer entries than are still
        // needed. With five entries and place 1 deleted, Index 1 needs 2: node 4 holds 3 and is
        // not passed, node 2 holds 1 and is, node 3 holds the missing 1 and is not. The result is
        // place 2.
        std::size_t At = 0; // the last node whose prefix holds at most Index entries
        auto Remaining = static_cast<std::size_t>(Index) + 1;
        std::size_t Step = 1;
        // Starts at the largest power of two that is still a node of the tree.
        while (Step * 2 < Tree.size())
            Step *= 2;
        for (; Step > 0; Step /= 2)
            if (At + Step < Tree.size() && Tree[At + Step] < Remaining) {
                At += Step;
                Remaining -= Tree[At];
            }
        return At; // the 1-based node At + 1 is the entry's, so At is its 0-based place
    }

    // Must stay declared before Present, Tree and Live, whose initializers take its size after the
    // move.
    std::vector<std::string> Entries;
    std::vector<std::string> Sources;
    std::vector<bool> Present;
    std::vector<std::size_t> Tree; // 1-based
    int32_t Live = 0;
    bool SourcesInStep = true;
};

TGalaxyConfig::TGalaxyConfig(const std::string& AFileName) : TGalaxyConfig(TIniFile(AFileName)) {}

TGalaxyConfig::TGalaxyConfig(const TIniFile& File)
    : IniFile(std::make_unique<TIniFile>(File)), FileName(File.FileName()) {
    // Covers the list of names and the selection with one snapshot. The TOneRead inside
    // SelectTemplate finds Reading set and leaves it to this one.
    TOneRead Once(*this);
    TStringList Names;
    GetTemplateNames(Names);
    // An error while the file itself is read is raised before this point and leaves the
    // constructor; from here on it becomes LoadProblem.
    try {
        SelectTemplate(Names.Count() > 0 ? Names.Get(0) : std::string());
        SelectType(0);
    } catch (const std::exception& Error) {
        LoadProblem = Error.what();
        // Removes what a selection that failed halfway left in the fields.
        ClearTemplate();
    }
}

// The outermost instance becomes the owner. A nested one changes nothing, so its RememberTemplates
// has no effect.
TGalaxyConfig::TOneRead::TOneRead(TGalaxyConfig& AConfig, bool RememberTemplates)
    : Config(AConfig), Owner(!AConfig.Reading) {
    if (Owner) {
        // Reading is still null here, so Ini() goes to the file object for the snapshot.
        Config.Reading = Config.Ini();
        Config.Remembering = RememberTemplates;
    }
}

TGalaxyConfig::TOneRead::~TOneRead() {
    if (Owner) {
        Config.Reading.reset();
        // The remembered templates were built from the snapshot just released and must not outlive
        // it.
        Config.Resolved.clear();
        Config.Remembering = false;
    }
}

std::shared_ptr<const TIniSnapshot> TGalaxyConfig::Ini() const {
    if (Reading)
        return Reading;
    // Reads anew, unless a TSettingsReadHold is active and already keeps a snapshot of the file.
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
    // Types is empty by now, so this resets the fields of the current type.
    SelectType(0);
    TemplateName.clear();
}

void TGalaxyConfig::Keep(const std::string& Name, std::exception_ptr Problem,
                         const TTypeEditor* Editing) {
    if (!Remembering)
        return;
    // Names are compared without case, so the key is the lower-case name; SelectTemplate looks it
    // up the same way.
    TResolved& State = Resolved[LowerCase(Name)];
    State.Problem = Problem;
    // A failed template keeps its exception alone; Restore raises it again.
    if (Problem)
        return;
    State.Description = Description;
    // While an editor is open the entries have been moved out of Types, so they must be copied
    // from the editor.
    if (Editing) {
        Editing->CopyInto(State.Types.Lines, State.TypeSources);
    } else {
        State.Types = Types;
        State.TypeSources = TypeSources;
    }
    State.PlanetTotal = PlanetTotal;
    State.HWCount = HWCount;
    State.DWCount = DWCount;
    State.RaceHWRange = RaceHWRange;
    State.RaceDWRange = RaceDWRange;
}

void TGalaxyConfig::Restore(const TResolved& State) {
    // Raised before any field is assigned, so a failed state leaves the store as it was.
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
    // The current type is not part of the state; it goes back to the first one. TemplateName is
    // not restored either: SelectTemplate sets it.
    SelectType(0);
}

// Works in three stages: collect the chain upwards, lay the ground (a remembered ancestor, a
// definition or nothing), then apply the chain downwards. If C corrects B and B corrects the
// definition A, Chain is C, B, A and the steps run A, B, C. With B already remembered, Chain is
// just C and B is restored first.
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
        // A parent that is missing or has no keys ends the chain in the same way as no parent.
        if (Current.empty() || !File->SectionHasKeys(Current))
            break;
        const std::string Key = LowerCase(Current);
        // Everything above a remembered template is already contained in its state, so the walk
        // can stop here.
        if (const auto Known = Resolved.find(Key); Known != Resolved.end()) {
            Base = &Known->second;
            break;
        }
        if (!Seen.emplace(Key, true).second) {
            const auto Problem = std::make_exception_ptr(
                EOrvandelError("Template '" + Current + "' is its own parent"));
            // Every template collected so far leads into the loop, so each is remembered with the
            // same error.
            for (const std::string& Member : Chain)
                Keep(Member, Problem);
            std::rethrow_exception(Problem);
        }
        Chain.push_back(Current);
        // A definition stands on its own: its Parent key, if it has one, is not read.
        if (!IsCorrection(Current))
            break;
        Current = File->ReadString(Current, "Parent", "");
    }
    // Name is empty or has no keys, so the store ends up with no template and no error.
    if (Chain.empty() && !Base) {
        ClearTemplate();
        return;
    }
    if (Base) {
        try {
            Restore(*Base);
        } catch (...) {
            // The ancestor failed earlier; the templates built on it are remembered with its
            // error.
            for (const std::string& Member : Chain)
                Keep(Member, std::current_exception());
            throw;
        }
    } else if (IsCorrection(Chain.back()))
        ClearTemplate(); // a correction of a template that does not exist
    // The corrections of the whole chain change one list in place; the store's type list
    // gets it back at the end, also when a step fails.
    std::unique_ptr<TTypeEditor> Editor;
    // Has to run on both ways out of the loop, or Types would stay empty after its entries moved
    // into the editor.
    auto Finish = [&] {
        if (Editor)
            Editor->MoveInto(Types.Lines, TypeSources);
    };
    for (auto Step = Chain.rbegin(); Step != Chain.rend(); ++Step) {
        try {
            const bool Correction = IsCorrection(*Step);
            LoadDescription(*Step);
            if (Correction) {
                // Created at the first correction and shared by the later ones. A definition can
                // only be the first step, because the upward walk stops there, so LoadDefinition
                // never fills Types while an editor is open.
                if (!Editor)
                    Editor = std::make_unique<TTypeEditor>(std::move(Types.Lines),
                                                           std::move(TypeSources));
                ApplyCorrectionItems(*Editor, *Step);
            } else {
                LoadDefinition(*Step);
            }
        } catch (...) {
            Finish();
            // The templates built on this one fail with it.
            for (auto Failed = Step; Failed != Chain.rend(); ++Failed)
                Keep(*Failed, std::current_exception());
            throw;
        }
        // Set after the step has succeeded, so it does not name a template that failed.
        TemplateName = *Step;
        Keep(*Step, nullptr, Editor.get());
    }
    Finish();
    // An empty chain here means that Name itself was remembered and restored, so no step has set
    // the name.
    if (Chain.empty())
        TemplateName = Name;
}

bool TGalaxyConfig::IsCorrection(const std::string& Name) const {
    // A missing Mode key, or any text other than CORRECTION, makes the template a definition.
    return SameText(Ini()->ReadString(Name, "Mode", "DEFINITION"), "CORRECTION");
}

void TGalaxyConfig::LoadDescription(const std::string& Section) {
    const auto File = Ini();
    Description.Clear();
    for (int N = 1;; ++N) {
        const std::string Key = "Description" + std::to_string(N);
        std::string Line;
        // The first missing number ends the text. A key that is present but empty still gives a
        // blank line, unlike an empty item, which ends its list.
        if (!File->FindValue(Section, Key, Line))
            break;
        Description.Add(Line);
    }
}

std::string TGalaxyConfig::TypeSource(int32_t Index) const {
    // Without exactly one source per type the answer is empty, and AtPlace then adds no place to a
    // message.
    if (static_cast<int32_t>(TypeSources.size()) != Types.Count() || Index < 0 ||
        Index >= Types.Count())
        return "";
    return TypeSources[static_cast<size_t>(Index)];
}

void TGalaxyConfig::AddToTotal(int64_t Change) {
    // Counted in 64 bits: counts of up to 2^31 each cannot overflow the sum, and a sum that
    // no map could hold is refused before it is stored in the 32-bit total.
    const int64_t Total = int64_t{PlanetTotal} + Change;
    // Raised before PlanetTotal is assigned, so a refused change leaves the total as it was.
    if (Total < 0 || Total > ORV_MAX_PLANETS)
        throw EConvertError("The planet types count " + std::to_string(Total) +
                            " planets; a map holds 0 to " + std::to_string(ORV_MAX_PLANETS));
    PlanetTotal = static_cast<int32_t>(Total);
}

// Replaces the types, the total, HW, DW and the race ranges. Items of a definition count from
// Item0, those of a correction from Item1, and the first empty or missing one ends the list.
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
        // Added together with the type, so that TypeSources keeps one entry per type.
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

// Applies one section to whatever the store holds now; parents are not looked up. The list is
// handed back on failure too, with the items applied before the error still in effect.
void TGalaxyConfig::ApplyCorrections(const std::string& Section) {
    TTypeEditor Editor(std::move(Types.Lines), std::move(TypeSources));
    try {
        ApplyCorrectionItems(Editor, Section);
    } catch (...) {
        Editor.MoveInto(Types.Lines, TypeSources);
        throw;
    }
    Editor.MoveInto(Types.Lines, TypeSources);
}

namespace {

// A CHANGE entry (Rest: index, then the complete type) on the list, with the total of counts
// kept; raises before anything changes.
template <class TList, class TAddToTotal>
void ChangeIn(TList& List, const std::string& Rest, TAddToTotal AddToTotal) {
    std::string Entry = Rest;
    // Taking the index off the front leaves the complete new type in Entry.
    const int32_t Index = TextToIntOrZero(NextField(Entry));
    if (Index < 0 || Index >= List.Count())
        RaiseIndex(Index);
    // Both counts are read before anything changes, so a bad count leaves the type list
    // and the total as they were.
    const int32_t OldCount = CountOf(List.Entry(Index));
    const int32_t NewCount = CountOf(Entry);
    // Passes on the difference: a count going from 5 to 8 adds 3. It may raise, so it must come
    // before Put.
    AddToTotal(int64_t{NewCount} - int64_t{OldCount});
    List.Put(Index, Entry);
}

template <class TList, class TAddToTotal>
void RemoveIn(TList& List, const std::string& Rest, TAddToTotal AddToTotal) {
    std::string Entry = Rest;
    const int32_t Index = TextToIntOrZero(NextField(Entry));
    if (Index < 0 || Index >= List.Count())
        RaiseIndex(Index);
    // Widened before the minus, as the lowest 32-bit value has no 32-bit negative. It also comes
    // before Delete, so a refused total leaves the list whole.
    AddToTotal(-int64_t{CountOf(List.Entry(Index))});
    List.Delete(Index);
}

} // namespace

// Items apply in order, and each index refers to the list as the items before it left it. With
// types A, B, C, a REMOVE of 0 followed by a CHANGE of 0 changes B.
void TGalaxyConfig::ApplyCorrectionItems(TTypeEditor& Editor, const std::string& Section) {
    const auto File = Ini();
    const auto AddTotal = [this](int64_t Change) { AddToTotal(Change); };
    for (int N = 1;; ++N) {
        std::string Entry = File->ReadString(Section, ItemKey(N), "");
        if (Entry.empty())
            break;
        // Anything other than CHANGE or REMOVE leaves the list alone, and the next item is read.
        const std::string Action = NextField(Entry);
        const std::string Place = PlaceOf(*File, Section, ItemKey(N));
        AtPlace(Place, [&] {
            if (SameText(Action, "CHANGE")) {
                ChangeIn(Editor, Entry, AddTotal);
                // ChangeIn worked on a copy, so Entry still begins with the index. It is in range
                // here, or ChangeIn would have raised.
                const int32_t Index = TextToIntOrZero(NextField(Entry));
                if (Editor.HasSources())
                    Editor.PutSource(Index, Place);
            } else if (SameText(Action, "REMOVE")) {
                RemoveIn(Editor, Entry, AddTotal);
            }
        });
    }
    // The inherited value is the default, so a correction without the key keeps its parent's
    // number.
    HWCount = AtPlace(PlaceOf(*File, Section, "HW"), [&] {
        return StrToInt(File->ReadString(Section, "HW", std::to_string(HWCount)));
    });
    DWCount = AtPlace(PlaceOf(*File, Section, "DW"), [&] {
        return StrToInt(File->ReadString(Section, "DW", std::to_string(DWCount)));
    });
    std::string Range;
    // Looked up by presence: without the key the inherited range stays as it is.
    if (File->FindValue(Section, "RaceHWRange", Range))
        RaceHWRange =
            AtPlace(PlaceOf(*File, Section, "RaceHWRange"), [&] { return ParseRange(Range); });
    if (File->FindValue(Section, "RaceDWRange", Range))
        RaceDWRange =
            AtPlace(PlaceOf(*File, Section, "RaceDWRange"), [&] { return ParseRange(Range); });
    // Shown from the editor, not through SelectType, because Types is empty while the editor holds
    // the entries.
    if (Editor.Count() == 0)
        ShowType(-1, nullptr, "");
    else
        ShowType(0, &Editor.Entry(0), Editor.HasSources() ? Editor.Source(0) : std::string());
}

namespace {

// The store's own type list seen as the editor sees it, for the single changes below.
struct TStoreTypes {
    // References to the store's own members, so each change takes effect there at once.
    TStringList& Types;
    std::vector<std::string>& Sources;
    int32_t Count() const { return Types.Count(); }
    const std::string& Entry(int32_t Index) const { return Types.Get(Index); }
    void Put(int32_t Index, const std::string& Value) { Types.Put(Index, Value); }
    void Delete(int32_t Index) {
        // Compared before the type is deleted, while both counts still describe the same list.
        if (static_cast<int32_t>(Sources.size()) == Types.Count())
            Sources.erase(Sources.begin() + Index);
        Types.Delete(Index);
    }
};

} // namespace

// The fields of the current type keep their values until SelectType is called again; RemoveType
// does the same.
void TGalaxyConfig::ChangeType(const std::string& Rest) {
    TStoreTypes List{Types, TypeSources};
    ChangeIn(List, Rest, [this](int64_t Change) { AddToTotal(Change); });
}

void TGalaxyConfig::RemoveType(const std::string& Rest) {
    TStoreTypes List{Types, TypeSources};
    RemoveIn(List, Rest, [this](int64_t Change) { AddToTotal(Change); });
}

// An index outside the list is no error: it leaves no current type, with TypeIndex at -1.
void TGalaxyConfig::SelectType(int32_t Index) {
    if (Index < 0 || Index >= Types.Count())
        ShowType(-1, nullptr, "");
    else
        ShowType(Index, &Types.Get(Index), TypeSource(Index));
}

// A null Entry clears the current type. Otherwise the fields are read in order: code, size range,
// resource range, count, any numbers, name.
void TGalaxyConfig::ShowType(int32_t Index, const std::string* Entry, const std::string& Source) {
    if (!Entry) {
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
    // A copy, since NextField consumes its text and Entry points into the list itself.
    std::string Rest = *Entry;
    AtPlace(Source, [&] {
        TypeCode = NextField(Rest);
        SizeRange = ParseRange(NextField(Rest));
        ResRange = ParseRange(NextField(Rest));
        TypeCount = TextToIntOrZero(NextField(Rest));
    });
    // Cleared first because ReadNumbersAndName appends to it.
    TypeNumbers.clear();
    TypeName = ReadNumbersAndName(Rest, &TypeNumbers);
}

void TGalaxyConfig::GetTypeNames(TStringList& List) const {
    List.Clear();
    for (const std::string& Type : Types.Lines) {
        std::string Rest = Type;
        // Skips the code, both ranges and the count; the numbers after them are passed over by
        // ReadNumbersAndName.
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

TIniOrigin TGalaxyConfig::TemplateOrigin(const std::string& Template) const {
    return Ini()->OriginOf(Template);
}

std::string TGalaxyConfig::TemplateSource(const std::string& Template) const {
    // The key may stay empty: when whole sections are laid over the base file, SourceOf goes by
    // the section's name alone.
    return Ini()->SourceOf(Template, "");
}
