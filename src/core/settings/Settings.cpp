#include "core/settings/Settings.h"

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
    for (const TColorSetting& Color : ColorSettings)
        Colors.*Color.Member = File.ReadInteger("Colors", Color.Key, Color.Default);
    return Colors;
}

TSettings::TSettings(std::string AFolder)
    : Folder(std::move(AFolder)), DefinitionsFile(nullptr),
      Templates(std::make_unique<TGalaxyConfig>(Folder + "Orvandel.CFG")) {
    DefinitionsFile = std::make_unique<TIniFile>(Folder + "Define.lst");
    Colors = ReadColors(*DefinitionsFile);
}
