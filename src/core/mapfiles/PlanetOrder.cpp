#include "core/mapfiles/PlanetOrder.h"

#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"

namespace {

// Stable counting sort of Doc's first PlanetCount records by Key (0..Groups-1, or any
// value outside that range to leave a planet out).
template <typename TKey>
TPlanetGroups GroupPlanets(const TMapDocument& Doc, uint32_t Groups, TKey Key) {
    const uint32_t Count = Doc.MapPlanetCount();
    TPlanetGroups Result;
    Result.Start.assign(size_t(Groups) + 1, 0);
    std::vector<uint32_t> Keys(Count);
    uint32_t Members = 0;
    for (uint32_t I = 0; I < Count; ++I) {
        const int64_t Group = Key(Doc.Planet(I));
        Keys[I] = Group >= 0 && Group < int64_t(Groups) ? uint32_t(Group) : Groups;
        if (Keys[I] < Groups) {
            ++Result.Start[Keys[I] + 1];
            ++Members;
        }
    }
    for (uint32_t G = 0; G < Groups; ++G)
        Result.Start[G + 1] += Result.Start[G];
    Result.Index.resize(Members);
    std::vector<uint32_t> Next(Result.Start.begin(), Result.Start.end() - 1);
    for (uint32_t I = 0; I < Count; ++I)
        if (Keys[I] < Groups)
            Result.Index[Next[Keys[I]]++] = I;
    return Result;
}

} // namespace

std::vector<uint32_t> PlanetsByNumber(const TMapDocument& Doc) {
    // Number k goes to group k - 1; 0, negatives and numbers above PlanetCount fall out.
    const uint32_t Count = Doc.MapPlanetCount();
    return GroupPlanets(Doc, Count, [](const TPlanetRecord& P) { return int64_t(P.Number) - 1; })
        .Index;
}

TPlanetGroups GroupPlanetsByRace(const TMapDocument& Doc, uint32_t Races) {
    return GroupPlanets(Doc, Races + 1, [](const TPlanetRecord& P) { return int64_t(P.Race); });
}
