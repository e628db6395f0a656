#pragma once
// Reading side of the map files: the whole file is read into memory once and walked by a
// bounds-checked scanner. Its tokens are read by the file rules of map/NumberSyntax.h.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/rules/FileAccess.h"

// Blanks and control characters (every byte up to the blank) separate numbers and are
// trimmed off names.
inline bool IsBlankOrControl(char C) {
    return static_cast<unsigned char>(C) <= ' ';
}

class TTextScanner {
public:
    explicit TTextScanner(std::string_view AText) : Text(AText) {}

    bool AtEnd() const { return Pos >= Text.size(); }
    // The whole text's length in bytes.
    size_t Size() const { return Text.size(); }
    // The bytes not yet read.
    size_t Remaining() const { return Pos >= Text.size() ? 0 : Text.size() - Pos; }
    // Records for Count items of at least MinBytes each: no more than the rest of the text can
    // hold, so a damaged count doesn't make a reader fill a whole table for a short file.
    size_t RecordsFor(uint32_t Count, size_t MinBytes) const {
        return std::min<size_t>(Count, Remaining() / MinBytes + 1);
    }
    // The next line without its end (CR, LF or CR LF). False when no text is left.
    bool ReadLine(std::string_view& Line);
    // The rest of the current line, then moves past its end (empty at the end of text).
    std::string_view RestOfLine();
    // Skips blanks, control characters and line ends, then returns the run of characters up
    // to the next blank or control character. False when the text ends first.
    bool NextToken(std::string_view& Token);
    // The line (from 1) of the last line or token read, or of the end of the text when the
    // last read found nothing: the line a reader names when it refuses what it read.
    uint32_t LineNumber() const;

private:
    std::string_view Text;
    size_t Pos = 0;
    size_t LastStart = 0;
};

// Splits like FirstWord: the part before the first blank, removed with that one blank;
// the whole rest when there is no blank.
std::string_view NextWord(std::string_view& Text);
