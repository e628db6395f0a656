/*
 * Translates between a planet record and the texts of the planet editor, and checks those texts.
 * EntryOfPlanet fills the entry, CheckPlanetEntry tests it and reports one problem at a time, and
 * WritePlanetEntry stores it once the check has passed. The table RealFields pairs each real text
 * with its record field, so that all three handle the same set. FitEntryToType and NewPlanetRecord
 * supply starting values for a planet that is being edited or added.
 */
#include "core/editing/PlanetEntry.h"

#include <cstring>
#include <optional>

#include <exception>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/rules/Errors.h"
#include "core/rules/GalaxyConfig.h"
#include "core/rules/NumberSyntax.h"

namespace {

// A High of 0 means the range is the single value Low: Low 500 with High 0 gives 500.
double RangeHigh(const TValueRange& Range) {
    return Range.High == 0 ? Range.Low : Range.High;
}

// The real fields of the editor and of the record.
struct TRealField {
    std::string TPlanetEntry::*Text;
    double TPlanetRecord::*Value;
};
// CheckPlanetEntry walks this table and its own Names list with one index, so both must keep the
// same order and length.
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

// Accepts the whole 64-bit range; narrower limits, such as those of a race number, are left to the
// caller.
bool ReadDecimal(const std::string& Text, int64_t& Value) {
    return ParseInteger(Text, std::numeric_limits<int64_t>::min(),
                        std::numeric_limits<int64_t>::max(), Value);
}

// Trims Field in place, even when the text turns out not to be a number. Value is then left as it
// was.
bool ReadNumber(std::string& Field, double& Value) {
    Field = Trim(Field);
    try {
        Value = TextToRealOrZero(Field);
    } catch (const EConvertError&) {
        return false; // the caller names the field
    }
    return true;
}

TPlanetEntry EntryOfPlanet(const TPlanetRecord& Planet) {
    TPlanetEntry Entry;
    for (const TRealField& Field : RealFields)
        Entry.*Field.Text = RealToText(ReadPacked(Planet, Field.Value));
    Entry.Name = PlanetName(Planet);
    Entry.RaceNo = std::to_string(Planet.Race);
    Entry.TypeIndex = Planet.PType;
    return Entry;
}

// Builds a scratch record from the texts and runs the planet rules on it, so no planet of the map
// is touched. Entry does change: the race number and the real texts are trimmed in place. A
// missing type ends the check at once, since the type has to be selected in Config first.
TFieldProblem CheckPlanetEntry(const TMapDocument& Doc, TPlanetEntry& Entry,
                               TGalaxyConfig& Config) {
    if (Entry.TypeIndex < 0)
        return {TPlanetField::Type, "choose a planet type"};
    Config.SelectType(Entry.TypeIndex);

    // The texts first: the first that is no number (or no race in range) is where the
    // editor stops, unless a rule of an earlier field fails.
    TFieldProblem Unread;
    // Keeps only the first failure. The race number is tested before the reals, so its failure
    // hides theirs.
    const auto Fail = [&Unread](TPlanetField Field, std::string Text) {
        if (Unread.Field == TPlanetField::None)
            Unread = {Field, std::move(Text)};
    };
    // Starts at zero, so a text that can't be read leaves 0 in its field and the rules below judge
    // that 0.
    TPlanetRecord Planet{};
    Entry.RaceNo = Trim(Entry.RaceNo);
    int64_t Race = 0;
    // One more than the race count is allowed, which lets the planet start a new race: with 4
    // races, 0 to 5 is accepted. The sum is made in 64 bits, and the int32_t limit is tested
    // before the cast.
    const int64_t HighestRace = int64_t(Doc.RaceCount()) + 1;
    if (!ReadDecimal(Entry.RaceNo, Race) || Race < 0 || Race > HighestRace ||
        Race > std::numeric_limits<int32_t>::max())
        Fail(TPlanetField::RaceNo, "the race number must be 0 - " + std::to_string(HighestRace));
    else
        Planet.Race = static_cast<int32_t>(Race);
    const std::pair<TPlanetField, const char*> Names[] = {
        {TPlanetField::X, "X"},     {TPlanetField::Y, "Y"},     {TPlanetField::Size, "Size"},
        {TPlanetField::Res, "Res"}, {TPlanetField::Pop, "Pop"}, {TPlanetField::Ind, "Ind"},
        {TPlanetField::Col, "Col"}, {TPlanetField::Cap, "Cap"}, {TPlanetField::Mat, "Mat"}};
    for (size_t K = 0; K < std::size(RealFields); ++K) {
        double Value = 0;
        if (ReadNumber(Entry.*RealFields[K].Text, Value))
            WritePacked(Planet, RealFields[K].Value, Value);
        else
            Fail(Names[K].first, std::string(Names[K].second) + " is no number");
    }
    Planet.PType = Entry.TypeIndex;
    SetPlanetName(Planet, Trim(Entry.Name));

    const std::vector<TTypeRanges> Types = ReadTypeRanges(Config);
    const std::vector<TFieldProblem> Broken =
        PlanetProblems(Planet, {Doc.GalaxySize(), HighestRace, &Types});
    // A broken rule wins only when its field comes strictly before the unreadable one. For the
    // same field the unreadable text is reported, because the rule saw just the 0 standing in its
    // place.
    if (!Broken.empty() &&
        (Unread.Field == TPlanetField::None || Broken.front().Field < Unread.Field))
        return Broken.front();
    return Unread;
}

// Fields of the record that the entry doesn't cover keep their values, so an existing planet can
// be passed in.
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

// Repairs what the chosen type doesn't allow and keeps the rest. With a Size range of 500 to 1000,
// the text 1200 or one that is no number becomes 500, while 1000 stays, as both ends belong to the
// range. A blank name with Number 7 becomes P7.
void FitEntryToType(TPlanetEntry& Entry, TGalaxyConfig& Config, int32_t Number) {
    if (Trim(Entry.Name).empty())
        Entry.Name = "P" + std::to_string(Number);
    if (Entry.TypeIndex < 0)
        Entry.TypeIndex = 0;
    Config.SelectType(Entry.TypeIndex);
    // The ranges are copied here, so SelectType must have run before.
    const std::pair<std::string*, TValueRange> Fields[] = {{&Entry.Size, Config.SizeRange},
                                                           {&Entry.Res, Config.ResRange}};
    for (const auto& [Text, Range] : Fields) {
        double Value = 0;
        if (!ReadNumber(*Text, Value) || Value < Range.Low || Value > RangeHigh(Range))
            *Text = RealToText(Range.Low);
    }
}

// Blanks at the ends don't count, because the name is trimmed when it is stored; only one inside
// the name gives the warning.
std::optional<std::string> NameWarning(const std::string& Name) {
    if (Trim(Name).find(' ') == std::string::npos)
        return std::nullopt;
    return "The name holds a blank, which the exchange planet file can't carry.";
}

std::string RangeHint(const TValueRange& Range) {
    return RealToText(Range.Low) + " - " + RealToText(RangeHigh(Range));
}

// Tries the requested mode first and falls back to an empty planet at the same point when that
// gives no record or Mode is NoMode. Made is set before the fallback, so it tells whether the
// requested mode itself succeeded.
TNewPlanet NewPlanetRecord(TMapDocument& Doc, TGeneratorHost& Host, const std::string& TemplateName,
                           int32_t Mode, int32_t TypeIndex, double X, double Y) {
    TNewPlanet Result;
    if (Mode != NoMode)
        Result.Record =
            Host.AddPlanet(Doc, TemplateName, Mode, Mode == ORV_ADD_BY_TYPE ? TypeIndex : 0, X, Y);
    Result.Made = Result.Record.has_value();
    if (!Result.Made)
        Result.Record = Host.AddPlanet(Doc, TemplateName, ORV_ADD_EMPTY, 0, X, Y);
    return Result;
}
