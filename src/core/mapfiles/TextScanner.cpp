#include "mapfiles/TextScanner.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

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
    const char* begin = Token.data();
    const char* end = begin + Token.size();
    const char* p = begin;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* mantissa = p;
    int digits = 0;
    bool point = false;
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9')
            ++digits;
        else if (*p == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char* exponent = p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        if (p == exponent)
            return false;
    }
    if (p != end)
        return false;
    // The syntax is checked above; from_chars does the correctly rounded conversion (it
    // takes no "+" of its own, hence the sign handled here).
    double magnitude = 0;
    const auto result = std::from_chars(mantissa, end, magnitude, std::chars_format::general);
    if (result.ptr != end)
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow (a negative exponent, or no non-zero digit before the point) reads as
        // zero; overflow is no number we can hold.
        bool wholePartZero = true;
        const char* q = mantissa;
        for (; q < end && *q != '.' && *q != 'e' && *q != 'E'; ++q)
            if (*q != '0')
                wholePartZero = false;
        const char* mark = q;
        while (mark < end && *mark != 'e' && *mark != 'E')
            ++mark;
        const bool negativeExponent = mark + 1 < end && mark[1] == '-';
        if (!(negativeExponent || (wholePartZero && mark == end)))
            return false;
        magnitude = 0;
    } else if (result.ec != std::errc()) {
        return false;
    }
    Value = negative ? -magnitude : magnitude;
    return true;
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
