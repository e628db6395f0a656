#include "core/editing/EditHistory.h"

#include "core/editing/PlanetGrid.h"
#include "core/map/MapStore.h"

TEditHistory EditHistory;

TEditStep::TEditStep(std::string Name) : StepName(std::move(Name)) {}

void TEditStep::Undo() {
    UndoChange();
    // A race count changed since (game parameters) is not taken back by an older edit.
    if (RaceCount == RaceCountAfter)
        RaceCount = RaceCountBefore;
    RestoreSelection(SelectionBefore);
    PlanetGridChanged();
}

void TEditStep::Redo() {
    RedoChange();
    if (RaceCount == RaceCountBefore)
        RaceCount = RaceCountAfter;
    RestoreSelection(SelectionAfter);
    PlanetGridChanged();
}

size_t TEditStep::Bytes() const {
    return ChangeBytes() + SelectionBefore.Bytes() + SelectionAfter.Bytes() + StepName.capacity();
}

void TEditHistory::NoteCurrentState(bool Modified) {
    const long Here = static_cast<long>(Position);
    if (!Modified)
        CleanPosition = Here;
    else if (CleanPosition == Here)
        CleanPosition = -1; // changed outside the history without being told: not clean any more
}

void TEditHistory::Push(std::unique_ptr<TEditStep> Step, bool ModifiedBefore) {
    NoteCurrentState(ModifiedBefore);
    while (Steps.size() > Position) {
        TotalBytes -= Steps.back()->Bytes();
        Steps.pop_back();
    }
    if (CleanPosition > static_cast<long>(Position))
        CleanPosition = -1;
    TotalBytes += Step->Bytes();
    Steps.push_back(std::move(Step));
    ++Position;
    // The newest step always stays, even alone above the byte limit.
    while (Steps.size() > 1 && (Steps.size() > MaxSteps || TotalBytes > MaxBytes)) {
        TotalBytes -= Steps.front()->Bytes();
        Steps.erase(Steps.begin());
        --Position;
        CleanPosition = CleanPosition > 0 ? CleanPosition - 1 : -1;
    }
    MapModified = true;
}

std::string TEditHistory::UndoName() const {
    return CanUndo() ? Steps[Position - 1]->Name() : std::string();
}

std::string TEditHistory::RedoName() const {
    return CanRedo() ? Steps[Position]->Name() : std::string();
}

bool TEditHistory::Undo() {
    if (!CanUndo())
        return false;
    NoteCurrentState(MapModified);
    Steps[Position - 1]->Undo();
    --Position;
    MapModified = CleanPosition != static_cast<long>(Position);
    return true;
}

bool TEditHistory::Redo() {
    if (!CanRedo())
        return false;
    NoteCurrentState(MapModified);
    Steps[Position]->Redo();
    ++Position;
    MapModified = CleanPosition != static_cast<long>(Position);
    return true;
}

void TEditHistory::ChangedOutside() {
    CleanPosition = -1;
    MapModified = true;
}

void TEditHistory::Clear() {
    Steps.clear();
    Position = 0;
    CleanPosition = -1;
    TotalBytes = 0;
}

void ClearEditHistory() {
    EditHistory.Clear();
    PlanetGridChanged();
}
