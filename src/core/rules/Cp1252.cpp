/*
 * Converts text between Windows-1252 and UTF-8 by way of code points, using one constant table for
 * the 32 codes where the page departs from Latin-1. Going to UTF-8, a byte is looked up and then
 * encoded, and nothing can be refused. Going back, a shared loop decodes a character, looks up its
 * byte and stops at the first refusal unless a replacement is given. The public functions differ
 * in how they report that refusal: by exception, by result or by substitution.
 */
#include "core/rules/Cp1252.h"

#include <cstdio>

namespace {

// Windows-1252 codes 0x80..0x9F; 0 marks the five unassigned codes (kept as the C1 control).
constexpr char16_t HighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// C is not checked for surrogates or the upper limit; that is left to the caller.
void AppendUtf8(std::string& Out, char32_t C) {
    if (C < 0x80) {
        Out.push_back(static_cast<char>(C));
    } else if (C < 0x800) {
        Out.push_back(static_cast<char>(0xC0 | (C >> 6)));
        Out.push_back(static_cast<char>(0x80 | (C & 0x3F)));
    } else if (C < 0x10000) {
        // The euro sign 0x20AC becomes E2 82 AC: its top 4 bits, then two groups of 6.
        Out.push_back(static_cast<char>(0xE0 | (C >> 12)));
        Out.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | (C & 0x3F)));
    } else {
        Out.push_back(static_cast<char>(0xF0 | (C >> 18)));
        Out.push_back(static_cast<char>(0x80 | ((C >> 12) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | (C & 0x3F)));
    }
}

// Decodes one UTF-8 character at Text[Pos]; returns its length, or 0 for an invalid
// sequence (overlong forms, surrogates and values past U+10FFFF included).
size_t DecodeUtf8(std::string_view Text, size_t Pos, char32_t& C) {
    // Pos must lie inside Text. Unsigned, because a negative char would pass the ASCII test below.
    const auto B0 = static_cast<unsigned char>(Text[Pos]);
    size_t Len;
    char32_t Min;
    if (B0 < 0x80) {
        C = B0;
        return 1;
    } else if ((B0 & 0xE0) == 0xC0) {
        Len = 2, C = B0 & 0x1F, Min = 0x80;
    } else if ((B0 & 0xF0) == 0xE0) {
        Len = 3, C = B0 & 0x0F, Min = 0x800;
    } else if ((B0 & 0xF8) == 0xF0) {
        Len = 4, C = B0 & 0x07, Min = 0x10000;
    } else {
        // A continuation byte or 0xF8 and above cannot start a character.
        return 0;
    }
    // Checked before the loop, so a sequence cut off by the end of Text is refused without reading
    // past it.
    if (Pos + Len > Text.size())
        return 0;
    for (size_t I = 1; I < Len; ++I) {
        const auto B = static_cast<unsigned char>(Text[Pos + I]);
        if ((B & 0xC0) != 0x80)
            return 0;
        C = (C << 6) | (B & 0x3F);
    }
    // Min catches overlong forms: C0 80 decodes to 0, below 0x80. C already holds a value when 0
    // is returned, so callers must test the length first.
    if (C < Min || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
        return 0;
    return Len;
}

std::string CodePointName(char32_t C) {
    char Buffer[16];
    std::snprintf(Buffer, sizeof Buffer, "U+%04X", static_cast<unsigned>(C));
    return Buffer;
}

// Converts; on the first refusal fills Error/Position/CodePoint and returns false, unless
// Replacement is given, which then stands in for the refused character.
bool Convert(std::string_view Text, std::string& Result, const char* Replacement,
             std::string* Error, size_t* Position, uint32_t* CodePoint) {
    Result.clear();
    // Enough for the whole result, since every pass consumes at least one byte and appends at most
    // one.
    Result.reserve(Text.size());
    size_t Pos = 0;
    size_t Character = 0;
    while (Pos < Text.size()) {
        // Counted before decoding, so positions start at 1 and count characters rather than bytes.
        ++Character;
        const auto B0 = static_cast<unsigned char>(Text[Pos]);
        if (B0 < 0x80) { // the common case first
            Result.push_back(static_cast<char>(B0));
            ++Pos;
            continue;
        }
        char32_t C = 0;
        const size_t Len = DecodeUtf8(Text, Pos, C);
        if (Len == 0) {
            if (Replacement) {
                Result.push_back(*Replacement);
                // Only one byte is skipped, so decoding resumes at the next one: a trailing E2 82
                // gives two replacements.
                ++Pos;
                continue;
            }
            // Without Replacement, the three output pointers must not be null.
            char Buffer[16];
            std::snprintf(Buffer, sizeof Buffer, "0x%02X", static_cast<unsigned>(B0));
            *Error = "The byte " + std::string(Buffer) + " at position " +
                     std::to_string(Character) + " is not UTF-8 text";
            *Position = Character;
            *CodePoint = B0;
            return false;
        }
        const int Code = UnicodeToCp1252(C);
        if (Code < 0) {
            if (Replacement) {
                Result.push_back(*Replacement);
                // Here the whole character is skipped, so it gives one replacement whatever its
                // length.
                Pos += Len;
                continue;
            }
            *Error = "The character '" + std::string(Text.substr(Pos, Len)) + "' (" +
                     CodePointName(C) + ") at position " + std::to_string(Character) +
                     " has no Windows-1252 code";
            *Position = Character;
            *CodePoint = C;
            return false;
        }
        Result.push_back(static_cast<char>(Code));
        Pos += Len;
    }
    return true;
}

} // namespace

