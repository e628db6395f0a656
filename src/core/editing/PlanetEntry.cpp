#include "core/editing/PlanetEntry.h"

#include <cstring>

#include <exception>
#include <limits>

#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/rules/GalaxyConfig.h"
#include "core/rules/NumberSyntax.h"

namespace {

// A decimal integer (optional sign, digits only); an empty text is no number.
bool ReadDecimal(const std::string& Text, int64_t& Value) {
    return ParseInteger(Text, std::numeric_limits<int64_t>::min(),
                        std::numeric_limits<int64_t>::max(), Value);
}

// Trims Field in place and reads it; blank reads as 0, other text that is no number fails.
bool ReadNumber(std::string& Field, double& Value) {
    Field = Trim(Field);
    try {
        Value = TextToRealOrZero(Field);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool InRange(double Value, double Low, double High) {
    return Value >= Low && Value <= High; // false for NaN
}

double RangeHigh(const TValueRange& Range) {
    return Range.High == 0 ? Range.Low : Range.High;
}

// The real fields of the editor and of the record.
struct TRealField {
    std::string TPlanetEntry::*Text;
    double TPlanetRecord::*Value;
};
constexpr TRealField RealFields[] = {
    {&TPlanetEntry::X, &TPlanetRecord::X},       {&TPlanetEntry::Y, &TPlanetRecord::Y},
    {&TPlanetEntry::Size, &TPlanetRecord::Size}, {&TPlanetEntry::Res, &TPlanetRecord::Res},
    {&TPlanetEntry::Pop, &TPlanetRecord::Pop},   {&TPlanetEntry::Ind, &TPlanetRecord::Ind},
    {&TPlanetEntry::Col, &TPlanetRecord::Col},   {&TPlanetEntry::Cap, &TPlanetRecord::Cap},
    {&TPlanetEntry::Mat, &TPlanetRecord::Mat}};

// The record is packed: its doubles are read and written byte-wise.
double ReadPacked(const TPlanetRecord& Planet, double TPlanetRecord::*Field) {
    double Value;
    std::memcpy(&Value, &(Planet.*Field), sizeof Value);
    return Value;
}

void WritePacked(TPlanetRecord& Planet, double TPlanetRecord::*Field, double Value) {
    std::memcpy(&(Planet.*Field), &Value, sizeof Value);
}

} // namespace

TPlanetEntry EntryOfPlanet(const TPlanetRecord& Planet) {
    TPlanetEntry Entry;
    for (const TRealField& Field : RealFields)
        Entry.*Field.Text = RealToText(ReadPacked(Planet, Field.Value));
    Entry.Name = PlanetName(Planet);
    Entry.RaceNo = std::to_string(Planet.Race);
    Entry.TypeIndex = Planet.PType;
    return Entry;
}

TPlanetField CheckPlanetEntry(TPlanetEntry& Entry, TGalaxyConfig& Config) {
    if (Entry.TypeIndex < 0)
        return TPlanetField::Type;
    Config.SelectType(Entry.TypeIndex);
    if (Trim(Entry.Name).empty())
        return TPlanetField::Name;

    Entry.RaceNo = Trim(Entry.RaceNo);
    int64_t Race = 0;
    if (!ReadDecimal(Entry.RaceNo, Race) || Race < 0 || Race > int64_t(RaceCount) + 1)
        return TPlanetField::RaceNo;
    if (Race > int64_t(RaceCount))
        ++RaceCount;

    double Value = 0;
    if (!ReadNumber(Entry.X, Value) || !InRange(Value, 0, GalaxySize))
        return TPlanetField::X;
    if (!ReadNumber(Entry.Y, Value) || !InRange(Value, 0, GalaxySize))
        return TPlanetField::Y;
    double Size = 0;
    if (!ReadNumber(Entry.Size, Size) ||
        !InRange(Size, Config.SizeRange.Low, RangeHigh(Config.SizeRange)))
        return TPlanetField::Size;
    if (!ReadNumber(Entry.Res, Value) ||
        !InRange(Value, Config.ResRange.Low, RangeHigh(Config.ResRange)))
        return TPlanetField::Res;
    double Pop = 0;
    if (!ReadNumber(Entry.Pop, Pop) || !InRange(Pop, 0, Size))
        return TPlanetField::Pop;
    if (!ReadNumber(Entry.Ind, Value) || !InRange(Value, 0, Pop))
        return TPlanetField::Ind;
    if (!ReadNumber(Entry.Col, Value) || !(Value >= 0))
        return TPlanetField::Col;
    if (!ReadNumber(Entry.Cap, Value) || !(Value >= 0))
        return TPlanetField::Cap;
    if (!ReadNumber(Entry.Mat, Value) || !(Value >= 0))
        return TPlanetField::Mat;
    return TPlanetField::None;
}

void WritePlanetEntry(const TPlanetEntry& Entry, TPlanetRecord& Planet) {
    // Only called after CheckPlanetEntry passed, so every field reads.
    for (const TRealField& Field : RealFields)
        WritePacked(Planet, Field.Value, TextToRealOrZero(Entry.*Field.Text));
    int64_t Race = 0;
    ReadDecimal(Entry.RaceNo, Race);
    Planet.Race = static_cast<int32_t>(Race);
    Planet.PType = Entry.TypeIndex;
    Planet.Selected = 255;
    SetPlanetName(Planet, Trim(Entry.Name));
}

std::string RangeHint(const TValueRange& Range) {
    return RealToText(Range.Low) + " - " + RealToText(RangeHigh(Range));
}

bool AppendNewPlanet(const std::string& TemplateName, int32_t Mode, int32_t TypeIndex, double X,
                     double Y) {
    bool Result = false;
    if (Mode != NoMode)
        Result = CallAddPlanets(TemplateName, Mode, Mode == ORV_ADD_BY_TYPE ? TypeIndex : 0, X, Y);
    if (!Result)
        CallAddPlanets(TemplateName, ORV_ADD_EMPTY, 0, X, Y);
    return Result;
}
