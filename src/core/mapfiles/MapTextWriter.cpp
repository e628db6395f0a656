#include "core/mapfiles/MapTextWriter.h"

#include <charconv>
#include <exception>
#include <system_error>

void AppendInteger(std::string& Out, int64_t Value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), Value);
    Out.append(buffer, result.ptr);
}

bool WriteBuiltText(const std::string& FileName, const std::function<std::string()>& BuildText,
                    TMapFileError* Error) {
    try {
        std::error_code reason;
        if (SaveFileSafely(FileName, BuildText(), &reason))
            return true;
        SetMapFileError(Error, FileName, reason.message());
        return false;
    } catch (const std::exception& Problem) {
        SetMapFileError(Error, FileName, Problem.what());
        return false;
    }
}

TMapSaveResult SaveMapText(const std::string& FileName,
                           const std::function<std::string()>& BuildText, TMapFileError* Error) {
    if (!WriteBuiltText(FileName, BuildText, Error))
        return TMapSaveResult::Failed;
    return TMapSaveResult::Written;
}
