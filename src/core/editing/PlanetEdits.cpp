#include "core/editing/PlanetEdits.h"

#include <algorithm>
#include <stdexcept>

#include "core/editing/EditHistory.h"
#include "core/editing/PlanetGrid.h"
#include "core/map/MapStore.h"
#include "core/view/MapView.h"

namespace {

const char* const NoRoomMessage = "The planet table has no room to undo or redo this step.";

size_t RecordBytes(const std::vector<TPlanetRecord>& Records) {
    return Records.capacity() * sizeof(TPlanetRecord);
}

class TDeleteStep : public TEditStep {
public:
    TDeleteStep(std::vector<uint32_t> AIndices, std::vector<TPlanetRecord> ARecords)
        : TEditStep("Delete"), Indices(std::move(AIndices)), Records(std::move(ARecords)) {}

    static void Apply(const std::vector<uint32_t>& Indices, std::vector<TPlanetRecord>* Out) {
        std::vector<TPlanetRecord> Removed = RemovePlanetsAt(Indices);
        if (Out)
            *Out = std::move(Removed);
        Planets[0].Selected = SelectedMark; // the first remaining planet becomes selected
    }

protected:
    void UndoChange() override { InsertPlanetsAt(Indices, Records); }
    void RedoChange() override { Apply(Indices, nullptr); }
    size_t ChangeBytes() const override {
        return sizeof(*this) + Indices.capacity() * sizeof(uint32_t) + RecordBytes(Records);
    }

private:
    std::vector<uint32_t> Indices;
    std::vector<TPlanetRecord> Records;
};

// An insertion or a change of one record.
class TRecordStep : public TEditStep {
public:
    TRecordStep(bool AInsert, uint32_t AIndex, const TPlanetRecord& ABefore,
                const TPlanetRecord& AAfter)
        : TEditStep(AInsert ? "Insert planet" : "Change planet"), Insert(AInsert), Index(AIndex),
          Before(ABefore), After(AAfter) {}

protected:
    void UndoChange() override {
        if (Insert)
            RemovePlanetsAt({Index});
        else if (Index < PlanetCount)
            Planets[Index] = Before;
    }
    void RedoChange() override {
        if (Insert)
            InsertPlanetsAt({Index}, {After});
        else if (Index < PlanetCount)
            Planets[Index] = After;
    }
    size_t ChangeBytes() const override { return sizeof(*this); }

private:
    bool Insert;
    uint32_t Index;
    TPlanetRecord Before;
    TPlanetRecord After;
};

class TMoveStep : public TEditStep {
public:
    TMoveStep() : TEditStep("Move planets") {}
    std::vector<uint32_t> Indices;
    std::vector<double> OldX, OldY, NewX, NewY;

protected:
    void UndoChange() override { Place(OldX, OldY); }
    void RedoChange() override { Place(NewX, NewY); }
    size_t ChangeBytes() const override {
        return sizeof(*this) + Indices.capacity() * sizeof(uint32_t) +
               (OldX.capacity() + OldY.capacity() + NewX.capacity() + NewY.capacity()) *
                   sizeof(double);
    }

private:
    void Place(const std::vector<double>& X, const std::vector<double>& Y) {
        for (size_t K = 0; K < Indices.size(); ++K)
            if (Indices[K] < PlanetCount) {
                Planets[Indices[K]].X = X[K];
                Planets[Indices[K]].Y = Y[K];
            }
    }
};

} // namespace

std::vector<TPlanetRecord> RemovePlanetsAt(const std::vector<uint32_t>& Indices) {
    std::vector<TPlanetRecord> Removed;
    Removed.reserve(Indices.size());
    const uint32_t Count = std::min(PlanetCount, MaxPlanets);
    uint32_t Write = 0;
    size_t Next = 0;
    for (uint32_t Read = 0; Read < Count; ++Read) {
        if (Next < Indices.size() && Indices[Next] == Read) {
            Removed.push_back(Planets[Read]);
            ++Next;
            continue;
        }
        if (Write != Read)
            Planets[Write] = Planets[Read];
        ++Write;
    }
    PlanetCount = Write;
    PlanetGridChanged();
    return Removed;
}

void InsertPlanetsAt(const std::vector<uint32_t>& Indices,
                     const std::vector<TPlanetRecord>& Records) {
    const uint64_t NewCount = uint64_t(std::min(PlanetCount, MaxPlanets)) + Indices.size();
    if (NewCount > MaxPlanets)
        throw std::runtime_error(NoRoomMessage);
    // From the end down, so every record is moved once before its place is reused.
    int64_t Read = static_cast<int64_t>(std::min(PlanetCount, MaxPlanets)) - 1;
    int64_t Next = static_cast<int64_t>(Indices.size()) - 1;
    for (int64_t Write = static_cast<int64_t>(NewCount) - 1; Write >= 0; --Write) {
        if (Next >= 0 && Indices[Next] == Write)
            Planets[Write] = Records[Next--];
        else
            Planets[Write] = Planets[Read--];
    }
    PlanetCount = static_cast<uint32_t>(NewCount);
    PlanetGridChanged();
}

