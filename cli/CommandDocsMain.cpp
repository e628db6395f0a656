// orvandel-cli-docs: writes the shell completions and the manual page of orvandel-cli from
// its command table, at build time. "bash", "zsh" or "fish" prints that completion; "man
// TEMPLATE" prints the scdoc TEMPLATE with its line "@COMMANDS@" replaced by the commands.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "CommandDocs.h"

int main(int argc, char** argv) {
    const std::string What = argc > 1 ? argv[1] : "";
    std::string Out;
    if (What == "bash" && argc == 2) {
        Out = BashCompletion();
    } else if (What == "zsh" && argc == 2) {
        Out = ZshCompletion();
    } else if (What == "fish" && argc == 2) {
        Out = FishCompletion();
    } else if (What == "man" && argc == 3) {
        std::ifstream Template(argv[2], std::ios::binary);
        std::stringstream Text;
        Text << Template.rdbuf();
        Out = Text.str();
        const std::string Mark = "@COMMANDS@\n";
        const size_t At = Out.find(Mark);
        if (!Template || At == std::string::npos) {
            std::fprintf(stderr, "orvandel-cli-docs: %s has no line @COMMANDS@\n", argv[2]);
            return 1;
        }
        Out.replace(At, Mark.size(), ManCommandsSection());
    } else {
        std::fputs("usage: orvandel-cli-docs bash | zsh | fish | man TEMPLATE\n", stderr);
        return 2;
    }
    std::cout << Out;
    std::cout.flush();
    return std::cout ? 0 : 1;
}
