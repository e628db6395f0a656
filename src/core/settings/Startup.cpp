/*
 * Keeps the program-wide settings as globals and rebuilds them in one sequence. StartUp fixes the
 * working folder, drops the state of an earlier run, opens both files and then fills the colours
 * and Retries from the definitions, with the plug-in loaded last if asked for. A failure on the
 * way releases the files and lists again and passes the error on. ShutDown releases the same
 * objects and also empties the game's texts.
 */
#include "settings/Startup.h"

#include <filesystem>

#include "generation/GeneratorHost.h"
#include "map/MapStore.h"

std::string AppDir;
TIniFile* Definitions = nullptr;
TGalaxyConfig* GalaxyConfig = nullptr;

namespace {
// The colours' defaults, as the shipped definitions file has them.
constexpr int32_t DefaultBackground = 0x000000;
constexpr int32_t DefaultSelected = 0xFFFFFF;
constexpr int32_t DefaultDistance = 0x808080;
constexpr int32_t DefaultHomeWorld = 0xFFFF00;
constexpr int32_t DefaultDaughterWorld = 0xFF0000;
constexpr int32_t DefaultUninhabited = 0x008000;
} // namespace

// Until start-up reads them, the colours hold their defaults.
int32_t BackgroundColor = DefaultBackground;
int32_t SelectedColor = DefaultSelected;
int32_t DistanceColor = DefaultDistance;
int32_t HomeWorldColor = DefaultHomeWorld;
int32_t DaughterWorldColor = DefaultDaughterWorld;
int32_t UninhabitedColor = DefaultUninhabited;

// Because the rows hold addresses, StartUp and ResetColors can write the variables in one loop.
const TColorSetting ColorSettings[ColorCount] = {
    {&BackgroundColor, "BackGround", DefaultBackground, "Background"},
    {&DistanceColor, "Distance", DefaultDistance, "Distance"},
    {&SelectedColor, "Selected", DefaultSelected, "Selected"},
    {&HomeWorldColor, "HW", DefaultHomeWorld, "Home Worlds"},
    {&DaughterWorldColor, "DW", DefaultDaughterWorld, "Daughter Worlds"},
    {&UninhabitedColor, "Uninhabited", DefaultUninhabited, "Uninhabited"},
};

#ifdef _WIN32
extern const char PathDelimiter = '\\';
#else
extern const char PathDelimiter = '/';
#endif

void ResetColors() {
    for (const TColorSetting& Color : ColorSettings)
        *Color.Variable = Color.Default;
}

namespace {

void ReleaseSettings() {
    delete GalaxyConfig;
    GalaxyConfig = nullptr;
    delete Definitions;
    Definitions = nullptr;
}

} // namespace

void StartUp(const std::string& WorkingFolder, bool LoadDefaultGenerator) {
    try {
        AppDir = WorkingFolder.empty() ? std::filesystem::current_path().string() : WorkingFolder;
        // A folder "/maps" becomes "/maps/" where the separator is "/", so file names can be
        // appended directly.
        if (AppDir.empty() || AppDir.back() != PathDelimiter)
            AppDir += PathDelimiter;

        // A plug-in left from an earlier start-up would otherwise be leaked.
        UnloadGenerator();
        PlanetCount = 0;
        MapLoaded = false;
        MapModified = false;
        RaceList.Clear();
        ProductionNames.Clear();
        ReleaseSettings();

        // A constructor that throws leaves its pointer null, so the handler below deletes only
        // what was made.
        GalaxyConfig = new TGalaxyConfig(AppDir + "Orvandel.CFG");
        Definitions = new TIniFile(AppDir + "Define.lst");

        for (const TColorSetting& Color : ColorSettings)
            *Color.Variable = Definitions->ReadInteger("Colors", Color.Key, Color.Default);
        Retries = Definitions->ReadInteger("GenerateParams", "Retries", DefaultRetries);

        if (LoadDefaultGenerator)
            LoadGenerator(DefaultGeneratorName);
    } catch (...) {
        // The handler does not restore the earlier AppDir or any colours already read.
        UnloadGenerator();
        RaceList.Clear();
        ProductionNames.Clear();
        ReleaseSettings();
        throw;
    }
}

// The colours are not reset here; ResetColors gives the defaults back.
void ShutDown() {
    // Normally the main window has unloaded the plug-in already.
    UnloadGenerator();
    RaceList.Clear();
    delete GalaxyConfig;
    GalaxyConfig = nullptr;
    delete Definitions;
    Definitions = nullptr;
    ProductionNames.Clear();
    GeneratorName.clear();
    AppDir.clear();
    OtherProduction.clear();
    DaughterProduction.clear();
    HomeProduction.clear();
    GameFeatures.clear();
    GameName.clear();
}
