#include "core/rules/IniFile.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "core/rules/Common.h"
#include "core/rules/Errors.h"
#include "core/rules/FileAccess.h"
#include "core/rules/NumberSyntax.h"

namespace fs = std::filesystem;

namespace {

bool IsBlank(char C) {
    return C == ' ' || C == '\t';
}

bool SameName(const std::string& Content, std::size_t Begin, std::size_t Length,
              const std::string& Name) {
    return SameText(std::string_view(Content).substr(Begin, Length), Name);
}

enum class TLineKind { Other, Section, Key };

// One line of the file as offsets into its content, so the content can be copied around
// byte for byte.
struct TLine {
    std::size_t Begin = 0; // first byte of the line
    std::size_t End = 0;   // end of the text, before CR LF or LF
    std::size_t Next = 0;  // first byte of the following line
    TLineKind Kind = TLineKind::Other;
    std::size_t NameBegin = 0; // section or key name, trimmed
    std::size_t NameLength = 0;
    std::size_t ValueBegin = 0; // keys: first byte after the "="
};

void TrimRange(const std::string& Content, std::size_t& Begin, std::size_t& End) {
    while (Begin < End && IsBlank(Content[Begin]))
        ++Begin;
    while (End > Begin && IsBlank(Content[End - 1]))
        --End;
}

TLine ClassifyLine(const std::string& Content, std::size_t Begin, std::size_t End,
                   std::size_t Next) {
    TLine Line;
    Line.Begin = Begin;
    Line.End = End;
    Line.Next = Next;
    std::size_t First = Begin, Last = End;
    TrimRange(Content, First, Last);
    if (First == Last || Content[First] == ';')
        return Line;
    if (Content[First] == '[') {
        // An unclosed header names the rest of the line.
        std::size_t NameEnd = static_cast<std::size_t>(
            std::find(Content.begin() + static_cast<std::ptrdiff_t>(First) + 1,
                      Content.begin() + static_cast<std::ptrdiff_t>(Last), ']') -
            Content.begin());
        std::size_t NameBegin = First + 1;
        TrimRange(Content, NameBegin, NameEnd);
        Line.Kind = TLineKind::Section;
        Line.NameBegin = NameBegin;
        Line.NameLength = NameEnd - NameBegin;
        return Line;
    }
    std::size_t Equals = static_cast<std::size_t>(
        std::find(Content.begin() + static_cast<std::ptrdiff_t>(First),
                  Content.begin() + static_cast<std::ptrdiff_t>(Last), '=') -
        Content.begin());
    if (Equals == Last)
        return Line;
    std::size_t NameEnd = Equals;
    std::size_t NameBegin = First;
    TrimRange(Content, NameBegin, NameEnd);
    Line.Kind = TLineKind::Key;
    Line.NameBegin = NameBegin;
    Line.NameLength = NameEnd - NameBegin;
    Line.ValueBegin = Equals + 1;
    return Line;
}

// Walks the lines of Content one at a time, nothing kept but the current line: a file of
// millions of empty lines costs no more memory than its text. Lines end with LF, optionally
// preceded by CR; the last line may lack its line end.
class TLineReader {
public:
    explicit TLineReader(const std::string& AContent) : Content(AContent) {}
    bool Next(TLine& Line) {
        if (Pos >= Content.size())
            return false;
        const std::size_t Lf = Content.find('\n', Pos);
        std::size_t End = Lf == std::string::npos ? Content.size() : Lf;
        const std::size_t Next = Lf == std::string::npos ? Content.size() : Lf + 1;
        if (End > Pos && Content[End - 1] == '\r')
            --End;
        Line = ClassifyLine(Content, Pos, End, Next);
        Pos = Next;
        return true;
    }

private:
    const std::string& Content;
    std::size_t Pos = 0;
};

// Completes the line end of a last line that lacks one; a lone CR gets its LF, so the
// line keeps the text it was read with.
void EndLastLine(std::string& Content) {
    if (Content.empty() || Content.back() == '\n')
        return;
    Content += Content.back() == '\r' ? "\n" : "\r\n";
}

// The first key line named Key inside a section named Section; false when there is none.
bool FindKeyLine(const std::string& Content, const std::string& Section, const std::string& Key,
                 TLine& Found) {
    bool InSection = false;
    TLineReader Reader(Content);
    for (TLine Line; Reader.Next(Line);) {
        if (Line.Kind == TLineKind::Section)
            InSection = SameName(Content, Line.NameBegin, Line.NameLength, Section);
        else if (InSection && Line.Kind == TLineKind::Key &&
                 SameName(Content, Line.NameBegin, Line.NameLength, Key)) {
            Found = Line;
            return true;
        }
    }
    return false;
}

std::string ValueOf(const std::string& Content, const TLine& Line) {
    std::size_t Begin = Line.ValueBegin, End = Line.End;
    TrimRange(Content, Begin, End);
    if (End - Begin >= 2 && (Content[Begin] == '"' || Content[Begin] == '\'') &&
        Content[End - 1] == Content[Begin]) {
        ++Begin;
        --End;
    }
    return Content.substr(Begin, std::min(End - Begin, TIniFile::MaxValueLength));
}

std::atomic<std::uint64_t> FileReads{0}; // what SettingsFileReads() reports

// Reads the whole file; false when it exists but cannot be read. A missing file is empty.
// A file above MaxSettingsFileSize raises before it is read.
bool LoadContent(const std::string& Path, std::string& Content) {
    ++FileReads;
    std::error_code Ec;
    const fs::file_status Status = fs::status(Path, Ec);
    if (Status.type() == fs::file_type::not_found) {
        Content.clear();
        return true;
    }
    if (fs::is_regular_file(Status)) {
        const std::uintmax_t Size = fs::file_size(Path, Ec);
        if (!Ec && Size > MaxSettingsFileSize)
            throw EOrvandelError(Path + ": " + std::to_string(Size) + " bytes, more than the " +
                                 std::to_string(MaxSettingsFileSize >> 20) +
                                 " MB a settings file may have");
    }
    return ReadWholeFile(Path, Content);
}

std::string ReadContent(const std::string& Path) {
    std::string Content;
    if (!LoadContent(Path, Content))
        Content.clear(); // an unreadable file reads as empty, like a missing one
    return Content;
}

// What the settings holds keep: the snapshot of each file read since the outermost hold
// began, by file name. A generation thread may read the templates while the window's thread
// reads the definitions, hence the lock.
struct THeldFiles {
    std::mutex Lock;
    int Depth = 0;
    std::map<std::string, std::shared_ptr<const TIniSnapshot>> Files;
};

THeldFiles& Held() {
    static THeldFiles Instance;
    return Instance;
}

// The kept snapshot named Name, made by Read if this is the first read; null outside a
// hold.
template <class TRead>
std::shared_ptr<const TIniSnapshot> HeldSnapshot(const std::string& Name, const TRead& Read) {
    THeldFiles& State = Held();
    std::lock_guard<std::mutex> Guard(State.Lock);
    if (State.Depth == 0)
        return nullptr;
    std::shared_ptr<const TIniSnapshot>& Kept = State.Files[Name];
    if (!Kept)
        Kept = std::make_shared<const TIniSnapshot>(Read());
    return Kept;
}

void DropHeldFiles() {
    THeldFiles& State = Held();
    std::lock_guard<std::mutex> Guard(State.Lock);
    State.Files.clear();
}

[[noreturn]] void RaiseWriteError(const std::string& Path) {
    throw EWriteError("Unable to write to " + Path);
}

void SaveContent(const std::string& Path, const std::string& Content) {
    if (!SaveFileSafely(Path, Content))
        RaiseWriteError(Path);
}

} // namespace

