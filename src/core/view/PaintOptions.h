#pragma once
// How the map is drawn beyond the colours of the definitions file: plain data handed to the
// painter by the map window, the picture export and orvandel-cli render. The defaults draw
// the usual picture.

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

    bool operator==(const TPaintOptions&) const = default;
};
