#include "core/mapfiles/TextScanner.h"

bool TTextScanner::ReadLine(std::string_view& Line) {
    if (AtEnd()) {
        LastStart = Pos;
        return false;
    }
    Line = RestOfLine();
    return true;
}

std::string_view TTextScanner::RestOfLine() {
    const size_t start = Pos;
    LastStart = start;
    const size_t size = Text.size();
    size_t end = start;
    while (end < size && Text[end] != '\r' && Text[end] != '\n')
        ++end;
    Pos = end;
    if (Pos < size && Text[Pos] == '\r')
        ++Pos;
    if (Pos < size && Text[Pos] == '\n')
        ++Pos;
    return Text.substr(start, end - start);
}

bool TTextScanner::NextToken(std::string_view& Token) {
    const size_t size = Text.size();
    while (Pos < size && IsBlankOrControl(Text[Pos]))
        ++Pos;
    LastStart = Pos;
    if (Pos >= size)
        return false;
    const size_t start = Pos;
    while (Pos < size && !IsBlankOrControl(Text[Pos]))
        ++Pos;
    Token = Text.substr(start, Pos - start);
    return true;
}

uint32_t TTextScanner::LineNumber() const {
    // Counted only when asked for (after a failure): CR LF, CR and LF each end a line.
    uint32_t line = 1;
    const size_t end = LastStart < Text.size() ? LastStart : Text.size();
    for (size_t i = 0; i < end; ++i)
        if (Text[i] == '\n' || (Text[i] == '\r' && (i + 1 >= Text.size() || Text[i + 1] != '\n')))
            ++line;
    return line;
}

std::string_view NextWord(std::string_view& Text) {
    const size_t blank = Text.find(' ');
    std::string_view word;
    if (blank == std::string_view::npos) {
        word = Text;
        Text = {};
    } else {
        word = Text.substr(0, blank);
        Text.remove_prefix(blank + 1);
    }
    return word;
}
