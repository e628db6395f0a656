#pragma once
// The templates the generation dialog offers and the counts it proposes for one: every
// template of Orvandel.CFG with the plug-in it is meant for, so that choosing a template
// chooses its plug-in too.
#include <cstdint>
#include <string>
#include <vector>

class TGalaxyConfig;
class TGeneratorHost;
class TMapDocument;

struct TTemplateChoice {
    std::string Name;      // the section name, as in the file
    std::string Generator; // its plug-in file (Generator key, Internal.dll when absent)
};

// Every template of Config in file order, with its plug-in.
std::vector<TTemplateChoice> ListTemplateChoices(const TGalaxyConfig& Config);

// A galaxy a template proposes for a new map.
struct TProposedCounts {
    double Size = 0;
    uint32_t Races = 0;
    uint32_t Planets = 0;
};

// The counts proposed for Template: its own keys Races, Planets and Size (read by the editor
// alone, looked up through a correction's parents) where present, otherwise 25 races, ten
// planets per race (at least twice the start planets StartPlanets a race needs, at most
// 100,000 in all) and a galaxy of 60 x the square root of the planets, rounded to hundreds.
// A proposal passes the generation check for a plug-in with that StartPlanets whenever one
// race's start planets fit the table.
TProposedCounts ProposeCounts(const TGalaxyConfig& Config, const std::string& Template,
                              uint32_t StartPlanets);

// Makes the plug-in Template is meant for (its file found without regard to case) the host's
// plug-in when another one (or none) is loaded; Scratch is the document the freshly loaded plug-in
// is bound to (loading clears it), and Rebind, when not null, the one it is bound to afterwards.
// True when it loaded a plug-in. Raises what TGeneratorHost::Load raises; the host has no plug-in
// then.
bool LoadTemplatePlugin(TGeneratorHost& Host, const TGalaxyConfig& Config,
                        const std::string& Template, TMapDocument& Scratch, TMapDocument* Rebind);
