#include "core/editing/EditHistory.h"

#include <utility>

#include "core/map/MapStore.h"

TEditStep::TEditStep(std::string Name) : StepName(std::move(Name)) {}

void TEditStep::Redo(TMapState& Map) {
    const uint32_t Races = Map.Counters.RaceCount;
    if (!Done) {
        if (!SelectionBeforeGiven)
            SelectionBefore = TakeSelection(Map);
        RedoChange(Map);
        RaceCountBefore = Races;
        RaceCountAfter = Map.Counters.RaceCount;
        if (!SelectionAfterGiven)
            SelectionAfter = TakeSelection(Map);
        Done = true;
        return;
    }
    RedoChange(Map);
    // A race count changed since by other means is not overwritten by a newer edit.
    Map.Counters.RaceCount = Races == RaceCountBefore ? RaceCountAfter : Races;
    RestoreSelection(Map, SelectionAfter);
}

void TEditStep::Undo(TMapState& Map) {
    const uint32_t Races = Map.Counters.RaceCount;
    UndoChange(Map);
    // A race count changed since by other means is not taken back by an older edit.
    Map.Counters.RaceCount = Races == RaceCountAfter ? RaceCountBefore : Races;
    RestoreSelection(Map, SelectionBefore);
}

size_t TEditStep::Bytes() const {
    return ChangeBytes() + SelectionBefore.Bytes() + SelectionAfter.Bytes() + StepName.capacity();
}

bool TEditStep::MergeWith(const TEditStep&) {
    return false;
}

void TEditHistory::Push(std::unique_ptr<TEditStep> Step) {
    while (Steps.size() > Position) {
        TotalBytes -= Steps.back()->Bytes();
        Steps.pop_back();
    }
    if (CleanPosition > static_cast<long>(Position))
        CleanPosition = -1; // the saved map could only be reached by the steps just dropped
    // A step the saved map ends with is kept as it is: merging into it would count the
    // merged change as saved.
    if (Position > 0 && CleanPosition != static_cast<long>(Position)) {
        TEditStep& Last = *Steps.back();
        const size_t Before = Last.Bytes();
        if (Last.MergeWith(*Step)) {
            TotalBytes = TotalBytes - Before + Last.Bytes();
            DropOldest();
            return;
        }
    }
    TotalBytes += Step->Bytes();
    Steps.push_back(std::move(Step));
    ++Position;
    DropOldest();
}

void TEditHistory::DropOldest() {
    // The newest step always stays, even alone above the byte limit.
    while (Steps.size() > 1 && (Steps.size() > MaxSteps || TotalBytes > MaxBytes)) {
        TotalBytes -= Steps.front()->Bytes();
        Steps.erase(Steps.begin());
        --Position;
        CleanPosition = CleanPosition > 0 ? CleanPosition - 1 : -1;
    }
}

std::string TEditHistory::UndoName() const {
    return CanUndo() ? Steps[Position - 1]->Name() : std::string();
}

std::string TEditHistory::RedoName() const {
    return CanRedo() ? Steps[Position]->Name() : std::string();
}

TEditStep* TEditHistory::StepBack() {
    if (!CanUndo())
        return nullptr;
    --Position;
    return Steps[Position].get();
}

TEditStep* TEditHistory::StepForward() {
    if (!CanRedo())
        return nullptr;
    ++Position;
    return Steps[Position - 1].get();
}

void TEditHistory::UndoStepBack() {
    if (Position < Steps.size())
        ++Position;
}

void TEditHistory::UndoStepForward() {
    if (Position > 0)
        --Position;
}

void TEditHistory::Clear(bool Clean) {
    Steps.clear();
    Position = 0;
    CleanPosition = Clean ? 0 : -1;
    TotalBytes = 0;
}

const TEditStep* TEditHistory::Newest() const {
    return Steps.empty() ? nullptr : Steps.back().get();
}
