#include "core/defeditor/DefinitionsCopy.h"

#include <algorithm>

#include "core/document/MapDocument.h"
#include "core/rules/Common.h"
#include "core/rules/Errors.h"
#include "core/rules/FileAccess.h"
#include "core/rules/IniFile.h"
#include "core/settings/Settings.h"

namespace {

// Reads keys from the file's text held in memory, by the file's reading rules, through
// one index of its keys (looking each key up in the whole text made opening quadratic).
class TDefinitionsText {
public:
    explicit TDefinitionsText(const std::string& AContent) : Index(AContent, "") {}

    std::string String(const char* Section, const std::string& Key,
                       const std::string& Default) const {
        std::string Value;
        return Index.FindValue(Section, Key, Value) ? Value : Default;
    }
    int32_t Integer(const char* Section, const std::string& Key, int32_t Default) const {
        std::string Value;
        int32_t Result = 0;
        if (Index.FindValue(Section, Key, Value) && TIniFile::ParseInteger(Value, Result))
            return Result;
        return Default;
    }
    // A count of numbered entries, within the most a list of the file may have.
    int32_t Count(const char* Section, const std::string& Key) const {
        return std::clamp(Integer(Section, Key, 0), 0, MaxListCount);
    }

private:
    TIniSnapshot Index;
};

std::vector<TFormatRow> ReadFormats(const TDefinitionsText& Text, const std::string& Prefix) {
    std::vector<TFormatRow> Rows(
        static_cast<std::size_t>(Text.Count("Exchange", Prefix + "Count")));
    for (std::size_t N = 0; N < Rows.size(); ++N) {
        std::string Value = Text.String("Exchange", Prefix + std::to_string(N + 1), "");
        Rows[N].Method = NextField(Value);
        Rows[N].Mask = NextField(Value);
        Rows[N].Description = NextField(Value);
    }
    return Rows;
}

// The position of the production ID equal to Name without regard to case, or -1.
int FindDefault(const std::vector<TProductionRow>& Rows, const std::string& Name) {
    for (std::size_t I = 0; I < Rows.size(); ++I)
        if (SameText(Rows[I].ID, Name))
            return static_cast<int>(I);
    return -1;
}

// Text in double quotes; a quote inside is doubled, so the field reads back as it was.
std::string Quoted(const std::string& Text) {
    std::string Result = "\"";
    for (char C : Text) {
        if (C == '"')
            Result += '"';
        Result += C;
    }
    return Result + "\"";
}

std::string FormatValue(const TFormatRow& Row) {
    return Row.Method + "," + Quoted(Row.Mask) + "," + Quoted(Row.Description);
}

std::string GameOptionValue(const TGameOptionRow& Row) {
    return Row.ID + "," + Row.EnableLink + "," + Row.DisableLink + "," + Quoted(Row.Description);
}

std::string ProductionValue(const TProductionRow& Row) {
    return Row.ID + "," + Quoted(Row.FullName);
}

// The selected default production; Empty when the list has no items, nothing when it has
// items but none is selected.
std::string DefaultValue(const std::vector<TProductionRow>& Rows, int Selected, const char* Empty) {
    if (Rows.empty())
        return Empty;
    if (Selected < 0 || Selected >= static_cast<int>(Rows.size()))
        return "";
    return Rows[static_cast<std::size_t>(Selected)].ID;
}

} // namespace

TDefinitionsCopy DefinitionsCopyFrom(const std::string& Content) {
    const TDefinitionsText Text(Content);
    TDefinitionsCopy Copy;
    Copy.SaveFormats = ReadFormats(Text, "Save");
    Copy.LoadFormats = ReadFormats(Text, "Load");

    Copy.GameOptions.resize(static_cast<std::size_t>(Text.Count("GameParams", "Count")));
    for (std::size_t N = 0; N < Copy.GameOptions.size(); ++N) {
        std::string Value = Text.String("GameParams", "Mode" + std::to_string(N + 1), "");
        TGameOptionRow& Row = Copy.GameOptions[N];
        Row.ID = NextField(Value);
        Row.EnableLink = NextField(Value);
        Row.DisableLink = NextField(Value);
        Row.Description = NextField(Value);
    }

    Copy.Productions.resize(static_cast<std::size_t>(Text.Count("Production", "Count")));
    for (std::size_t N = 0; N < Copy.Productions.size(); ++N) {
        std::string Value = Text.String("Production", "Prod" + std::to_string(N + 1), "");
        Copy.Productions[N].ID = NextField(Value);
        Copy.Productions[N].FullName = NextField(Value);
    }
    Copy.DefaultHW = FindDefault(Copy.Productions, Text.String("Production", "DefaultHW", "Drive"));
    Copy.DefaultDW = FindDefault(Copy.Productions, Text.String("Production", "DefaultDW", "Drive"));
    Copy.DefaultOther =
        FindDefault(Copy.Productions, Text.String("Production", "DefaultOther", "Capital"));

    Copy.DefaultOptions = Text.String("GameParams", "Default", "+KUC");
    Copy.NecessaryOptions = Text.String("GameParams", "Necessary", "+KUC");
    Copy.Coding = SplitListValue(Text.String("GameParams", "Coding", ""));
    Copy.Packing = SplitListValue(Text.String("GameParams", "Packing", ""));
    Copy.RetryText = std::to_string(Text.Integer("GenerateParams", "Retries", DefaultRetries));
    return Copy;
}

