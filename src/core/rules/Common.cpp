#include "core/rules/Common.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "core/rules/Errors.h"
#include "core/rules/NumberSyntax.h"

std::string NextField(std::string& Text) {
    if (Text.empty())
        return {};
    if (Text[0] == ',') {
        Text.erase(0, 1);
        return {};
    }
    std::string Field;
    bool InQuotes = false;
    bool Pending = false; // a quote seen inside quotes: closing, unless another quote follows
    size_t I = 0;
    const size_t Length = Text.size();
    while (I < Length) {
        const char C = Text[I++];
        if (C == ' ') {
            if (Pending) {
                InQuotes = false;
                Pending = false;
            }
            if (InQuotes)
                Field += C;
        } else if (C == '"') {
            if (!InQuotes) {
                InQuotes = true;
            } else if (Pending) {
                Field += '"';
                Pending = false;
            } else {
                Pending = true;
            }
        } else if (C == ',') {
            if (Pending) {
                InQuotes = false;
                Pending = false;
            }
            if (!InQuotes)
                break;
            Field += C;
        } else {
            Field += C;
            if (Pending) {
                InQuotes = false;
                Pending = false;
            }
        }
    }
    Text.erase(0, I);
    return Field;
}

std::string FirstWord(std::string& Text) {
    const size_t Blank = Text.find(' ');
    std::string Word;
    if (Blank == std::string::npos) {
        Word.swap(Text);
    } else {
        Word = Text.substr(0, Blank);
        Text.erase(0, Blank + 1);
    }
    return Word;
}

namespace {

[[noreturn]] void RaiseNotInteger(const std::string& Text) {
    throw EConvertError(FormatMessage("'%s' is not a valid integer value", Text));
}

[[noreturn]] void RaiseNotReal(const std::string& Text) {
    throw EConvertError(FormatMessage("'%s' is not a valid floating point value", Text));
}

} // namespace

int TextToIntOrZero(const std::string& Text) {
    if (Text.empty())
        return 0;
    int32_t Value = 0;
    if (!ScanFieldInteger(Text, Value))
        RaiseNotInteger(Text);
    return Value;
}

double TextToReal(const std::string& Text) {
    double Value = 0;
    if (!ScanReal(Text, FieldReal, Value))
        RaiseNotReal(Text);
    return Value;
}

double TextToRealOrZero(const std::string& Text) {
    if (Text.find_first_not_of(' ') == std::string::npos)
        return 0;
    return TextToReal(Text);
}

namespace {

// Digits d1..dn (d1 not zero, no trailing zeros) and exponent e of a magnitude written as
// 0.d1d2...dn x 10^e, correctly rounded to 15 significant digits.
struct TDecimal {
    char Digits[20];
    int Count = 0;
    int Exponent = 0;
};

// Reads the digits and exponent of to_chars' scientific form d.ddde+XX.
void ReadScientific(const char* Begin, const char* End, TDecimal& D) {
    const char* Mark = static_cast<const char*>(std::memchr(Begin, 'e', End - Begin));
    D.Count = 0;
    D.Digits[D.Count++] = Begin[0];
    for (const char* P = Begin + 2; P < Mark; ++P)
        D.Digits[D.Count++] = *P;
    int Exponent10 = 0;
    std::from_chars(Mark[1] == '+' ? Mark + 2 : Mark + 1, End, Exponent10);
    D.Exponent = Exponent10 + 1;
}

constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// D := Digits x 10^-Shift, for 0 < Digits < 10^15.
void SetDecimal(uint64_t Digits, int Shift, TDecimal& D) {
    const auto Result = std::to_chars(D.Digits, D.Digits + sizeof D.Digits, Digits);
    D.Count = static_cast<int>(Result.ptr - D.Digits);
    D.Exponent = D.Count - Shift; // Digits x 10^-Shift = 0.d1..dCount x 10^(Count - Shift)
    while (D.Count > 1 && D.Digits[D.Count - 1] == '0')
        --D.Count;
}

// The rounding of Magnitude to 15 significant digits when the double is exactly what those
// digits read back as, which is true of every number a map file was read from (AppendReal
// writes whole numbers itself): with E digits before the point, R = Magnitude x 10^(15 - E) rounded
// is an integer below 10^15, and when R / 10^(15 - E) (correctly rounded, both exact) is Magnitude
// again, R's digits are the nearest 15-digit decimal (a double's spacing is under a fifth of that
// grid's). False otherwise, and for magnitudes outside [1e-7, 1e15).
bool RoundShortDecimal(double Magnitude, TDecimal& D) {
    if (!(Magnitude >= 1e-7 && Magnitude < 1e15))
        return false;
    // A bound a little off near a power of ten only costs the check below its success.
    int E = 15;
    double Bound = 1e14;
    while (E > -6 && Magnitude < Bound) {
        --E;
        Bound /= 10;
    }
    const int Shift = 15 - E; // 0 .. 21
    const double Scaled = std::nearbyint(Magnitude * PowersOfTen[Shift]);
    if (!(Scaled < 1e15) || Scaled / PowersOfTen[Shift] != Magnitude)
        return false;
    SetDecimal(static_cast<uint64_t>(Scaled), Shift, D);
    return true;
}

void RoundTo15Digits(double Magnitude, TDecimal& D) {
    if (RoundShortDecimal(Magnitude, D))
        return;
    // The shortest text that reads back as the same double has at most 17 digits.
    // Rounding it again at the 15th digit gives the correct rounding of the double itself,
    // except when the dropped digits are exactly one half: only then is the slower exact
    // conversion needed.
    char Buffer[40];
    auto Result =
        std::to_chars(Buffer, Buffer + sizeof(Buffer), Magnitude, std::chars_format::scientific);
    ReadScientific(Buffer, Result.ptr, D);
    if (D.Count > 15) {
        const bool ExactHalf = D.Digits[15] == '5' && (D.Count == 16 || D.Digits[16] == '0');
        if (ExactHalf) {
            Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Magnitude,
                                   std::chars_format::scientific, 14);
            ReadScientific(Buffer, Result.ptr, D);
        } else {
            const bool Up = D.Digits[15] >= '5';
            D.Count = 15;
            if (Up) {
                int I = 14;
                while (I >= 0 && D.Digits[I] == '9')
                    D.Digits[I--] = '0';
                if (I >= 0) {
                    ++D.Digits[I];
                } else { // 999...9 became 1000...0
                    D.Digits[0] = '1';
                    ++D.Exponent;
                }
            }
        }
    }
    while (D.Count > 1 && D.Digits[D.Count - 1] == '0')
        --D.Count;
    // Rounding the largest doubles up to 15 digits passes the largest double, and such text
    // could never be read back: write the largest 15-digit value below it instead.
    static constexpr char Largest[] = "179769313486231";
    if (D.Exponent == 309 && std::string_view(D.Digits, D.Count) > std::string_view(Largest)) {
        std::memcpy(D.Digits, Largest, 15);
        D.Count = 15;
    }
}

} // namespace

