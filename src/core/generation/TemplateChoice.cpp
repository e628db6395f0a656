/*
 * Turns a template's section of the configuration into a plug-in choice and a galaxy proposal.
 * ProposeCounts settles races first, then planets, then size, because each later value falls back
 * to one worked out from the earlier. Its keys come through InheritedValue, which climbs from a
 * correction to its parents.
 */
#include "core/generation/TemplateChoice.h"

#include <algorithm>
#include <cmath>

#include "core/generation/GeneratorHost.h"
#include "core/generation/PluginList.h"
#include "core/map/MapStore.h"
#include "core/rules/Common.h"
#include "core/rules/GalaxyConfig.h"

namespace {

// A key of Template or, for a correction, of the nearest parent that has it; empty when none.
std::string InheritedValue(const TGalaxyConfig& Config, std::string Template,
                           const std::string& Key) {
    // A chain of parents that comes back to itself ends after this many steps.
    for (int Depth = 0; Depth < 64 && !Template.empty(); ++Depth) {
        // A key holding only blanks counts as missing, so a correction goes on to its parent.
        const std::string Value = Trim(Config.ReadValue(Template, Key, ""));
        if (!Value.empty())
            return Value;
        // A section without Mode counts as a definition and ends the search; its Parent is not
        // read.
        if (!SameText(Config.ReadValue(Template, "Mode", "DEFINITION"), "CORRECTION"))
            break;
        Template = Config.ReadValue(Template, "Parent", "");
    }
    return {};
}

// A positive whole number, or 0.
uint32_t CountOrZero(const std::string& Text) {
    // A negative count becomes 0 like a missing one, and ProposeCounts then puts its own figure
    // in.
    const int32_t Value = TextToIntOrZero(Text);
    return Value > 0 ? static_cast<uint32_t>(Value) : 0;
}

} // namespace

std::vector<TTemplateChoice> ListTemplateChoices(const TGalaxyConfig& Config) {
    TStringList Names;
    Config.GetTemplateNames(Names);
    std::vector<TTemplateChoice> Choices;
    Choices.reserve(Names.Lines.size());
    for (const std::string& Name : Names.Lines)
        Choices.push_back({Name, Config.TemplateGenerator(Name)});
    return Choices;
}

TProposedCounts ProposeCounts(const TGalaxyConfig& Config, const std::string& Template,
                              uint32_t StartPlanets) {
    TProposedCounts Counts;
    // The cap at 50000 keeps the doubling within 32 bits, however large StartPlanets is.
    const uint32_t PerRace = std::max<uint32_t>(10, 2 * std::min<uint32_t>(StartPlanets, 50000));
    Counts.Races = std::min(CountOrZero(InheritedValue(Config, Template, "Races")), MaxRaces);
    if (Counts.Races == 0)
        Counts.Races = 25;
    // Never fewer planets than the races need.
    Counts.Races = std::max<uint32_t>(
        1, std::min<uint64_t>(Counts.Races, MaxPlanets / std::max<uint32_t>(StartPlanets, 1)));
    // With 5000 start planets and 25 races, the limit above leaves 100000 / 5000 = 20 races, so
    // Least is 100000.
    const uint64_t Least = uint64_t{Counts.Races} * StartPlanets;
    uint64_t Planets = CountOrZero(InheritedValue(Config, Template, "Planets"));
    if (Planets == 0)
        Planets = uint64_t{Counts.Races} * PerRace;
    // One race alone may need more than the table holds; Least is cut then, since std::clamp
    // requires a lower bound no higher than the upper.
    Counts.Planets = static_cast<uint32_t>(
        std::clamp<uint64_t>(Planets, std::min<uint64_t>(Least, MaxPlanets), MaxPlanets));
    // The negated test below also catches NaN. For 250 planets the fallback is 60 x 15.81 = 949,
    // rounded to 900.
    double Size = TextToRealOrZero(InheritedValue(Config, Template, "Size"));
    if (!(Size > 0) || !std::isfinite(Size))
        Size = std::max(100.0, std::round(60 * std::sqrt(double(Counts.Planets)) / 100) * 100);
    Counts.Size = Size;
    return Counts;
}

bool LoadTemplatePlugin(TGeneratorHost& Host, const TGalaxyConfig& Config,
                        const std::string& Template, TMapDocument& Scratch, TMapDocument* Rebind) {
    const std::string Generator = Config.TemplateGenerator(Template);
    // The plug-in stays bound where it was: neither Scratch nor Rebind is touched.
    if (Host.Loaded() && SameText(Host.Name(), Generator))
        return false;
    // Templates name their plug-in without regard to case; the file system may not.
    Host.Load(PluginFileSpelling(Host.PluginFolder(), Generator), Scratch);
    // Skipped when Load throws, so the caller must not count on Rebind being bound after an error.
    if (Rebind)
        Host.Bind(*Rebind);
    return true;
}
