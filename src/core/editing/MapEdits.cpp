#include "core/editing/MapEdits.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/editing/EditHistory.h"
#include "core/editing/PlanetGrid.h"
#include "core/map/MapStore.h"

namespace {

uint32_t MapPlanetCount() {
    return std::min(PlanetCount, MaxPlanets);
}

void SetGalaxySize(double Size) {
    GalaxySize = Size;
    GalaxyHalfSize = Size / 2;
}

class TAppendStep : public TEditStep {
public:
    TAppendStep() : TEditStep("Append map") {}
    uint32_t CountBefore = 0;
    std::vector<TPlanetRecord> Records;
    size_t LinesBefore = 0;
    std::vector<std::string> Lines;
    double GalaxyBefore = 0, GalaxyAfter = 0;

protected:
    void UndoChange() override {
        PlanetCount = std::min(PlanetCount, CountBefore);
        if (RaceList.Lines.size() > LinesBefore)
            RaceList.Lines.resize(LinesBefore);
        SetGalaxySize(GalaxyBefore);
    }
    void RedoChange() override {
        if (uint64_t(CountBefore) + Records.size() > MaxPlanets)
            throw std::runtime_error("The planet table has no room to undo or redo this step.");
        std::copy(Records.begin(), Records.end(), Planets + CountBefore);
        PlanetCount = CountBefore + static_cast<uint32_t>(Records.size());
        RaceList.Lines.resize(LinesBefore);
        RaceList.Lines.insert(RaceList.Lines.end(), Lines.begin(), Lines.end());
        SetGalaxySize(GalaxyAfter);
    }
    size_t ChangeBytes() const override {
        size_t Bytes = sizeof(*this) + Records.capacity() * sizeof(TPlanetRecord);
        for (const std::string& Line : Lines)
            Bytes += sizeof(Line) + Line.capacity();
        return Bytes;
    }
};

class TRenumberStep : public TEditStep {
public:
    TRenumberStep() : TEditStep("Renumber planets") {}
    std::vector<int32_t> OldNumbers;

protected:
    void UndoChange() override {
        const uint32_t Count = std::min<size_t>(MapPlanetCount(), OldNumbers.size());
        for (uint32_t I = 0; I < Count; ++I)
            Planets[I].Number = OldNumbers[I];
    }
    void RedoChange() override { Renumber(); }
    size_t ChangeBytes() const override {
        return sizeof(*this) + OldNumbers.capacity() * sizeof(int32_t);
    }

public:
    static void Renumber() {
        const uint32_t Count = MapPlanetCount();
        for (uint32_t I = 0; I < Count; ++I)
            Planets[I].Number = static_cast<int32_t>(I + 1);
    }
};

} // namespace

TAppendSession::TAppendSession()
    : PlanetCountBefore(MapPlanetCount()), RaceCountBefore(RaceCount),
      RaceLinesBefore(RaceList.Lines.size()), GalaxySizeBefore(GalaxySize),
      ModifiedBefore(MapModified), SelectionBefore(TakeSelection()) {}

void TAppendSession::Commit() {
    const uint32_t Count = MapPlanetCount();
    if (Count < PlanetCountBefore || RaceList.Lines.size() < RaceLinesBefore)
        return; // not an append
    if (Count == PlanetCountBefore && RaceCount == RaceCountBefore &&
        RaceList.Lines.size() == RaceLinesBefore && GalaxySize == GalaxySizeBefore)
        return;
    auto Step = std::make_unique<TAppendStep>();
    Step->CountBefore = PlanetCountBefore;
    Step->Records.assign(Planets + PlanetCountBefore, Planets + Count);
    Step->LinesBefore = RaceLinesBefore;
    Step->Lines.assign(RaceList.Lines.begin() + static_cast<ptrdiff_t>(RaceLinesBefore),
                       RaceList.Lines.end());
    Step->GalaxyBefore = GalaxySizeBefore;
    Step->GalaxyAfter = GalaxySize;
    Step->SelectionBefore = std::move(SelectionBefore);
    Step->SelectionAfter = TakeSelection();
    Step->RaceCountBefore = RaceCountBefore;
    Step->RaceCountAfter = RaceCount;
    PlanetGridChanged();
    EditHistory.Push(std::move(Step), ModifiedBefore);
}

bool PlanetsNeedRenumbering() {
    const uint32_t Count = MapPlanetCount();
    std::vector<bool> Seen(size_t(Count) + 1, false);
    for (uint32_t I = 0; I < Count; ++I) {
        const int32_t Number = Planets[I].Number;
        if (Number < 1 || static_cast<uint32_t>(Number) > Count || Seen[Number])
            return true;
        Seen[Number] = true;
    }
    return false;
}

void RenumberPlanets() {
    const bool ModifiedBefore = MapModified;
    const uint32_t Count = MapPlanetCount();
    bool Changes = false;
    for (uint32_t I = 0; I < Count && !Changes; ++I)
        Changes = Planets[I].Number != static_cast<int32_t>(I + 1);
    if (!Changes)
        return;
    auto Step = std::make_unique<TRenumberStep>();
    Step->OldNumbers.reserve(Count);
    for (uint32_t I = 0; I < Count; ++I)
        Step->OldNumbers.push_back(int32_t{Planets[I].Number}); // a copy: the record is packed
    TRenumberStep::Renumber();
    Step->SelectionBefore = TakeSelection();
    Step->SelectionAfter = Step->SelectionBefore;
    Step->RaceCountBefore = Step->RaceCountAfter = RaceCount;
    MapModified = true;
    EditHistory.Push(std::move(Step), ModifiedBefore);
}