TIniFile::TIniFile(std::string FileName, TIniBase Base)
    : Path(std::move(FileName)), Under(std::move(Base)) {}

std::string TIniFile::ReadText() const {
    if (!Layered())
        return ReadContent(Path);
    return LaidOver(ReadContent(Under.FileName), ReadContent(Path), Under.Layering);
}

std::shared_ptr<const TIniSnapshot> TIniFile::FreshSnapshot() const {
    return std::make_shared<const TIniSnapshot>(Layered() ? TIniSnapshot::OfLayers(Path, Under)
                                                          : TIniSnapshot::OfFile(Path));
}

std::shared_ptr<const TIniSnapshot> TIniFile::HeldOrNull() const {
    if (!Layered())
        return HeldSnapshot(Path, [this] { return TIniSnapshot::OfFile(Path); });
    // A layered file is kept apart from its user's file read alone. Neither name holds a
    // line feed.
    const std::string Name = Path + '\n' + Under.FileName + '\n' +
                             (Under.Layering == TIniLayering::Keys ? "keys" : "sections");
    return HeldSnapshot(Name, [this] { return TIniSnapshot::OfLayers(Path, Under); });
}

std::string TIniFile::ValueAsRead(const std::string& Value) {
    std::string Clean = Value;
    for (char& C : Clean)
        if (C == '\r' || C == '\n')
            C = ' ';
    TLine Line;
    Line.ValueBegin = 0;
    Line.End = Clean.size();
    return ValueOf(Clean, Line);
}

