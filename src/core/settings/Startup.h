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

// The platform's path separator, which AppDir ends with.
extern const char PathDelimiter;

// Runs the start-up sequence in WorkingFolder (empty: the current folder). Raises the
// error of the failing step (a std::exception with its message) after releasing what it
// had created. LoadDefaultGenerator false skips loading Internal.dll (tools and tests).
void StartUp(const std::string& WorkingFolder = "", bool LoadDefaultGenerator = true);
// Releases the shared state in shutdown order (after the main window's exit handling).
void ShutDown();
