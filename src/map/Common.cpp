/*
 * Turns the text of fields and files into values and back. NextField and FirstWord cut the piece
 * they return off the front of the caller's string, so repeated calls walk through a line. Real
 * numbers are read through one shared parser and written by AppendReal, while malformed numbers
 * raise EConvertError. Letter case is handled for ASCII only, independent of the locale.
 */
#include "map/Common.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "map/Errors.h"

// Takes one comma-separated field and its comma off Text. Blanks outside quotes are dropped, even
// within a word, and a doubled quote inside quotes stands for one: from "x, ""y""",z the field is
// x, "y" and Text is left as z. An empty result can mean an empty field or the end of Text.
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
            // A comma inside quotes belongs to the field, so an unclosed quote takes in everything
            // to the end of Text.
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
    // i already stands past the comma, so the separator goes with the field.
    Text.erase(0, i);
    return field;
}

// Removes exactly one blank after the word, so two blanks in a row yield an empty word on the next
// call. Without a blank the whole text is the word and Text becomes empty.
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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Parses the real-number syntax shared by every text field: blanks, sign, digits with at
// most one "." or "," separator, optional exponent, blanks. False on anything else.
bool ParseReal(const std::string& Text, double& Value) {
    const char* p = Text.data();
    const char* end = p + Text.size();
    while (p < end && *p == ' ')
        ++p;
    while (end > p && end[-1] == ' ')
        --end;
    char buffer[512];
    size_t n = 0;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    int digits = 0;
    bool separator = false;
    // Copies the number into buffer with "." as separator, the only one from_chars accepts. A
    // second separator ends the loop and then fails the end check below, so "1,234.5" is rejected.
    for (; p < end; ++p) {
        if (IsDigit(*p)) {
            ++digits;
        } else if ((*p == '.' || *p == ',') && !separator) {
            separator = true;
        } else {
            break;
        }
        // Leaves room for the exponent mark, its sign and some digits, which are stored after this
        // loop.
        if (n >= sizeof(buffer) - 16)
            return false;
        buffer[n++] = *p == ',' ? '.' : *p;
    }
    if (digits == 0)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        buffer[n++] = 'e';
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            buffer[n++] = *p++;
        int exponentDigits = 0;
        for (; p < end && IsDigit(*p); ++p) {
            if (n >= sizeof(buffer) - 1)
                return false;
            buffer[n++] = *p;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (p != end)
        return false;
    double magnitude = 0;
    const auto result = std::from_chars(buffer, buffer + n, magnitude);
    if (result.ptr != buffer + n)
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to represent reads as zero; too large is no number we can hold.
        bool allZero = true;
        for (size_t i = 0; i < n && buffer[i] != 'e'; ++i)
            if (buffer[i] >= '1' && buffer[i] <= '9')
                allZero = false;
        // from_chars reports overflow and underflow with the same code, so the exponent's sign
        // decides: 1e-400 reads as zero, 1e400 is refused.
        const char* e = static_cast<const char*>(std::memchr(buffer, 'e', n));
        if (!allZero && !(e && e + 1 < buffer + n && e[1] == '-'))
            return false;
        magnitude = 0;
    }
    Value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

// Only an empty string counts as zero; blanks alone raise, as do trailing blanks. A sign may come
// before a hexadecimal prefix: "$1F", "x1F" and "0x1F" give 31, "-$10" gives -16.
int TextToIntOrZero(const std::string& Text) {
    if (Text.empty())
        return 0;
    size_t i = 0;
    while (i < Text.size() && Text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < Text.size() && (Text[i] == '+' || Text[i] == '-')) {
        negative = Text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < Text.size() && Text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < Text.size() && (Text[i] == 'x' || Text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < Text.size() && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= Text.size())
        RaiseNotInteger(Text);
    int64_t value = 0;
    for (; i < Text.size(); ++i) {
        const int digit = base == 16 ? HexDigit(Text[i]) : (IsDigit(Text[i]) ? Text[i] - '0' : -1);
        if (digit < 0)
            RaiseNotInteger(Text);
        value = value * base + digit;
        // Checked at each digit so that value cannot overflow 64 bits. One above the int maximum
        // is let through because -2147483648 needs it; the range check after the sign refuses it
        // when positive.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            RaiseNotInteger(Text);
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        RaiseNotInteger(Text);
    return static_cast<int>(value);
}

double TextToReal(const std::string& Text) {
    double value = 0;
    if (!ParseReal(Text, value))
        RaiseNotReal(Text);
    return value;
}

// Accepts an empty or all-blank field as zero, where TextToReal would raise; other malformed text
// still raises.
double TextToRealOrZero(const std::string& Text) {
    if (Text.find_first_not_of(' ') == std::string::npos)
        return 0;
    return TextToReal(Text);
}

void AppendReal(std::string& Out, double Value) {
    // Also catches negative zero, which is therefore written without a sign.
    if (Value == 0) {
        Out += '0';
        return;
    }
    if (Value != Value) {
        Out += "NAN";
        return;
    }
    if (Value < 0) {
        Out += '-';
        Value = -Value;
    }
    if (Value == std::numeric_limits<double>::infinity()) {
        Out += "INF";
        return;
    }
    // Correctly rounded to 15 significant digits. The shortest text that reads back as the
    // same double is that rounding whenever it has 15 digits or fewer (15 decimal digits
    // always survive a trip through a double), and it is the cheaper one to produce.
    char buffer[40];
    auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), Value, std::chars_format::scientific);
    const char* mark = static_cast<const char*>(std::memchr(buffer, 'e', result.ptr - buffer));
    // 0.1 + 0.2 needs 17 digits, 3.0000000000000004e-01, so it is redone with 14 decimals. Once
    // the trailing zeros are stripped below, it is written as 0.3.
    if (mark - buffer > 16) { // d.dddd... with more than 15 digits
        result = std::to_chars(buffer, buffer + sizeof(buffer), Value,
                               std::chars_format::scientific, 14);
        mark = static_cast<const char*>(std::memchr(buffer, 'e', result.ptr - buffer));
    }
    char digits[16];
    int n = 0;
    digits[n++] = buffer[0];
    for (const char* p = buffer + 2; p < mark; ++p)
        digits[n++] = *p;
    while (n > 1 && digits[n - 1] == '0')
        --n;
    int exponent10 = 0;
    // from_chars does not accept a leading plus sign, so it is skipped; a minus is parsed as part
    // of the number.
    std::from_chars(mark[1] == '+' ? mark + 2 : mark + 1, result.ptr, exponent10);
    const int e = exponent10 + 1; // magnitude = 0.d1d2...dn x 10^e
    // Rounding the largest doubles up to 15 digits passes the largest double, and such text
    // could never be read back: write the largest 15-digit value below it instead.
    static constexpr char largest[] = "179769313486231";
    // Both texts are digits after the same decimal point, so comparing them as text orders them by
    // value even when their lengths differ.
    if (e == 309 && std::string_view(digits, n) > std::string_view(largest)) {
        std::memcpy(digits, largest, 15);
        n = 15;
    }
    // Plain notation for these magnitudes, exponent form for the rest. 1234.5 has e = 4 and splits
    // after four digits; 0.00012 has e = -3 and gets three zeros after the point; 1e14 is padded
    // with zeros, while 1e15 has e = 16 and becomes 1E15.
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            Out += "0.";
            Out.append(static_cast<size_t>(-e), '0');
            Out.append(digits, n);
        } else if (n <= e) {
            Out.append(digits, n);
            Out.append(static_cast<size_t>(e - n), '0');
        } else {
            Out.append(digits, e);
            Out += '.';
            Out.append(digits + e, n - e);
        }
        return;
    }
    Out += digits[0];
    if (n > 1) {
        Out += '.';
        Out.append(digits + 1, n - 1);
    }
    Out += 'E';
    char exponent[8];
    const auto end = std::to_chars(exponent, exponent + sizeof(exponent), e - 1);
    Out.append(exponent, end.ptr);
}

