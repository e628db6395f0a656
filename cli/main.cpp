/*
 * Exits with the code RunCli returns.
 */
#include "CliApp.h"

// RunCli gets the arguments without argv[0], the program name.
int main(int argc, char** argv) {
    return RunCli(std::vector<std::string>(argv + 1, argv + argc));
}
