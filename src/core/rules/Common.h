#pragma once
// Field, word and number syntax shared by every file of the system. Numbers in files
// always use "." as the decimal separator; nothing here depends on the locale.
#include <string>
#include <string_view>

struct TValueRange {
    double Low = 0;
    double High = 0; // 0 when the text names one value only
};

// Removes the first comma-separated field from Text and returns it (quotes group a field,
// blanks outside quotes are dropped, a doubled quote inside quotes stands for one).
std::string NextField(std::string& Text);
// Removes the part before the first blank (and that blank) from Text and returns it.
std::string FirstWord(std::string& Text);
// The field rule of integers (NumberSyntax.h): decimal or hexadecimal ("$", "x", "0x");
// empty text gives 0.
// Raises EConvertError "'%s' is not a valid integer value".
int TextToIntOrZero(const std::string& Text);
// The real-number grammar with the field rule (NumberSyntax.h): "." or "," separates,
// blanks around. Raises EConvertError "'%s' is not a valid floating point value".
double TextToReal(const std::string& Text);
// As TextToReal, but empty or blank text gives 0.
double TextToRealOrZero(const std::string& Text);
// General format, at most 15 significant digits, "." as decimal separator.
std::string RealToText(double Value);
// Appends RealToText(Value) to Out without building a temporary string (file writers).
void AppendReal(std::string& Out, double Value);
// Splits at the first minus sign into Low and High.
TValueRange ParseRange(const std::string& Text);

// Small text utilities used across the system.
std::string_view TrimBlanks(std::string_view Text); // blanks and control characters off both ends
std::string Trim(const std::string& Text);          // the same, as a string
// The position (from 0) of the first control character (below 32, or 127) in Text, or -1.
// A line break or other control character inside a value no map file can carry.
std::ptrdiff_t FirstControlCharacter(std::string_view Text);
std::string UpperCase(const std::string& Text); // ASCII letters only
std::string LowerCase(const std::string& Text);
bool SameText(std::string_view A, std::string_view B); // equal without regard to ASCII case
inline char LowerChar(char C) {
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}
int HexDigitValue(char C); // 0..15, or -1 for no hexadecimal digit
std::string FormatMessage(const std::string& Pattern, const std::string& Arg); // first %s / %d
