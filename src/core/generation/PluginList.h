#pragma once
// The generator plug-ins of a DLLs folder, as the generator chooser lists them: every
// ordinary file named *.dll (letter case aside) that loads as a library and describes
// itself through GeneratorUnit. Each library is loaded, asked and unloaded in turn, so a
// plug-in already in use keeps its own loaded instance.
#include <string>
#include <vector>

struct TPluginInfo {
    std::string FileName;    // as found in the folder, e.g. "Internal.dll"
    std::string Description; // the text GeneratorUnit returns
};

// The longest description taken from a plug-in; longer texts are cut.
constexpr std::size_t MaxPluginDescription = 1024;

// True for a name the chooser considers: ends in ".dll" without regard to case and is not
// hidden (a leading dot).
bool IsPluginFileName(const std::string& FileName);

// The plug-ins of Folder (which ends with the separator), ordered by file name without
// regard to case. A missing or unreadable folder gives none. Files that do not load, lack
// GeneratorUnit, or whose GeneratorUnit returns no text or throws, are left out.
std::vector<TPluginInfo> ListGeneratorPlugins(const std::string& Folder);

// The index of the plug-in whose file name equals Name without regard to case; -1 when
// none does.
int FindPlugin(const std::vector<TPluginInfo>& Plugins, const std::string& Name);
