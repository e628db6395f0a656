#pragma once
// The program's shared settings and the start-up and shutdown sequences.
#include <cstdint>
#include <memory>
#include <string>

#include "settings/GalaxyConfig.h"
#include "settings/IniFile.h"

extern std::string AppDir;          // the working folder at start-up, ending with the separator
extern TIniFile* Definitions;       // AppDir + "Define.lst"
extern TGalaxyConfig* GalaxyConfig; // AppDir + "Orvandel.CFG"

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

// The platform's path separator, which AppDir ends with.
extern const char PathDelimiter;

// Runs the start-up sequence in WorkingFolder (empty: the current folder). Raises the
// error of the failing step (a std::exception with its message) after releasing what it
// had created. LoadDefaultGenerator false skips loading Internal.dll (tools and tests).
void StartUp(const std::string& WorkingFolder = "", bool LoadDefaultGenerator = true);
// Releases the shared state in shutdown order (after the main window's exit handling).
void ShutDown();
