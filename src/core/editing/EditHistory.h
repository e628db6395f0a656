#pragma once
// Undo and redo of the edits of the map. A step stores what its edit changed (records,
// positions, counts, the selection around it), never a copy of the table. A step makes its
// change itself: the document applies it (RedoChange the first time) and records it in one
// call, so no change of the map can skip the history.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/editing/Selection.h"

struct TMapState;

class TEditStep {
public:
    explicit TEditStep(std::string Name);
    virtual ~TEditStep() = default;

    const std::string& Name() const { return StepName; }
    // Make the change (the first time and again on redo), and take it back. They raise
    // EOrvandelError when the table has no room for the records to come back; the map
    // is then as it was.
    void Redo(TMapState& Map);
    void Undo(TMapState& Map);
    // The memory the step holds.
    size_t Bytes() const;
    // Next, a later step of the same gesture (a drag's next move), has just made its change:
    // true when this step took it over, so the two are one step of the history.
    virtual bool MergeWith(const TEditStep& Next);
    // True when the change only moves planets and whoever applies it reports each move to
    // the document's planet grid (TMapDocument::PlanetMoved), which then stays valid: a drag
    // does not rebuild the grid at every pointer move.
    virtual bool MovesPlanetsOnly() const { return false; }

    // The selection before and after the edit: Undo puts SelectionBefore back, every Redo
    // after the first SelectionAfter. The first Redo takes each around the change unless
    // the step was given it (a drag knows both, so its steps never scan the table, and
    // its selection before is the one before its press picked a planet).
    TSelectionSnapshot SelectionBefore;
    TSelectionSnapshot SelectionAfter;
    bool SelectionBeforeGiven = false;
    bool SelectionAfterGiven = false;
    // Taken by Redo the first time: the race count around the edit. Later, an undo puts
    // RaceCountBefore back only while the count is RaceCountAfter, and a redo the other way
    // round, whatever the change itself does to the count.
    uint32_t RaceCountBefore = 0;
    uint32_t RaceCountAfter = 0;

protected:
    virtual void UndoChange(TMapState& Map) = 0;
    virtual void RedoChange(TMapState& Map) = 0;
    virtual size_t ChangeBytes() const = 0;
    // False inside the first RedoChange: the change is made for the first time.
    bool Redone() const { return Done; }

private:
    std::string StepName;
    bool Done = false;
};

class TEditHistory {
public:
    static constexpr size_t MaxSteps = 100;
    static constexpr size_t MaxBytes = 64u * 1024 * 1024;

    // Adds a step whose change has just been made (or merges it into the newest step when
    // that one takes it and the map did not count as saved right after it). Steps that
    // could be redone are dropped, and the oldest steps go while the history holds more
    // than MaxSteps or MaxBytes.
    void Push(std::unique_ptr<TEditStep> Step);
    bool CanUndo() const { return Position > 0; }
    bool CanRedo() const { return Position < Steps.size(); }
    std::string UndoName() const; // empty when there is nothing to undo
    std::string RedoName() const;
    // The step to undo or redo, moving the position; null when there is none.
    TEditStep* StepBack();
    TEditStep* StepForward();
    // Puts the position back after a step that raised.
    void UndoStepBack();
    void UndoStepForward();
    // Empties the history; Clean tells whether the map it starts from counts as saved.
    void Clear(bool Clean);
    // The map as it is now counts as saved.
    void MarkClean() { CleanPosition = static_cast<long>(Position); }
    // True exactly at the state the map last had while it counted as saved.
    bool AtCleanState() const { return CleanPosition == static_cast<long>(Position); }

    size_t Count() const { return Steps.size(); }
    size_t Bytes() const { return TotalBytes; }
    // The newest step (null when none), for a merge check.
    const TEditStep* Newest() const;

private:
    // The oldest steps go while the history holds more than MaxSteps or MaxBytes.
    void DropOldest();

    std::vector<std::unique_ptr<TEditStep>> Steps;
    size_t Position = 0;     // steps 0 .. Position - 1 are done
    long CleanPosition = -1; // the position of the saved map, -1 when none is known
    size_t TotalBytes = 0;
};
