#pragma once
// The summary of the map in the store printed by "orvandel-cli info". Race passwords,
// addresses and the other access data are never part of it.
#include <string>

class TGalaxyConfig;

// Template, game name, features, productions, galaxy size, counts, planets per type of the
// template and per race with the race names. One pass over the planets.
std::string MapInfoText(const TGalaxyConfig& Config);
