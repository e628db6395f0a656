#pragma once
// The consistency check of the map in the store: everything the file formats, the planet
// editor or the race list would not accept, one line per finding.
#include <string>
#include <vector>

class TGalaxyConfig;

// The findings in a fixed order: the race list, the template, then every planet in table
// order. Planet values are checked as the planet editor checks them against the types of
// Config's current template (the map's template after loading). Linear in the planet count.
// Selects types in Config while it works and restores the current type afterwards.
std::vector<std::string> CheckMap(TGalaxyConfig& Config);
