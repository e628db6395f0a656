#pragma once
// Writing side of the map files: output is built in one buffer, formatted without the
// locale, and handed to SaveFileSafely, which replaces the target only once it is complete.
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/FileAccess.h"

// Decimal integers without the locale.
void AppendInteger(std::string& Out, int64_t Value);

inline constexpr std::string_view LineEnd = "\r\n";
