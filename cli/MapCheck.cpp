/*
 * Checks the loaded map for values that would not survive the file formats or the planet editor
 * and returns one line of text per finding. CheckMap compares the race lines with RaceCount,
 * checks the race records, reads the size and resource ranges of the template's types, and then
 * goes through the planet table once. The map comes from the shared store (Planets, PlanetCount,
 * RaceList, RaceCount), so it has to be loaded before the call; Config supplies only the template.
 * Findings do not stop the check, and one planet can produce several.
 */
#include "MapCheck.h"

#include <algorithm>
#include <cstdint>

#include "core/gameparams/RaceChecks.h"
#include "core/map/MapStore.h"
#include "core/rules/Common.h"
#include "core/rules/GalaxyConfig.h"

namespace {

// The limits of one planet type, copied out of Config so that the planet loop need not select a
// type for each planet. The High values have been through UpperBound.
struct TTypeRanges {
    double SizeLow, SizeHigh, ResLow, ResHigh;
};

// A High of 0 stands for High = Low, as in the planet editor.
double UpperBound(const TValueRange& Range) {
    // Low 5 with High 0 gives 5, so only the value 5 is accepted.
    return Range.High == 0 ? Range.Low : Range.High;
}

std::vector<TTypeRanges> ReadTypeRanges(TGalaxyConfig& Config) {
    const int32_t Current = Config.TypeIndex;
    std::vector<TTypeRanges> Ranges;
    for (int I = 0; I < Config.Types.Count(); ++I) {
        Config.SelectType(I);
        Ranges.push_back({Config.SizeRange.Low, UpperBound(Config.SizeRange), Config.ResRange.Low,
                          UpperBound(Config.ResRange)});
    }
    Config.SelectType(Current);
    return Ranges;
}

// Written so that NaN fails as well.
bool Within(double Value, double Low, double High) {
    return Value >= Low && Value <= High;
}

std::string Range(double Low, double High) {
    return RealToText(Low) + ".." + RealToText(High);
}

// Appends findings to the caller's vector, which it holds by reference and which must outlive it.
class TFindings {
public:
    explicit TFindings(std::vector<std::string>& ALines) : Lines(ALines) {}
    void Planet(uint32_t Record, const std::string& Text) {
        // Shows both the planet's number and its place in the table, because a wrong or repeated
        // number alone would not tell which record is meant.
        Lines.push_back("planet " + std::to_string(Planets[Record].Number) + " (record " +
                        std::to_string(Record) + "): " + Text);
    }
    void Add(const std::string& Text) { Lines.push_back(Text); }

private:
    std::vector<std::string>& Lines;
};

std::string RaceLabel(int Index) {
    // The list counts from 0 and races from 1: Index 0 is "race 1".
    return "race " + std::to_string(Index + 1) + " \"" + RaceList.GetRaceName(Index) + "\"";
}

// The race records as the game parameters dialog would take them: no forbidden character, no
// name or password twice. Passwords are never shown.
void CheckRaceRecords(TFindings& Findings) {
    for (int I = 0; I < RaceList.Count(); ++I) {
        const int Bad = InvalidRaceField({RaceList.GetRaceName(I), RaceList.GetRacePassword(I),
                                          RaceList.GetRaceAddress(I), RaceList.GetRaceCodeTable(I),
                                          RaceList.GetRacePackMode(I)});
        // A negative result means that no field is bad; otherwise it is the index that
        // RaceFieldName turns into the field's name.
        if (Bad >= 0)
            Findings.Add(RaceLabel(I) + ": its " + RaceFieldName(Bad) + " holds one of " +
                         ForbiddenRaceCharacters);
    }
    // The finding is reported on the second race of a pair and names the first as the one it
    // repeats.
    for (const TRaceDuplicate& Duplicate : RepeatedRaces(RaceList))
        Findings.Add(RaceLabel(Duplicate.Second) + ": same " +
                     (Duplicate.Kind == TRaceClash::SameName ? "name" : "password") + " as " +
                     RaceLabel(Duplicate.First));
}

void CheckName(TFindings& Findings, uint32_t Record) {
    const std::string Name = PlanetName(Planets[Record]);
    // Returns here so that a name of blanks alone is reported once as empty and not again for
    // holding a blank.
    if (Trim(Name).empty()) {
        Findings.Planet(Record, "empty name");
        return;
    }
    if (Name.find(' ') != std::string::npos)
        Findings.Planet(Record,
                        "name \"" + Name +
                            "\" holds a blank, which the exchange planet file cannot carry");
    // The cast matters where char is signed: the byte 0xE9 would be -23 there and count as a
    // control character.
    if (std::any_of(Name.begin(), Name.end(),
                    [](char C) { return static_cast<unsigned char>(C) < 0x20; }))
        Findings.Planet(Record, "name holds a control character, which the map files cannot carry");
}

// Type is null when the planet's ranges are unknown; Size and Res are then skipped and the other
// fields still checked.
void CheckValues(TFindings& Findings, uint32_t Record, const TTypeRanges* Type) {
    const TPlanetRecord& P = Planets[Record];
    if (!Within(P.X, 0, GalaxySize))
        Findings.Planet(Record, "X " + RealToText(P.X) + " outside " + Range(0, GalaxySize));
    if (!Within(P.Y, 0, GalaxySize))
        Findings.Planet(Record, "Y " + RealToText(P.Y) + " outside " + Range(0, GalaxySize));
    if (Type && !Within(P.Size, Type->SizeLow, Type->SizeHigh))
        Findings.Planet(Record, "Size " + RealToText(P.Size) + " outside " +
                                    Range(Type->SizeLow, Type->SizeHigh) + " of type " +
                                    std::to_string(P.PType));
    if (Type && !Within(P.Res, Type->ResLow, Type->ResHigh))
        Findings.Planet(Record, "Res " + RealToText(P.Res) + " outside " +
                                    Range(Type->ResLow, Type->ResHigh) + " of type " +
                                    std::to_string(P.PType));
    // Each limit is the planet's own value, even a wrong one. With Size 500, Pop 600 and Ind 550
    // only Pop is reported, as Ind lies within 0..600.
    if (!Within(P.Pop, 0, P.Size))
        Findings.Planet(Record,
                        "Pop " + RealToText(P.Pop) + " outside 0..Size " + RealToText(P.Size));
    if (!Within(P.Ind, 0, P.Pop))
        Findings.Planet(Record,
                        "Ind " + RealToText(P.Ind) + " outside 0..Pop " + RealToText(P.Pop));
    // Copies: the record is packed, so its doubles cannot be bound to references.
    const std::pair<const char*, double> NonNegative[] = {
        {"Col", double{P.Col}}, {"Cap", double{P.Cap}}, {"Mat", double{P.Mat}}};
    // The test is the negation of >= 0 rather than < 0, so that NaN is reported too.
    for (const auto& [Field, Value] : NonNegative)
        if (!(Value >= 0))
            Findings.Planet(Record, std::string(Field) + " " + RealToText(Value) + " below 0");
}

} // namespace

