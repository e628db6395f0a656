#include "core/settings/Settings.h"

std::string AppDir;
std::unique_ptr<TIniFile> Definitions;
std::unique_ptr<TGalaxyConfig> GalaxyConfig;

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

void ReadColors(const TIniFile& File) {
    for (const TColorSetting& Color : ColorSettings)
        *Color.Variable = File.ReadInteger("Colors", Color.Key, Color.Default);
}
