#pragma once
// The generator plug-ins of a DLLs folder, as the generator chooser lists them: every
// ordinary file named *.dll (letter case aside) that loads as a library and describes
// itself through GeneratorUnit. Each library is loaded, asked and unloaded in turn, so a
// plug-in already in use keeps its own loaded instance. Loading a library runs its code, so
// a file the host would refuse to load (UntrustedPluginReason) is not loaded here either:
// it is listed with the reason instead.
#include <string>
#include <vector>

struct TPluginInfo {
    std::string FileName;    // as found in the folder, e.g. "Internal.dll"
    std::string Description; // the text GeneratorUnit returns
    std::string Refused;     // why the file was not loaded, empty for a plug-in on offer
    bool Offered() const { return Refused.empty(); }
};

// The longest description taken from a plug-in; longer texts are cut.
constexpr std::size_t MaxPluginDescription = 1024;

// True for a name the chooser considers: ends in ".dll" without regard to case and is not
// hidden (a leading dot).
bool IsPluginFileName(const std::string& FileName);

// The plug-ins of Folder (which ends with the separator), ordered by file name without
// regard to case. A missing or unreadable folder gives none. Files that do not load, lack
// GeneratorUnit, or whose GeneratorUnit returns no text or throws, are left out. A file
// that is not trusted is not loaded and comes with Refused set (no description).
std::vector<TPluginInfo> ListGeneratorPlugins(const std::string& Folder);

// The file of Folder (which ends with the separator) that the plug-in name Name (a template's
// Generator key) means: Name itself when such a file exists, else the plug-in file whose
// name equals it without regard to case, else Name unchanged.
std::string PluginFileSpelling(const std::string& Folder, const std::string& Name);

// The index of the plug-in on offer whose file name equals Name without regard to case;
// -1 when none does.
int FindPlugin(const std::vector<TPluginInfo>& Plugins, const std::string& Name);

// The index of the first plug-in on offer; -1 when none is.
int FirstOfferedPlugin(const std::vector<TPluginInfo>& Plugins);