char32_t Cp1252ToUnicode(unsigned char Byte) {
    if (Byte >= 0x80 && Byte <= 0x9F && HighControls[Byte - 0x80] != 0)
        return HighControls[Byte - 0x80];
    return Byte;
}

int UnicodeToCp1252(char32_t C) {
    // These ranges have equal numbers in both sets. Returning here also keeps NUL from matching a
    // 0 entry in the table.
    if (C < 0x80 || (C >= 0xA0 && C <= 0xFF))
        return static_cast<int>(C);
    // U+20AC matches entry 0 and gives 0x80; U+0081 matches the unassigned entry 1 and gives 0x81.
    // U+0080 matches nothing, as its code belongs to the euro sign.
    for (int I = 0; I < 32; ++I)
        if (HighControls[I] == C || (HighControls[I] == 0 && C == char32_t(0x80 + I)))
            return 0x80 + I;
    return -1;
}

std::string Cp1252ToUtf8(std::string_view Text) {
    std::string Result;
    // The extra eighth is a guess; the string grows if many characters need two or three bytes.
    Result.reserve(Text.size() + Text.size() / 8);
    for (char Ch : Text) {
        const auto B = static_cast<unsigned char>(Ch);
        if (B < 0x80)
            Result.push_back(Ch);
        else
            AppendUtf8(Result, Cp1252ToUnicode(B));
    }
    return Result;
}

std::string Utf8ToCp1252(std::string_view Text) {
    std::string Result, Error;
    size_t Position = 0;
    uint32_t CodePoint = 0;
    if (!Convert(Text, Result, nullptr, &Error, &Position, &CodePoint))
        throw ECodePageError(Error, Position, CodePoint);
    return Result;
}

TResult<std::string> TryUtf8ToCp1252(std::string_view Text) {
    std::string Result, Error;
    size_t Position = 0;
    uint32_t CodePoint = 0;
    if (!Convert(Text, Result, nullptr, &Error, &Position, &CodePoint))
        return Failure(std::move(Error));
    return Result;
}

std::string Utf8ToCp1252Lossy(std::string_view Text, char Replacement) {
    std::string Result;
    // The result can be ignored and the pointers left null, because with a replacement Convert
    // reaches no refusal.
    Convert(Text, Result, &Replacement, nullptr, nullptr, nullptr);
    return Result;
}
