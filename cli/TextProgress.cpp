#include "TextProgress.h"

#include <algorithm>

#ifdef _WIN32
#include <io.h>
#define ORV_ISATTY _isatty
#define ORV_FILENO _fileno
#else
#include <unistd.h>
#define ORV_ISATTY isatty
#define ORV_FILENO fileno
#endif

namespace {
constexpr int BarWidth = 24;
constexpr size_t TextWidth = 46; // keeps the whole line within 80 columns
} // namespace

bool TTextProgressSink::StandardErrorIsTerminal() {
    return ORV_ISATTY(ORV_FILENO(stderr)) != 0;
}

void TTextProgressSink::Show() {
    Draw();
}

void TTextProgressSink::SetLine1(const std::string& Text) {
    Line1 = Text;
    Draw();
}

void TTextProgressSink::SetLine2(const std::string& Text) {
    Line2 = Text;
    Draw();
}

void TTextProgressSink::SetMaximum(int32_t Value) {
    Maximum = Value;
}

void TTextProgressSink::SetPosition(int32_t Value) {
    Position = Value;
    // Plug-ins report every planet; redraw only when the shown percentage moves.
    if (Percent() != DrawnPercent)
        Draw();
}

void TTextProgressSink::Close() {
    if (!Drawn)
        return;
    std::fputc('\n', Stream);
    std::fflush(Stream);
    Drawn = false;
    DrawnPercent = -1;
}

int TTextProgressSink::Percent() const {
    if (Maximum <= 0)
        return 0;
    const int64_t P = int64_t{Position} * 100 / Maximum;
    return static_cast<int>(std::clamp<int64_t>(P, 0, 100));
}

void TTextProgressSink::Draw() {
    std::string Text = Line1;
    if (!Line2.empty())
        Text += (Text.empty() ? "" : " ") + Line2;
    if (Text.size() > TextWidth)
        Text.resize(TextWidth);
    Text.resize(TextWidth, ' ');
    const int P = Percent();
    const int Filled = P * BarWidth / 100;
    std::string Bar = "[" + std::string(Filled, '#') + std::string(BarWidth - Filled, '.') + "]";
    std::fprintf(Stream, "\r%s %s %3d%%", Text.c_str(), Bar.c_str(), P);
    std::fflush(Stream);
    DrawnPercent = P;
    Drawn = true;
}
