// orvandel-cli help [COMMAND]: the overview, or one command's own help.
#include "Commands.h"

#include "Session.h"

namespace {

// Prints either the overview of all commands or the help text of one. The limit of one name is
// checked first, so Files[0] is read only when exactly one was given.
int Run(const TCommandLine& Line) {
    if (Line.Files.size() > 1)
        throw EUsageError("help takes one command name, got " + std::to_string(Line.Files.size()));
    if (Line.Files.empty()) {
        PrintOut(OverviewText());
        return ExitSuccess;
    }
    // FindCommand yields a null pointer for a name it does not know, so the result is tested
    // before CommandHelp dereferences it.
    const TCommand* Command = FindCommand(Line.Files[0]);
    if (!Command)
        throw EUsageError("unknown command \"" + Line.Files[0] + "\"");
    PrintOut(CommandHelp(*Command));
    return ExitSuccess;
}

} // namespace

const TCommand HelpCommand = {
    "help",
    "print this overview, or a command's own help",
    {},
    "[COMMAND]",
    0,
    true,
    "Prints the overview of the commands, or with COMMAND that command's own help: its\n"
    "usage, options, output and exit codes. \"orvandel-cli COMMAND --help\" (or -h) does the\n"
    "same.",
    "0 the help was printed; 2 unknown command.",
    Run,
};
