#include "mapfiles/TextScanner.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

#include "map/Common.h"

bool TTextScanner::ReadLine(std::string_view& Line) {
    if (AtEnd()) {
        LastStart = Pos;
        return false;
    }
    Line = RestOfLine();
    return true;
}

std::string_view TTextScanner::RestOfLine() {
    const size_t start = Pos;
    LastStart = start;
    const size_t size = Text.size();
    size_t end = start;
    while (end < size && Text[end] != '\r' && Text[end] != '\n')
        ++end;
    Pos = end;
    if (Pos < size && Text[Pos] == '\r')
        ++Pos;
    if (Pos < size && Text[Pos] == '\n')
        ++Pos;
    return Text.substr(start, end - start);
}

bool TTextScanner::NextToken(std::string_view& Token) {
    const size_t size = Text.size();
    while (Pos < size && IsBlankOrControl(Text[Pos]))
        ++Pos;
    LastStart = Pos;
    if (Pos >= size)
        return false;
    const size_t start = Pos;
    while (Pos < size && !IsBlankOrControl(Text[Pos]))
        ++Pos;
    Token = Text.substr(start, Pos - start);
    return true;
}

uint32_t TTextScanner::LineNumber() const {
    // Counted only when asked for (after a failure): CR LF, CR and LF each end a line.
    uint32_t line = 1;
    const size_t end = LastStart < Text.size() ? LastStart : Text.size();
    for (size_t i = 0; i < end; ++i)
        if (Text[i] == '\n' || (Text[i] == '\r' && (i + 1 >= Text.size() || Text[i + 1] != '\n')))
            ++line;
    return line;
}

bool ParseInteger(std::string_view Token, int64_t Low, int64_t High, int64_t& Value) {
    const char* p = Token.data();
    const char* end = p + Token.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || *p < '0' || *p > '9')
        return false;
    uint64_t magnitude = 0;
    const auto result = std::from_chars(p, end, magnitude);
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    if (magnitude > uint64_t(std::numeric_limits<int64_t>::max()))
        return false;
    const int64_t value = negative ? -int64_t(magnitude) : int64_t(magnitude);
    if (value < Low || value > High)
        return false;
    Value = value;
    return true;
}

bool ParseInt32(std::string_view Token, int32_t& Value) {
    int64_t value = 0;
    if (!ParseInteger(Token, std::numeric_limits<int32_t>::min(),
                      std::numeric_limits<int32_t>::max(), value))
        return false;
    Value = static_cast<int32_t>(value);
    return true;
}

bool ParseDotReal(std::string_view Token, double& Value) {
    return ScanReal(Token, FileReal, Value);
}

std::string_view NextWord(std::string_view& Text) {
    const size_t blank = Text.find(' ');
    std::string_view word;
    if (blank == std::string_view::npos) {
        word = Text;
        Text = {};
    } else {
        word = Text.substr(0, blank);
        Text.remove_prefix(blank + 1);
    }
    return word;
}