std::string RealToText(double Value) {
    std::string text;
    AppendReal(text, Value);
    return text;
}

// "10-20" sets both bounds, "5" only Low and "-20" only High, so a leading minus never makes a
// negative low bound. "5-" sets High to 0, because the empty part reads as zero. A bound that is
// not set keeps its initial value from TValueRange.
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

std::string Trim(const std::string& Text) {
    size_t begin = 0;
    size_t end = Text.size();
    // Strips control characters as well as blanks. The unsigned cast matters: where char is
    // signed, bytes from 128 up would be negative and get trimmed too.
    while (begin < end && static_cast<unsigned char>(Text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(Text[end - 1]) <= ' ')
        --end;
    return Text.substr(begin, end - begin);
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
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

bool SameText(const std::string& A, const std::string& B) {
    // Folding ASCII letters never changes the length, so texts of different sizes cannot match.
    if (A.size() != B.size())
        return false;
    for (size_t i = 0; i < A.size(); ++i) {
        char a = A[i], b = B[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

// Replaces a single placeholder: the first "%s", or the first "%d" only if there is no "%s". Arg
// is inserted as it is and not searched again, so a percent sign in it does no harm.
std::string FormatMessage(const std::string& Pattern, const std::string& Arg) {
    size_t at = Pattern.find("%s");
    if (at == std::string::npos)
        at = Pattern.find("%d");
    if (at == std::string::npos)
        return Pattern;
    return Pattern.substr(0, at) + Arg + Pattern.substr(at + 2);
}
