#include "gui/painting/AnsiText.h"

namespace {

// Windows-1252 codes 0x80..0x9F; 0 marks the five unassigned codes (kept as the C1 control).
constexpr char16_t HighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QString FromAnsi(const std::string& Text) {
    QString Result;
    Result.reserve(static_cast<qsizetype>(Text.size()));
    for (unsigned char C : Text) {
        char16_t U = C;
        if (C >= 0x80 && C <= 0x9F && HighControls[C - 0x80] != 0)
            U = HighControls[C - 0x80];
        Result.append(QChar(U));
    }
    return Result;
}

std::string ToAnsi(const QString& Text) {
    std::string Result;
    Result.reserve(static_cast<size_t>(Text.size()));
    for (QChar Q : Text) {
        const char16_t U = Q.unicode();
        char C = '?';
        if (U < 0x80 || (U >= 0xA0 && U <= 0xFF)) {
            C = static_cast<char>(U);
        } else {
            for (int I = 0; I < 32; ++I)
                if (HighControls[I] == U || (HighControls[I] == 0 && U == 0x80 + I)) {
                    C = static_cast<char>(0x80 + I);
                    break;
                }
        }
        Result.push_back(C);
    }
    return Result;
}