std::string TIniFile::LaidOver(const std::string& Base, const std::string& Over,
                               TIniLayering Layering) {
    if (Layering == TIniLayering::Keys) {
        // Each key of Over is written into Base with its text as it stands (quotes and
        // all), so it reads back as it reads in Over; the first key of a name wins, as in a
        // read.
        std::vector<TIniWrite> Writes;
        std::unordered_set<std::string> Seen;
        std::string Section;
        bool InSection = false;
        TLineReader Reader(Over);
        for (TLine Line; Reader.Next(Line);) {
            if (Line.Kind == TLineKind::Section) {
                Section = Over.substr(Line.NameBegin, Line.NameLength);
                InSection = true;
            } else if (InSection && Line.Kind == TLineKind::Key) {
                std::string Key = Over.substr(Line.NameBegin, Line.NameLength);
                if (!Seen.insert(LowerCase(Section) + '\n' + LowerCase(Key)).second)
                    continue;
                std::size_t Begin = Line.ValueBegin, End = Line.End;
                TrimRange(Over, Begin, End);
                Writes.push_back({Section, std::move(Key), Over.substr(Begin, End - Begin)});
            }
        }
        // A value from one line holds no line feed; a carriage return inside it stays, as
        // it reads in Over.
        return WithWrites(Base, Writes, false);
    }

    // Over's sections by lower-case name, in the order they first stand, each with the text
    // of all its parts (a section written twice is one section).
    std::vector<std::string> Texts;
    std::vector<bool> Placed;
    std::unordered_map<std::string, std::size_t> Index;
    {
        std::size_t Current = std::string::npos;
        TLineReader Reader(Over);
        for (TLine Line; Reader.Next(Line);) {
            if (Line.Kind == TLineKind::Section) {
                const auto [At, New] = Index.emplace(
                    LowerCase(Over.substr(Line.NameBegin, Line.NameLength)), Texts.size());
                if (New) {
                    Texts.emplace_back();
                    Placed.push_back(false);
                }
                Current = At->second;
            }
            if (Current == std::string::npos)
                continue; // before the first header: no section's lines
            Texts[Current].append(Over, Line.Begin, Line.Next - Line.Begin);
            EndLastLine(Texts[Current]);
        }
    }
    std::string Result;
    Result.reserve(Base.size() + Over.size() + 4);
    bool Skipping = false;
    TLineReader Reader(Base);
    for (TLine Line; Reader.Next(Line);) {
        if (Line.Kind == TLineKind::Section) {
            const auto Found = Index.find(LowerCase(Base.substr(Line.NameBegin, Line.NameLength)));
            Skipping = Found != Index.end();
            if (Skipping) {
                if (!Placed[Found->second]) {
                    EndLastLine(Result);
                    Result += Texts[Found->second];
                    Placed[Found->second] = true;
                }
                continue;
            }
        }
        if (!Skipping)
            Result.append(Base, Line.Begin, Line.Next - Line.Begin);
    }
    for (std::size_t I = 0; I < Texts.size(); ++I) {
        if (Placed[I])
            continue;
        if (!Result.empty()) {
            EndLastLine(Result);
            Result += "\r\n";
        }
        Result += Texts[I];
    }
    return Result;
}

bool TIniFile::FindValue(const std::string& Content, const std::string& Section,
                         const std::string& Key, std::string& Value) {
    TLine Line;
    if (!FindKeyLine(Content, Section, Key, Line))
        return false;
    Value = ValueOf(Content, Line);
    return true;
}

