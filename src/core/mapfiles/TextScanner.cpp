/*
 * Walks a text held in memory with one position that the line and token readers share and only
 * move forward, so a line read after a token gives the rest of that token's line. Each read leaves
 * its start in LastStart, from which LineNumber works out the line.
 */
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
    const size_t Start = Pos;
    LastStart = Start;
    const size_t Size = Text.size();
    size_t End = Start;
    while (End < Size && Text[End] != '\r' && Text[End] != '\n')
        ++End;
    Pos = End;
    // CR LF goes as one line end, while LF CR counts as two, with an empty line between.
    if (Pos < Size && Text[Pos] == '\r')
        ++Pos;
    if (Pos < Size && Text[Pos] == '\n')
        ++Pos;
    return Text.substr(Start, End - Start);
}

bool TTextScanner::NextToken(std::string_view& Token) {
    const size_t Size = Text.size();
    while (Pos < Size && IsBlankOrControl(Text[Pos]))
        ++Pos;
    // Set after the skipping, so a token found lines further down is reported on its own line.
    LastStart = Pos;
    if (Pos >= Size)
        return false;
    const size_t Start = Pos;
    while (Pos < Size && !IsBlankOrControl(Text[Pos]))
        ++Pos;
    Token = Text.substr(Start, Pos - Start);
    return true;
}

uint32_t TTextScanner::LineNumber() const {
    // Counted only when asked for (after a failure): CR LF, CR and LF each end a line.
    uint32_t Line = 1;
    const size_t End = LastStart < Text.size() ? LastStart : Text.size();
    for (size_t I = 0; I < End; ++I)
        if (Text[I] == '\n' || (Text[I] == '\r' && (I + 1 >= Text.size() || Text[I + 1] != '\n')))
            ++Line;
    return Line;
}

std::string_view NextWord(std::string_view& Text) {
    const size_t Blank = Text.find(' ');
    std::string_view Word;
    if (Blank == std::string_view::npos) {
        Word = Text;
        Text = {};
    } else {
        Word = Text.substr(0, Blank);
        // Only one blank goes: "a  b" with two blanks gives "a", an empty word, then "b".
        Text.remove_prefix(Blank + 1);
    }
    return Word;
}