void DeleteSelectedPlanets() {
    const bool ModifiedBefore = MapModified;
    auto SelectionBefore = TakeSelection();
    std::vector<uint32_t> Indices = SelectionBefore.Indices;
    std::vector<TPlanetRecord> Records;
    TDeleteStep::Apply(Indices, &Records);
    auto Step = std::make_unique<TDeleteStep>(std::move(Indices), std::move(Records));
    Step->SelectionBefore = std::move(SelectionBefore);
    Step->SelectionAfter = TakeSelection();
    Step->RaceCountBefore = Step->RaceCountAfter = RaceCount;
    MapModified = true;
    EditHistory.Push(std::move(Step), ModifiedBefore);
}

TPlanetEditSession TPlanetEditSession::ForChange(uint32_t Index) {
    TPlanetEditSession Session;
    Session.Index = Index;
    Session.Before = Planets[std::min(Index, MaxPlanets - 1)];
    Session.RaceCountBefore = RaceCount;
    Session.ModifiedBefore = MapModified;
    TSelectionSnapshot Selection = TakeSelection();
    Session.SelectedBefore = std::move(Selection.Indices);
    Session.SelectedValuesBefore = std::move(Selection.Values);
    return Session;
}

TPlanetEditSession TPlanetEditSession::ForInsert() {
    TPlanetEditSession Session = ForChange(0);
    Session.Insert = true;
    ClearSelection();
    return Session;
}

void TPlanetEditSession::Commit() {
    if (Insert) {
        if (PlanetCount == 0 || PlanetCount > MaxPlanets)
            return;
        Index = PlanetCount - 1;
        Planets[Index].Selected = SelectedMark;
    }
    if (Index >= PlanetCount)
        return;
    auto Step = std::make_unique<TRecordStep>(Insert, Index, Before, Planets[Index]);
    Step->SelectionBefore.Indices = SelectedBefore;
    Step->SelectionBefore.Values = SelectedValuesBefore;
    Step->SelectionAfter = TakeSelection();
    Step->RaceCountBefore = RaceCountBefore;
    Step->RaceCountAfter = RaceCount;
    MapModified = true;
    PlanetGridChanged();
    EditHistory.Push(std::move(Step), ModifiedBefore);
}

TPlanetMove::TPlanetMove(TSelectionSnapshot ASelectionBefore, bool AModifiedBefore)
    : SelectionBefore(std::move(ASelectionBefore)), ModifiedBefore(AModifiedBefore),
      RaceCountBefore(RaceCount) {
    const uint32_t Count = std::min(PlanetCount, MaxPlanets);
    for (uint32_t I = 0; I < Count; ++I)
        if (Planets[I].Selected != 0) {
            Indices.push_back(I);
            // copies: the record is packed
            StartX.push_back(double{Planets[I].X});
            StartY.push_back(double{Planets[I].Y});
        }
}

void TPlanetMove::MoveBy(double Dx, double Dy) {
    MovedAny = true;
    for (uint32_t I : Indices) {
        if (I >= PlanetCount)
            continue;
        TPlanetRecord& P = Planets[I];
        const double OldX = P.X, OldY = P.Y;
        P.X = WrapCoordinate(P.X + Dx);
        P.Y = WrapCoordinate(P.Y + Dy);
        PlanetGridMoved(I, OldX, OldY);
    }
}

void TPlanetMove::Finish() {
    if (!MovedAny)
        return;
    auto Step = std::make_unique<TMoveStep>();
    Step->Indices = std::move(Indices);
    Step->OldX = std::move(StartX);
    Step->OldY = std::move(StartY);
    for (uint32_t I : Step->Indices) {
        Step->NewX.push_back(I < PlanetCount ? Planets[I].X : 0);
        Step->NewY.push_back(I < PlanetCount ? Planets[I].Y : 0);
    }
    Step->SelectionBefore = std::move(SelectionBefore);
    Step->SelectionAfter = TakeSelection();
    Step->RaceCountBefore = RaceCountBefore;
    Step->RaceCountAfter = RaceCount;
    Indices.clear();
    MovedAny = false;
    EditHistory.Push(std::move(Step), ModifiedBefore);
}
