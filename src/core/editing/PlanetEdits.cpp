/*
 * Makes the planet edits on the map's table and keeps what is needed to take them back. A step
 * gathers its data (indices, old records, positions) in its first RedoChange, while Redone() is
 * still false; undo and later redos replay that data, so steps must be undone and redone strictly
 * in order. Deleting and inserting go through RemovePlanetsAt and InsertPlanetsAt, which undo each
 * other when given the same ascending indices. A drag goes through TPlanetMove, which applies one
 * step per pointer move, all sharing one gesture token by which they merge.
 */
#include "core/editing/PlanetEdits.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/document/MapDocument.h"
#include "core/editing/EditHistory.h"
#include "core/map/MapStore.h"
#include "core/rules/Errors.h"
#include "core/view/MapView.h"

namespace {

const char* const NoRoomMessage = "The planet table has no room to undo or redo this step.";

// Counts capacity rather than size, since that is the memory the vector really holds.
size_t RecordBytes(const std::vector<TPlanetRecord>& Records) {
    return Records.capacity() * sizeof(TPlanetRecord);
}

// A race number above the map's race count starts a new race.
void RaiseRaceCount(TMapState& Map, int32_t Race) {
    // The sign is tested before the cast: -1 would otherwise turn into 4294967295 and become the
    // race count.
    if (Race > 0 && static_cast<uint32_t>(Race) > Map.Counters.RaceCount)
        Map.Counters.RaceCount = static_cast<uint32_t>(Race);
}

// Keeps the removed records with their old indices so that undo can put each back in its place.
// When the caller gave a SelectionBefore, it may differ from the selection now in the table, so
// the planets to delete are then read from the table instead.
class TDeleteStep : public TEditStep {
public:
    explicit TDeleteStep(std::string Name) : TEditStep(std::move(Name)) {}

protected:
    void UndoChange(TMapState& Map) override { InsertPlanetsAt(Map, Indices, Records); }
    void RedoChange(TMapState& Map) override {
        if (!Redone()) {
            // The planets to go are those selected now, which the first Redo has just taken
            // as SelectionBefore.
            Indices = SelectionBeforeGiven ? TakeSelection(Map).Indices : SelectionBefore.Indices;
            Records = RemovePlanetsAt(Map, Indices);
        } else {
            // Uses the indices of the first run again, so a redo doesn't depend on what is
            // selected at that moment.
            RemovePlanetsAt(Map, Indices);
        }
        Map.Table[0].Selected = SelectedMark; // the first remaining planet becomes selected
    }
    size_t ChangeBytes() const override {
        return sizeof(*this) + Indices.capacity() * sizeof(uint32_t) + RecordBytes(Records);
    }

private:
    std::vector<uint32_t> Indices;
    std::vector<TPlanetRecord> Records;
};

// Replaces one record whole. The position stays the same, so undo only has to write Before back at
// Index.
class TChangeStep : public TEditStep {
public:
    TChangeStep(uint32_t AIndex, const TPlanetRecord& AAfter)
        : TEditStep("Change planet"), Index(AIndex), After(AAfter) {}

protected:
    void UndoChange(TMapState& Map) override {
        if (Index < Map.Counters.PlanetCount)
            Map.Table[Index] = Before;
    }
    void RedoChange(TMapState& Map) override {
        if (Index >= Map.Counters.PlanetCount || Index >= MaxPlanets)
            return;
        if (!Redone()) {
            // Must be read before the table entry is overwritten below; undo has no other source
            // for the old record.
            Before = Map.Table[Index];
            RaiseRaceCount(Map, After.Race);
        }
        Map.Table[Index] = After;
    }
    size_t ChangeBytes() const override { return sizeof(*this); }

private:
    uint32_t Index;
    TPlanetRecord Before{};
    TPlanetRecord After;
};

// Appends one record. Index is known only after the first run, because it is the planet count
// found then.
class TInsertStep : public TEditStep {
public:
    explicit TInsertStep(const TPlanetRecord& ARecord)
        : TEditStep("Insert planet"), Record(ARecord) {}

protected:
    void UndoChange(TMapState& Map) override { RemovePlanetsAt(Map, {Index}); }
    void RedoChange(TMapState& Map) override {
        if (!Redone()) {
            Index = Map.MapPlanetCount();
            Record.Selected = SelectedMark;
            // An index equal to the old count means appending. This call comes before the
            // selection is touched, so when it throws on a full table the map is still unchanged.
            InsertPlanetsAt(Map, {Index}, {Record});
            // The new planet is the only selected one.
            ClearSelection(Map);
            // Marked again because ClearSelection ran with the new record already in the table.
            // The mark in Record itself serves later redos, which insert it as it is.
            Map.Table[Index].Selected = SelectedMark;
            RaiseRaceCount(Map, Record.Race);
            return;
        }
        InsertPlanetsAt(Map, {Index}, {Record});
    }
    size_t ChangeBytes() const override { return sizeof(*this); }

private:
    uint32_t Index = 0;
    TPlanetRecord Record;
};

// One pointer move of a drag: the moving planets' positions before and after it. The moves
// of one gesture merge into its first step.
class TMoveStep : public TEditStep {
public:
    TMoveStep(std::shared_ptr<const int> AGesture, const std::vector<uint32_t>& AIndices,
              double ADx, double ADy)
        : TEditStep("Move planets"), Gesture(std::move(AGesture)), Indices(AIndices), Dx(ADx),
          Dy(ADy) {}

