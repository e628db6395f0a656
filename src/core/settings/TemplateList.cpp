#include "core/settings/TemplateList.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/rules/Common.h"
#include "core/rules/FileAccess.h"
#include "core/rules/GalaxyConfig.h"

namespace {

// "HW Home world": the code and name of a planet type.
std::string TypeText(const std::string& Code, const std::string& Name) {
    return Name.empty() ? Code : Code + " " + Name;
}

// The plug-ins present: the regular files of a folder, each with why it would not be
// loaded (empty when it would), read once for a list.
struct TPresentPlugin {
    std::string Name;
    std::string Refused;
};
using TPluginNames = std::vector<TPresentPlugin>;

TPluginNames ReadPluginNames(const std::string& Folder) {
    TPluginNames Names;
    std::error_code Reason;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder, Reason))
        if (Entry.is_regular_file(Reason))
            Names.push_back({Entry.path().filename().string(),
                             UntrustedPluginReason(Entry.path().string()).value_or(std::string())});
    return Names;
}

// Plug-in names are matched without regard to case, as the generator chooser matches them.
const TPresentPlugin* FindPresent(const TPluginNames& Present, const std::string& Plugin) {
    const auto Found =
        std::find_if(Present.begin(), Present.end(),
                     [&Plugin](const TPresentPlugin& File) { return SameText(File.Name, Plugin); });
    return Found == Present.end() ? nullptr : &*Found;
}

// What the plug-in line adds after the plug-in's name when the template cannot be
// generated with the plug-ins present.
std::string PluginNote(const TPluginNames* Present, const std::string& Plugin) {
    if (!Present)
        return {};
    const TPresentPlugin* File = FindPresent(*Present, Plugin);
    if (!File)
        return " (not in DLLs: cannot be generated)";
    if (!File->Refused.empty())
        return " (not loaded: " + File->Refused + ")";
    return {};
}

// Where the template comes from, on a line of its own, when the template file is a user's
// laid over the installed one; nothing when the working folder's file stands alone.
std::string OriginLine(const TGalaxyConfig& Config, const std::string& Name) {
    const std::string Source = Config.TemplateSource(Name);
    switch (Config.TemplateOrigin(Name)) {
    case TIniOrigin::OwnFile:
        return {};
    case TIniOrigin::Base:
        return "  from: installed (" + Source + ")\n";
    case TIniOrigin::Over:
        return "  from: yours (" + Source + ")\n";
    case TIniOrigin::OverReplaces:
        return "  from: yours, in place of the installed one (" + Source + ")\n";
    }
    return {};
}

void AppendTemplate(TGalaxyConfig& Config, const std::string& Name, std::string& Out,
                    const TPluginNames* Present = nullptr) {
    Out += Name + "\n";
    Out += OriginLine(Config, Name);
    const std::string Plugin = Config.TemplateGenerator(Name);
    Out += "  plug-in: " + Plugin + PluginNote(Present, Plugin) + "\n";
    // Everything after the plug-in line comes from the template's own entries; an entry that
    // cannot be read (a parent that is missing, a planet type whose range is no number)
    // makes the template unreadable, and the other templates are listed all the same.
    std::string Block;
    try {
        Config.SelectTemplate(Name);
        const int64_t PerRace = int64_t{Config.HWCount} + Config.DWCount;
        Block += "  planets per race: " + std::to_string(PerRace) + " (" +
                 std::to_string(Config.HWCount) + " home world" + (Config.HWCount == 1 ? "" : "s") +
                 ", " + std::to_string(Config.DWCount) + " daughter world" +
                 (Config.DWCount == 1 ? "" : "s") + ")\n";
        Block += "  planet types:";
        if (Config.Types.Count() == 0)
            Block += " none";
        Block += "\n";
        for (int32_t I = 0; I < Config.Types.Count(); ++I) {
            Config.SelectType(I);
            Block += "    " + std::to_string(I) + " " + TypeText(Config.TypeCode, Config.TypeName) +
                     "\n";
        }
    } catch (const std::exception& Error) {
        // A message of several lines (the reason, then the file and entry) stays indented.
        std::string Reason = Error.what();
        for (size_t At = Reason.find('\n'); At != std::string::npos; At = Reason.find('\n', At + 1))
            Reason.insert(At + 1, "    ");
        Out += "  cannot be read: " + Reason + "\n";
        return;
    }
    Out += Block;
}

// Selects the template and type that were selected when it was made, on leaving.
class TKeepSelection {
public:
    explicit TKeepSelection(TGalaxyConfig& AConfig)
        : Config(AConfig), Selected(AConfig.TemplateName), SelectedType(AConfig.TypeIndex) {}
    ~TKeepSelection() {
        try {
            Config.SelectTemplate(Selected);
            Config.SelectType(SelectedType);
        } catch (const std::exception&) {
            // The selected template was read before, so it reads again.
        }
    }

private:
    TGalaxyConfig& Config;
    std::string Selected;
    int32_t SelectedType;
};

} // namespace

std::string TemplateSummaryText(TGalaxyConfig& Config, const std::string& Name) {
    // One read of the template file for the names and the template's block.
    const TGalaxyConfig::TOneRead Once(Config);
    // A name typed into the generation dialog may name no template at all.
    TStringList Names;
    Config.GetTemplateNames(Names);
    if (std::none_of(Names.Lines.begin(), Names.Lines.end(),
                     [&Name](const std::string& Known) { return SameText(Known, Name); }))
        return "  no template of this name in Orvandel.CFG\n";
    TKeepSelection Keep(Config);
    std::string Out;
    AppendTemplate(Config, Name, Out);
    return Out.substr(Out.find('\n') + 1);
}

std::string TemplateListText(TGalaxyConfig& Config, const std::string& PluginFolder) {
    // One read of the template file for the whole list, each template resolved once.
    const TGalaxyConfig::TOneRead Once(Config, true);
    TKeepSelection Keep(Config);
    TStringList Names;
    Config.GetTemplateNames(Names);
    const TPluginNames Present =
        PluginFolder.empty() ? TPluginNames() : ReadPluginNames(PluginFolder);
    std::string Out;
    for (const std::string& Name : Names.Lines)
        AppendTemplate(Config, Name, Out, PluginFolder.empty() ? nullptr : &Present);
    if (Names.Lines.empty())
        Out = "Orvandel.CFG holds no templates\n";
    return Out;
}
