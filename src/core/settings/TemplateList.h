#pragma once
// The list of the galaxy templates of Orvandel.CFG printed by "orvandel-cli templates".
#include <string>

class TGalaxyConfig;

// One block per template in file order: its name, where it comes from when the template
// file is a user's laid over the installed one ("  from: installed (FILE)", "  from: yours
// (FILE)" or "  from: yours, in place of the installed one (FILE)"), the plug-in it is meant for
// (Internal.dll when the template names none), the planets each race needs (home worlds and
// daughter worlds) and its planet types with their codes and names. A template that cannot be read
// (a parent that is missing or comes back to itself, a planet type whose range is no
// number) says so in its block, and the others are listed as usual. The template selected
// before is selected again at the end. With PluginFolder given, a template whose plug-in is
// not in that folder says that it cannot be generated, and one whose plug-in file would not
// be loaded (UntrustedPluginReason) says why.
std::string TemplateListText(TGalaxyConfig& Config, const std::string& PluginFolder = "");

// The block of one template without its name line (plug-in, planets per race, planet
// types), as the list above prints it; the generation dialog shows it for the chosen
// template. A name the file holds no template of gives "  no template of this name in
// Orvandel.CFG". The template selected before is selected again.
std::string TemplateSummaryText(TGalaxyConfig& Config, const std::string& Name);
