/*
 * Formats integers and passes a writer's text to the file save, turning a refusal or an exception
 * into a failed outcome.
 */
#include "core/mapfiles/MapTextWriter.h"

#include <charconv>
#include <exception>
#include <system_error>

void AppendInteger(std::string& Out, int64_t Value) {
    // The longest 64-bit value, the minimum, takes 20 characters, so the conversion always fits.
    char Buffer[24];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
    Out.append(Buffer, Result.ptr);
}

TDataWriter TextDataWriter(const TTextWriter& WriteText, size_t PieceBytes) {
    // WriteText is captured by reference and must outlive the returned writer.
    return [&WriteText, PieceBytes](const TDataPut& Put) {
        TTextPieces Out(Put, PieceBytes);
        WriteText(Out);
        Out.Finish();
    };
}

TMapSaveOutcome SaveMapText(const std::string& FileName, const TTextWriter& WriteText) {
    try {
        std::error_code Reason;
        if (SaveFileSafely(FileName, TextDataWriter(WriteText), &Reason))
            return {};
        return SaveFailure(FileName, Reason.message());
    } catch (const std::exception& Problem) {
        // Building the text can run out of memory: the save fails with the reason.
        return SaveFailure(FileName, Problem.what());
    }
}