void AppendReal(std::string& Out, double Value) {
    if (Value == 0) {
        Out += '0';
        return;
    }
    if (Value != Value) {
        Out += "NAN";
        return;
    }
    // Composed in a local buffer and appended once: file writers call this per number.
    char Text[48];
    char* P = Text;
    const double Magnitude = Value < 0 ? -Value : Value;
    if (Magnitude < 1e15 && Magnitude == std::floor(Magnitude)) {
        // A whole number below 10^15 is written as its own digits.
        if (Value < 0)
            *P++ = '-';
        P = std::to_chars(P, Text + sizeof Text, static_cast<uint64_t>(Magnitude)).ptr;
        Out.append(Text, P);
        return;
    }
    if (Value < 0) {
        *P++ = '-';
        Value = -Value;
    }
    if (Value == std::numeric_limits<double>::infinity()) {
        std::memcpy(P, "INF", 3);
        Out.append(Text, P + 3);
        return;
    }
    TDecimal D;
    RoundTo15Digits(Value, D);
    const int N = D.Count;
    const int E = D.Exponent;
    if (E >= -3 && E <= 15) {
        if (E <= 0) {
            *P++ = '0';
            *P++ = '.';
            for (int I = 0; I < -E; ++I)
                *P++ = '0';
            std::memcpy(P, D.Digits, N);
            P += N;
        } else if (N <= E) {
            std::memcpy(P, D.Digits, N);
            P += N;
            for (int I = N; I < E; ++I)
                *P++ = '0';
        } else {
            std::memcpy(P, D.Digits, E);
            P += E;
            *P++ = '.';
            std::memcpy(P, D.Digits + E, N - E);
            P += N - E;
        }
    } else {
        *P++ = D.Digits[0];
        if (N > 1) {
            *P++ = '.';
            std::memcpy(P, D.Digits + 1, N - 1);
            P += N - 1;
        }
        *P++ = 'E';
        P = std::to_chars(P, Text + sizeof(Text), E - 1).ptr;
    }
    Out.append(Text, P);
}

std::string RealToText(double Value) {
    std::string Text;
    AppendReal(Text, Value);
    return Text;
}

TValueRange ParseRange(const std::string& Text) {
    TValueRange Range;
    if (Text.empty())
        return Range;
    const size_t Minus = Text.find('-');
    if (Minus == std::string::npos) {
        Range.Low = TextToRealOrZero(Text);
    } else if (Minus == 0) {
        Range.High = TextToRealOrZero(Text.substr(1));
    } else {
        Range.Low = TextToRealOrZero(Text.substr(0, Minus));
        Range.High = TextToRealOrZero(Text.substr(Minus + 1));
    }
    return Range;
}

std::string_view TrimBlanks(std::string_view Text) {
    size_t Begin = 0;
    size_t End = Text.size();
    while (Begin < End && static_cast<unsigned char>(Text[Begin]) <= ' ')
        ++Begin;
    while (End > Begin && static_cast<unsigned char>(Text[End - 1]) <= ' ')
        --End;
    return Text.substr(Begin, End - Begin);
}

std::string Trim(const std::string& Text) {
    return std::string(TrimBlanks(Text));
}

std::ptrdiff_t FirstControlCharacter(std::string_view Text) {
    for (size_t I = 0; I < Text.size(); ++I)
        if (static_cast<unsigned char>(Text[I]) < 0x20 || Text[I] == 0x7F)
            return static_cast<std::ptrdiff_t>(I);
    return -1;
}

std::string UpperCase(const std::string& Text) {
    std::string Result = Text;
    for (char& C : Result)
        if (C >= 'a' && C <= 'z')
            C = static_cast<char>(C - 'a' + 'A');
    return Result;
}

std::string LowerCase(const std::string& Text) {
    std::string Result = Text;
    for (char& C : Result)
        C = LowerChar(C);
    return Result;
}

bool SameText(std::string_view A, std::string_view B) {
    if (A.size() != B.size())
        return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (LowerChar(A[I]) != LowerChar(B[I]))
            return false;
    return true;
}

int HexDigitValue(char C) {
    if (C >= '0' && C <= '9')
        return C - '0';
    C = LowerChar(C);
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

std::string FormatMessage(const std::string& Pattern, const std::string& Arg) {
    size_t At = Pattern.find("%s");
    if (At == std::string::npos)
        At = Pattern.find("%d");
    if (At == std::string::npos)
        return Pattern;
    return Pattern.substr(0, At) + Arg + Pattern.substr(At + 2);
}
