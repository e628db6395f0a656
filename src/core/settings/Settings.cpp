/*
 * Opens the template file and the definitions file of a working folder, each laid over its
 * installed counterpart when a defaults folder is given, and reads the map colours from the
 * definitions. The folder-only constructor delegates to the one taking a place. PluginTemplateFile
 * later chooses, and when needed writes, the one file that a plug-in is given.
 */
#include "core/settings/Settings.h"

#include <filesystem>
#include <system_error>

#include "core/rules/FileAccess.h"

const TColorSetting ColorSettings[ColorCount] = {
    {&TColors::Background, "BackGround", TColors{}.Background, "Background"},
    {&TColors::Distance, "Distance", TColors{}.Distance, "Distance"},
    {&TColors::Selected, "Selected", TColors{}.Selected, "Selected"},
    {&TColors::HomeWorld, "HW", TColors{}.HomeWorld, "Home Worlds"},
    {&TColors::DaughterWorld, "DW", TColors{}.DaughterWorld, "Daughter Worlds"},
    {&TColors::Uninhabited, "Uninhabited", TColors{}.Uninhabited, "Uninhabited"},
};

#ifdef _WIN32
extern const char PathDelimiter = '\\';
#else
extern const char PathDelimiter = '/';
#endif

TColors ReadColors(const TIniFile& File) {
    TColors Colors;
    // Each row's member pointer picks the field to fill, so the table decides which colours are
    // read.
    for (const TColorSetting& Color : ColorSettings)
        Colors.*Color.Member = File.ReadInteger("Colors", Color.Key, Color.Default);
    return Colors;
}

namespace {

// The installed file named Name that the user's file lies over, the way Layering says; no
// file while the folder's files stand alone.
TIniBase Installed(const TSettingsPlace& Place, const char* Name, TIniLayering Layering) {
    if (Place.DefaultsFolder.empty())
        return {};
    return {Place.DefaultsFolder + Name, Layering};
}

} // namespace

TSettings::TSettings(std::string AFolder) : TSettings(TSettingsPlace{std::move(AFolder), {}, {}}) {}

// Place must stay declared before Folder, and both before Templates, as members are initialised in
// declaration order and the later ones use the earlier. The definitions are opened in the body, so
// a failing template file raises its error first.
TSettings::TSettings(TSettingsPlace APlace)
    : Place(std::move(APlace)), Folder(Place.Folder), DefinitionsFile(nullptr),
      Templates(std::make_unique<TGalaxyConfig>(TIniFile(
          Folder + "Orvandel.CFG", Installed(Place, "Orvandel.CFG", TIniLayering::Sections)))) {
    DefinitionsFile = std::make_unique<TIniFile>(
        Folder + "Define.lst", Installed(Place, "Define.lst", TIniLayering::Keys));
    Colors = ReadColors(*DefinitionsFile);
}

std::string TSettings::PluginTemplateFile() const {
    const TIniFile& File = *Templates->IniFile;
    if (!File.Layered() || Place.PluginTemplates.empty())
        return File.FileName();
    std::string Text, Old;
    std::error_code Error;
    // Without a template file of the user's the installed one is the whole story.
    if (!std::filesystem::exists(File.FileName(), Error))
        return File.Base().FileName;
    const std::string& Fallback = File.FileName();
    if (!File.ReadAll(Text))
        return Fallback;
    // Written only when it changed: a generation binds the plug-in often.
    if (ReadWholeFile(Place.PluginTemplates, Old) && Old == Text)
        return Place.PluginTemplates;
    // A missing folder that cannot be made shows up as a failed save, which returns Fallback.
    std::filesystem::create_directories(std::filesystem::path(Place.PluginTemplates).parent_path(),
                                        Error);
    return SaveFileSafely(Place.PluginTemplates, Text) ? Place.PluginTemplates : Fallback;
}
