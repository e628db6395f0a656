#pragma once
// Undo and redo of the edits of the map. A step stores what its edit changed (records,
// positions, counts, the selection around it), never a copy of the table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/editing/Selection.h"

class TEditStep {
public:
    explicit TEditStep(std::string Name);
    virtual ~TEditStep() = default;

    const std::string& Name() const { return StepName; }
    // Take the map back to before the edit, and forward to after it again. They raise
    // std::runtime_error when the table has no room for the records to come back.
    void Undo();
    void Redo();
    // The memory the step holds.
    size_t Bytes() const;

    // Recorded by the command around its edit.
    TSelectionSnapshot SelectionBefore;
    TSelectionSnapshot SelectionAfter;
    uint32_t RaceCountBefore = 0;
    uint32_t RaceCountAfter = 0;

protected:
    virtual void UndoChange() = 0;
    virtual void RedoChange() = 0;
    virtual size_t ChangeBytes() const = 0;

private:
    std::string StepName;
};

class TEditHistory {
public:
    static constexpr size_t MaxSteps = 100;
    static constexpr size_t MaxBytes = 64u * 1024 * 1024;

    // Adds a step whose edit has just been made; ModifiedBefore is MapModified as it was
    // before the edit. Steps that could be redone are dropped, and the oldest steps go
    // while the history holds more than MaxSteps or MaxBytes.
    void Push(std::unique_ptr<TEditStep> Step, bool ModifiedBefore);
    bool CanUndo() const { return Position > 0; }
    bool CanRedo() const { return Position < Steps.size(); }
    std::string UndoName() const; // empty when there is nothing to undo
    std::string RedoName() const;
    // False when there was nothing to do. MapModified follows: false exactly at the state
    // the map last had while it counted as unchanged (loaded or saved).
    bool Undo();
    bool Redo();
    void Clear();
    // The map changed outside the history (game parameters): no step leads back to the
    // unchanged map any more, so neither undo nor redo may count it as unchanged.
    void ChangedOutside();

    size_t Count() const { return Steps.size(); }
    size_t Bytes() const { return TotalBytes; }

private:
    // Notes whether the current state counts as unchanged before the history leaves it.
    void NoteCurrentState(bool Modified);

    std::vector<std::unique_ptr<TEditStep>> Steps;
    size_t Position = 0;     // steps 0 .. Position - 1 are done
    long CleanPosition = -1; // the position of the unchanged map, -1 when none is known
    size_t TotalBytes = 0;
};

extern TEditHistory EditHistory;

// Empties the history: a new, loaded or generated map, or another plug-in, starts afresh.
void ClearEditHistory();
