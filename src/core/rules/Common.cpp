#include "core/rules/Common.h"

#include <charconv>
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
    std::string field;
    bool inQuotes = false;
    bool pending = false; // a quote seen inside quotes: closing, unless another quote follows
    size_t i = 0;
    const size_t length = Text.size();
    while (i < length) {
        const char c = Text[i++];
        if (c == ' ') {
            if (pending) {
                inQuotes = false;
                pending = false;
            }
            if (inQuotes)
                field += c;
        } else if (c == '"') {
            if (!inQuotes) {
                inQuotes = true;
            } else if (pending) {
                field += '"';
                pending = false;
            } else {
                pending = true;
            }
        } else if (c == ',') {
            if (pending) {
                inQuotes = false;
                pending = false;
            }
            if (!inQuotes)
                break;
            field += c;
        } else {
            field += c;
            if (pending) {
                inQuotes = false;
                pending = false;
            }
        }
    }
    Text.erase(0, i);
    return field;
}

std::string FirstWord(std::string& Text) {
    const size_t blank = Text.find(' ');
    std::string word;
    if (blank == std::string::npos) {
        word.swap(Text);
    } else {
        word = Text.substr(0, blank);
        Text.erase(0, blank + 1);
    }
    return word;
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
    int32_t value = 0;
    if (!ScanFieldInteger(Text, value))
        RaiseNotInteger(Text);
    return value;
}

double TextToReal(const std::string& Text) {
    double value = 0;
    if (!ScanReal(Text, FieldReal, value))
        RaiseNotReal(Text);
    return value;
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
    const char* mark = static_cast<const char*>(std::memchr(Begin, 'e', End - Begin));
    D.Count = 0;
    D.Digits[D.Count++] = Begin[0];
    for (const char* p = Begin + 2; p < mark; ++p)
        D.Digits[D.Count++] = *p;
    int exponent10 = 0;
    std::from_chars(mark[1] == '+' ? mark + 2 : mark + 1, End, exponent10);
    D.Exponent = exponent10 + 1;
}

void RoundTo15Digits(double Magnitude, TDecimal& D) {
    // The shortest text that reads back as the same double has at most 17 digits.
    // Rounding it again at the 15th digit gives the correct rounding of the double itself,
    // except when the dropped digits are exactly one half: only then is the slower exact
    // conversion needed.
    char buffer[40];
    auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), Magnitude, std::chars_format::scientific);
    ReadScientific(buffer, result.ptr, D);
    if (D.Count > 15) {
        const bool exactHalf = D.Digits[15] == '5' && (D.Count == 16 || D.Digits[16] == '0');
        if (exactHalf) {
            result = std::to_chars(buffer, buffer + sizeof(buffer), Magnitude,
                                   std::chars_format::scientific, 14);
            ReadScientific(buffer, result.ptr, D);
        } else {
            const bool up = D.Digits[15] >= '5';
            D.Count = 15;
            if (up) {
                int i = 14;
                while (i >= 0 && D.Digits[i] == '9')
                    D.Digits[i--] = '0';
                if (i >= 0) {
                    ++D.Digits[i];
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
    static constexpr char largest[] = "179769313486231";
    if (D.Exponent == 309 && std::string_view(D.Digits, D.Count) > std::string_view(largest)) {
        std::memcpy(D.Digits, largest, 15);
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
    char text[48];
    char* p = text;
    if (Value < 0) {
        *p++ = '-';
        Value = -Value;
    }
    if (Value == std::numeric_limits<double>::infinity()) {
        std::memcpy(p, "INF", 3);
        Out.append(text, p + 3);
        return;
    }
    TDecimal d;
    RoundTo15Digits(Value, d);
    const int n = d.Count;
    const int e = d.Exponent;
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            *p++ = '0';
            *p++ = '.';
            for (int i = 0; i < -e; ++i)
                *p++ = '0';
            std::memcpy(p, d.Digits, n);
            p += n;
        } else if (n <= e) {
            std::memcpy(p, d.Digits, n);
            p += n;
            for (int i = n; i < e; ++i)
                *p++ = '0';
        } else {
            std::memcpy(p, d.Digits, e);
            p += e;
            *p++ = '.';
            std::memcpy(p, d.Digits + e, n - e);
            p += n - e;
        }
    } else {
        *p++ = d.Digits[0];
        if (n > 1) {
            *p++ = '.';
            std::memcpy(p, d.Digits + 1, n - 1);
            p += n - 1;
        }
        *p++ = 'E';
        p = std::to_chars(p, text + sizeof(text), e - 1).ptr;
    }
    Out.append(text, p);
}

std::string RealToText(double Value) {
    std::string text;
    AppendReal(text, Value);
    return text;
}

TValueRange ParseRange(const std::string& Text) {
    TValueRange range;
    if (Text.empty())
        return range;
    const size_t minus = Text.find('-');
    if (minus == std::string::npos) {
        range.Low = TextToRealOrZero(Text);
    } else if (minus == 0) {
        range.High = TextToRealOrZero(Text.substr(1));
    } else {
        range.Low = TextToRealOrZero(Text.substr(0, minus));
        range.High = TextToRealOrZero(Text.substr(minus + 1));
    }
    return range;
}

std::string_view TrimBlanks(std::string_view Text) {
    size_t begin = 0;
    size_t end = Text.size();
    while (begin < end && static_cast<unsigned char>(Text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(Text[end - 1]) <= ' ')
        --end;
    return Text.substr(begin, end - begin);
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
    std::string result = Text;
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::string LowerCase(const std::string& Text) {
    std::string result = Text;
    for (char& c : result)
        c = LowerChar(c);
    return result;
}

bool SameText(std::string_view A, std::string_view B) {
    if (A.size() != B.size())
        return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (LowerChar(A[i]) != LowerChar(B[i]))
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
    size_t at = Pattern.find("%s");
    if (at == std::string::npos)
        at = Pattern.find("%d");
    if (at == std::string::npos)
        return Pattern;
    return Pattern.substr(0, at) + Arg + Pattern.substr(at + 2);
}
