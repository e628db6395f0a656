#include "core/editing/Selection.h"

#include <algorithm>

#include "core/map/MapStore.h"

namespace {

uint32_t MapCount() {
    return std::min(PlanetCount, MaxPlanets);
}

} // namespace

uint32_t CountSelected() {
    uint32_t Count = 0;
    for (uint32_t I = 0; I < MapCount(); ++I)
        Count += Planets[I].Selected != 0;
    return Count;
}

void ClearSelection() {
    for (uint32_t I = 0; I < MapCount(); ++I)
        Planets[I].Selected = 0;
}

void SelectAllPlanets() {
    for (uint32_t I = 0; I < MapCount(); ++I)
        Planets[I].Selected = SelectedMark;
}

int32_t SingleSelectedPlanet() {
    int32_t Found = -1;
    uint32_t Count = 0;
    for (uint32_t I = 0; I < MapCount(); ++I)
        if (Planets[I].Selected != 0) {
            ++Count;
            Found = static_cast<int32_t>(I);
        }
    return Count == 1 ? Found : -1;
}

size_t TSelectionSnapshot::Bytes() const {
    return sizeof(*this) + Indices.capacity() * sizeof(uint32_t) + Values.capacity();
}

TSelectionSnapshot TakeSelection() {
    TSelectionSnapshot Snapshot;
    for (uint32_t I = 0; I < MapCount(); ++I)
        if (Planets[I].Selected != 0) {
            Snapshot.Indices.push_back(I);
            Snapshot.Values.push_back(Planets[I].Selected);
        }
    Snapshot.Indices.shrink_to_fit();
    Snapshot.Values.shrink_to_fit();
    return Snapshot;
}

void RestoreSelection(const TSelectionSnapshot& Snapshot) {
    ClearSelection();
    for (size_t K = 0; K < Snapshot.Indices.size(); ++K)
        if (Snapshot.Indices[K] < MapCount())
            Planets[Snapshot.Indices[K]].Selected = Snapshot.Values[K];
}
