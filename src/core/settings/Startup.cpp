#include "settings/Startup.h"

#include <filesystem>

#include "generation/GeneratorHost.h"
#include "map/MapStore.h"

std::string AppDir;
TIniFile* Definitions = nullptr;
TGalaxyConfig* GalaxyConfig = nullptr;

// Until start-up reads them, the colours hold the defaults of ColorSettings.
int32_t BackgroundColor = 0x000000;
int32_t SelectedColor = 0xFFFFFF;
int32_t DistanceColor = 0x808080;
int32_t HomeWorldColor = 0xFFFF00;
int32_t DaughterWorldColor = 0xFF0000;
int32_t UninhabitedColor = 0x008000;

const TColorSetting ColorSettings[ColorCount] = {
    {&BackgroundColor, "BackGround", 0x000000, "Background"},
    {&DistanceColor, "Distance", 0x808080, "Distance"},
    {&SelectedColor, "Selected", 0xFFFFFF, "Selected"},
    {&HomeWorldColor, "HW", 0xFFFF00, "Home Worlds"},
    {&DaughterWorldColor, "DW", 0xFF0000, "Daughter Worlds"},
    {&UninhabitedColor, "Uninhabited", 0x008000, "Uninhabited"},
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

        GalaxyConfig = new TGalaxyConfig(AppDir + "Orvandel.CFG");
        Definitions = new TIniFile(AppDir + "Define.lst");

        for (const TColorSetting& Color : ColorSettings)
            *Color.Variable = Definitions->ReadInteger("Colors", Color.Key, Color.Default);
        Retries = Definitions->ReadInteger("GenerateParams", "Retries", DefaultRetries);

        if (LoadDefaultGenerator)
            LoadGenerator(DefaultGeneratorName);
    } catch (...) {
        UnloadGenerator();
        RaceList.Clear();
        ProductionNames.Clear();
        ReleaseSettings();
        throw;
    }
}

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