std::string TIniFile::WithValue(const std::string& Content, const std::string& Section,
                                const std::string& Key, const std::string& Value) {
    // A line break in the value would split the key line and could forge other keys.
    std::string Clean = Value;
    for (char& C : Clean)
        if (C == '\r' || C == '\n')
            C = ' ';

    if (TLine Line; FindKeyLine(Content, Section, Key, Line))
        return Content.substr(0, Line.ValueBegin) + Clean + Content.substr(Line.End);

    const std::string KeyLine = Key + "=" + Clean + "\r\n";
    // The key goes after the last key of the first section of that name (or after its
    // header), so comments that introduce the next section stay with it.
    bool Found = false, InSection = false;
    TLine InsertAfter;
    TLineReader Reader(Content);
    for (TLine Line; Reader.Next(Line);) {
        if (Line.Kind == TLineKind::Section) {
            if (InSection)
                break;
            InSection = !Found && SameName(Content, Line.NameBegin, Line.NameLength, Section);
            if (InSection) {
                Found = true;
                InsertAfter = Line;
            }
        } else if (InSection && Line.Kind == TLineKind::Key) {
            InsertAfter = Line;
        }
    }
    if (Found) {
        std::string Result = Content.substr(0, InsertAfter.Next);
        EndLastLine(Result);
        Result += KeyLine;
        Result += Content.substr(InsertAfter.Next);
        return Result;
    }

    std::string Result = Content;
    if (!Result.empty()) {
        EndLastLine(Result);
        Result += "\r\n";
    }
    Result += "[" + Section + "]\r\n" + KeyLine;
    return Result;
}

std::string TIniFile::WithValues(const std::string& Content, const std::vector<TIniWrite>& Writes) {
    return WithWrites(Content, Writes, true);
}

std::string TIniFile::WithWrites(const std::string& Content, const std::vector<TIniWrite>& Writes,
                                 bool CleanValues) {
    // One pass over the lines finds every key and the place each section takes new keys;
    // the writes are then collected and the text is put together once, so a long list of
    // keys costs as much as the file, not the file once per key. Lines are named by their
    // first byte.
    std::unordered_map<std::string, std::size_t> KeyLines;    // "section\nkey" in lower case
    std::unordered_map<std::string, std::size_t> InsertAfter; // lower-case section
    {
        std::string Section;
        bool InSection = false, InFirst = false;
        TLineReader Reader(Content);
        for (TLine Line; Reader.Next(Line);) {
            if (Line.Kind == TLineKind::Section) {
                Section = LowerCase(Content.substr(Line.NameBegin, Line.NameLength));
                InSection = true;
                InFirst = InsertAfter.emplace(Section, Line.Begin).second;
            } else if (InSection && Line.Kind == TLineKind::Key) {
                KeyLines.emplace(Section + '\n' +
                                     LowerCase(Content.substr(Line.NameBegin, Line.NameLength)),
                                 Line.Begin);
                if (InFirst)
                    InsertAfter[Section] = Line.Begin;
            }
        }
    }
    struct TAdded {
        std::string Key, Value;
    };
    struct TNewSection {
        std::string Name;
        std::vector<TAdded> Keys;
    };
    std::unordered_map<std::size_t, std::string> Replaced;
    std::unordered_map<std::size_t, std::vector<TAdded>> Added; // after the line at N
    std::vector<TNewSection> NewSections;
    std::unordered_map<std::string, std::size_t> NewSectionIndex;
    // Where an added key went: after line First (New false) or in new section First; its
    // place in that list.
    struct TAddedPlace {
        bool New;
        std::size_t First, Second;
    };
    std::unordered_map<std::string, TAddedPlace> AddedValues; // "section\nkey" of added keys
    for (const TIniWrite& Write : Writes) {
        std::string Clean = Write.Value;
        for (char& C : Clean)
            if (CleanValues && (C == '\r' || C == '\n'))
                C = ' ';
        const std::string Section = LowerCase(Write.Section);
        const std::string Name = Section + '\n' + LowerCase(Write.Key);
        if (const auto Found = KeyLines.find(Name); Found != KeyLines.end()) {
            Replaced[Found->second] = std::move(Clean);
        } else if (const auto Again = AddedValues.find(Name); Again != AddedValues.end()) {
            const TAddedPlace& At = Again->second;
            (At.New ? NewSections[At.First].Keys : Added[At.First])[At.Second].Value =
                std::move(Clean);
        } else if (const auto Place = InsertAfter.find(Section); Place != InsertAfter.end()) {
            std::vector<TAdded>& Keys = Added[Place->second];
            AddedValues.emplace(Name, TAddedPlace{false, Place->second, Keys.size()});
            Keys.push_back({Write.Key, std::move(Clean)});
        } else {
            auto [Index, New] = NewSectionIndex.emplace(Section, NewSections.size());
            if (New)
                NewSections.push_back({Write.Section, {}});
            std::vector<TAdded>& Keys = NewSections[Index->second].Keys;
            AddedValues.emplace(Name, TAddedPlace{true, Index->second, Keys.size()});
            Keys.push_back({Write.Key, std::move(Clean)});
        }
    }
    std::string Result;
    Result.reserve(Content.size() + Writes.size() * 16);
    TLineReader Reader(Content);
    for (TLine Line; Reader.Next(Line);) {
        if (const auto Value = Replaced.find(Line.Begin); Value != Replaced.end()) {
            Result.append(Content, Line.Begin, Line.ValueBegin - Line.Begin);
            Result += Value->second;
            Result.append(Content, Line.End, Line.Next - Line.End);
        } else {
            Result.append(Content, Line.Begin, Line.Next - Line.Begin);
        }
        if (const auto Keys = Added.find(Line.Begin); Keys != Added.end()) {
            EndLastLine(Result);
            for (const TAdded& Key : Keys->second)
                Result += Key.Key + "=" + Key.Value + "\r\n";
        }
    }
    for (const TNewSection& Section : NewSections) {
        if (!Result.empty()) {
            EndLastLine(Result);
            Result += "\r\n";
        }
        Result += "[" + Section.Name + "]\r\n";
        for (const TAdded& Key : Section.Keys)
            Result += Key.Key + "=" + Key.Value + "\r\n";
    }
    return Result;
}

