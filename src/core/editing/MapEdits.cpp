/*
 * Builds the undoable steps that change a map as a whole, and checks whether its planet numbers
 * form a complete set. Each step captures the old state inside its first RedoChange, while
 * Redone() is still false, so that undo can put it back. The Make functions only build a step; the
 * map changes when TMapDocument::Apply runs it and records it. TEditStep restores the selection
 * and the race count around the change, so the UndoChange methods here leave both alone.
 */
#include "core/editing/MapEdits.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/document/MapDocument.h"
#include "core/editing/EditHistory.h"
#include "core/map/MapImage.h"
#include "core/rules/Errors.h"

namespace {

class TAppendStep : public TEditStep {
public:
    explicit TAppendStep(TMapImage&& Image)
        : TEditStep("Append map"), Records(Image.Planets.begin(), Image.Planets.end()),
          Lines(std::move(Image.RaceLines)), AddedRaces(Image.RaceCount),
          ImageGalaxy(Image.GalaxySize), WidensGalaxy(Image.AppendWidensGalaxy) {}

protected:
    // Cuts the appended planets off by lowering the count; their records stay in the table until
    // something overwrites them. With 10 planets before and 4 appended the count goes from 14 to
    // 10, and min keeps the undo from raising a count that is already lower.
    void UndoChange(TMapState& Map) override {
        Map.Counters.PlanetCount = std::min(Map.Counters.PlanetCount, CountBefore);
        if (Map.RaceList.Lines.size() > LinesBefore)
            Map.RaceList.Lines.resize(LinesBefore);
        Map.SetGalaxySize(GalaxyBefore);
    }
    void RedoChange(TMapState& Map) override {
        if (!Redone()) {
            CountBefore = Map.MapPlanetCount();
            LinesBefore = Map.RaceList.Lines.size();
            GalaxyBefore = Map.Counters.GalaxySize;
            // A larger image galaxy counts only with WidensGalaxy: a map of 200 and an image of
            // 300 give 300 with it and 200 without, while an image of 150 leaves 200 either way.
            GalaxyAfter = WidensGalaxy && ImageGalaxy > GalaxyBefore ? ImageGalaxy : GalaxyBefore;
        }
        // Tested before the first change to the map, so a throw leaves it as it was. The 64-bit
        // sum cannot wrap round.
        if (uint64_t(CountBefore) + Records.size() > MaxPlanets)
            throw EOrvandelError("The planet table has no room to undo or redo this step.");
        // The map's own planets give the selection to the appended ones.
        ClearSelection(Map);
        std::copy(Records.begin(), Records.end(), Map.Table.get() + CountBefore);
        Map.Counters.PlanetCount = CountBefore + static_cast<uint32_t>(Records.size());
        // Decisive only the first time, when TEditStep::Redo keeps the sum as RaceCountAfter (3
        // races and 2 added give 5). On a later redo it sets the count itself after this call.
        Map.Counters.RaceCount += AddedRaces;
        Map.SetGalaxySize(GalaxyAfter);
        // Back to the old length first, so the image's lines start at the same place on every
        // redo.
        Map.RaceList.Lines.resize(LinesBefore);
        Map.RaceList.Lines.insert(Map.RaceList.Lines.end(), Lines.begin(), Lines.end());
        Map.Loaded = true;
    }
    // The history adds this figure when it records the step and subtracts a newly computed one
    // when it drops it, so the result must not change once the step has been made.
    size_t ChangeBytes() const override {
        size_t Bytes = sizeof(*this) + Records.capacity() * sizeof(TPlanetRecord);
        for (const std::string& Line : Lines)
            Bytes += sizeof(Line) + Line.capacity();
        return Bytes;
    }

private:
    std::vector<TPlanetRecord> Records;
    std::vector<std::string> Lines;
    uint32_t AddedRaces;
    double ImageGalaxy;
    bool WidensGalaxy;
    // Taken when the step is first made.
    uint32_t CountBefore = 0;
    size_t LinesBefore = 0;
    double GalaxyBefore = 0, GalaxyAfter = 0;
};

class TRenumberStep : public TEditStep {
public:
    TRenumberStep() : TEditStep("Renumber planets") {}

protected:
    void UndoChange(TMapState& Map) override {
        // Bounded by the table and by the saved numbers, so neither is read past its end.
        const uint32_t Count = std::min<size_t>(Map.MapPlanetCount(), OldNumbers.size());
        for (uint32_t I = 0; I < Count; ++I)
            Map.Table[I].Number = OldNumbers[I];
    }
    void RedoChange(TMapState& Map) override {
        const uint32_t Count = Map.MapPlanetCount();
        // Saved once only: a redo that saved again would add a second set behind the first.
        if (!Redone()) {
            OldNumbers.reserve(Count);
            for (uint32_t I = 0; I < Count; ++I)
                OldNumbers.push_back(int32_t{Map.Table[I].Number}); // a copy: the record is packed
        }
        for (uint32_t I = 0; I < Count; ++I)
            Map.Table[I].Number = static_cast<int32_t>(I + 1);
    }
    size_t ChangeBytes() const override {
        return sizeof(*this) + OldNumbers.capacity() * sizeof(int32_t);
    }

private:
    std::vector<int32_t> OldNumbers;
};

class TGameSettingsStep : public TEditStep {
public:
    TGameSettingsStep(TGameTexts Texts, std::vector<std::string> RaceLines)
        : TEditStep("Game parameters"), NewTexts(std::move(Texts)), NewLines(std::move(RaceLines)) {
    }

protected:
    void UndoChange(TMapState& Map) override {
        // Copied, not moved, because the step needs the same texts and lines again at the next
        // undo.
        Map.Texts = OldTexts;
        Map.RaceList.Lines = OldLines;
    }
    void RedoChange(TMapState& Map) override {
        if (!Redone()) {
            OldTexts = Map.Texts;
            OldLines = Map.RaceList.Lines;
        }
        Map.Texts = NewTexts;
        Map.RaceList.Lines = NewLines;
    }
    size_t ChangeBytes() const override {
        return sizeof(*this) + TextBytes(OldTexts) + TextBytes(NewTexts) + LineBytes(OldLines) +
               LineBytes(NewLines);
    }

private:
    static size_t TextBytes(const TGameTexts& Texts) {
        return Texts.GameName.capacity() + Texts.GameFeatures.capacity() +
               Texts.HomeProduction.capacity() + Texts.DaughterProduction.capacity() +
               Texts.OtherProduction.capacity();
    }
    static size_t LineBytes(const std::vector<std::string>& Lines) {
        size_t Bytes = Lines.capacity() * sizeof(std::string);
        for (const std::string& Line : Lines)
            Bytes += Line.capacity();
        return Bytes;
    }

