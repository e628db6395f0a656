#pragma once
// Edits of the whole map that can be undone: appending a map file and renumbering the
// planets. Each leaves one step in EditHistory.
#include <cstdint>
#include <string>
#include <vector>

#include "core/editing/Selection.h"

// An append in the making: created before the reader runs, Commit once it has appended. The
// step stores the appended records and race lines, not a copy of the map.
class TAppendSession {
public:
    TAppendSession();
    // The reader has appended its planets and races: one step "Append map". Nothing when
    // the store did not change (a failed read).
    void Commit();

private:
    uint32_t PlanetCountBefore;
    uint32_t RaceCountBefore;
    size_t RaceLinesBefore;
    double GalaxySizeBefore;
    bool ModifiedBefore;
    TSelectionSnapshot SelectionBefore;
};

// True when some planet's number lies outside 1..PlanetCount or repeats an earlier one:
// the exchange planet file, which lists the numbers 1..PlanetCount, would leave it out.
bool PlanetsNeedRenumbering();

// Numbers 1..PlanetCount in table order, one step "Renumber planets"; nothing when every
// planet has its number already.
void RenumberPlanets();