std::vector<std::string> CheckMap(TGalaxyConfig& Config) {
    std::vector<std::string> Lines;
    TFindings Findings(Lines);

    const uint32_t RaceLines = static_cast<uint32_t>(RaceList.Count());
    if (RaceLines != RaceCount)
        Findings.Add("race list: " + std::to_string(RaceLines) + " race lines for RaceCount " +
                     std::to_string(RaceCount) + " (" + (RaceLines < RaceCount ? "fewer" : "more") +
                     " lines than races)");
    CheckRaceRecords(Findings);

    // An empty TemplateName stands for a map without a known template. That is itself a finding,
    // and the type checks below are then left out.
    const bool HaveTemplate = !Config.TemplateName.empty();
    if (!HaveTemplate)
        Findings.Add("template: the map's template is not in Orvandel.CFG; planet types, sizes "
                     "and resources are not checked");
    const std::vector<TTypeRanges> Types = ReadTypeRanges(Config);

    uint32_t Count = PlanetCount;
    if (Count > MaxPlanets) {
        Findings.Add("PlanetCount " + std::to_string(Count) + " above the table's " +
                     std::to_string(MaxPlanets) + " records");
        // Keeps the loop below inside the Planets table. The planet numbers are then measured
        // against this lowered count too.
        Count = MaxPlanets;
    }

    // First record holding each number 1..Count; numbers outside are reported on their own.
    constexpr uint32_t Unused = UINT32_MAX;
    // One slot more than Count, so that a number indexes it directly; slot 0 stays unused. Record
    // indexes are below Count and so never equal the Unused mark.
    std::vector<uint32_t> FirstWithNumber(static_cast<size_t>(Count) + 1, Unused);

    for (uint32_t Record = 0; Record < Count; ++Record) {
        const TPlanetRecord& P = Planets[Record];
        // The range test comes first because the number is used as an index in the next branch.
        if (P.Number < 1 || static_cast<uint32_t>(P.Number) > Count) {
            Findings.Planet(Record, "number outside 1.." + std::to_string(Count) +
                                        ", the exchange files leave the planet out");
        } else if (FirstWithNumber[P.Number] != Unused) {
            // The first holder stays recorded: if records 1, 2 and 3 all have number 7, records 2
            // and 3 both point to record 1.
            Findings.Planet(Record, "number also used by record " +
                                        std::to_string(FirstWithNumber[P.Number]));
        } else {
            FirstWithNumber[P.Number] = Record;
        }

        // Race 0, a planet without an owner, is valid. The sign is tested before the cast to
        // unsigned.
        if (P.Race < 0 || static_cast<uint32_t>(P.Race) > RaceCount)
            Findings.Planet(Record, "race " + std::to_string(P.Race) + " outside 0.." +
                                        std::to_string(RaceCount));

        // Stays null without a template and for a type the template does not list, which
        // CheckValues takes as no known ranges.
        const TTypeRanges* Type = nullptr;
        if (HaveTemplate) {
            if (P.PType >= 0 && static_cast<size_t>(P.PType) < Types.size())
                Type = &Types[P.PType];
            else
                Findings.Planet(Record, "type " + std::to_string(P.PType) +
                                            " not in the template's type list (" +
                                            std::to_string(Types.size()) + " types)");
        }
        CheckValues(Findings, Record, Type);
        CheckName(Findings, Record);
    }
    return Lines;
}
