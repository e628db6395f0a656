#pragma once
// The selection lives in the planet records (Selected byte, 0 = not selected). These are
// the small operations the edit commands and the pointer share.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr unsigned char SelectedMark = 255;

// Number of planets 0 .. PlanetCount - 1 whose Selected byte is not 0.
uint32_t CountSelected();
// Clears the Selected byte of every planet of the map.
void ClearSelection();
// Selected := 255 for every planet of the map.
void SelectAllPlanets();
// The index of the only selected planet, or -1 when none or several are selected.
int32_t SingleSelectedPlanet();

// The Selected bytes of a map that are not 0, so an edit step can put them back.
struct TSelectionSnapshot {
    std::vector<uint32_t> Indices;
    std::vector<unsigned char> Values;
    size_t Bytes() const;
};
TSelectionSnapshot TakeSelection();
// Clears the selection of the map, then sets the snapshot's bytes (those inside the map).
void RestoreSelection(const TSelectionSnapshot& Snapshot);
