#pragma once
// The colours of the races when the map is coloured by race. A race is placed by its home
// world (its first one in table order; without one, its first planet). Races whose places
// are near each other get clearly different colours of a small palette: with races spread
// at random over the galaxy, as the generator deals them, neighbouring race numbers say
// nothing about neighbouring places, so the colours follow the places.
#include <array>
#include <cstdint>
#include <vector>

#include "OrvandelGenerator.h"

// The palette, colours in the layout 0x00BBGGRR of the definitions file: bright colours
// that stand out on a dark background and differ from each other in hue or lightness.
constexpr int RacePaletteSize = 12;
extern const std::array<int32_t, RacePaletteSize> RacePalette;

// How different two palette colours look: 0 for the same colour, larger for more different.
double PaletteDistance(int A, int B);

// The place of a race on the map.
struct TRaceAnchor {
    int32_t Race; // 1 .. MaxOwningRaces
    double X;
    double Y;
    bool operator==(const TRaceAnchor&) const = default;
};

// The places of the races of Table[0 .. Count): one anchor per race that has a planet, in
// race order. Planets without an owner or with a race number outside 1 .. MaxOwningRaces count
// for no race.
std::vector<TRaceAnchor> RaceAnchors(const TPlanetRecord* Table, uint32_t Count);

// The Neighbours nearest anchors of each anchor on the galaxy of side GalaxySide (a torus),
// as indexes into Anchors, and each anchor among the neighbours of its own neighbours.
std::vector<std::vector<uint32_t>> AnchorNeighbours(const std::vector<TRaceAnchor>& Anchors,
                                                    double GalaxySide, int Neighbours);

// Palette index of each anchor: the races are coloured in race order, each with the palette
// colour furthest from the colours its neighbours already have.
std::vector<uint8_t> AssignRaceColours(const std::vector<TRaceAnchor>& Anchors, double GalaxySide);

// The race colours of the map store's planets, computed again only when the places of the
// races have changed since the last Update (repaints of an unchanged map cost one pass over
// the table). When only a few races have moved, only those take new colours.
class TRaceColouring {
public:
    void Update(const TPlanetRecord* Table, uint32_t Count, double GalaxySide);
    // The colour (0x00BBGGRR) of race Race, or -1 for a race without planets or a number
    // outside 1 .. MaxOwningRaces.
    int32_t ColourOf(int32_t Race) const {
        return Race > 0 && static_cast<size_t>(Race) < ByRace.size() ? ByRace[Race] : -1;
    }
    // The number of races that have planets.
    uint32_t Races() const { return static_cast<uint32_t>(Anchors.size()); }

private:
    std::vector<TRaceAnchor> Anchors;
    std::vector<uint8_t> Colours; // palette index of each anchor
    double Side = -1;
    std::vector<int32_t> ByRace; // index: race number
};
