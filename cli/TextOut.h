#pragma once
// Texts as orvandel-cli prints them: map files hold Windows-1252, the command line speaks
// UTF-8, and no text of a file reaches the terminal as a control sequence.
#include <string>
#include <string_view>

#include "core/rules/Cp1252.h"

// A map text (a name, a game datum) in UTF-8.
inline std::string OutputText(const std::string& Text) {
    return Cp1252ToUtf8(Text);
}

// Text ready for the terminal: every control character but the line feed that ends the
// output's lines (C0, DEL and the C1 controls U+0080..U+009F) written as JSON writes it
// in a string (\t, \r, \u001b, \u009b), so a name cannot move the cursor, retitle the
// window or start an escape sequence. No text of a map file holds a line feed: the files
// are read line by line. Applied by PrintOut and PrintError to all they print; JSON stays
// valid, as a raw C1 character inside a string becomes its escape.
inline std::string EscapeControls(std::string_view Text) {
    static const char Hex[] = "0123456789abcdef";
    std::string Out;
    Out.reserve(Text.size());
    const auto Escape = [&](unsigned Code) {
        switch (Code) {
        case '\b':
            Out += "\\b";
            return;
        case '\t':
            Out += "\\t";
            return;
        case '\f':
            Out += "\\f";
            return;
        case '\r':
            Out += "\\r";
            return;
        default:
            Out += "\\u00";
            Out += Hex[Code >> 4];
            Out += Hex[Code & 15];
        }
    };
    for (size_t I = 0; I < Text.size(); ++I) {
        const auto Byte = static_cast<unsigned char>(Text[I]);
        if ((Byte < 0x20 && Byte != '\n') || Byte == 0x7F) {
            Escape(Byte);
        } else if (Byte == 0xC2 && I + 1 < Text.size() &&
                   static_cast<unsigned char>(Text[I + 1]) >= 0x80 &&
                   static_cast<unsigned char>(Text[I + 1]) <= 0x9F) {
            Escape(static_cast<unsigned char>(Text[I + 1])); // U+0080..U+009F
            ++I;
        } else {
            Out += Text[I];
        }
    }
    return Out;
}
