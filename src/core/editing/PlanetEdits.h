#pragma once
// The edits of planets that can be undone: delete, insert, change and move. Each is a step
// that makes its own change; the document applies and records it in one call
// (TMapDocument::Apply), which keeps "modified" and the planet grid current.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvandelGenerator.h"
#include "core/editing/Selection.h"

class TEditStep;
class TMapDocument;
struct TMapState;

// Removes the records at Indices (ascending, inside the map); the others keep their order
// and move down whole. Returns the removed records.
std::vector<TPlanetRecord> RemovePlanetsAt(TMapState& Map, const std::vector<uint32_t>& Indices);
// Puts Records back at Indices (ascending, positions in the longer table), moving the
// others up. Raises EOrvandelError when the table has no room; then nothing changed.
void InsertPlanetsAt(TMapState& Map, const std::vector<uint32_t>& Indices,
                     const std::vector<TPlanetRecord>& Records);

// The step "Delete" (or Name): removes every selected planet (nothing is renumbered) and
// selects record 0; a step even when nothing was selected.
std::unique_ptr<TEditStep> MakeDeleteStep(std::string Name = "Delete");
// Doc.Apply(MakeDeleteStep()).
void DeleteSelectedPlanets(TMapDocument& Doc);

// The step "Change planet": planet Index becomes Record (as the planet editor wrote it),
// nothing for an index outside the map. A race number above the map's race count raises
// the count: the planet starts a new race.
std::unique_ptr<TEditStep> MakeChangePlanetStep(uint32_t Index, const TPlanetRecord& Record);

// The step "Insert planet": Record (made by the plug-in, filled in by the planet editor)
// goes after the map's planets and becomes the only selected planet; the race count rises
// as for a change. SelectionBefore is the selection undo puts back, when the caller changed
// the selection before (the window clears it while the editor is open); without it, the
// selection as the step finds it. Raises EOrvandelError when the table is full.
std::unique_ptr<TEditStep>
MakeInsertPlanetStep(const TPlanetRecord& Record,
                     std::optional<TSelectionSnapshot> SelectionBefore = std::nullopt);

// One drag gesture of the selected planets. Every MoveBy applies a step "Move planets" to
// the document; the steps of one gesture merge into one step of the history, so a drag is
// undone as a whole.
class TPlanetMove {
public:
    // Takes the selected planets of Doc as they are now; SelectionBefore is the selection
    // before the gesture changed it (a Ctrl+press on one planet picks it first).
    TPlanetMove(TMapDocument& Doc, TSelectionSnapshot SelectionBefore);
    // Every moving planet: X := WrapCoordinate(X + Dx), Y := WrapCoordinate(Y + Dy). The
    // document's planet grid follows the moved planets.
    void MoveBy(double Dx, double Dy);
    const std::vector<uint32_t>& Moving() const { return Indices; }
    // True once a move was applied: the gesture has its step in the history.
    bool MovedAny() const { return Moved; }

private:
    TMapDocument& Doc;
    TSelectionSnapshot SelectionBefore;
    TSelectionSnapshot SelectionDuring; // the moving planets' selection, which no move changes
    std::vector<uint32_t> Indices;
    // Tells the steps of this gesture from those of any other: each step holds it, so its
    // address is never reused while a step of the gesture is in the history.
    std::shared_ptr<const int> Gesture;
    bool Moved = false;
};