    TGameTexts NewTexts;
    std::vector<std::string> NewLines;
    TGameTexts OldTexts;
    std::vector<std::string> OldLines;
};

} // namespace

std::unique_ptr<TEditStep> MakeAppendStep(TMapImage&& Image) {
    return std::make_unique<TAppendStep>(std::move(Image));
}

// Count planets with distinct numbers in 1..Count must use each number once, so false means a
// complete set in whatever order: 3, 1, 2 gives false, while 1, 2, 2 gives true at the third
// planet. An empty map gives false.
bool PlanetsNeedRenumbering(const TMapDocument& Doc) {
    const uint32_t Count = Doc.MapPlanetCount();
    std::vector<bool> Seen(size_t(Count) + 1, false);
    for (uint32_t I = 0; I < Count; ++I) {
        const int32_t Number = Doc.Planet(I).Number;
        // The range tests have to come first, since Seen can be indexed only by 0..Count.
        if (Number < 1 || static_cast<uint32_t>(Number) > Count || Seen[Number])
            return true;
        Seen[Number] = true;
    }
    return false;
}

std::unique_ptr<TEditStep> MakeRenumberStep() {
    return std::make_unique<TRenumberStep>();
}

// Stricter than PlanetsNeedRenumbering: 3, 1, 2 is a complete set but is still changed here. Apply
// is skipped when nothing would change, because recording a step drops the steps that could be
// redone and moves the history off its clean position.
void RenumberPlanets(TMapDocument& Doc) {
    const uint32_t Count = Doc.MapPlanetCount();
    bool Changes = false;
    for (uint32_t I = 0; I < Count && !Changes; ++I)
        Changes = Doc.Planet(I).Number != static_cast<int32_t>(I + 1);
    if (Changes)
        Doc.Apply(MakeRenumberStep());
}

std::unique_ptr<TEditStep> MakeGameSettingsStep(TGameTexts Texts,
                                                std::vector<std::string> RaceLines) {
    return std::make_unique<TGameSettingsStep>(std::move(Texts), std::move(RaceLines));
}
