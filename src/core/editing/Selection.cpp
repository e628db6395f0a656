/*
 * Each operation is one pass over the first MapPlanetCount() records of the table, so its cost
 * grows with the map, not with the selection. TakeSelection and RestoreSelection form a pair that
 * carries the marks across a change of the table by index, not by planet identity.
 */
#include "core/editing/Selection.h"

#include "core/map/MapStore.h"

uint32_t CountSelected(const TMapState& Map) {
    const uint32_t Count = Map.MapPlanetCount();
    uint32_t Selected = 0;
    for (uint32_t I = 0; I < Count; ++I)
        Selected += Map.Table[I].Selected != 0;
    return Selected;
}

void ClearSelection(TMapState& Map) {
    const uint32_t Count = Map.MapPlanetCount();
    for (uint32_t I = 0; I < Count; ++I)
        Map.Table[I].Selected = 0;
}

void SelectAllPlanets(TMapState& Map) {
    const uint32_t Count = Map.MapPlanetCount();
    for (uint32_t I = 0; I < Count; ++I)
        Map.Table[I].Selected = SelectedMark;
}

int32_t SingleSelectedPlanet(const TMapState& Map) {
    const uint32_t Count = Map.MapPlanetCount();
    int32_t Found = -1;
    uint32_t Selected = 0;
    for (uint32_t I = 0; I < Count; ++I)
        if (Map.Table[I].Selected != 0) {
            ++Selected;
            Found = static_cast<int32_t>(I);
        }
    // Found holds the last marked index, so it counts only when Selected is 1: marks on 3 and 8
    // leave Found at 8 but return -1.
    return Selected == 1 ? Found : -1;
}

size_t TSelectionSnapshot::Bytes() const {
    // Capacity, not size: the memory held, which TakeSelection asks to trim.
    return sizeof(*this) + Indices.capacity() * sizeof(uint32_t) + Values.capacity();
}

TSelectionSnapshot TakeSelection(const TMapState& Map) {
    const uint32_t Count = Map.MapPlanetCount();
    TSelectionSnapshot Snapshot;
    for (uint32_t I = 0; I < Count; ++I)
        if (Map.Table[I].Selected != 0) {
            Snapshot.Indices.push_back(I);
            Snapshot.Values.push_back(Map.Table[I].Selected);
        }
    Snapshot.Indices.shrink_to_fit();
    Snapshot.Values.shrink_to_fit();
    return Snapshot;
}

void RestoreSelection(TMapState& Map, const TSelectionSnapshot& Snapshot) {
    ClearSelection(Map);
    const uint32_t Count = Map.MapPlanetCount();
    // Indices and Values run in parallel. With indices 2 and 7 and a map now of 5 planets, 2 gets
    // its byte back and 7 is skipped.
    for (size_t K = 0; K < Snapshot.Indices.size(); ++K)
        if (Snapshot.Indices[K] < Count)
            Map.Table[Snapshot.Indices[K]].Selected = Snapshot.Values[K];
}
