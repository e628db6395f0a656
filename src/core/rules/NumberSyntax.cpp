#include "core/rules/NumberSyntax.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

#include "core/rules/Common.h"

namespace {

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

// The digit loop of the integer rules: [First, Last) holds at least one digit of Base and
// nothing else, and their value is at most Limit (at most 2^63).
bool ReadDigits(const char* First, const char* Last, uint64_t Base, uint64_t Limit,
                uint64_t& Magnitude) {
    if (First == Last)
        return false;
    const uint64_t mostBeforeDigit = Limit / Base;
    uint64_t value = 0;
    for (const char* p = First; p < Last; ++p) {
        const int digit = Base == 16 ? HexDigitValue(*p) : (IsDigit(*p) ? *p - '0' : -1);
        if (digit < 0 || value > mostBeforeDigit)
            return false;
        value = value * Base + static_cast<uint64_t>(digit);
        if (value > Limit)
            return false;
    }
    Magnitude = value;
    return true;
}

// An optional sign at P (moved past it); true for "-".
bool ReadSign(const char*& P, const char* End) {
    if (P < End && (*P == '+' || *P == '-'))
        return *P++ == '-';
    return false;
}

// Signed decimal or hexadecimal digits as a signed 32-bit value.
bool SignedInt32(const char* First, const char* Last, uint64_t Base, bool Negative,
                 int32_t& Value) {
    constexpr uint64_t MostNegative = uint64_t(std::numeric_limits<int32_t>::max()) + 1;
    uint64_t magnitude = 0;
    if (!ReadDigits(First, Last, Base, MostNegative, magnitude))
        return false;
    if (!Negative && magnitude == MostNegative)
        return false;
    Value = Negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                     : static_cast<int32_t>(magnitude);
    return true;
}

} // namespace

bool ScanReal(std::string_view Text, TRealSyntax Syntax, double& Value) {
    const char* p = Text.data();
    const char* end = p + Text.size();
    if (Syntax.OuterBlanks) {
        while (p < end && *p == ' ')
            ++p;
        while (end > p && end[-1] == ' ')
            --end;
    }
    const bool negative = ReadSign(p, end);
    const char* number = p;
    const char* comma = nullptr;
    bool digits = false;
    bool separator = false;
    for (; p < end; ++p) {
        if (IsDigit(*p)) {
            digits = true;
        } else if ((*p == '.' || (*p == ',' && Syntax.CommaSeparator)) && !separator) {
            separator = true;
            if (*p == ',')
                comma = p;
        } else {
            break;
        }
    }
    if (!digits)
        return false;
    const char* mantissaEnd = p;
    int64_t exponent = 0; // saturated: beyond any double, only its sign still matters
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negativeExponent = ReadSign(p, end);
        const char* exponentDigits = p;
        for (; p < end && IsDigit(*p); ++p)
            if (exponent < 1000000000)
                exponent = exponent * 10 + (*p - '0');
        if (p == exponentDigits)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (p != end)
        return false;

    // The syntax is checked; from_chars does the correctly rounded conversion. It knows only
    // "." and takes no "+", hence the copy for a comma and the sign handled here.
    std::string copy;
    const char* first = number;
    const char* last = end;
    if (comma != nullptr) {
        copy.assign(number, end);
        copy[static_cast<size_t>(comma - number)] = '.';
        first = copy.data();
        last = first + copy.size();
    }
    double magnitude = 0;
    const auto result = std::from_chars(first, last, magnitude);
    if (result.ptr != last)
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        // The one range decision: the decimal position of the leading non-zero digit says
        // whether the value is too small (read as 0) or too large (no number).
        int64_t scale = exponent;
        bool leading = false, fraction = false;
        for (const char* q = number; q < mantissaEnd; ++q) {
            if (*q == '.' || *q == ',') {
                fraction = true;
            } else if (!leading && *q == '0') {
                if (fraction)
                    --scale;
            } else {
                leading = true;
                if (!fraction)
                    ++scale;
            }
        }
        if (scale > 0)
            return false;
        magnitude = 0;
    } else if (result.ec != std::errc()) {
        return false;
    }
    Value = negative ? -magnitude : magnitude;
    return true;
}

bool ParseDotReal(std::string_view Token, double& Value) {
    return ScanReal(Token, FileReal, Value);
}

bool ScanFieldInteger(std::string_view Text, int32_t& Value) {
    const char* p = Text.data();
    const char* end = p + Text.size();
    while (p < end && *p == ' ')
        ++p;
    const bool negative = ReadSign(p, end);
    uint64_t base = 10;
    if (p < end && (*p == '$' || *p == 'x' || *p == 'X')) {
        base = 16;
        ++p;
    } else if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    return SignedInt32(p, end, base, negative, Value);
}

bool ParseInteger(std::string_view Token, int64_t Low, int64_t High, int64_t& Value) {
    const char* p = Token.data();
    const char* end = p + Token.size();
    const bool negative = ReadSign(p, end);
    uint64_t magnitude = 0;
    if (!ReadDigits(p, end, 10, uint64_t(std::numeric_limits<int64_t>::max()), magnitude))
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

bool ScanSettingsInteger(std::string_view Text, int32_t& Value) {
    const char* p = Text.data();
    const char* end = p + Text.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    while (end > p && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    const char* hex = nullptr;
    if (p < end && *p == '$')
        hex = p + 1;
    else if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        hex = p + 2;
    if (hex != nullptr) {
        uint64_t pattern = 0;
        if (!ReadDigits(hex, end, 16, 0xFFFFFFFFu, pattern))
            return false;
        Value = static_cast<int32_t>(static_cast<uint32_t>(pattern));
        return true;
    }
    const bool negative = ReadSign(p, end);
    return SignedInt32(p, end, 10, negative, Value);
}
