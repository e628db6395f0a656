#pragma once
// orvandel-cli: the editor's map work without a window (generate, convert, append, info,
// check), for game masters who run many games and for servers that start games.
#include <string>
#include <vector>

enum TExitCode : int { ExitSuccess = 0, ExitFailure = 1, ExitUsage = 2 };

// Runs one command line (the arguments after the program name) and returns the exit code.
// Results go to standard output, messages and progress to standard error.
int RunCli(const std::vector<std::string>& Arguments);
