// The text progress bar the tool draws on a terminal.
#include <gtest/gtest.h>

#include <cstdio>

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
        TTextProgressSink Sink(File);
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

} // namespace
