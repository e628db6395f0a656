#pragma once
// The settings every part of the program reads: the working folder, the definitions file,
// the template store and the colours of the map view. Start-up fills them
// (core/program/Startup.h); everything else only reads them.
#include <cstdint>
#include <memory>
#include <string>

#include "core/rules/GalaxyConfig.h"
#include "core/rules/IniFile.h"

extern std::string AppDir; // the working folder at start-up, ending with the separator
// Owned here: set by start-up, released by shutdown, null before and after.
extern std::unique_ptr<TIniFile> Definitions;       // AppDir + "Define.lst"
extern std::unique_ptr<TGalaxyConfig> GalaxyConfig; // AppDir + "Orvandel.CFG"

// Colours in the layout 0x00BBGGRR.
extern int32_t BackgroundColor;
extern int32_t SelectedColor;
extern int32_t DistanceColor;
extern int32_t HomeWorldColor;
extern int32_t DaughterWorldColor;
extern int32_t UninhabitedColor;

// One colour of the map view: its variable, its key in section "Colors" of Define.lst (keys
// are matched without regard to case, so start-up reads the key the colour menu writes),
// its value when the key is missing, and its item in the colour menu.
struct TColorSetting {
    int32_t* Variable;
    const char* Key;
    int32_t Default;
    const char* Caption;
};
// The six colours in the colour menu's order.
constexpr int ColorCount = 6;
extern const TColorSetting ColorSettings[ColorCount];
// Gives every colour its default (the values before start-up reads Define.lst).
void ResetColors();
// Reads every colour from Definitions (each key's default when it is missing).
void ReadColors(const TIniFile& File);

// The platform's path separator, which AppDir ends with.
extern const char PathDelimiter;
