#pragma once
// Writing side of the map files: output is built in one buffer, formatted without the
// locale, and handed to SaveFileSafely, which replaces the target only once it is complete.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/mapfiles/MapFileResult.h"
#include "core/rules/FileAccess.h"

// Decimal integers without the locale.
void AppendInteger(std::string& Out, int64_t Value);

inline constexpr std::string_view LineEnd = "\r\n";

// The writers' common ending: builds the text and writes it safely; Written, or Failed with
// the file and the reason. The document's modified state is not touched: only the native
// map holds the whole map, so only its writer makes the map count as saved.
TMapSaveOutcome SaveMapText(const std::string& FileName,
                            const std::function<std::string()>& BuildText);
