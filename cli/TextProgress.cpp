/*
 * Keeps one progress line up to date on a terminal by rewriting it in place after a carriage
 * return. The text and position setters store the new state and hand it to Changed, which either
 * draws at once or, too soon after the last redraw, leaves it pending. No timer picks up a pending
 * state: it waits for the next change or for Close. Draw lays out the line and writes it only when
 * it differs from the one on screen. Close ends the line and resets the drawing state, so the next
 * change starts a fresh line.
 */
#include "TextProgress.h"

#include <algorithm>
#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#define ORV_ISATTY _isatty
#define ORV_FILENO _fileno
#else
#include <sys/ioctl.h>
#include <unistd.h>
#define ORV_ISATTY isatty
#define ORV_FILENO fileno
#endif

namespace {
constexpr int BarWidth = 24;
constexpr int DefaultColumns = 80;
constexpr int LeastTextWidth = 12; // narrower terminals get the percentage without the bar
} // namespace

int TTextProgressSink::TerminalColumns(int Fd) {
#if !defined(_WIN32) && defined(TIOCGWINSZ)
    winsize Size{};
    if (ioctl(Fd, TIOCGWINSZ, &Size) == 0 && Size.ws_col > 0)
        return Size.ws_col;
#else
    (void)Fd;
#endif
    // Reached when the descriptor gives no width. The End checks refuse empty text and trailing
    // characters such as "80x", and a number too large for long comes back as LONG_MAX, which the
    // upper bound refuses.
    if (const char* Text = std::getenv("COLUMNS")) {
        char* End = nullptr;
        const long Value = std::strtol(Text, &End, 10);
        if (End != Text && *End == '\0' && Value > 0 && Value <= 10000)
            return static_cast<int>(Value);
    }
    return DefaultColumns;
}

std::string TTextProgressSink::Layout(const std::string& Line1, const std::string& Line2,
                                      int Percent, int Columns) {
    char Number[8];
    std::snprintf(Number, sizeof Number, "%3d%%", Percent);
    const int Room = std::max(Columns - 1, 0);
    // Percent has to be 0 to 100, as Percent() clamps it, or one of the two bar lengths below
    // would be negative. 50 gives 12 of the 24 cells and 99 gives 23, so the bar is full only at
    // 100.
    const int Filled = Percent * BarWidth / 100;
    std::string Tail =
        " [" + std::string(Filled, '#') + std::string(BarWidth - Filled, '.') + "] " + Number;
    // The full tail takes 32 columns. At 80 columns Room is 79 and 47 stay for the text; below 45
    // columns fewer than 12 would stay, so the bar goes and the tail shrinks to 5.
    if (Room - static_cast<int>(Tail.size()) < LeastTextWidth)
        Tail = std::string(" ") + Number;
    const size_t TextWidth = static_cast<size_t>(std::max(Room - static_cast<int>(Tail.size()), 0));

    std::string Text = Line1.substr(0, TextWidth);
    // The second text needs room for the separating space and at least one character of its own.
    if (!Line2.empty() && Text.size() + 1 < TextWidth) {
        if (!Text.empty())
            Text += ' ';
        Text.append(Line2, 0, TextWidth - Text.size()); // only what fits is copied
    }
    // Padding to the full width overwrites what a longer earlier text left on the screen.
    Text.resize(TextWidth, ' ');
    return Text + Tail;
}

bool TTextProgressSink::StandardErrorIsTerminal() {
    return ORV_ISATTY(ORV_FILENO(stderr)) != 0;
}

void TTextProgressSink::Show() {
    Changed(!Drawn);
}

void TTextProgressSink::SetLine1(const std::string& Text) {
    Line1.assign(Text, 0, std::min(Text.size(), MaxKeptText));
    Changed();
}

void TTextProgressSink::SetLine2(const std::string& Text) {
    Line2.assign(Text, 0, std::min(Text.size(), MaxKeptText));
    Changed();
}

void TTextProgressSink::SetMaximum(int32_t Value) {
    // Draws nothing by itself; the new maximum shows with the next change that redraws.
    Maximum = Value;
}

void TTextProgressSink::SetPosition(int32_t Value) {
    Position = Value;
    // Plug-ins report every planet; only a move of the shown percentage is a change.
    if (Percent() != DrawnPercent)
        Changed();
}

void TTextProgressSink::Close() {
    // A sink that has drawn nothing stays silent here, so closing it twice or without any output
    // adds no empty line.
    if (Pending && Drawn)
        Draw(); // the last state, however soon after the previous redraw
    if (!Drawn)
        return;
    std::fputc('\n', Stream);
    std::fflush(Stream);
    Drawn = false;
    Pending = false;
    DrawnPercent = -1;
    DrawnLine.clear();
}

int TTextProgressSink::Percent() const {
    if (Maximum <= 0)
        return 0;
    // Widened before multiplying: a position of 30,000,000 times 100 would overflow 32 bits.
    const int64_t P = int64_t{Position} * 100 / Maximum;
    return static_cast<int>(std::clamp<int64_t>(P, 0, 100));
}

void TTextProgressSink::Changed(bool Force) {
    Pending = true;
    // A plug-in may report thousands of times a second: the terminal gets about 20 redraws.
    if (!Force && Drawn && std::chrono::steady_clock::now() - LastDraw < MinRedraw)
        return;
    Draw();
}

void TTextProgressSink::Draw() {
    const int P = Percent();
    const int Width = Columns > 0 ? Columns : TerminalColumns(ORV_FILENO(Stream));
    std::string Line = Layout(Line1, Line2, P, Width);
    DrawnPercent = P;
    Pending = false;
    // Pending is already cleared at this point, since the screen shows the current state. LastDraw
    // keeps its old time, so a skipped redraw does not delay the next one.
    if (Drawn && Line == DrawnLine)
        return; // nothing on the screen would change
    std::fprintf(Stream, "\r%s", Line.c_str());
    std::fflush(Stream);
    DrawnLine = std::move(Line);
    LastDraw = std::chrono::steady_clock::now();
    Drawn = true;
}
