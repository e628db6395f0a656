// The text progress bar the tool draws on a terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TextProgress.h"

namespace {

std::string Drawn(std::FILE* File) {
    std::fflush(File);
    std::rewind(File);
    std::string Text;
    for (int C; (C = std::fgetc(File)) != EOF;)
        Text += static_cast<char>(C);
    return Text;
}

TEST(TextProgress, RedrawsOnlyWhenThePercentageMoves) {
    std::FILE* File = std::tmpfile();
    ASSERT_NE(File, nullptr);
    {
        TTextProgressSink Sink(File, 0, 0); // no pause between redraws
        Sink.Show();
        Sink.SetLine1("Placing planets");
        Sink.SetMaximum(1000);
        for (int I = 0; I <= 1000; ++I)
            Sink.SetPosition(I);
        Sink.SetPosition(5000); // beyond the maximum: a full bar
        Sink.Close();
    }
    const std::string Text = Drawn(File);
    std::fclose(File);
    size_t Redraws = 0;
    for (char C : Text)
        Redraws += C == '\r';
    EXPECT_EQ(Redraws, 2u + 100u); // Show and line 1 at 0 %, then 1 .. 100 %
    EXPECT_NE(Text.find("Placing planets"), std::string::npos);
    EXPECT_NE(Text.find("[" + std::string(24, '#') + "] 100%"), std::string::npos);
    EXPECT_EQ(Text.back(), '\n');
    EXPECT_EQ(Text.find('\n'), Text.size() - 1) << "one line, closed once";
}

// A hostile plug-in sent a long, changing second text at every call: each call copied the
// whole text and redrew. Now the terminal gets about 20 redraws a second, only of what
// changed, and the last state is drawn at Close.
TEST(TextProgress, RedrawsAtMostAboutTwentyTimesASecond) {
    std::FILE* File = std::tmpfile();
    ASSERT_NE(File, nullptr);
    const std::string Long(1 << 20, 'x');
    std::chrono::steady_clock::time_point Start;
    std::chrono::steady_clock::duration Elapsed{};
    {
        TTextProgressSink Sink(File, 80);
        Sink.Show();
        Sink.SetLine1("Placing planets");
        Sink.SetMaximum(100000);
        Start = std::chrono::steady_clock::now();
        for (int I = 0; I < 100000; ++I) {
            Sink.SetPosition(I);
            if (I % 1000 == 0)
                Sink.SetLine2(Long + std::to_string(I));
            Sink.SetLine1("Placing planets"); // the same text again: no change
        }
        Sink.SetLine2("done");
        Elapsed = std::chrono::steady_clock::now() - Start;
        Sink.Close();
    }
    const std::string Text = Drawn(File);
    std::fclose(File);
    size_t Redraws = 0;
    for (char C : Text)
        Redraws += C == '\r';
    // At most one redraw per 50 ms of the loop, besides the first and the last; a slow
    // build (the sanitizers) only makes the loop longer.
    const auto Allowed =
        3 + static_cast<size_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed).count() / 50);
    EXPECT_LE(Redraws, Allowed) << "a loop of a few milliseconds gets a few redraws";
    EXPECT_NE(Text.find("Placing planets done"), std::string::npos) << "the last state";
    EXPECT_EQ(Text.back(), '\n');
}

struct TLayoutCase {
    int Columns;
    std::string Line1, Line2;
    std::string Expected;
};

TEST(TextProgress, LayoutFillsTheWidthAndCutsTheDetailBeforeThePhase) {
    const std::string Bar50 = " [############............]  50%"; // 32 characters
    const std::vector<TLayoutCase> Cases = {
        // Wide: both texts whole, padded so the bar ends one column before the edge.
        {60, "Placing planets", "race 3", "Placing planets race 3" + std::string(5, ' ') + Bar50},
        // The detail is cut first; the phase stays whole.
        {50, "Placing planets", "race 3 of 10", "Placing planets r" + Bar50},
        {48, "Placing planets", "race 3", "Placing planets" + Bar50},
        // A phase that fits alone is never cut, even with no room for the detail.
        {49, "Placing planets", "race 3", "Placing planets " + Bar50},
        // Narrow: the bar goes before the phase is cut.
        {40, "Placing planets", "race 3",
         "Placing planets race 3" + std::string(12, ' ') + "  50%"},
        {21, "Placing planets", "", "Placing planets  50%"},
        // Too narrow even without the bar: only then is the phase cut.
        {12, "Placing planets", "race 3", "Placin  50%"},
        {1, "Placing planets", "race 3", "  50%"},
    };
    for (const TLayoutCase& Case : Cases) {
        const std::string Line =
            TTextProgressSink::Layout(Case.Line1, Case.Line2, 50, Case.Columns);
        EXPECT_EQ(Line, Case.Expected) << Case.Columns << " columns";
        if (Case.Columns > 5) {
            EXPECT_EQ(Line.size(), static_cast<size_t>(Case.Columns - 1)) << Case.Columns;
        }
    }
}

TEST(TextProgress, WidthComesFromTheTerminalElseColumnsElseEighty) {
    std::FILE* File = std::tmpfile(); // a file: no terminal size
    ASSERT_NE(File, nullptr);
    const int Fd = fileno(File);
    const char* Old = std::getenv("COLUMNS");
    const std::string Saved = Old ? Old : "";
    setenv("COLUMNS", "132", 1);
    EXPECT_EQ(TTextProgressSink::TerminalColumns(Fd), 132);
    for (const char* Bad : {"", "wide", "0", "-5", "90x"}) {
        setenv("COLUMNS", Bad, 1);
        EXPECT_EQ(TTextProgressSink::TerminalColumns(Fd), 80) << Bad;
    }
    unsetenv("COLUMNS");
    EXPECT_EQ(TTextProgressSink::TerminalColumns(Fd), 80);
    if (Old)
        setenv("COLUMNS", Saved.c_str(), 1);
    std::fclose(File);
}

} // namespace