    // Takes over only the end state of Next and keeps its own OldX and OldY, so undo goes back to
    // where the drag began. A planet at X 10 moved by 3 and then by 4 ends with old 10 and new 17,
    // if nothing wraps. Next must have been carried out already, as its new positions are filled
    // in by its first RedoChange.
    bool MergeWith(const TEditStep& Next) override {
        const auto* Move = dynamic_cast<const TMoveStep*>(&Next);
        if (!Move || Move->Gesture != Gesture || Move->Indices != Indices)
            return false;
        NewX = Move->NewX;
        NewY = Move->NewY;
        SelectionAfter = Move->SelectionAfter;
        RaceCountAfter = Move->RaceCountAfter;
        return true;
    }
    bool MovesPlanetsOnly() const override { return true; }

protected:
    void UndoChange(TMapState& Map) override { Place(Map, OldX, OldY); }
    void RedoChange(TMapState& Map) override {
        if (!Redone()) {
            const double Galaxy = Map.Counters.GalaxySize;
            const uint32_t Count = Map.MapPlanetCount();
            OldX.reserve(Indices.size());
            OldY.reserve(Indices.size());
            NewX.reserve(Indices.size());
            NewY.reserve(Indices.size());
            // An index outside the map still gets an entry, a 0 that Place skips, so that the four
            // vectors stay parallel to Indices.
            for (uint32_t I : Indices) {
                // copies: the record is packed
                const double X = I < Count ? double{Map.Table[I].X} : 0;
                const double Y = I < Count ? double{Map.Table[I].Y} : 0;
                OldX.push_back(X);
                OldY.push_back(Y);
                NewX.push_back(I < Count ? WrapCoordinate(X + Dx, Galaxy) : 0);
                NewY.push_back(I < Count ? WrapCoordinate(Y + Dy, Galaxy) : 0);
            }
        }
        Place(Map, NewX, NewY);
    }
    size_t ChangeBytes() const override {
        return sizeof(*this) + Indices.capacity() * sizeof(uint32_t) +
               (OldX.capacity() + OldY.capacity() + NewX.capacity() + NewY.capacity()) *
                   sizeof(double);
    }

private:
    void Place(TMapState& Map, const std::vector<double>& X, const std::vector<double>& Y) {
        const uint32_t Count = Map.MapPlanetCount();
        for (size_t K = 0; K < Indices.size(); ++K)
            if (Indices[K] < Count) {
                Map.Table[Indices[K]].X = X[K];
                Map.Table[Indices[K]].Y = Y[K];
            }
    }

    std::shared_ptr<const int> Gesture;
    std::vector<uint32_t> Indices;
    // Read only in the first RedoChange; after a merge they no longer describe the whole move, the
    // stored positions do.
    double Dx, Dy;
    std::vector<double> OldX, OldY, NewX, NewY;
};

} // namespace

