#include "core/rules/NumberSyntax.h"

#include <charconv>
#include <cstdint>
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
    const uint64_t MostBeforeDigit = Limit / Base;
    uint64_t Value = 0;
    for (const char* P = First; P < Last; ++P) {
        const int Digit = Base == 16 ? HexDigitValue(*P) : (IsDigit(*P) ? *P - '0' : -1);
        if (Digit < 0 || Value > MostBeforeDigit)
            return false;
        Value = Value * Base + static_cast<uint64_t>(Digit);
        if (Value > Limit)
            return false;
    }
    Magnitude = Value;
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
    uint64_t Magnitude = 0;
    if (!ReadDigits(First, Last, Base, MostNegative, Magnitude))
        return false;
    if (!Negative && Magnitude == MostNegative)
        return false;
    Value = Negative ? static_cast<int32_t>(-static_cast<int64_t>(Magnitude))
                     : static_cast<int32_t>(Magnitude);
    return true;
}

// Powers of ten that doubles hold exactly.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The digits of a number without exponent, gathered while its syntax is checked: exact
// while they hold at most 15 significant digits and at most 22 after the separator, since
// the integer of the digits over an exact power of ten then gives the correctly rounded
// double.
struct TShortDecimal {
    uint64_t Digits = 0;
    int Significant = 0;
    int Decimals = 0;

    void Add(char Digit, bool Fraction) {
        Decimals += Fraction;
        if (Digits == 0 && Digit == '0')
            return; // a leading zero is no significant digit
        ++Significant;
        if (Significant <= 15)
            Digits = Digits * 10 + static_cast<uint64_t>(Digit - '0');
    }
    bool Exact() const { return Significant <= 15 && Decimals <= 22; }
    double Value() const { return static_cast<double>(Digits) / ExactPowersOfTen[Decimals]; }
};

} // namespace

bool ScanReal(std::string_view Text, TRealSyntax Syntax, double& Value) {
    const char* P = Text.data();
    const char* End = P + Text.size();
    if (Syntax.OuterBlanks) {
        while (P < End && *P == ' ')
            ++P;
        while (End > P && End[-1] == ' ')
            --End;
    }
    const bool Negative = ReadSign(P, End);
    const char* Number = P;
    const char* Comma = nullptr;
    bool Digits = false;
    bool Separator = false;
    TShortDecimal Short; // the digits as an integer while they are few enough
    for (; P < End; ++P) {
        if (IsDigit(*P)) {
            Digits = true;
            Short.Add(*P, Separator);
        } else if ((*P == '.' || (*P == ',' && Syntax.CommaSeparator)) && !Separator) {
            Separator = true;
            if (*P == ',')
                Comma = P;
        } else {
            break;
        }
    }
    if (!Digits)
        return false;
    const char* MantissaEnd = P;
    int64_t Exponent = 0; // saturated: beyond any double, only its sign still matters
    if (P < End && (*P == 'e' || *P == 'E')) {
        ++P;
        const bool NegativeExponent = ReadSign(P, End);
        const char* ExponentDigits = P;
        for (; P < End && IsDigit(*P); ++P)
            if (Exponent < 1000000000)
                Exponent = Exponent * 10 + (*P - '0');
        if (P == ExponentDigits)
            return false;
        if (NegativeExponent)
            Exponent = -Exponent;
    }
    if (P != End)
        return false;

    // Most numbers of a map file have at most 15 significant digits and no exponent: their
    // digits make an integer below 2^53 and the division by an exact power of ten is then
    // correctly rounded, which is what from_chars would give, at a fraction of its cost.
    if (MantissaEnd == End && Short.Exact()) {
        const double Fast = Short.Value();
        Value = Negative ? -Fast : Fast;
        return true;
    }

    // The syntax is checked; from_chars does the correctly rounded conversion. It knows only
    // "." and takes no "+", hence the copy for a comma and the sign handled here.
    std::string Copy;
    const char* First = Number;
    const char* Last = End;
    if (Comma != nullptr) {
        Copy.assign(Number, End);
        Copy[static_cast<size_t>(Comma - Number)] = '.';
        First = Copy.data();
        Last = First + Copy.size();
    }
    double Magnitude = 0;
    const auto Result = std::from_chars(First, Last, Magnitude);
    if (Result.ptr != Last)
        return false;
    if (Result.ec == std::errc::result_out_of_range) {
        // The one range decision: the decimal position of the leading non-zero digit says
        // whether the value is too small (read as 0) or too large (no number).
        int64_t Scale = Exponent;
        bool Leading = false, Fraction = false;
        for (const char* Q = Number; Q < MantissaEnd; ++Q) {
            if (*Q == '.' || *Q == ',') {
                Fraction = true;
            } else if (!Leading && *Q == '0') {
                if (Fraction)
                    --Scale;
            } else {
                Leading = true;
                if (!Fraction)
                    ++Scale;
            }
        }
        if (Scale > 0)
            return false;
        Magnitude = 0;
    } else if (Result.ec != std::errc()) {
        return false;
    }
    Value = Negative ? -Magnitude : Magnitude;
    return true;
}

bool ParseDotReal(std::string_view Token, double& Value) {
    return ScanReal(Token, FileReal, Value);
}

bool ScanFieldInteger(std::string_view Text, int32_t& Value) {
    const char* P = Text.data();
    const char* End = P + Text.size();
    while (P < End && *P == ' ')
        ++P;
    const bool Negative = ReadSign(P, End);
    uint64_t Base = 10;
    if (P < End && (*P == '$' || *P == 'x' || *P == 'X')) {
        Base = 16;
        ++P;
    } else if (End - P >= 2 && P[0] == '0' && (P[1] == 'x' || P[1] == 'X')) {
        Base = 16;
        P += 2;
    }
    return SignedInt32(P, End, Base, Negative, Value);
}

bool ParseInteger(std::string_view Token, int64_t Low, int64_t High, int64_t& Value) {
    const char* P = Token.data();
    const char* End = P + Token.size();
    const bool Negative = ReadSign(P, End);
    uint64_t Magnitude = 0;
    if (!ReadDigits(P, End, 10, uint64_t(std::numeric_limits<int64_t>::max()), Magnitude))
        return false;
    const int64_t Parsed = Negative ? -int64_t(Magnitude) : int64_t(Magnitude);
    if (Parsed < Low || Parsed > High)
        return false;
    Value = Parsed;
    return true;
}

bool ParseInt32(std::string_view Token, int32_t& Value) {
    int64_t Wide = 0;
    if (!ParseInteger(Token, std::numeric_limits<int32_t>::min(),
                      std::numeric_limits<int32_t>::max(), Wide))
        return false;
    Value = static_cast<int32_t>(Wide);
    return true;
}

bool ScanSettingsInteger(std::string_view Text, int32_t& Value) {
    const char* P = Text.data();
    const char* End = P + Text.size();
    while (P < End && (*P == ' ' || *P == '\t'))
        ++P;
    while (End > P && (End[-1] == ' ' || End[-1] == '\t'))
        --End;
    const char* Hex = nullptr;
    if (P < End && *P == '$')
        Hex = P + 1;
    else if (End - P > 2 && P[0] == '0' && (P[1] == 'x' || P[1] == 'X'))
        Hex = P + 2;
    if (Hex != nullptr) {
        uint64_t Pattern = 0;
        if (!ReadDigits(Hex, End, 16, 0xFFFFFFFFu, Pattern))
            return false;
        Value = static_cast<int32_t>(static_cast<uint32_t>(Pattern));
        return true;
    }
    const bool Negative = ReadSign(P, End);
    return SignedInt32(P, End, 10, Negative, Value);
}
