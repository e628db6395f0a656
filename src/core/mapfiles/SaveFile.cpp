/*
 * Formats integers through a stack buffer that holds even the longest int64_t, 20 characters.
 */
#include "mapfiles/SaveFile.h"

#include <charconv>

void AppendInteger(std::string& Out, int64_t Value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), Value);
    Out.append(buffer, result.ptr);
}
