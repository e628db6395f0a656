#pragma once
// Map files, Define.lst and templates hold 8-bit text in the Windows-1252 code page; the
// widgets, race files and the command line speak UTF-8. These functions convert at those
// edges and nowhere else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/rules/Errors.h"

// A text that cannot become Windows-1252: a character the code page lacks, or bytes that
// are not UTF-8. The message names the character and its place, e.g.
// "The character 'Ł' (U+0141) at position 3 has no Windows-1252 code".
class ECodePageError : public EOrvandelError {
public:
    ECodePageError(const std::string& Message, size_t Where, uint32_t Character)
        : EOrvandelError(Message), Position(Where), CodePoint(Character) {}
    size_t Position;    // 1-based character position in the UTF-8 text
    uint32_t CodePoint; // the refused character; for a bad byte, the byte itself
};

// The Unicode character of one Windows-1252 byte. The five codes the page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stay the C1 controls of the same number, so every byte
// survives a round trip.
char32_t Cp1252ToUnicode(unsigned char Byte);
// The Windows-1252 byte of a character, or -1 when the code page has none.
int UnicodeToCp1252(char32_t Character);

// 8-bit map text to UTF-8. Never fails.
std::string Cp1252ToUtf8(std::string_view Text);
// UTF-8 to 8-bit map text. Throws ECodePageError for a character Windows-1252 can't hold
// or for bytes that are not UTF-8.
std::string Utf8ToCp1252(std::string_view Text);
// The same without throwing: the text, or the message instead.
TResult<std::string> TryUtf8ToCp1252(std::string_view Text);
// The same, with Replacement in place of every character the code page can't hold (and of
// every byte that is not UTF-8). For display paths where refusing is no option.
std::string Utf8ToCp1252Lossy(std::string_view Text, char Replacement = '?');