std::vector<std::string> TIniFile::SectionNames(const std::string& Content) {
    std::vector<std::string> Names;
    std::unordered_set<std::string> Seen; // a section written twice is one section
    TLineReader Reader(Content);
    for (TLine Line; Reader.Next(Line);) {
        if (Line.Kind != TLineKind::Section || Line.NameLength == 0)
            continue;
        std::string Name = Content.substr(Line.NameBegin, Line.NameLength);
        if (Seen.insert(LowerCase(Name)).second)
            Names.push_back(std::move(Name));
    }
    return Names;
}

bool TIniFile::HasKeys(const std::string& Content, const std::string& Section) {
    bool InSection = false;
    TLineReader Reader(Content);
    for (TLine Line; Reader.Next(Line);) {
        if (Line.Kind == TLineKind::Section)
            InSection = SameName(Content, Line.NameBegin, Line.NameLength, Section);
        else if (InSection && Line.Kind == TLineKind::Key)
            return true;
    }
    return false;
}

bool TIniFile::ParseInteger(const std::string& Value, int32_t& Result) {
    return ScanSettingsInteger(Value, Result);
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Key,
                                 const std::string& Default) const {
    if (const auto Kept = HeldOrNull())
        return Kept->ReadString(Section, Key, Default);
    std::string Value;
    if (FindValue(ReadText(), Section, Key, Value))
        return Value;
    return Default.substr(0, MaxValueLength);
}

int32_t TIniFile::ReadInteger(const std::string& Section, const std::string& Key,
                              int32_t Default) const {
    if (const auto Kept = HeldOrNull())
        return Kept->ReadInteger(Section, Key, Default);
    std::string Value;
    int32_t Result = 0;
    if (FindValue(ReadText(), Section, Key, Value) && ParseInteger(Value, Result))
        return Result;
    return Default;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Key,
                           const std::string& Value) {
    WriteValues({{Section, Key, Value}});
}

