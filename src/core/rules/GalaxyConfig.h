#pragma once
// The galaxy template store: reads Orvandel.CFG and holds one template (definitions, or
// corrections applied on their parents) with its planet types, one of them current.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/rules/Common.h"
#include "core/rules/IniFile.h"
#include "core/rules/StringList.h"

// The plug-in file a template without a Generator key is meant for, and the one loaded at
// start-up.
inline constexpr const char* DefaultGeneratorName = "Internal.dll";

class TGalaxyConfig {
public:
    // Selects the file's first template. A template that cannot be read does not stop the
    // store: LoadProblem then says why, and no template is selected, so whatever needs no
    // template still works; selecting that template again raises the same error.
    explicit TGalaxyConfig(const std::string& FileName);
    // The same on File, which may be a user's template file laid over the installed one
    // section by section.
    explicit TGalaxyConfig(const TIniFile& File);

    // While one lives, the store reads the template file once. With RememberTemplates it
    // also keeps every template it resolves, so a listing of all templates stays linear
    // however the corrections chain; without, a template costs the memory of its own types
    // alone, however long the chain of corrections it was built from.
    class TOneRead {
    public:
        explicit TOneRead(TGalaxyConfig& AConfig, bool RememberTemplates = false);
        ~TOneRead();
        TOneRead(const TOneRead&) = delete;
        TOneRead& operator=(const TOneRead&) = delete;

    private:
        TGalaxyConfig& Config;
        bool Owner;
    };

    void GetTemplateNames(TStringList& List) const;
    void SelectTemplate(const std::string& Name);
    void SelectType(int32_t Index);
    void GetTypeNames(TStringList& List) const;
    std::string ReadValue(const std::string& Section, const std::string& Key,
                          const std::string& Default) const;
    // The plug-in file Template is meant for: its Generator key, DefaultGeneratorName when
    // the key is absent.
    std::string TemplateGenerator(const std::string& Template) const;
    // Where Template comes from (the user's file or the installed one, when the store reads
    // a user's template file laid over the installed one), and that file's name.
    TIniOrigin TemplateOrigin(const std::string& Template) const;
    std::string TemplateSource(const std::string& Template) const;
    // True when Template is meant for the plug-in file Generator (compared without case).
    bool TemplateIsFor(const std::string& Template, const std::string& Generator) const;

    std::unique_ptr<TIniFile> IniFile;
    std::string FileName;
    std::optional<std::string> LoadProblem; // why the first template could not be selected
    std::string TemplateName;
    TStringList Description;
    int32_t PlanetTotal = 0;
    TStringList Types;
    int32_t HWCount = 0;
    int32_t DWCount = 0;
    TValueRange RaceHWRange;
    TValueRange RaceDWRange;
    int32_t TypeIndex = -1;
    std::string TypeCode;
    std::string TypeName;
    TValueRange SizeRange;
    TValueRange ResRange;
    int32_t TypeCount = 0;
    std::string TypeNumbers;

    // The steps of SelectTemplate, public for the tools that inspect a template.
    bool IsCorrection(const std::string& Name) const;
    void LoadDescription(const std::string& Section);
    void LoadDefinition(const std::string& Section);
    void ApplyCorrections(const std::string& Section);
    void ChangeType(const std::string& Rest);
    void RemoveType(const std::string& Rest);

private:
    // The template file as read at the start of the current call, so one call reads the
    // file once however many keys it looks at; outside a call, a fresh read.
    std::shared_ptr<const TIniSnapshot> Ini() const;
    // Where each type came from ("[Section] ItemN"), for messages about a bad entry; kept
    // beside Types while the store changes the list itself.
    std::string TypeSource(int32_t Index) const;
    void AddToTotal(int64_t Change);

    // What a resolved template left in the store, or what its resolution raised.
    struct TResolved {
        std::exception_ptr Problem;
        TStringList Description;
        TStringList Types;
        std::vector<std::string> TypeSources;
        int32_t PlanetTotal = 0;
        int32_t HWCount = 0;
        int32_t DWCount = 0;
        TValueRange RaceHWRange;
        TValueRange RaceDWRange;
    };
    // The type list while corrections change it (GalaxyConfig.cpp): entries are found by
    // index and removed in logarithmic time, so a chain of corrections costs its own length,
    // not its length times the number of types.
    class TTypeEditor;
    void ApplyCorrectionItems(TTypeEditor& Editor, const std::string& Section);
    void ShowType(int32_t Index, const std::string* Entry, const std::string& Source);
    // Keeps what the store holds (its types in Editing when not null) as the state of Name.
    void Keep(const std::string& Name, std::exception_ptr Problem,
              const TTypeEditor* Editing = nullptr);
    void Restore(const TResolved& State);
    void ClearTemplate();

    std::shared_ptr<const TIniSnapshot> Reading;
    std::vector<std::string> TypeSources;
    // Within a TOneRead: resolved templates by lower-case name.
    std::unordered_map<std::string, TResolved> Resolved;
    bool Remembering = false;
};
