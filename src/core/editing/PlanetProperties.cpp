/*
 * Compares the selected planets field by field for display, and turns one typed text into a change
 * of all of them. SharedProperties keeps a text only where no selected planet differs from the
 * first. An edit goes through ReadField into a TFieldValue, which CheckPropertyEdit tries on
 * copies of the records and MakePropertyEditStep packs into a step with the selected indexes. Both
 * write through SetField, so the check tests the same change the step will make. The check must
 * come first, because making the step does not look at whether the text could be read.
 */
#include "core/editing/PlanetProperties.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/document/MapDocument.h"
#include "core/editing/EditHistory.h"
#include "core/editing/PlanetEntry.h"
#include "core/map/MapStore.h"
#include "core/rules/Common.h"
#include "core/rules/GalaxyConfig.h"

namespace {

// A field's value read from its text: a number, or the name.
struct TFieldValue {
    // Also carries a race number or a type index: a double holds every int32_t exactly, so the
    // cast back in SetField loses nothing.
    double Number = 0;
    std::string Name;
};

// The real fields in the record, by TPlanetField; null for the others.
double TPlanetRecord::*RealMember(TPlanetField Field) {
    switch (Field) {
    case TPlanetField::X:
        return &TPlanetRecord::X;
    case TPlanetField::Y:
        return &TPlanetRecord::Y;
    case TPlanetField::Size:
        return &TPlanetRecord::Size;
    case TPlanetField::Res:
        return &TPlanetRecord::Res;
    case TPlanetField::Pop:
        return &TPlanetRecord::Pop;
    case TPlanetField::Ind:
        return &TPlanetRecord::Ind;
    case TPlanetField::Col:
        return &TPlanetRecord::Col;
    case TPlanetField::Cap:
        return &TPlanetRecord::Cap;
    case TPlanetField::Mat:
        return &TPlanetRecord::Mat;
    default:
        return nullptr;
    }
}

// The record is packed: its doubles are read and written byte-wise.
double ReadReal(const TPlanetRecord& P, double TPlanetRecord::*Member) {
    double Value;
    std::memcpy(&Value, &(P.*Member), sizeof Value);
    return Value;
}

void SetField(TPlanetRecord& P, TPlanetField Field, const TFieldValue& Value) {
    if (Field == TPlanetField::Name)
        SetPlanetName(P, Value.Name);
    else if (Field == TPlanetField::RaceNo)
        P.Race = static_cast<int32_t>(Value.Number);
    else if (Field == TPlanetField::Type)
        P.PType = static_cast<int32_t>(Value.Number);
    else if (double TPlanetRecord::*Member = RealMember(Field))
        std::memcpy(&(P.*Member), &Value.Number, sizeof Value.Number);
}

bool SameField(const TPlanetRecord& A, const TPlanetRecord& B, TPlanetField Field) {
    switch (Field) {
    case TPlanetField::Type:
        return A.PType == B.PType;
    case TPlanetField::Name:
        return PlanetNameView(A) == PlanetNameView(B);
    case TPlanetField::RaceNo:
        return A.Race == B.Race;
    // Field must not be None here: RealMember would give null. Comparing bytes also makes two
    // identical NaN patterns count as the same, which == would not.
    default: {
        double TPlanetRecord::*Member = RealMember(Field);
        const double X = ReadReal(A, Member), Y = ReadReal(B, Member);
        return std::memcmp(&X, &Y, sizeof X) == 0; // 0 and -0 show differently
    }
    }
}

// Reads Text for Field as the planet editor reads its field; false when it is no value.
bool ReadField(TPlanetField Field, std::string& Text, TFieldValue& Value) {
    if (Field == TPlanetField::Name) {
        Value.Name = Trim(Text);
        return true;
    }
    if (Field == TPlanetField::RaceNo || Field == TPlanetField::Type) {
        Text = Trim(Text);
        int64_t Integer = 0;
        // SetField casts to int32_t, so the range is checked here: 3000000000 fits int64_t but is
        // refused.
        if (!ReadDecimal(Text, Integer) || Integer < INT32_MIN || Integer > INT32_MAX)
            return false;
        Value.Number = double(Integer);
        return true;
    }
    return ReadNumber(Text, Value.Number);
}

bool HasProblem(const std::vector<TFieldProblem>& Problems, TPlanetField Field) {
    for (const TFieldProblem& Problem : Problems)
        if (Problem.Field == Field)
            return true;
    return false;
}

// Keeps the whole old records, not just the one field, so undo is a plain copy back. Before[K]
// belongs to Indices[K]; the two must keep the same order and length.
class TPropertyEditStep : public TEditStep {
public:
    TPropertyEditStep(TPlanetField AField, TFieldValue AValue, std::vector<uint32_t> AIndices)
        : TEditStep("Change planets"), Field(AField), Value(std::move(AValue)),
          Indices(std::move(AIndices)) {}

protected:
    void UndoChange(TMapState& Map) override {
        const uint32_t Count = Map.MapPlanetCount();
        for (size_t K = 0; K < Indices.size(); ++K)
            if (Indices[K] < Count)
                Map.Table[Indices[K]] = Before[K];
    }
    void RedoChange(TMapState& Map) override {
        const uint32_t Count = Map.MapPlanetCount();
        // Before is filled only while Redone() is false; filling it again would append a second
        // set behind the first.
        if (!Redone()) {
            Before.reserve(Indices.size());
            // An index past the table still gets an empty record, or the later entries of Before
            // would slip out of step with Indices.
            for (uint32_t I : Indices)
                Before.push_back(I < Count ? Map.Table[I] : TPlanetRecord{});
            // With 5 races, the value 6 raises the count to 6, while 3 leaves it alone.
            if (Field == TPlanetField::RaceNo && Value.Number > Map.Counters.RaceCount)
                Map.Counters.RaceCount = static_cast<uint32_t>(Value.Number); // a new race
        }
        for (uint32_t I : Indices)
            if (I < Count)
                SetField(Map.Table[I], Field, Value);
    }
    size_t ChangeBytes() const override {
        // Capacities, not sizes, because they are the memory really held.
        return sizeof(*this) + Indices.capacity() * sizeof(uint32_t) +
               Before.capacity() * sizeof(TPlanetRecord) + Value.Name.capacity();
    }

private:
    TPlanetField Field;
    TFieldValue Value;
    std::vector<uint32_t> Indices;
    std::vector<TPlanetRecord> Before;
};

} // namespace

