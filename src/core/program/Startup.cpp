#include "core/program/Startup.h"

#include <filesystem>

#include "core/map/MapStore.h"
#include "core/rules/GalaxyConfig.h"

namespace {

// The working folder as the settings take it: the current folder for an empty name, and
// ending with the separator.
std::string StartFolder(const std::string& WorkingFolder) {
    std::string Folder =
        WorkingFolder.empty() ? std::filesystem::current_path().string() : WorkingFolder;
    if (Folder.empty() || Folder.back() != PathDelimiter)
        Folder += PathDelimiter;
    return Folder;
}

TSettingsPlace StartPlace(TSettingsPlace Place) {
    Place.Folder = StartFolder(Place.Folder);
    if (!Place.DefaultsFolder.empty() && Place.DefaultsFolder.back() != PathDelimiter)
        Place.DefaultsFolder += PathDelimiter;
    return Place;
}

} // namespace

TProgramCore::TProgramCore(const std::string& WorkingFolder, bool LoadDefaultGenerator)
    : TProgramCore(TSettingsPlace{WorkingFolder, {}, {}}, LoadDefaultGenerator) {}

// The members are made in start-up's order (the hold, the settings, the document, the host);
// when a step raises, those already made are released again in reverse order.
TProgramCore::TProgramCore(const TSettingsPlace& Place, bool LoadDefaultGenerator)
    : StartUpHold(std::in_place), Settings(StartPlace(Place)),
      Host(Settings.AppDir(), [this] { return Settings.PluginTemplateFile(); }) {
    Document.SetRetries(
        Settings.Definitions().ReadInteger("GenerateParams", "Retries", DefaultRetries));
    if (LoadDefaultGenerator)
        Host.Load(DefaultGeneratorName, Document);
    StartUpHold.reset();
}

TProgramCore::~TProgramCore() {
    // The plug-in goes first: it keeps the addresses of the document's table.
    Host.Unload();
}