void TIniFile::WriteValues(const std::vector<TIniWrite>& Writes) {
    std::string Content;
    // Never rewrite a file whose old content could not be read: it would be lost.
    if (!LoadContent(Path, Content))
        RaiseWriteError(Path);
    std::vector<TIniWrite> Kept;
    const std::vector<TIniWrite>* ToWrite = &Writes;
    if (Layered()) {
        // Only what changes a read goes to the user's file, so the installed keys it does
        // not name keep following upgrades. A key written twice is judged by its last value
        // (the one WithValues leaves).
        const TIniSnapshot Own(Content, Path);
        const TIniSnapshot Seen =
            TIniSnapshot::OfLayerTexts(ReadContent(Under.FileName), Content, Under, Path);
        auto NameOf = [](const TIniWrite& Write) {
            return LowerCase(Write.Section) + '\n' + LowerCase(Write.Key);
        };
        std::unordered_map<std::string, const TIniWrite*> Last;
        for (const TIniWrite& Write : Writes)
            Last[NameOf(Write)] = &Write;
        std::unordered_set<std::string> Unchanged;
        for (const auto& [Name, Write] : Last) {
            std::string Now;
            if (!Own.ValueExists(Write->Section, Write->Key) &&
                Seen.FindValue(Write->Section, Write->Key, Now) && Now == ValueAsRead(Write->Value))
                Unchanged.insert(Name);
        }
        for (const TIniWrite& Write : Writes)
            if (!Unchanged.count(NameOf(Write)))
                Kept.push_back(Write);
        ToWrite = &Kept;
        if (Kept.empty())
            return;
    }
    DropHeldFiles(); // also when the write fails: the file may have changed
    SaveContent(Path, WithValues(Content, *ToWrite));
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Key, int32_t Value) {
    WriteString(Section, Key, std::to_string(Value));
}

bool TIniFile::ReadAll(std::string& Content) const {
    if (!Layered())
        return LoadContent(Path, Content);
    std::string Installed, Own;
    if (!LoadContent(Under.FileName, Installed) || !LoadContent(Path, Own)) {
        Content.clear();
        return false;
    }
    Content = LaidOver(Installed, Own, Under.Layering);
    return true;
}

bool TIniFile::ValueExists(const std::string& Section, const std::string& Key) const {
    if (const auto Kept = HeldOrNull())
        return Kept->ValueExists(Section, Key);
    std::string Value;
    return FindValue(ReadText(), Section, Key, Value);
}

std::vector<std::string> TIniFile::ReadSections() const {
    if (const auto Kept = HeldOrNull())
        return Kept->ReadSections();
    return SectionNames(ReadText());
}

bool TIniFile::SectionHasKeys(const std::string& Section) const {
    if (const auto Kept = HeldOrNull())
        return Kept->SectionHasKeys(Section);
    return HasKeys(ReadText(), Section);
}

std::shared_ptr<const TIniSnapshot> TIniFile::Snapshot() const {
    if (auto Kept = HeldOrNull())
        return Kept;
    return FreshSnapshot();
}

namespace {

// Section and key names never hold a line feed, so it separates them in the index.
std::string IndexKey(const std::string& Section, const std::string& Key) {
    return LowerCase(Section) + '\n' + LowerCase(Key);
}

} // namespace

TIniSnapshot::TIniSnapshot(std::string Text, std::string FileName) : Path(std::move(FileName)) {
    // Only the index is kept: the text itself is not needed once every value is in it.
    const std::string& Content = Text;
    std::string Section; // lower case; keys before the first header belong to no section
    bool InSection = false;
    TLineReader Reader(Content);
    for (TLine Line; Reader.Next(Line);) {
        if (Line.Kind == TLineKind::Section) {
            Section = LowerCase(Content.substr(Line.NameBegin, Line.NameLength));
            InSection = true;
            // A section written twice is one section, listed where it first stands.
            if (SectionsWithKeys.emplace(Section, false).second && Line.NameLength > 0)
                Sections.push_back(Content.substr(Line.NameBegin, Line.NameLength));
        } else if (InSection && Line.Kind == TLineKind::Key) {
            // The first key of a name wins, also across sections written twice.
            Values.emplace(Section + '\n' +
                               LowerCase(Content.substr(Line.NameBegin, Line.NameLength)),
                           ValueOf(Content, Line));
            SectionsWithKeys[Section] = true;
        }
    }
}

TIniSnapshot TIniSnapshot::OfFile(const std::string& FileName) {
    return TIniSnapshot(ReadContent(FileName), FileName);
}

TIniSnapshot TIniSnapshot::OfLayers(const std::string& FileName, const TIniBase& Base) {
    return OfLayerTexts(ReadContent(Base.FileName), ReadContent(FileName), Base, FileName);
}

