/*
 * Turns the rows of race figures into means, marks for the rows that stand out, and a one-line
 * text. FairnessOutliers does not compute means itself: the caller gets them from FairnessMeans
 * and passes them in, and both should see the same rows. The summary text takes its span from the
 * totals in TFairness but its mean from the rows. Nothing is kept between calls.
 */
#include "core/fairness/FairnessOutliers.h"

#include <charconv>
#include <cmath>

#include "core/fairness/Fairness.h"

namespace {

// Mean of the values the rows with a home world give (Has tells whether a row has one).
template <typename TValue, typename THas>
double MeanOf(const std::vector<TRaceFairness>& Races, TValue Value, THas Has) {
    double Sum = 0;
    size_t Count = 0;
    for (const TRaceFairness& Row : Races)
        if (Row.HasHome() && Has(Row)) {
            Sum += Value(Row);
            ++Count;
        }
    return Count == 0 ? 0 : Sum / static_cast<double>(Count);
}

bool Beyond(double Value, double Mean, double Limit) {
    // The limit itself is still inside: with a mean of 200 and a limit of 5, 210 passes and 211
    // (5.5 %) is beyond. The test for a zero mean keeps a negative limit from marking rows whose
    // deviation is reported as 0.
    return Mean != 0 && std::fabs(DeviationPercent(Value, Mean)) > Limit;
}

// Value with one decimal, '.' as the decimal point whatever the locale.
std::string OneDecimal(double Value) {
    char Text[64];
    const auto Result = std::to_chars(Text, Text + sizeof Text, Value, std::chars_format::fixed, 1);
    // to_chars writes no terminator, so the string ends at the returned pointer. A value such as
    // 1e70 does not fit the buffer in fixed notation and comes out as "0.0".
    return Result.ec == std::errc() ? std::string(Text, Result.ptr) : std::string("0.0");
}

} // namespace

TFairnessMeans FairnessMeans(const std::vector<TRaceFairness>& Races) {
    const auto Always = [](const TRaceFairness&) { return true; };
    TFairnessMeans Means;
    // A race without a rival holds -1, which must not enter the sum as if it were a distance.
    Means.NearestRival = MeanOf(
        Races, [](const TRaceFairness& Row) { return Row.NearestRival; },
        [](const TRaceFairness& Row) { return Row.NearestRival >= 0; });
    Means.VicinityResources = MeanOf(
        Races, [](const TRaceFairness& Row) { return Row.VicinityResources; }, Always);
    Means.TerritoryResources = MeanOf(
        Races, [](const TRaceFairness& Row) { return Row.TerritoryResources; }, Always);
    return Means;
}

double DeviationPercent(double Value, double Mean) {
    return Mean == 0 ? 0 : (Value - Mean) / Mean * 100;
}

std::vector<uint8_t> FairnessOutliers(const std::vector<TRaceFairness>& Races,
                                      const TFairnessMeans& Means, const TFairnessLimits& Limits) {
    std::vector<uint8_t> Marks(Races.size(), OutlierNone);
    for (size_t I = 0; I < Races.size(); ++I) {
        const TRaceFairness& Row = Races[I];
        // The skipped row keeps its OutlierNone entry, so the marks stay aligned with the race
        // numbers.
        if (!Row.HasHome())
            continue;
        uint8_t Mark = OutlierNone;
        if (Row.NearestRival >= 0 &&
            Beyond(Row.NearestRival, Means.NearestRival, Limits.NearestRival))
            Mark |= OutlierNearestRival;
        // The bits add up: with both means at 100 and a limit of 5, vicinity resources of 112 set
        // 2 and territory resources of 90 set 4, giving 6.
        if (Beyond(Row.VicinityResources, Means.VicinityResources, Limits.Resources))
            Mark |= OutlierVicinityResources;
        if (Beyond(Row.TerritoryResources, Means.TerritoryResources, Limits.Resources))
            Mark |= OutlierTerritoryResources;
        Marks[I] = Mark;
    }
    return Marks;
}

std::string FairnessSummaryText(const TFairness& Fairness) {
    const TFairnessSummary& Summary = Fairness.Summary();
    if (Summary.Races == 0)
        return "Fair: no home worlds";
    const double Mean = FairnessMeans(Fairness.Races()).TerritoryResources;
    // Territories with resources 900, 1000 and 1100 have a span of 200 and a mean of 1000, so 20
    // %.
    const double Percent = Mean == 0 ? 0 : Summary.TerritoryResourcesSpan / Mean * 100;
    const auto Planets = static_cast<long long>(std::llround(Summary.TerritoryPlanetsSpan));
    return "Fair: territory span " + std::to_string(Planets) +
           (Planets == 1 ? " planet, " : " planets, ") + OneDecimal(Percent) + " %";
}
