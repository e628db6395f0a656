#pragma once
// The command-line tool's progress display: the plug-in's two text lines and a bar,
// redrawn in place on standard error. Only used when standard error is a terminal.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/generation/ProgressCallback.h"

class TTextProgressSink : public TProgressSink {
public:
    // Columns 0: the width of the terminal of Stream at each redraw (TerminalColumns).
    // Redraws come at most once per MinRedrawMilliseconds (about 20 a second), and only when
    // the drawn line changes; Close draws the last state before it ends the line.
    explicit TTextProgressSink(std::FILE* AStream = stderr, int AColumns = 0,
                               int AMinRedrawMilliseconds = 50)
        : Stream(AStream), Columns(AColumns), MinRedraw(AMinRedrawMilliseconds) {}
    ~TTextProgressSink() override { Close(); }

    void Show() override;
    void SetLine1(const std::string& Text) override;
    void SetLine2(const std::string& Text) override;
    void SetMaximum(int32_t Value) override;
    void SetPosition(int32_t Value) override;
    void Close() override;

    // True when standard error is a terminal.
    static bool StandardErrorIsTerminal();
    // The width of the terminal on the file descriptor Fd; else COLUMNS when it holds a
    // number above 0; else 80.
    static int TerminalColumns(int Fd);
    // The line drawn for the two texts and the percentage in Columns columns. The last
    // column stays empty so no terminal wraps. The first text (the phase) is cut only when
    // it does not fit alone; the second is cut first.
    static std::string Layout(const std::string& Line1, const std::string& Line2, int Percent,
                              int Columns);

    // The most of each text that is kept: more than any terminal line shows.
    static constexpr size_t MaxKeptText = 4096;

private:
    int Percent() const;
    void Changed(bool Force = false);
    void Draw();

    std::FILE* Stream;
    int Columns;
    std::chrono::milliseconds MinRedraw;
    std::string Line1, Line2;
    int32_t Maximum = 100;
    int32_t Position = 0;
    int DrawnPercent = -1;
    bool Drawn = false;
    bool Pending = false; // a change not drawn yet
    std::string DrawnLine;
    std::chrono::steady_clock::time_point LastDraw;
};
