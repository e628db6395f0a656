#include "core/map/MapImage.h"

#include <cstring>
#include <utility>

#include "core/map/MapStore.h"
#include "core/rules/GalaxyConfig.h"

namespace {

// Selects the image's template; on an error puts the old selection back and raises it.
void SelectImageTemplate(const TMapImage& Image, TGalaxyConfig* Config) {
    if (!Config || !Image.HasTemplate)
        return;
    const std::string OldName = Config->TemplateName;
    const int32_t OldType = Config->TypeIndex;
    try {
        Config->SelectTemplate(Image.TemplateName);
    } catch (...) {
        try {
            // The template file was read the same way a moment ago, so reading it again
            // gives back the same template.
            Config->SelectTemplate(OldName);
            Config->SelectType(OldType);
        } catch (...) {
        }
        throw;
    }
}

} // namespace

void CommitMapImage(TMapImage&& Image, TGalaxyConfig* Config) {
    SelectImageTemplate(Image, Config);
    // The table has fixed addresses (the plug-in keeps them), so the records are copied in;
    // the texts and lists are moved.
    const auto Count = static_cast<uint32_t>(Image.Planets.size());
    for (uint32_t I = 0; I < Count; ++I) {
        const unsigned char Reserved = Planets[I].Reserved;
        const unsigned char Selected = Planets[I].Selected;
        Planets[I] = Image.Planets[I];
        Planets[I].Reserved = Reserved;
        Planets[I].Selected = Selected;
    }
    PlanetCount = Count;
    RaceCount = Image.RaceCount;
    GalaxySize = Image.GalaxySize;
    GalaxyHalfSize = Image.GalaxySize / 2;
    GameName = std::move(Image.GameName);
    GameFeatures = std::move(Image.GameFeatures);
    HomeProduction = std::move(Image.HomeProduction);
    DaughterProduction = std::move(Image.DaughterProduction);
    OtherProduction = std::move(Image.OtherProduction);
    RaceList.Lines = std::move(Image.RaceLines);
    MapLoaded = true;
    MapModified = false;
}

void AppendMapImage(TMapImage&& Image) {
    for (uint32_t I = 0; I < PlanetCount; ++I)
        Planets[I].Selected = 0;
    const auto Added = static_cast<uint32_t>(Image.Planets.size());
    if (Added > 0)
        std::memcpy(&Planets[PlanetCount], Image.Planets.data(), Added * sizeof(TPlanetRecord));
    PlanetCount += Added;
    RaceCount += Image.RaceCount;
    if (Image.AppendWidensGalaxy && Image.GalaxySize > GalaxySize) {
        GalaxySize = Image.GalaxySize;
        GalaxyHalfSize = Image.GalaxySize / 2;
    }
    for (std::string& Line : Image.RaceLines)
        RaceList.Lines.push_back(std::move(Line));
    MapLoaded = true;
    MapModified = true;
}
