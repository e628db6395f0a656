#pragma once
// The number syntax of every file and field, in one place: one grammar for real numbers
// with the rule of text fields and the rule of map file tokens, and the three integer rules
// side by side. Nothing here depends on the locale.
#include <cstdint>
#include <string_view>

// Real numbers: optional sign, digits with at most one separator (at least one digit in
// all), optional exponent (E or e, optional sign, digits). Any number of digits is read. A
// value too small to hold reads as 0 (keeping its sign); one too large is no number. The
// two rules differ only in what may separate and surround the number.
struct TRealSyntax {
    bool CommaSeparator = false; // "," separates as well as "."
    bool OuterBlanks = false;    // blanks may stand before and after the number
};
// Text fields and settings values (TextToReal): "." or ",", blanks around.
inline constexpr TRealSyntax FieldReal{true, true};
// Tokens of the map files: "." only, nothing around.
inline constexpr TRealSyntax FileReal{false, false};
// False when Text is no number by Syntax; Value is set only on success.
bool ScanReal(std::string_view Text, TRealSyntax Syntax, double& Value);
// ScanReal with the file rule.
bool ParseDotReal(std::string_view Token, double& Value);

// Integers. The three rules differ by design: text fields take hexadecimal numbers with a
// sign, map files only signed decimal ones, and the definitions files read hexadecimal as a
// 32-bit pattern (so that a colour $FFFFFFFF is -1). Value is set only on success.
//
// Field rule (TextToIntOrZero): leading blanks, optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X"; a value in the signed 32-bit range.
bool ScanFieldInteger(std::string_view Text, int32_t& Value);
// File rule (map files): optional sign and decimal digits, nothing else; false outside
// Low..High.
bool ParseInteger(std::string_view Token, int64_t Low, int64_t High, int64_t& Value);
bool ParseInt32(std::string_view Token, int32_t& Value);
// Settings rule (INI values): blanks and tabs around; "$", "0x" or "0X" and at most eight
// significant hexadecimal digits, read as a 32-bit pattern, without sign; otherwise an
// optional sign and decimal digits in the signed 32-bit range.
bool ScanSettingsInteger(std::string_view Text, int32_t& Value);
