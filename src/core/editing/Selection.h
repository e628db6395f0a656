#pragma once
// The selection lives in the planet records (Selected byte, 0 = not selected). These are
// the small operations the document, the edit commands and the pointer share. Changing the
// selection is no edit of the map: no history step, and the map is not modified by it.
#include <cstddef>
#include <cstdint>
#include <vector>

struct TMapState;

constexpr unsigned char SelectedMark = 255;

// Number of planets of the map whose Selected byte is not 0.
uint32_t CountSelected(const TMapState& Map);
// Clears the Selected byte of every planet of the map.
void ClearSelection(TMapState& Map);
// Selected := 255 for every planet of the map.
void SelectAllPlanets(TMapState& Map);
// The index of the only selected planet, or -1 when none or several are selected.
int32_t SingleSelectedPlanet(const TMapState& Map);

// The Selected bytes of a map that are not 0, so an edit step can put them back.
struct TSelectionSnapshot {
    std::vector<uint32_t> Indices;
    std::vector<unsigned char> Values;
    size_t Bytes() const;
};
TSelectionSnapshot TakeSelection(const TMapState& Map);
// Clears the selection of the map, then sets the snapshot's bytes (those inside the map).
void RestoreSelection(TMapState& Map, const TSelectionSnapshot& Snapshot);
