#pragma once
// The command-line tool's progress display: the plug-in's two text lines and a bar,
// redrawn in place on standard error. Only used when standard error is a terminal.
#include <cstdint>
#include <cstdio>
#include <string>

#include "generation/ProgressCallback.h"

class TTextProgressSink : public ProgressSink {
public:
    explicit TTextProgressSink(std::FILE* Stream = stderr) : Stream(Stream) {}
    ~TTextProgressSink() override { Close(); }

    void Show() override;
    void SetLine1(const std::string& Text) override;
    void SetLine2(const std::string& Text) override;
    void SetMaximum(int32_t Value) override;
    void SetPosition(int32_t Value) override;
    void Close() override;

    // True when standard error is a terminal.
    static bool StandardErrorIsTerminal();

private:
    int Percent() const;
    void Draw();

    std::FILE* Stream;
    std::string Line1, Line2;
    int32_t Maximum = 100;
    int32_t Position = 0;
    int DrawnPercent = -1;
    bool Drawn = false;
};
