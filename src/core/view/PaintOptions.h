#pragma once
// How the map is drawn beyond the colours of the definitions file: plain data handed to the
// painter by the map window, the picture export and orvandel-cli render. The defaults draw
// the usual picture.
#include <cstdint>

#include "OrvandelGenerator.h"

struct TPaintOptions {
    // Each race's planets in the race's own colour, planets without an owner dimmed, home
    // worlds drawn after all other planets and larger, and, when they fit, the race names
    // beside the home worlds.
    bool ColourByRace = false;
    // Antialiased planet edges, lines and names.
    bool Smooth = false;
    // A ring in the selected colour around each selected planet, so that the selection
    // stands out from marks of a similar colour at any zoom (the map window draws them;
    // pictures for files don't).
    bool SelectionRings = false;
    // The planets' names (their numbers when they have none) beside them, once zoomed in far
    // enough that a short name fits between neighbouring planets (the map window).
    bool PlanetNames = false;
    // Selected planets in the selected colour (the overview of the whole galaxy leaves them).
    bool MarkSelected = true;
    // The view filters: planets without an owner left out; only the planets of race OnlyRace
    // (and those without an owner, unless left out) when it is above 0. Selected planets are
    // always drawn, so that what an edit changes stays in sight.
    bool HideUnowned = false;
    int32_t OnlyRace = 0;

    bool operator==(const TPaintOptions&) const = default;
};

// Whether the filters of Options let planet P be drawn.
inline bool PlanetShown(const TPlanetRecord& P, const TPaintOptions& Options) {
    if (P.Selected != 0 && Options.MarkSelected)
        return true;
    if (P.Race == 0)
        return !Options.HideUnowned;
    return Options.OnlyRace <= 0 || P.Race == Options.OnlyRace;
}
