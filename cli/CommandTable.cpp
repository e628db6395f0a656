/*
 * Holds the list of orvandel-cli's commands and builds from it the usage lines, the overview, a
 * command's help, the hint after a usage error and the suggestion for a mistyped name. Commands()
 * is the one source: FindCommand, UsageText, OverviewText and CommandNames walk it, so a command
 * added there appears in them without further work. Help text goes through Reflowed, which splits
 * a paragraph with Words and fills lines with Wrap, or hands an example to Indented unchanged. The
 * functions return strings and print nothing, which leaves the stream and the exit code to the
 * caller.
 */
#include "Command.h"

#include <algorithm>

#include "Commands.h"

#ifndef ORVANDEL_VERSION
#define ORVANDEL_VERSION "unknown"
#endif

namespace {

constexpr size_t Width = 80;
const char* const Globals = "[--appdir DIR] [--quiet]";

// Words joined into lines of at most Width columns; later lines start with Indent.
std::string Wrap(const std::vector<std::string>& Words, const std::string& First,
                 const std::string& Indent) {
    // Out collects the whole text, while Line copies only its current last line, to measure it.
    std::string Out = First, Line = First;
    for (const std::string& Word : Words) {
        // With Line at 70 bytes, a word of 9 still fits (70 + 1 + 9 = 80) and one of 10 starts a
        // new line. The second test keeps a word that is too long by itself from leaving an empty
        // line before it: it overruns the width instead.
        if (Line.size() + 1 + Word.size() > Width && Line.size() > Indent.size()) {
            Out += "\n" + Indent;
            Line = Indent;
        } else if (!Line.empty() && Line.back() != ' ') {
            // No blank is added when First or Indent already ends with one, so the columns stay
            // aligned.
            Out += " ";
            Line += " ";
        }
        Out += Word;
        Line += Word;
    }
    return Out + "\n";
}

// Each line of Text after Indent.
std::string Indented(const std::string& Text, const std::string& Indent) {
    std::string Out;
    size_t Start = 0;
    while (Start < Text.size()) {
        size_t End = Text.find('\n', Start);
        if (End == std::string::npos)
            End = Text.size();
        const std::string Line = Text.substr(Start, End - Start);
        // Empty lines stay empty, without trailing blanks. A last line without a newline gets one.
        Out += (Line.empty() ? "" : Indent + Line) + "\n";
        Start = End + 1;
    }
    return Out;
}

std::vector<std::string> Words(const std::string& Text) {
    std::vector<std::string> Result;
    size_t Start = 0;
    while (Start < Text.size()) {
        // Without a further separator find_first_of gives npos, the largest size_t, and min turns
        // it into the end of Text.
        const size_t End = std::min(Text.find_first_of(" \n", Start), Text.size());
        // Two separators in a row give End == Start, so no empty word reaches Wrap.
        if (End > Start)
            Result.push_back(Text.substr(Start, End - Start));
        Start = End + 1;
    }
    return Result;
}

// Text as paragraphs (separated by an empty line) filled to Width columns after Indent. A
// paragraph with a line that starts with blanks (an example) keeps its lines.
std::string Reflowed(const std::string& Text, const std::string& Indent) {
    std::string Out;
    size_t Start = 0;
    while (Start < Text.size()) {
        size_t End = Text.find("\n\n", Start);
        if (End == std::string::npos)
            End = Text.size();
        const std::string Paragraph = Text.substr(Start, End - Start);
        if (!Out.empty())
            Out += "\n";
        // One line starting with two blanks keeps the whole paragraph as it is, since filling
        // would destroy an example's layout. rfind with position 0 tests only the paragraph's
        // start.
        if (Paragraph.find("\n  ") != std::string::npos || Paragraph.rfind("  ", 0) == 0)
            Out += Indented(Paragraph, Indent);
        else
            Out += Wrap(Words(Paragraph), Indent, Indent);
        Start = End + 2;
    }
    return Out;
}

// Gives "--from N" for an option with a value and the bare "--strict" for a flag, whose ValueName
// is null.
std::string OptionName(const TOptionSpec& Option) {
    return std::string("--") + Option.Name +
           (Option.ValueName ? std::string(" ") + Option.ValueName : std::string());
}

const char* const GlobalHelp =
    "  --appdir DIR  the working folder holding Define.lst, Orvandel.CFG and DLLs.\n"
    "                Without it: $ORVANDEL_HOME when set, else the current folder\n"
    "                when it holds Define.lst, else the per-user folder\n"
    "                ($XDG_DATA_HOME/orvandel), made from the installed defaults\n"
    "  --quiet       no progress display and no warnings; errors are still printed\n"
    "  -h, --help    this help; after a command, the command's own help\n"
    "Global options may stand before or after the command.\n";

} // namespace

