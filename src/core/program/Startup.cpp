#include "core/program/Startup.h"

#include <filesystem>

#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/rules/IniFile.h"

namespace {

void ReleaseSettings() {
    GalaxyConfig.reset();
    Definitions.reset();
}

} // namespace

void StartUp(const std::string& WorkingFolder, bool LoadDefaultGenerator) {
    const TSettingsReadHold Hold; // the colours and the first template read each file once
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

        GalaxyConfig = std::make_unique<TGalaxyConfig>(AppDir + "Orvandel.CFG");
        Definitions = std::make_unique<TIniFile>(AppDir + "Define.lst");

        ReadColors(*Definitions);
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
    ReleaseSettings();
    ProductionNames.Clear();
    GeneratorName.clear();
    AppDir.clear();
    OtherProduction.clear();
    DaughterProduction.clear();
    HomeProduction.clear();
    GameFeatures.clear();
    GameName.clear();
}
