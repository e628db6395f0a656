#pragma once
// A whole map as a reader builds it, apart from the program-wide store: a failed read is
// simply dropped. Once every check has passed, one commit puts it into the store, replacing
// the map or appending to it.
#include <cstdint>
#include <string>
#include <vector>

#include "OrvandelGenerator.h"

class TGalaxyConfig;

struct TMapImage {
    // Replacing: the template to select, when the file names one.
    bool HasTemplate = false;
    std::string TemplateName;
    std::string GameName;
    std::string GameFeatures;
    std::string HomeProduction;
    std::string DaughterProduction;
    std::string OtherProduction;
    double GalaxySize = 0;
    // Appending: a larger galaxy wins (the native map's rule); the exchange set leaves the
    // galaxy as it is.
    bool AppendWidensGalaxy = true;
    // Replacing: the map's race count. Appending: the races added to it.
    uint32_t RaceCount = 0;
    std::vector<std::string> RaceLines;
    // Complete records; an appending reader has already numbered them after the map's
    // planets and moved their races after the map's races, and selected them.
    std::vector<TPlanetRecord> Planets;
};

// Replaces the map with Image: Config (when given) selects the image's template first, and
// when that raises, the error leaves with the store and the selection as they were. The
// records' Selected and Reserved bytes keep what the table held. Then MapLoaded := true,
// MapModified := false.
void CommitMapImage(TMapImage&& Image, TGalaxyConfig* Config);

// Appends Image to the map: its race lines after the map's, its planets after the map's
// (the map's own planets lose their selection), RaceCount grows by Image.RaceCount, and a
// larger galaxy wins when AppendWidensGalaxy. The image's template and texts are not used. Then
// MapLoaded := true, MapModified := true. The caller has checked that the counts fit.
void AppendMapImage(TMapImage&& Image);
