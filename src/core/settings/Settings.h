#pragma once
// The settings every part of the program reads: the working folder, the definitions file,
// the template store and the colours of the map view. Start-up makes one TSettings
// (core/program/Startup.h) and hands it by reference to what needs it.
#include <cstdint>
#include <memory>
#include <string>

#include "core/rules/GalaxyConfig.h"
#include "core/rules/IniFile.h"

// The colours of the map view, in the layout 0x00BBGGRR.
struct TColors {
    int32_t Background = 0x000000;
    int32_t Selected = 0xFFFFFF;
    int32_t Distance = 0x808080;
    int32_t HomeWorld = 0xFFFF00;
    int32_t DaughterWorld = 0xFF0000;
    int32_t Uninhabited = 0x008000;
};

// One colour of the map view: its member, its key in section "Colors" of Define.lst (keys
// are matched without regard to case, so start-up reads the key the colour menu writes),
// its value when the key is missing, and its item in the colour menu.
struct TColorSetting {
    int32_t TColors::*Member;
    const char* Key;
    int32_t Default;
    const char* Caption;
};

// The six colours in the colour menu's order.
constexpr int ColorCount = 6;
extern const TColorSetting ColorSettings[ColorCount];

// Reads every colour from File (each key's default when it is missing).
TColors ReadColors(const TIniFile& File);

// Where the settings are: the working folder and, for the per-user folder, the installed
// defaults its Define.lst and Orvandel.CFG lie over (the user's files may hold a few keys or
// templates, or be missing; what they name wins) and where the plug-ins get the templates
// as laid over (a plug-in reads the template file itself).
struct TSettingsPlace {
    std::string Folder;          // ending with the separator
    std::string DefaultsFolder;  // ending with the separator; empty: the files stand alone
    std::string PluginTemplates; // the laid-over template file; only with DefaultsFolder
};

class TSettings {
public:
    // Settings of the working folder Folder (ending with the separator): opens
    // Orvandel.CFG (selecting its first template) and Define.lst and reads the colours.
    // Raises the error of the file that fails.
    explicit TSettings(std::string Folder);
    // The same in Place, laid over the installed defaults when it names them.
    explicit TSettings(TSettingsPlace Place);

    // The working folder, ending with the separator.
    const std::string& AppDir() const { return Folder; }
    // The installed defaults' folder the user's files lie over, ending with the separator;
    // empty when the working folder's files stand alone.
    const std::string& DefaultsFolder() const { return Place.DefaultsFolder; }
    // The template file a plug-in is given: the working folder's Orvandel.CFG; laid over
    // the installed one, the installed one while the user has none, else a copy of the
    // templates as the program reads them, written afresh when they changed (the user's
    // file where that copy cannot be written).
    std::string PluginTemplateFile() const;
    TIniFile& Definitions() { return *DefinitionsFile; }
    const TIniFile& Definitions() const { return *DefinitionsFile; }
    TGalaxyConfig& GalaxyConfig() { return *Templates; }
    const TGalaxyConfig& GalaxyConfig() const { return *Templates; }
    TColors Colors;

private:
    TSettingsPlace Place;
    std::string Folder;
    std::unique_ptr<TIniFile> DefinitionsFile; // AppDir + "Define.lst"
    std::unique_ptr<TGalaxyConfig> Templates;  // AppDir + "Orvandel.CFG"
};

// The platform's path separator, which AppDir ends with.
extern const char PathDelimiter;
