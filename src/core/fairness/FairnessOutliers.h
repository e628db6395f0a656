#pragma once
// Which races stand out from the others in the fairness figures, against limits the game
// master chooses: a race is an outlier in a figure when its value lies more than the limit
// (in percent of the mean over the races that have the figure) above or below that mean.
// Also the one-line summary the map window shows in its status bar.
#include <cstdint>
#include <string>
#include <vector>

class TFairness;
struct TRaceFairness;

// The limits in percent of the mean.
struct TFairnessLimits {
    double Resources = 5;     // vicinity and territory resources
    double NearestRival = 10; // distance to the nearest rival
    bool operator==(const TFairnessLimits&) const = default;
};

// The figures an outlier can stand out in, as bits.
enum TFairnessOutlier : uint8_t {
    OutlierNone = 0,
    OutlierNearestRival = 1,
    OutlierVicinityResources = 2,
    OutlierTerritoryResources = 4,
};

// The means over the races with a home world (the nearest rival over those that have one).
struct TFairnessMeans {
    double NearestRival = 0;
    double VicinityResources = 0;
    double TerritoryResources = 0;
};

TFairnessMeans FairnessMeans(const std::vector<TRaceFairness>& Races);

// How far Value lies from Mean, in percent of Mean (positive above it); 0 when Mean is 0.
double DeviationPercent(double Value, double Mean);

// The outlier bits of each race (index r - 1 for race r); a race without a home world has
// none, and neither has a figure whose mean is 0.
std::vector<uint8_t> FairnessOutliers(const std::vector<TRaceFairness>& Races,
                                      const TFairnessMeans& Means, const TFairnessLimits& Limits);

// "Fair: territory span 3 planets, 12.5 %": the territories' planet span and their
// resource span in percent of the mean territory resources (with a '.' for the decimal
// point); "Fair: no home worlds" while no race has one.
std::string FairnessSummaryText(const TFairness& Fairness);
