#pragma once
// Texts of a map (names, game data) as orvandel-cli prints them.
#include <string>

// The map's text for standard output. Map files hold 8-bit text; printed as it is read.
inline std::string OutputText(const std::string& Text) {
    return Text;
}
