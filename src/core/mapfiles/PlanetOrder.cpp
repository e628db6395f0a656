#include "core/mapfiles/PlanetOrder.h"

#include "core/map/MapStore.h"

namespace {

// Stable counting sort of the first PlanetCount records by Key (0..Groups-1, or any
// value outside that range to leave a planet out).
template <typename TKey> TPlanetGroups GroupPlanets(uint32_t Groups, TKey Key) {
    const uint32_t count = PlanetCount <= MaxPlanets ? PlanetCount : MaxPlanets;
    TPlanetGroups groups;
    groups.Start.assign(size_t(Groups) + 1, 0);
    std::vector<uint32_t> keys(count);
    uint32_t members = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const int64_t key = Key(Planets[i]);
        keys[i] = key >= 0 && key < int64_t(Groups) ? uint32_t(key) : Groups;
        if (keys[i] < Groups) {
            ++groups.Start[keys[i] + 1];
            ++members;
        }
    }
    for (uint32_t g = 0; g < Groups; ++g)
        groups.Start[g + 1] += groups.Start[g];
    groups.Index.resize(members);
    std::vector<uint32_t> next(groups.Start.begin(), groups.Start.end() - 1);
    for (uint32_t i = 0; i < count; ++i)
        if (keys[i] < Groups)
            groups.Index[next[keys[i]]++] = i;
    return groups;
}

} // namespace

std::vector<uint32_t> PlanetsByNumber() {
    // Number k goes to group k - 1; 0, negatives and numbers above PlanetCount fall out.
    const uint32_t count = PlanetCount <= MaxPlanets ? PlanetCount : MaxPlanets;
    return GroupPlanets(count, [](const TPlanetRecord& P) { return int64_t(P.Number) - 1; }).Index;
}

TPlanetGroups GroupPlanetsByRace(uint32_t Races) {
    return GroupPlanets(Races + 1, [](const TPlanetRecord& P) { return int64_t(P.Race); });
}
