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

    bool operator==(const TPaintOptions&) const = default;
};
