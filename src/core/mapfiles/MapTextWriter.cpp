#include "core/mapfiles/MapTextWriter.h"

#include <charconv>
#include <exception>
#include <system_error>

void AppendInteger(std::string& Out, int64_t Value) {
    char Buffer[24];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
    Out.append(Buffer, Result.ptr);
}

TMapSaveOutcome SaveMapText(const std::string& FileName,
                            const std::function<std::string()>& BuildText) {
    try {
        std::error_code Reason;
        if (SaveFileSafely(FileName, BuildText(), &Reason))
            return {};
        return SaveFailure(FileName, Reason.message());
    } catch (const std::exception& Problem) {
        // Building the text can run out of memory: the save fails with the reason.
        return SaveFailure(FileName, Problem.what());
    }
}
