#pragma once
// Orders of the planet table that the exchange export and the report need, each built in
// one counting pass instead of one table scan per number or per race.
#include <cstdint>
#include <vector>

class TMapDocument;

// Table indexes grouped by a key: the members of group g are
// Index[Start[g]] .. Index[Start[g + 1] - 1], in table order.
struct TPlanetGroups {
    std::vector<uint32_t> Start;
    std::vector<uint32_t> Index;
};

// Doc's planets by ascending Number, table order among equal numbers; numbers outside
// 1..PlanetCount are left out.
std::vector<uint32_t> PlanetsByNumber(const TMapDocument& Doc);
// Group r (0..Races) holds Doc's planets whose Race is r; other races are in no group.
TPlanetGroups GroupPlanetsByRace(const TMapDocument& Doc, uint32_t Races);
