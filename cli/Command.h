#pragma once
// The table of orvandel-cli's commands: each command's name, options, file arguments, help
// and runner. The parser, the usage lines, the overview and each command's own help are
// all made from this one table.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One option of a command: "--Name VALUE" or, for a flag, "--Name".
struct TOptionSpec {
    const char* Name;      // without the dashes
    const char* ValueName; // "N", "FILE"; nullptr for a flag
    const char* Help;
    bool Required = false;
    // What a shell offers for the value: nullptr nothing (free text); "@file" a file name;
    // "@folder" a folder; "@templates" the templates; "@plugins" the DLLs folder's plug-ins;
    // else the choices, separated by "|", each with its meaning after "=" ("1=native map").
    const char* Values = nullptr;
};

// A parsed command line.
struct TCommandLine {
    std::string AppDir; // empty: found as the program finds it
    bool Quiet = false; // no progress and no warnings
    std::string Command;
    std::map<std::string, std::string> Options; // flags with an empty value
    std::vector<std::string> Files;

    std::optional<std::string> Option(const std::string& Name) const {
        const auto It = Options.find(Name);
        if (It == Options.end())
            return std::nullopt;
        return It->second;
    }
    bool Flag(const std::string& Name) const { return Options.count(Name) != 0; }
};

struct TCommand {
    const char* Name;
    const char* Summary; // one line for the overview
    std::vector<TOptionSpec> Options;
    const char* Files; // the file arguments in the usage line, e.g. "INPUT OUTPUT"
    size_t FileCount;  // how many file arguments
    bool MoreFiles;    // FileCount is the least number
    const char* Help;  // what the command does, its file arguments and output
    const char* Exit;  // its exit codes
    int (*Run)(const TCommandLine& Line);
};

// Every command, in the order of the overview.
const std::vector<TCommand>& Commands();
// The command named Name, or nullptr.
const TCommand* FindCommand(const std::string& Name);

// The usage lines of one command ("usage: orvandel-cli [--appdir DIR] ..."), wrapped.
std::string CommandUsage(const TCommand& Command, bool First = true);
// The usage lines of every command and of --help / --version.
std::string UsageText();
// The overview printed by --help and by "help" alone.
std::string OverviewText();
// The command's own help: usage, description, options, exit codes.
std::string CommandHelp(const TCommand& Command);

// What follows a usage error's message: the command's usage line and "Try 'orvandel-cli help
// COMMAND'", or without a command the general usage line and "Try 'orvandel-cli --help'".
std::string UsageHint(const TCommand* Command);
// The names of every command, in the order of the overview.
std::vector<std::string> CommandNames();
// The options Command takes (every global one as well), with their dashes.
std::vector<std::string> OptionNames(const TCommand* Command);
// "; did you mean \"check\"?" for the one of Known nearest to Given by edit distance, when it
// is near enough to be a slip; otherwise empty.
std::string DidYouMean(const std::string& Given, const std::vector<std::string>& Known);