TDefinitionsCopy ReadDefinitionsCopy(const TIniFile& File) {
    std::string Content;
    if (!File.ReadAll(Content))
        Content.clear(); // an unreadable file reads as empty, like a missing one
    return DefinitionsCopyFrom(Content);
}

int32_t RetryCountOf(const std::string& Text) {
    int32_t Result = 0;
    const std::string Trimmed = Trim(Text);
    return TIniFile::ParseInteger(Trimmed, Result) ? Result : DefaultRetries;
}

std::vector<std::string> SplitListValue(const std::string& Value) {
    std::vector<std::string> Fields;
    std::string Rest = Value;
    while (!Rest.empty())
        Fields.push_back(NextField(Rest));
    return Fields;
}

std::string JoinListLines(const std::vector<std::string>& Lines) {
    std::string Result;
    for (const std::string& Line : Lines) {
        std::string Entry = Trim(Line);
        std::replace(Entry.begin(), Entry.end(), ' ', '_');
        if (!Result.empty())
            Result += ',';
        Result += Entry;
    }
    return Result;
}

std::vector<TIniWrite> DefinitionsWrites(const TDefinitionsCopy& Copy) {
    std::vector<TIniWrite> Writes;
    auto Write = [&Writes](const char* Section, const std::string& Key, const std::string& Value) {
        Writes.push_back({Section, Key, Value});
    };
    auto WriteRows = [&Write](const char* Section, const std::string& CountKey,
                              const std::string& Prefix, const auto& Rows, auto ValueOf) {
        Write(Section, CountKey, std::to_string(Rows.size()));
        for (std::size_t N = 0; N < Rows.size(); ++N)
            Write(Section, Prefix + std::to_string(N + 1), ValueOf(Rows[N]));
    };

    WriteRows("Exchange", "SaveCount", "Save", Copy.SaveFormats, FormatValue);
    WriteRows("Exchange", "LoadCount", "Load", Copy.LoadFormats, FormatValue);

    WriteRows("GameParams", "Count", "Mode", Copy.GameOptions, GameOptionValue);
    Write("GameParams", "Default", Trim(Copy.DefaultOptions));
    Write("GameParams", "Necessary", Trim(Copy.NecessaryOptions));
    Write("GameParams", "Coding", JoinListLines(Copy.Coding));
    Write("GameParams", "Packing", JoinListLines(Copy.Packing));

    WriteRows("Production", "Count", "Prod", Copy.Productions, ProductionValue);
    Write("Production", "DefaultHW", DefaultValue(Copy.Productions, Copy.DefaultHW, "Drive"));
    Write("Production", "DefaultDW", DefaultValue(Copy.Productions, Copy.DefaultDW, "Drive"));
    Write("Production", "DefaultOther",
          DefaultValue(Copy.Productions, Copy.DefaultOther, "Capital"));

    Write("GenerateParams", "Retries", std::to_string(RetryCountOf(Copy.RetryText)));
    return Writes;
}

std::string DefinitionsWithCopy(const std::string& Content, const TDefinitionsCopy& Copy) {
    // Every key is collected first and written in one pass: writing them one by one went
    // through the whole text once per key.
    return TIniFile::WithValues(Content, DefinitionsWrites(Copy));
}

void ApplyDefinitionsCopy(const TIniFile& File, const TDefinitionsCopy& Copy) {
    // One safe replace, refused when the old file cannot be read (it would be lost); a
    // user's file laid over the installed one takes only the keys that change a read.
    TIniFile Target = File;
    Target.WriteValues(DefinitionsWrites(Copy));
}

TDefinitionsCopy OpenDefinitionsCopy(TMapDocument& Doc, const TSettings& Settings) {
    TDefinitionsCopy Copy = ReadDefinitionsCopy(Settings.Definitions());
    Doc.SetRetries(RetryCountOf(Copy.RetryText));
    return Copy;
}

void ApplyDefinitionsCopy(TMapDocument& Doc, TSettings& Settings, const TDefinitionsCopy& Copy) {
    ApplyDefinitionsCopy(Settings.Definitions(), Copy);
    Doc.SetRetries(RetryCountOf(Copy.RetryText));
}
