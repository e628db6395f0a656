#pragma once
// The edits of the map that can be undone: delete, insert, change and move of planets.
// Each command makes its edit, keeps MapModified and the planet grid current, and leaves
// one step in EditHistory.
#include <cstdint>
#include <vector>

#include "OrvandelGenerator.h"
#include "core/editing/Selection.h"

// Removes the records at Indices (ascending, inside the map); the others keep their order
// and move down whole. Returns the removed records.
std::vector<TPlanetRecord> RemovePlanetsAt(const std::vector<uint32_t>& Indices);
// Puts Records back at Indices (ascending, positions in the longer table), moving the
// others up. Raises std::runtime_error when the table has no room.
void InsertPlanetsAt(const std::vector<uint32_t>& Indices,
                     const std::vector<TPlanetRecord>& Records);

// Removes every selected planet (nothing is renumbered), selects record 0 and marks the
// map modified; a step "Delete" even when nothing was selected.
void DeleteSelectedPlanets();

// A planet editor session on an existing planet (Change) or on a planet the plug-in has
// appended (Insert). Created before the editor opens; Commit after the editor's OK.
class TPlanetEditSession {
public:
    // Change of planet Index.
    static TPlanetEditSession ForChange(uint32_t Index);
    // Insertion: clears the selection first.
    static TPlanetEditSession ForInsert();
    // The editor has written the record (the appended one at PlanetCount - 1 for an
    // insertion): MapModified, a new planet becomes the selection, one step.
    void Commit();

private:
    TPlanetEditSession() = default;
    bool Insert = false;
    uint32_t Index = 0;
    TPlanetRecord Before{};
    uint32_t RaceCountBefore = 0;
    bool ModifiedBefore = false;
    std::vector<uint32_t> SelectedBefore;
    std::vector<unsigned char> SelectedValuesBefore;
};

// One drag gesture of the selected planets, one step when it moved anything.
class TPlanetMove {
public:
    // Takes the selected planets as they are now; SelectionBefore is the selection before
    // the gesture changed it (a Ctrl+press on one planet picks it first).
    explicit TPlanetMove(TSelectionSnapshot SelectionBefore, bool ModifiedBefore);
    // Every moving planet: X := WrapCoordinate(X + Dx), Y := WrapCoordinate(Y + Dy).
    void MoveBy(double Dx, double Dy);
    // Ends the gesture: a step "Move planets" when a move happened.
    void Finish();
    const std::vector<uint32_t>& Moving() const { return Indices; }

private:
    TSelectionSnapshot SelectionBefore;
    bool ModifiedBefore;
    uint32_t RaceCountBefore;
    bool MovedAny = false;
    std::vector<uint32_t> Indices;
    std::vector<double> StartX, StartY;
};