// Compacts the table in one pass. Removing {1, 3} from A B C D E moves C to 1 and E to 2, sets the
// count to 3 and returns B and D. The indices must ascend without duplicates: one that is smaller
// than, or equal to, its predecessor is never met, and it blocks those after it.
std::vector<TPlanetRecord> RemovePlanetsAt(TMapState& Map, const std::vector<uint32_t>& Indices) {
    std::vector<TPlanetRecord> Removed;
    Removed.reserve(Indices.size());
    const uint32_t Count = Map.MapPlanetCount();
    uint32_t Write = 0;
    size_t Next = 0;
    for (uint32_t Read = 0; Read < Count; ++Read) {
        if (Next < Indices.size() && Indices[Next] == Read) {
            Removed.push_back(Map.Table[Read]);
            ++Next;
            continue;
        }
        if (Write != Read)
            Map.Table[Write] = Map.Table[Read];
        ++Write;
    }
    Map.Counters.PlanetCount = Write;
    return Removed;
}

void InsertPlanetsAt(TMapState& Map, const std::vector<uint32_t>& Indices,
                     const std::vector<TPlanetRecord>& Records) {
    const uint32_t Count = Map.MapPlanetCount();
    // Added in 64 bits so that the sum can't wrap before it is compared with MaxPlanets. The check
    // comes before the first write, which is why a failure leaves the table as it was.
    const uint64_t NewCount = uint64_t(Count) + Indices.size();
    if (NewCount > MaxPlanets)
        throw EOrvandelError(NoRoomMessage);
    // From the end down, so every record is moved once before its place is reused.
    int64_t Read = static_cast<int64_t>(Count) - 1;
    int64_t Next = static_cast<int64_t>(Indices.size()) - 1;
    // The counters are signed so that the loop can end at -1. Inserting C at {2} into A B D first
    // moves D from 2 to 3, then writes C at 2.
    for (int64_t Write = static_cast<int64_t>(NewCount) - 1; Write >= 0; --Write) {
        if (Next >= 0 && Indices[Next] == Write)
            Map.Table[Write] = Records[Next--];
        else
            Map.Table[Write] = Map.Table[Read--];
    }
    Map.Counters.PlanetCount = static_cast<uint32_t>(NewCount);
}

std::unique_ptr<TEditStep> MakeDeleteStep(std::string Name) {
    return std::make_unique<TDeleteStep>(std::move(Name));
}

void DeleteSelectedPlanets(TMapDocument& Doc) {
    Doc.Apply(MakeDeleteStep());
}

std::unique_ptr<TEditStep> MakeChangePlanetStep(uint32_t Index, const TPlanetRecord& Record) {
    return std::make_unique<TChangeStep>(Index, Record);
}

std::unique_ptr<TEditStep> MakeInsertPlanetStep(const TPlanetRecord& Record,
                                                std::optional<TSelectionSnapshot> SelectionBefore) {
    auto Step = std::make_unique<TInsertStep>(Record);
    if (SelectionBefore) {
        Step->SelectionBefore = std::move(*SelectionBefore);
        Step->SelectionBeforeGiven = true;
    }
    return Step;
}

// Members are initialised in the order of their declaration, so SelectionDuring has to stay
// declared after Doc and before Indices, which is copied from it.
TPlanetMove::TPlanetMove(TMapDocument& ADoc, TSelectionSnapshot ASelectionBefore)
    : Doc(ADoc), SelectionBefore(std::move(ASelectionBefore)), SelectionDuring(Doc.TakeSelection()),
      Indices(SelectionDuring.Indices), Gesture(std::make_shared<const int>(0)) {}

void TPlanetMove::MoveBy(double Dx, double Dy) {
    auto Step = std::make_unique<TMoveStep>(Gesture, Indices, Dx, Dy);
    Step->SelectionBefore = SelectionBefore;
    Step->SelectionAfter = SelectionDuring;
    Step->SelectionBeforeGiven = Step->SelectionAfterGiven = true;
    // Where the planets were, so the document's grid can follow them.
    std::vector<std::pair<double, double>> Old;
    Old.reserve(Indices.size());
    const uint32_t Count = Doc.MapPlanetCount();
    for (uint32_t I : Indices)
        Old.emplace_back(I < Count ? double{Doc.Planet(I).X} : 0,
                         I < Count ? double{Doc.Planet(I).Y} : 0);
    Doc.Apply(std::move(Step));
    Moved = true;
    // Runs after Apply, when the document already holds the new positions and only the old ones
    // need passing. A move leaves the planet count alone, so Count still holds.
    for (size_t K = 0; K < Indices.size(); ++K)
        if (Indices[K] < Count)
            Doc.PlanetMoved(Indices[K], Old[K].first, Old[K].second);
}
