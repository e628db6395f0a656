#pragma once
// The shell completions and the manual page's command section of orvandel-cli, made from the
// command table when the program is built, so that they name every command and option the
// parser takes and no other.
#include <string>

// The completion script for bash (bash-completion's _init_completion and _filedir).
std::string BashCompletion();
// The completion function for zsh (a file named _orvandel-cli).
std::string ZshCompletion();
// The completions for fish.
std::string FishCompletion();
// The COMMANDS section of the manual page in scdoc's syntax: each command's usage, what it
// does, its options and its exit codes.
std::string ManCommandsSection();
