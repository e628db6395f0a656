/*
 * Checks a planet record against the limits of a galaxy and returns each broken rule as a field
 * and a ready text. PlanetProblems takes the planet types from the list its limits point to, which
 * ReadTypeRanges can build beforehand from a galaxy configuration. The check changes neither the
 * record nor the limits, while reading the ranges moves the configuration's selected type and then
 * puts it back.
 */
#include "core/check/PlanetRules.h"

#include <utility>

#include "core/map/MapStore.h"
#include "core/rules/Common.h"
#include "core/rules/GalaxyConfig.h"

namespace {

// Written so that NaN fails as well.
bool Within(double Value, double Low, double High) {
    // Both ends count as inside, and a range whose Low is above its High accepts nothing.
    return Value >= Low && Value <= High;
}

std::string Range(double Low, double High) {
    return RealToText(Low) + ".." + RealToText(High);
}

} // namespace

std::vector<TTypeRanges> ReadTypeRanges(TGalaxyConfig& Config) {
    // The loop moves the selection, so the index to return to must be taken first.
    const int32_t Current = Config.TypeIndex;
    std::vector<TTypeRanges> Ranges;
    for (int I = 0; I < Config.Types.Count(); ++I) {
        Config.SelectType(I);
        // A High of 0 marks a single value: Low 5 with High 0 becomes 5..5, where 5..0 would
        // refuse every value.
        const auto High = [](const TValueRange& R) { return R.High == 0 ? R.Low : R.High; };
        Ranges.push_back({Config.TypeName, Config.SizeRange.Low, High(Config.SizeRange),
                          Config.ResRange.Low, High(Config.ResRange)});
    }
    Config.SelectType(Current);
    return Ranges;
}

std::vector<TFieldProblem> PlanetProblems(const TPlanetRecord& P, const TPlanetLimits& Limits) {
    std::vector<TFieldProblem> Found;
    const auto Add = [&Found](TPlanetField Field, std::string Text) {
        Found.push_back({Field, std::move(Text)});
    };
    // Stays null when no types are given or PType is outside the list. Size and Res are then not
    // compared with a range, so an unknown type is reported once and not three times.
    const TTypeRanges* Type = nullptr;
    if (Limits.Types) {
        if (P.PType >= 0 && static_cast<size_t>(P.PType) < Limits.Types->size())
            Type = &(*Limits.Types)[static_cast<size_t>(P.PType)];
        else
            Add(TPlanetField::Type, "type " + std::to_string(P.PType) +
                                        " not in the template's type list (" +
                                        std::to_string(Limits.Types->size()) + " types)");
    }
    if (Trim(PlanetName(P)).empty())
        Add(TPlanetField::Name, "empty name");
    if (P.Race < 0 || P.Race > Limits.HighestRace)
        Add(TPlanetField::RaceNo,
            "race " + std::to_string(P.Race) + " outside 0.." + std::to_string(Limits.HighestRace));
    // Copies: the record is packed, so its doubles cannot be bound to references.
    const double X = P.X, Y = P.Y, Size = P.Size, Res = P.Res, Pop = P.Pop, Ind = P.Ind;
    if (!Within(X, 0, Limits.GalaxySize))
        Add(TPlanetField::X, "X " + RealToText(X) + " outside " + Range(0, Limits.GalaxySize));
    if (!Within(Y, 0, Limits.GalaxySize))
        Add(TPlanetField::Y, "Y " + RealToText(Y) + " outside " + Range(0, Limits.GalaxySize));
    const std::string OfType = " of type " + std::to_string(P.PType);
    if (Type && !Within(Size, Type->SizeLow, Type->SizeHigh))
        Add(TPlanetField::Size, "Size " + RealToText(Size) + " outside " +
                                    Range(Type->SizeLow, Type->SizeHigh) + OfType);
    if (Type && !Within(Res, Type->ResLow, Type->ResHigh))
        Add(TPlanetField::Res,
            "Res " + RealToText(Res) + " outside " + Range(Type->ResLow, Type->ResHigh) + OfType);
    // The upper bounds are the record's own values, even ones already reported: with Size 100, Pop
    // 120 and Ind 110 only Pop is reported. A NaN Size makes Pop fail too.
    if (!Within(Pop, 0, Size))
        Add(TPlanetField::Pop, "Pop " + RealToText(Pop) + " outside 0..Size " + RealToText(Size));
    if (!Within(Ind, 0, Pop))
        Add(TPlanetField::Ind, "Ind " + RealToText(Ind) + " outside 0..Pop " + RealToText(Pop));
    const std::pair<TPlanetField, double> NonNegative[] = {{TPlanetField::Col, double{P.Col}},
                                                           {TPlanetField::Cap, double{P.Cap}},
                                                           {TPlanetField::Mat, double{P.Mat}}};
    const char* const Names[] = {"Col", "Cap", "Mat"};
    // Entry K of Names labels entry K of NonNegative, so both must keep one order. The negated
    // test also catches NaN, which a plain "< 0" would let pass.
    for (size_t K = 0; K < 3; ++K)
        if (!(NonNegative[K].second >= 0))
            Add(NonNegative[K].first,
                std::string(Names[K]) + " " + RealToText(NonNegative[K].second) + " below 0");
    return Found;
}
