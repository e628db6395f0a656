#pragma once
// Texts of a map (names, game data) as orvandel-cli prints them: map files hold
// Windows-1252, the command line speaks UTF-8.
#include <string>

#include "core/rules/Cp1252.h"

inline std::string OutputText(const std::string& Text) {
    return Cp1252ToUtf8(Text);
}
