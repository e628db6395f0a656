#pragma once
// Writing side of the map files: output is built in one buffer and written in one go to a
// temporary file beside the target, which replaces the target only once it is complete.
#include <cstdint>
#include <string>
#include <string_view>

#include "generation/OrvandelGenerator.h"

// Writes Data to FileName through a temporary file in the same folder, renamed over
// FileName when everything was written. On failure FileName is left as it was, the
// temporary file is removed, and the result is false.
bool SaveFileSafely(const std::string& FileName, std::string_view Data);

// Decimal integers without the locale.
void AppendInteger(std::string& Out, int64_t Value);
// The stored characters of a planet's name (a length above 40 counts as 40).
std::string_view StoredPlanetName(const TPlanetRecord& Planet);
// Sets a planet's name, cut to 40 characters; the unused bytes are cleared.
void StorePlanetName(TPlanetRecord& Planet, std::string_view Name);

inline constexpr std::string_view LineEnd = "\r\n";