TIniSnapshot TIniSnapshot::OfLayerTexts(const std::string& Installed, const std::string& Own,
                                        const TIniBase& Base, const std::string& FileName) {
    TIniSnapshot Result(TIniFile::LaidOver(Installed, Own, Base.Layering), FileName);
    Result.Under = Base;
    std::string Section;
    bool InSection = false;
    TLineReader OwnLines(Own);
    for (TLine Line; OwnLines.Next(Line);) {
        if (Line.Kind == TLineKind::Section) {
            Section = LowerCase(Own.substr(Line.NameBegin, Line.NameLength));
            InSection = true;
            if (Base.Layering == TIniLayering::Sections)
                Result.OverNames.emplace(Section, true);
        } else if (InSection && Line.Kind == TLineKind::Key &&
                   Base.Layering == TIniLayering::Keys) {
            Result.OverNames.emplace(
                Section + '\n' + LowerCase(Own.substr(Line.NameBegin, Line.NameLength)), true);
        }
    }
    for (const std::string& Name : TIniFile::SectionNames(Installed))
        Result.BaseSections.emplace(LowerCase(Name), true);
    return Result;
}

const std::string& TIniSnapshot::SourceOf(const std::string& Section,
                                          const std::string& Key) const {
    if (Under.FileName.empty())
        return Path;
    const std::string Name =
        Under.Layering == TIniLayering::Keys ? IndexKey(Section, Key) : LowerCase(Section);
    return OverNames.count(Name) ? Path : Under.FileName;
}

TIniOrigin TIniSnapshot::OriginOf(const std::string& Section) const {
    if (Under.FileName.empty())
        return TIniOrigin::OwnFile;
    const std::string Name = LowerCase(Section);
    bool Over = false;
    if (Under.Layering == TIniLayering::Sections) {
        Over = OverNames.count(Name) > 0;
    } else {
        const std::string Prefix = Name + '\n';
        Over = std::any_of(OverNames.begin(), OverNames.end(), [&Prefix](const auto& Entry) {
            return Entry.first.compare(0, Prefix.size(), Prefix) == 0;
        });
    }
    if (!Over)
        return TIniOrigin::Base;
    return BaseSections.count(Name) ? TIniOrigin::OverReplaces : TIniOrigin::Over;
}

bool TIniSnapshot::FindValue(const std::string& Section, const std::string& Key,
                             std::string& Value) const {
    const auto Found = Values.find(IndexKey(Section, Key));
    if (Found == Values.end())
        return false;
    Value = Found->second;
    return true;
}

std::string TIniSnapshot::ReadString(const std::string& Section, const std::string& Key,
                                     const std::string& Default) const {
    std::string Value;
    if (FindValue(Section, Key, Value))
        return Value;
    return Default.substr(0, TIniFile::MaxValueLength);
}

int32_t TIniSnapshot::ReadInteger(const std::string& Section, const std::string& Key,
                                  int32_t Default) const {
    std::string Value;
    int32_t Result = 0;
    if (FindValue(Section, Key, Value) && TIniFile::ParseInteger(Value, Result))
        return Result;
    return Default;
}

bool TIniSnapshot::ValueExists(const std::string& Section, const std::string& Key) const {
    return Values.count(IndexKey(Section, Key)) > 0;
}

bool TIniSnapshot::SectionHasKeys(const std::string& Section) const {
    const auto Found = SectionsWithKeys.find(LowerCase(Section));
    return Found != SectionsWithKeys.end() && Found->second;
}

int32_t ReadListCount(const TIniSnapshot& File, const std::string& Section,
                      const std::string& Key) {
    const int32_t Count = File.ReadInteger(Section, Key, 0);
    if (Count > MaxListCount)
        throw EOrvandelError(Key + " " + std::to_string(Count) + " is more than the " +
                             std::to_string(MaxListCount) + " entries a list may have\n" +
                             SettingPlace(File.SourceOf(Section, Key), Section, Key));
    return Count;
}

TSettingsReadHold::TSettingsReadHold() {
    THeldFiles& State = Held();
    std::lock_guard<std::mutex> Guard(State.Lock);
    ++State.Depth;
}

TSettingsReadHold::~TSettingsReadHold() {
    THeldFiles& State = Held();
    std::lock_guard<std::mutex> Guard(State.Lock);
    if (--State.Depth == 0)
        State.Files.clear();
}

std::uint64_t SettingsFileReads() {
    return FileReads;
}
