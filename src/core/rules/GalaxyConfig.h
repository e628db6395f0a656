#pragma once
// The galaxy template store: reads Orvandel.CFG and holds one template (definitions, or
// corrections applied on their parents) with its planet types, one of them current.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/rules/Common.h"
#include "core/rules/IniFile.h"
#include "core/rules/StringList.h"

// The plug-in file a template without a Generator key is meant for, and the one loaded at
// start-up.
inline constexpr const char* DefaultGeneratorName = "Internal.dll";

class TGalaxyConfig {
public:
    explicit TGalaxyConfig(const std::string& FileName);

    void GetTemplateNames(TStringList& List) const;
    void SelectTemplate(const std::string& Name);
    void SelectType(int32_t Index);
    void GetTypeNames(TStringList& List) const;
    std::string ReadValue(const std::string& Section, const std::string& Key,
                          const std::string& Default) const;
    // The plug-in file Template is meant for: its Generator key, DefaultGeneratorName when
    // the key is absent.
    std::string TemplateGenerator(const std::string& Template) const;
    // True when Template is meant for the plug-in file Generator (compared without case).
    bool TemplateIsFor(const std::string& Template, const std::string& Generator) const;

    std::unique_ptr<TIniFile> IniFile;
    std::string FileName;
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

    std::shared_ptr<const TIniSnapshot> Reading;
    std::vector<std::string> TypeSources;
    // Chain holds the templates being loaded, so a parent chain that comes back to one of
    // them is reported instead of recursing without end.
    void SelectTemplateIn(const std::string& Name, std::vector<std::string>& Chain);
};