TSharedProperties SharedProperties(const TMapDocument& Doc) {
    TSharedProperties Shared;
    const uint32_t Count = Doc.MapPlanetCount();
    const TPlanetRecord* First = nullptr;
    std::array<bool, PlanetFieldCount> Differs{};
    for (uint32_t I = 0; I < Count; ++I) {
        if (!Doc.IsSelected(I))
            continue;
        ++Shared.Count;
        const TPlanetRecord& P = Doc.Planet(I);
        if (!First) {
            First = &P;
            continue;
        }
        // Comparing with the first planet is enough: if two others differ from each other, at
        // least one of them differs from the first. A field once marked is not compared again.
        for (size_t F = 1; F < PlanetFieldCount; ++F)
            if (!Differs[F] && !SameField(*First, P, static_cast<TPlanetField>(F)))
                Differs[F] = true;
    }
    if (!First)
        return Shared;
    if (Shared.Count == 1)
        Shared.Number = int32_t(First->Number); // a copy: the packed field is not aligned
    // Only the first planet's texts are made; for a field without differences they stand for the
    // whole selection.
    const TPlanetEntry Entry = EntryOfPlanet(*First);
    const std::pair<TPlanetField, const std::string*> Texts[] = {
        {TPlanetField::Name, &Entry.Name}, {TPlanetField::RaceNo, &Entry.RaceNo},
        {TPlanetField::X, &Entry.X},       {TPlanetField::Y, &Entry.Y},
        {TPlanetField::Size, &Entry.Size}, {TPlanetField::Res, &Entry.Res},
        {TPlanetField::Pop, &Entry.Pop},   {TPlanetField::Ind, &Entry.Ind},
        {TPlanetField::Col, &Entry.Col},   {TPlanetField::Cap, &Entry.Cap},
        {TPlanetField::Mat, &Entry.Mat}};
    for (const auto& [Field, Text] : Texts)
        if (!Differs[static_cast<size_t>(Field)])
            Shared.Text[static_cast<size_t>(Field)] = *Text;
    if (!Differs[static_cast<size_t>(TPlanetField::Type)])
        Shared.Text[static_cast<size_t>(TPlanetField::Type)] = std::to_string(First->PType);
    return Shared;
}

TFieldProblem CheckPropertyEdit(const TMapDocument& Doc, TPlanetField Field, std::string& Text,
                                TGalaxyConfig& Config) {
    TFieldValue Value;
    if (Field == TPlanetField::None || !ReadField(Field, Text, Value))
        return {Field, Field == TPlanetField::RaceNo ? "the race number must be a whole number"
                                                     : "no number"};
    const std::vector<TTypeRanges> Types = ReadTypeRanges(Config);
    // With 5 races the limit is 6, so an edit may open one new race but not skip a number.
    const TPlanetLimits Limits{Doc.GalaxySize(), int64_t(Doc.RaceCount()) + 1, &Types};
    const uint32_t Count = Doc.MapPlanetCount();
    const bool Several = Doc.CountSelected() > 1;
    for (uint32_t I = 0; I < Count; ++I) {
        if (!Doc.IsSelected(I))
            continue;
        TPlanetRecord Changed = Doc.Planet(I);
        SetField(Changed, Field, Value);
        // A change can break a rule of another field: a new type may leave Size outside that
        // type's range, and the problem returned then names Size.
        const std::vector<TFieldProblem> After = PlanetProblems(Changed, Limits);
        if (After.empty())
            continue;
        // Worked out only for a planet that fails after the change. If Size was bad before and
        // stays bad, an edit of Name still passes.
        const std::vector<TFieldProblem> Before = PlanetProblems(Doc.Planet(I), Limits);
        for (const TFieldProblem& Problem : After)
            if (!HasProblem(Before, Problem.Field))
                return {Problem.Field, Several ? "planet " + std::to_string(Doc.Planet(I).Number) +
                                                     ": " + Problem.Text
                                               : Problem.Text};
    }
    return {};
}

std::unique_ptr<TEditStep> MakePropertyEditStep(const TMapDocument& Doc, TPlanetField Field,
                                                const std::string& Text) {
    TFieldValue Value;
    // ReadField may trim the text it is given, so it works on a copy.
    std::string Read = Text;
    ReadField(Field, Read, Value);
    // The selection is fixed now; undo and redo use these indexes whatever is selected later.
    return std::make_unique<TPropertyEditStep>(Field, std::move(Value),
                                               Doc.TakeSelection().Indices);
}
