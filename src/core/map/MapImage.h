#pragma once
// A whole map as a reader builds it, apart from the document: a failed read is simply
// dropped. Once every check has passed, the document's Commit replaces its map with it, or
// the append step of core/editing/MapEdits.h adds it to the map as one undoable edit.
#include <cstdint>
#include <string>
#include <vector>

#include "OrvandelGenerator.h"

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