const std::vector<TCommand>& Commands() {
    // Filled with copies at the first call, so the command constants of the other files must be
    // initialized by then. The order here is the order in the usage and the overview.
    static const std::vector<TCommand> Table = {
        GenerateCommand, ConvertCommand,  AppendCommand, RacesCommand,     InfoCommand,
        CheckCommand,    FairnessCommand, RenderCommand, TemplatesCommand, HelpCommand,
    };
    return Table;
}

// The match is exact. The pointer leads into the static table and stays valid after the call; an
// unknown name gives null.
const TCommand* FindCommand(const std::string& Name) {
    for (const TCommand& Command : Commands())
        if (Name == Command.Name)
            return &Command;
    return nullptr;
}

std::string CommandUsage(const TCommand& Command, bool First) {
    // Each entry is one word to Wrap even if it holds blanks, so a line never breaks between an
    // option and its value. Both line starts below are 20 columns wide, which is why later lines
    // are indented by 20.
    std::vector<std::string> Words = {Globals, Command.Name};
    for (const TOptionSpec& Option : Command.Options)
        Words.push_back(Option.Required ? OptionName(Option) : "[" + OptionName(Option) + "]");
    if (*Command.Files)
        Words.push_back(Command.Files);
    return Wrap(Words, First ? "usage: orvandel-cli " : "       orvandel-cli ",
                std::string(20, ' '));
}

std::string UsageText() {
    std::string Out;
    bool First = true;
    for (const TCommand& Command : Commands()) {
        Out += CommandUsage(Command, First);
        First = false;
    }
    return Out + "       orvandel-cli --help | --version\n";
}

std::string OverviewText() {
    std::string Out = UsageText();
    Out += "\nMap work of the Orvandel galaxy editor without a window.\n\n";
    for (const TCommand& Command : Commands()) {
        std::string Name = Command.Name;
        // Pads the name so that the summaries line up. resize also cuts, so command names must
        // stay shorter than 11 letters.
        Name.resize(11, ' ');
        Out += "  " + Name + Command.Summary + "\n";
    }
    Out += "\n";
    Out += GlobalHelp;
    Out += "\n\"orvandel-cli help COMMAND\" or \"orvandel-cli COMMAND --help\" prints a command's\n"
           "own help with its options and exit codes. A file argument \"-\" reads standard\n"
           "input or writes standard output, for formats of one file.\n"
           "\n"
           "Exit codes: 0 success (check: the map is consistent), 1 the operation failed\n"
           "(check: it found inconsistencies), 2 usage error or no format matches a file\n"
           "name (check: also a map that could not be read).\n";
    return Out;
}

// Said in the help of every command that writes maps and so has --strict.
constexpr const char* ExportWarningsHelp =
    "Written as an exchange set or a report, what those files would leave out, bring back\n"
    "changed or could not read back is printed as warnings first (\"warning: KIND: TEXT\");\n"
    "with --strict nothing is written then.";

