#pragma once
// orvandel-cli: the editor's map work without a window (generate, convert, append, races,
// info, check, render, templates), for game masters who run many games and for servers
// that start games.
#include <string>
#include <vector>

// Runs one command line (the arguments after the program name) and returns the exit code:
// 0 success, 1 failure (check: inconsistencies found), 2 usage error. Results go to
// standard output, messages and progress to standard error.
int RunCli(const std::vector<std::string>& Arguments);
