#pragma once
// The race names drawn beside the home worlds when the map is coloured by race: whether
// they fit at a scale, what each says, and where they may go without covering each other.
#include <cstdint>
#include <string>
#include <vector>

#include "core/map/RaceList.h"

// True when Races races spread evenly over the galaxy of side GalaxySize lie at least
// LabelWidth pixels apart at Scale world units per pixel: zoomed in far enough that a name
// of usual length fits between two home worlds.
bool RaceLabelsFit(uint32_t Races, double GalaxySize, double Scale, int32_t LabelWidth);

// The name of race Race (line Race - 1 of List); "Race N" when the race has no line or its
// name is empty, so that every home world still says whose it is.
std::string RaceLabel(const TRaceList& List, int32_t Race);

struct TLabelBox {
    int32_t Left, Top, Width, Height;
};

// Takes labels one after another and keeps those that overlap no label kept before and
// show at least a part inside the picture.
class TLabelPlacer {
public:
    TLabelPlacer(int32_t Width, int32_t Height);
    bool Place(const TLabelBox& Box);

private:
    static constexpr int32_t CellSize = 64;
    int32_t Width, Height, Columns, Rows;
    std::vector<TLabelBox> Kept;
    std::vector<std::vector<uint32_t>> Cells; // indexes into Kept, by the cells they touch
};