std::string CommandHelp(const TCommand& Command) {
    std::string Out = CommandUsage(Command, true) + "\n" + Reflowed(Command.Help, "");
    // The option list alone decides: a command gets the paragraph about export warnings by having
    // an option named "strict".
    const bool Writes =
        std::any_of(Command.Options.begin(), Command.Options.end(),
                    [](const TOptionSpec& Option) { return std::string(Option.Name) == "strict"; });
    if (Writes)
        Out += "\n" + Reflowed(ExportWarningsHelp, "");
    if (!Command.Options.empty()) {
        Out += "\nOptions:\n";
        for (const TOptionSpec& Option : Command.Options) {
            std::string Name = "  " + OptionName(Option);
            // A name of 24 columns still leaves two blanks before the help at column 26. "  --from
            // N" has 10 and gets 16 blanks.
            if (Name.size() >= 25) { // the help starts on the next line
                Out += Name + "\n";
                // Emptied so that the resize below yields 26 blanks instead of a cut copy of the
                // name already written.
                Name.clear();
            }
            Name.resize(26, ' ');
            Out += Wrap(Words(Option.Help), Name, std::string(26, ' '));
        }
    }
    Out += "\nGlobal options:\n";
    Out += GlobalHelp;
    Out += "\nExit codes:\n" + Reflowed(Command.Exit, "  ");
    return Out;
}

// Null stands for a usage error without a known command and gives the general usage line.
std::string UsageHint(const TCommand* Command) {
    if (Command)
        return CommandUsage(*Command) + "Try 'orvandel-cli help " + Command->Name +
               "' for its options.\n";
    return "usage: orvandel-cli [--appdir DIR] [--quiet] COMMAND [OPTIONS] [FILE...]\n"
           "Try 'orvandel-cli --help' for the commands.\n";
}

std::vector<std::string> CommandNames() {
    std::vector<std::string> Names;
    for (const TCommand& Command : Commands())
        Names.push_back(Command.Name);
    return Names;
}

// Bare names without values or brackets, in a form DidYouMean can compare. Null gives the global
// options alone.
std::vector<std::string> OptionNames(const TCommand* Command) {
    std::vector<std::string> Names = {"--appdir", "--quiet", "--help", "--version"};
    if (Command)
        for (const TOptionSpec& Option : Command->Options)
            Names.push_back(std::string("--") + Option.Name);
    return Names;
}

namespace {

// The Levenshtein distance of A and B, by one row of the table at a time.
size_t EditDistance(const std::string& A, const std::string& B) {
    // Row[J] is the distance between the letters of A handled so far and the first J letters of B.
    // Before the first letter of A that is J insertions.
    std::vector<size_t> Row(B.size() + 1);
    for (size_t J = 0; J <= B.size(); ++J)
        Row[J] = J;
    for (size_t I = 1; I <= A.size(); ++I) {
        // Diagonal keeps the previous row's value at J - 1, which the loop has already overwritten
        // in Row.
        size_t Diagonal = Row[0];
        Row[0] = I;
        for (size_t J = 1; J <= B.size(); ++J) {
            const size_t Above = Row[J];
            // The cheapest of dropping a letter of A, inserting one of B, or replacing one, which
            // costs nothing when the letters are equal.
            Row[J] = std::min({Row[J] + 1, Row[J - 1] + 1, Diagonal + (A[I - 1] != B[J - 1])});
            Diagonal = Above;
        }
    }
    return Row[B.size()];
}

} // namespace

// Returns a tail to append to an error message, or an empty string when no known name is close
// enough.
std::string DidYouMean(const std::string& Given, const std::vector<std::string>& Known) {
    if (Given.size() > 64) // a slip is short; a long word would only cost time
        return "";
    const std::string* Best = nullptr;
    size_t BestDistance = 0;
    for (const std::string& Name : Known) {
        const size_t Distance = EditDistance(Given, Name);
        // Strictly less, so of equally close names the first in Known wins.
        if (!Best || Distance < BestDistance) {
            Best = &Name;
            BestDistance = Distance;
        }
    }
    // A third of the name may be wrong, at least one letter and at most three.
    const size_t Allowed = std::clamp<size_t>(Best ? Best->size() / 3 : 0, 1, 3);
    // Distance 0 means Given is itself a known name, so there is nothing to suggest.
    if (!Best || BestDistance == 0 || BestDistance > Allowed)
        return "";
    return "; did you mean \"" + *Best + "\"?";
}
