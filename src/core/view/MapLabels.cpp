/*
 * Decides which labels a map picture can carry and what a race is called. TLabelPlacer keeps
 * accepted boxes in Kept and lists their indexes in the grid cells they touch, so Place compares a
 * new box only with those in its own cells. Boxes placed earlier win.
 */
#include "core/view/MapLabels.h"

#include <algorithm>
#include <cmath>

bool RaceLabelsFit(uint32_t Races, double GalaxySize, double Scale, int32_t LabelWidth) {
    if (Races == 0 || !(Scale > 0) || !(GalaxySize > 0))
        return false;
    // Races are taken as an even square grid: 4 races in a galaxy of size 200 at scale 1 lie 100
    // pixels apart.
    const double Spacing = GalaxySize / std::sqrt(static_cast<double>(Races)) / Scale;
    return Spacing >= LabelWidth;
}

std::string RaceLabel(const TRaceList& List, int32_t Race) {
    // Race counts from 1, the list from 0.
    if (Race > 0 && Race <= List.Count()) {
        std::string Name = List.GetRaceName(Race - 1);
        if (!Name.empty())
            return Name;
    }
    return "Race " + std::to_string(Race);
}

TLabelPlacer::TLabelPlacer(int32_t AWidth, int32_t AHeight)
    : Width(std::max(AWidth, 0)), Height(std::max(AHeight, 0)),
      Columns((Width + CellSize - 1) / CellSize), Rows((Height + CellSize - 1) / CellSize),
      Cells(static_cast<size_t>(Columns) * Rows) {}

bool TLabelPlacer::Place(const TLabelBox& Box) {
    if (Box.Width <= 0 || Box.Height <= 0)
        return false;
    // The sums are 64-bit, since Left + Width could overflow int32_t.
    const int64_t Right = int64_t(Box.Left) + Box.Width; // exclusive
    const int64_t Bottom = int64_t(Box.Top) + Box.Height;
    if (Right <= 0 || Bottom <= 0 || Box.Left >= Width || Box.Top >= Height)
        return false;
    const int32_t C0 = std::max(Box.Left, 0) / CellSize;
    // Right is exclusive, so the last pixel is one less; clamping to Width keeps the cell index
    // inside the grid.
    const int32_t C1 = static_cast<int32_t>(std::min<int64_t>(Right, Width) - 1) / CellSize;
    const int32_t R0 = std::max(Box.Top, 0) / CellSize;
    const int32_t R1 = static_cast<int32_t>(std::min<int64_t>(Bottom, Height) - 1) / CellSize;
    for (int32_t R = R0; R <= R1; ++R)
        for (int32_t C = C0; C <= C1; ++C)
            for (uint32_t I : Cells[static_cast<size_t>(R) * Columns + C]) {
                // Boxes that merely touch do not clash: one covering pixels 0 to 9 leaves 10 free.
                const TLabelBox& O = Kept[I];
                if (Box.Left < int64_t(O.Left) + O.Width && O.Left < Right &&
                    Box.Top < int64_t(O.Top) + O.Height && O.Top < Bottom)
                    return false;
            }
    const uint32_t Index = static_cast<uint32_t>(Kept.size());
    Kept.push_back(Box);
    for (int32_t R = R0; R <= R1; ++R)
        for (int32_t C = C0; C <= C1; ++C)
            Cells[static_cast<size_t>(R) * Columns + C].push_back(Index);
    return true;
}
