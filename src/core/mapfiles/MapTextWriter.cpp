#include "core/mapfiles/MapTextWriter.h"

#include <charconv>
#include <exception>
#include <system_error>

void AppendInteger(std::string& Out, int64_t Value) {
    char Buffer[24];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
    Out.append(Buffer, Result.ptr);
}

bool WriteBuiltText(const std::string& FileName, const std::function<std::string()>& BuildText,
                    TMapFileError* Error) {
    try {
        std::error_code Reason;
        if (SaveFileSafely(FileName, BuildText(), &Reason))
            return true;
        SetMapFileError(Error, FileName, Reason.message());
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
