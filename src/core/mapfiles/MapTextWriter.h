#pragma once
// Writing side of the map files: output is formatted without the locale into a buffer that
// is handed on in pieces to SaveFileSafely, which replaces the target only once it is
// complete.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/mapfiles/MapFileResult.h"
#include "core/rules/FileAccess.h"

// Decimal integers without the locale.
void AppendInteger(std::string& Out, int64_t Value);

inline constexpr std::string_view LineEnd = "\r\n";

// A writer's text, handed to Put in pieces: the writer appends to Text() and calls Spill()
// between lines; a piece goes once the buffer holds PieceBytes. Finish() hands on the rest.
// The pieces joined are the text, whatever their size.
class TTextPieces {
public:
    static constexpr size_t DefaultPieceBytes = size_t{1} << 16;

    explicit TTextPieces(const TDataPut& APut, size_t APieceBytes = DefaultPieceBytes)
        : Put(APut), PieceBytes(APieceBytes) {
        Buffer.reserve(std::min(PieceBytes, DefaultPieceBytes) + 4096);
    }
    std::string& Text() { return Buffer; }
    void Spill() {
        if (Buffer.size() >= PieceBytes)
            Finish();
    }
    void Finish() {
        if (!Buffer.empty())
            Put(Buffer);
        Buffer.clear();
    }

private:
    const TDataPut& Put;
    size_t PieceBytes;
    std::string Buffer;
};

// Writes a text into Out.
using TTextWriter = std::function<void(TTextPieces& Out)>;

// The writers' common ending: writes the text safely, in pieces; Written, or Failed with
// the file and the reason. The document's modified state is not touched: only the native
// map holds the whole map, so only its writer makes the map count as saved.
TMapSaveOutcome SaveMapText(const std::string& FileName, const TTextWriter& WriteText);

// The data writer that writes WriteText's text in pieces of PieceBytes.
TDataWriter TextDataWriter(const TTextWriter& WriteText,
                           size_t PieceBytes = TTextPieces::DefaultPieceBytes);
