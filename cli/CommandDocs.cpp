/*
 * Turns the command table into completion scripts for bash, zsh and fish and into the COMMANDS
 * section of an scdoc manual page. Four public functions walk Commands() in table order and return
 * their whole text as one string; they write no file and keep no state between calls. For each
 * shell a value function turns an option's Values into that shell's syntax: it tests the "@" kinds
 * with ValueIs first and only then asks Choices, whose empty list stands for free text. Table text
 * passes through the quoting helper of its target where the surrounding syntax needs it.
 */
#include "CommandDocs.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "Command.h"

namespace {

const char* const Program = "orvandel-cli";

// Text with every From replaced by To.
std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
    // The search goes on behind the inserted text, so To may itself contain From: in "a'b" the
    // quote at 1 becomes "\'" and the next search starts at 3. From must not be empty, as it would
    // match at every position and the loop would not end.
    for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
        Text.replace(At, From.size(), To);
    return Text;
}

std::vector<std::string> Split(const std::string& Text, char Separator) {
    std::vector<std::string> Parts;
    size_t Start = 0;
    // The "<=" gives a text that ends in the separator its last, empty part, and an empty text one
    // empty part. "a||b" gives "a", "" and "b", so callers that want no empty parts must skip
    // them.
    while (Start <= Text.size()) {
        // Without a further separator find returns npos, which min cuts to the text's size; Start
        // then becomes size + 1 and the loop ends.
        const size_t End = std::min(Text.find(Separator, Start), Text.size());
        Parts.push_back(Text.substr(Start, End - Start));
        Start = End + 1;
    }
    return Parts;
}

// One choice of an option's value list: the value and its meaning (may be empty).
struct TChoice {
    std::string Value, Meaning;
};

// Empty both for an option without Values and for an "@" kind, so the result alone does not tell
// the two apart.
std::vector<TChoice> Choices(const TOptionSpec& Option) {
    std::vector<TChoice> Result;
    if (!Option.Values || Option.Values[0] == '@')
        return Result;
    for (const std::string& Part : Split(Option.Values, '|')) {
        // Only the first "=" separates: "1=native map" gives the value "1" and the meaning "native
        // map", and a later "=" stays in the meaning.
        const size_t Equals = Part.find('=');
        Result.push_back(Equals == std::string::npos
                             ? TChoice{Part, ""}
                             : TChoice{Part.substr(0, Equals), Part.substr(Equals + 1)});
    }
    return Result;
}

// The std::string makes this a comparison of contents, not of pointers; an option without Values
// matches no kind.
bool ValueIs(const TOptionSpec& Option, const char* Kind) {
    return Option.Values && std::string(Option.Values) == Kind;
}

// The help of an option on one line, up to its first "; " (the short form a shell shows).
std::string ShortHelp(const char* Help) {
    // Line breaks become blanks before the search, so a semicolon at the end of a line ends the
    // short form too: "a;\nb" becomes "a; b" and is cut to "a".
    std::string Text = Replaced(Help, "\n", " ");
    const size_t Cut = Text.find("; ");
    return Cut == std::string::npos ? Text : Text.substr(0, Cut);
}

// The arguments of this command are command names and not files, so the bash and zsh scripts give
// it a branch of its own.
bool IsHelpCommand(const TCommand& Command) {
    return std::string(Command.Name) == "help";
}

std::string CommandList() {
    std::string Out;
    for (const TCommand& Command : Commands())
        Out += (Out.empty() ? "" : " ") + std::string(Command.Name);
    return Out;
}

// --- bash ---

// What bash does for the value of Option: a line of a case branch.
std::string BashValue(const TOptionSpec& Option) {
    // Each result ends its case branch with "return ;;". The return leaves the completion
    // function, so that option and file names are not added to the candidates for a value.
    if (ValueIs(Option, "@templates"))
        return "_orvandel_cli_lines templates --names; return ;;";
    if (ValueIs(Option, "@plugins"))
        return "_orvandel_cli_lines templates --plugins; return ;;";
    if (ValueIs(Option, "@file"))
        return "_filedir; return ;;";
    if (ValueIs(Option, "@folder"))
        return "_filedir -d; return ;;";
    const std::vector<TChoice> List = Choices(Option);
    if (List.empty())
        return "return ;;";
    std::string Words;
    for (const TChoice& Choice : List)
        Words += (Words.empty() ? "" : " ") + Choice.Value;
    // compgen splits the word list at blanks, so each value has to be a single word. The meanings
    // are left out, as a bash candidate is only the word itself.
    return "COMPREPLY=($(compgen -W \"" + Words + "\" -- \"$cur\")); return ;;";
}

// --- zsh ---

// Text inside a single-quoted zsh word of an _arguments spec: quotes, colons and brackets
// escaped.
std::string ZshQuoted(const std::string& Text) {
    // The caller supplies the outer quotes. A quote inside closes them, adds an escaped quote and
    // opens them again: "it's [a]" becomes it'\''s \[a\].
    std::string Out;
    for (const char C : Text) {
        if (C == '\'')
            Out += "'\\''";
        else if (C == ':' || C == '[' || C == ']' || C == '\\')
            Out += std::string("\\") + C;
        else
            Out += C;
    }
    return Out;
}

std::string ZshValue(const TOptionSpec& Option) {
    // ValueName must not be nullptr here; ZshOption calls this only for options that take a value.
    const std::string Name = ZshQuoted(Option.ValueName);
    if (ValueIs(Option, "@templates"))
        return ":" + Name + ":_orvandel_cli_lines templates --names";
    if (ValueIs(Option, "@plugins"))
        return ":" + Name + ":_orvandel_cli_lines templates --plugins";
    if (ValueIs(Option, "@file"))
        return ":" + Name + ":_files";
    if (ValueIs(Option, "@folder"))
        return ":" + Name + ":_files -/";
    const std::vector<TChoice> List = Choices(Option);
    // The single blank as action makes zsh show the value's name and offer no candidates.
    if (List.empty())
        return ":" + Name + ": ";
    std::string Out = ":" + Name + ":((";
    for (size_t I = 0; I < List.size(); ++I) {
        Out += (I ? " " : "") + ZshQuoted(List[I].Value);
        // Blanks are escaped after ZshQuoted, because ZshQuoted would double a backslash that was
        // already there.
        if (!List[I].Meaning.empty())
            Out += "\\:" + Replaced(ZshQuoted(List[I].Meaning), " ", "\\ ");
    }
    return Out + "))";
}

std::string ZshOption(const TOptionSpec& Option) {
    // The opening quote is closed only by the return, so name, help and value action form one
    // shell word.
    std::string Spec =
        std::string("'--") + Option.Name + "[" + ZshQuoted(ShortHelp(Option.Help)) + "]";
    if (Option.ValueName)
        Spec += ZshValue(Option);
    return Spec + "'";
}

// --- fish ---

// Text inside a single-quoted fish string.
std::string FishQuoted(const std::string& Text) {
    // Backslashes are doubled first. The other way round, the backslash put before a quote would
    // be doubled as well and the quote would end the string.
    return "'" + Replaced(Replaced(Text, "\\", "\\\\"), "'", "\\'") + "'";
}

std::string FishValue(const TOptionSpec& Option) {
    // A flag gets no value part. In the forms below -x demands a value and keeps file names out,
    // while -r -F demands one and offers files.
    if (!Option.ValueName)
        return "";
    if (ValueIs(Option, "@templates"))
        return " -x -a '(orvandel-cli --quiet templates --names 2>/dev/null)'";
    if (ValueIs(Option, "@plugins"))
        return " -x -a '(orvandel-cli --quiet templates --plugins 2>/dev/null)'";
    if (ValueIs(Option, "@file"))
        return " -r -F";
    if (ValueIs(Option, "@folder"))
        return " -x -a '(__fish_complete_directories)'";
    const std::vector<TChoice> List = Choices(Option);
    if (List.empty())
        return " -x";
    std::string Words;
    for (const TChoice& Choice : List) {
        Words += (Words.empty() ? "" : " ") + Choice.Value;
        // The single quotes keep \t as two characters until fish evaluates the list, where it
        // becomes the tab between a candidate and its description.
        if (!Choice.Meaning.empty())
            Words += "\\t\"" + Choice.Meaning + "\"";
    }
    return " -x -a '" + Words + "'";
}

// --- scdoc ---

// Text with scdoc's markup characters escaped.
std::string ScdocText(const std::string& Text) {
    std::string Out;
    for (const char C : Text) {
        if (C == '*' || C == '_' || C == '\\')
            Out += '\\';
        Out += C;
    }
    return Out;
}

// A word of a usage line: UPPER-CASE names in italics, the rest as it stands.
std::string ScdocArgument(const std::string& Word) {
    // Opening brackets stay outside the italics and the rest follows them: for "[OUTPUT...]" Start
    // is 1 and End is 7, which gives "[_OUTPUT_...]".
    size_t Start = 0;
    while (Start < Word.size() && (Word[Start] == '[' || Word[Start] == '('))
        ++Start;
    size_t End = Start;
    // The casts are needed because isupper and isdigit are undefined for negative char values.
    while (End < Word.size() &&
           (std::isupper(static_cast<unsigned char>(Word[End])) || Word[End] == '-' ||
            std::isdigit(static_cast<unsigned char>(Word[End]))))
        ++End;
    if (End == Start)
        return ScdocText(Word);
    return Word.substr(0, Start) + "_" + Word.substr(Start, End - Start) + "_" +
           ScdocText(Word.substr(End));
}

std::string ScdocOption(const TOptionSpec& Option) {
    std::string Out = std::string("*--") + Option.Name + "*";
    if (Option.ValueName)
        Out += " _" + std::string(Option.ValueName) + "_";
    return Out;
}

std::string ScdocUsage(const TCommand& Command) {
    std::string Out = std::string("*") + Command.Name + "*";
    for (const TOptionSpec& Option : Command.Options)
        Out += " " + (Option.Required ? ScdocOption(Option) : "[" + ScdocOption(Option) + "]");
    // A command without file arguments has an empty Files, which Split returns as one empty word;
    // it must not add a blank to the line.
    for (const std::string& Word : Split(Command.Files, ' '))
        if (!Word.empty())
            Out += " " + ScdocArgument(Word);
    return Out;
}

// Text as scdoc paragraphs after Indent: lines of a paragraph run on; a paragraph with lines
// that start with blanks (an example) keeps its lines, one tab further in.
std::string ScdocParagraphs(const std::string& Text, const std::string& Indent) {
    std::string Out;
    const std::vector<std::string> Lines = Split(Text, '\n');
    // One paragraph is open from the start, so back() is valid for the first line.
    std::vector<std::vector<std::string>> Paragraphs(1);
    for (const std::string& Line : Lines) {
        if (Line.empty()) {
            // Several empty lines in a row open only one new paragraph. An empty last one, left by
            // a line break at the end of the text, is skipped below.
            if (!Paragraphs.back().empty())
                Paragraphs.emplace_back();
        } else {
            Paragraphs.back().push_back(Line);
        }
    }
    for (const std::vector<std::string>& Paragraph : Paragraphs) {
        if (Paragraph.empty())
            continue;
        if (!Out.empty())
            Out += "\n";
        // A single line with two leading blanks makes the whole paragraph an example, its other
        // lines included.
        bool Example = false;
        for (const std::string& Line : Paragraph)
            Example = Example || Line.rfind("  ", 0) == 0;
        for (size_t I = 0; I < Paragraph.size(); ++I) {
            const std::string& Line = Paragraph[I];
            if (Example) {
                // The line's own blanks give way to the extra tab, and " ++" is scdoc's forced
                // line break. The last line needs none, since the paragraph ends there.
                const size_t First = Line.find_first_not_of(' ');
                Out += Indent + "\t" + ScdocText(Line.substr(First)) +
                       (I + 1 < Paragraph.size() ? " ++" : "") + "\n";
            } else {
                Out += Indent + ScdocText(Line) + "\n";
            }
        }
    }
    return Out;
}

} // namespace

std::string BashCompletion() {
    // The helper reads cur and appdir, which are locals of _orvandel_cli visible through bash's
    // dynamic scope, so it works only when called from there. Its loop reads from a process
    // substitution because a pipe would run it in a subshell and lose COMPREPLY. The command is
    // the first word before the cursor that is neither an option nor the value of --appdir: in
    // "--appdir /x info" the word /x is passed over and info is taken.
    std::string Out =
        "# bash completion for orvandel-cli, made from its command table when it was built.\n"
        "\n"
        "# The lines orvandel-cli prints for its arguments that start with $cur, each quoted\n"
        "# for the command line (a template name may hold blanks).\n"
        "_orvandel_cli_lines() {\n"
        "    local line\n"
        "    while IFS= read -r line; do\n"
        "        [[ $line == \"$cur\"* ]] && COMPREPLY+=(\"$(printf '%q' \"$line\")\")\n"
        "    done < <(orvandel-cli \"${appdir[@]}\" --quiet \"$@\" 2>/dev/null)\n"
        "}\n"
        "\n"
        "_orvandel_cli() {\n"
        "    local cur prev words cword\n"
        "    _init_completion || return\n"
        "\n"
        "    local commands=\"" +
        CommandList() +
        "\"\n"
        "    local command=\"\" appdir=() options=\"\" i\n"
        "    for ((i = 1; i < cword; i++)); do\n"
        "        case \"${words[i]}\" in\n"
        "            --appdir) appdir=(--appdir \"${words[i + 1]}\") ;;\n"
        "            -*) ;;\n"
        "            *) if [[ -z $command && ${words[i - 1]} != --appdir ]]; then "
        "command=${words[i]}; fi ;;\n"
        "        esac\n"
        "    done\n"
        "    if [[ $prev == --appdir ]]; then _filedir -d; return; fi\n"
        "\n"
        "    case \"$command\" in\n";
    for (const TCommand& Command : Commands()) {
        Out += std::string("        ") + Command.Name + ")\n";
        // When the current word starts with a dash, this branch runs on to the shared end of the
        // script with options still empty, so just the global options are offered.
        if (IsHelpCommand(Command)) {
            Out += "            if [[ $cur != -* ]]; then\n"
                   "                COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\")); return\n"
                   "            fi ;;\n";
            continue;
        }
        std::string Names;
        bool Values = false;
        for (const TOptionSpec& Option : Command.Options) {
            Names += (Names.empty() ? "" : " ") + std::string("--") + Option.Name;
            Values = Values || Option.ValueName;
        }
        // The inner case on $prev is written only if some option takes a value. Its branches
        // return, so the options line below is reached only when no value is being completed.
        if (Values) {
            Out += "            case \"$prev\" in\n";
            for (const TOptionSpec& Option : Command.Options)
                if (Option.ValueName)
                    Out += std::string("                --") + Option.Name + ") " +
                           BashValue(Option) + "\n";
            Out += "            esac\n";
        }
        Out += "            options=\"" + Names + "\" ;;\n";
    }
    // These branches must follow the commands' own, as case takes the first match and "*" would
    // catch every command. --version is offered only while no command is given.
    Out += "        \"\") COMPREPLY=($(compgen -W \"$commands --appdir --quiet --help --version\" "
           "-- \"$cur\")); return ;;\n"
           "        *) return ;;\n"
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options --appdir --quiet --help\" -- \"$cur\"))\n"
           "    else\n"
           "        _filedir\n"
           "    fi\n"
           "}\n"
           "complete -F _orvandel_cli orvandel-cli\n";
    return Out;
}

std::string ZshCompletion() {
    std::string Out =
        "#compdef orvandel-cli\n"
        "# zsh completion for orvandel-cli, made from its command table when it was built.\n"
        "\n"
        "# The lines orvandel-cli prints for its arguments, as candidates.\n"
        "_orvandel_cli_lines() {\n"
        "    local -a lines\n"
        "    lines=(${(f)\"$(orvandel-cli --quiet \"$@\" 2>/dev/null)\"})\n"
        "    compadd -a lines\n"
        "}\n"
        "\n"
        "_orvandel_cli() {\n"
        "    local -a commands globals\n"
        "    commands=(\n";
    // A colon parts name and summary in the list for _describe, so colons in the summary have to
    // be escaped.
    for (const TCommand& Command : Commands())
        Out += std::string("        '") + Command.Name + ":" + ZshQuoted(Command.Summary) + "'\n";
    // --version stays out of globals, which every command's branch except help's uses again, and
    // goes to the outer _arguments alone. The -C there changes curcontext, hence the local copy.
    Out += "    )\n"
           "    globals=(\n"
           "        '--appdir[the working folder]:DIR:_files -/'\n"
           "        '--quiet[no progress display and no warnings]'\n"
           "        '(- *)'{-h,--help}'[print help]'\n"
           "    )\n"
           "\n"
           "    local curcontext=$curcontext state line\n"
           "    _arguments -C $globals '--version[print the version]' \\\n"
           "        '1:command:->command' '*::argument:->argument' && return\n"
           "    case $state in\n"
           "        command) _describe 'command' commands ;;\n"
           "        argument)\n"
           "            case $line[1] in\n";
    for (const TCommand& Command : Commands()) {
        Out += std::string("                ") + Command.Name + ") ";
        if (IsHelpCommand(Command)) {
            Out += "_describe 'command' commands ;;\n";
            continue;
        }
        Out += "_arguments $globals";
        for (const TOptionSpec& Option : Command.Options)
            Out += " \\\n                    " + ZshOption(Option);
        // File names are offered only to a command that can take some; MoreFiles counts as well,
        // for a command whose least number is 0.
        Out +=
            std::string(Command.FileCount || Command.MoreFiles ? " '*:file:_files'" : "") + " ;;\n";
    }
    Out += "            esac ;;\n"
           "    esac\n"
           "}\n"
           "\n"
           "_orvandel_cli \"$@\"\n";
    return Out;
}

std::string FishCompletion() {
    const std::string Names = CommandList();
    // Holds until one of the command names stands on the line; it guards the command names and
    // --version.
    const std::string NoCommand = "-n \"not __fish_seen_subcommand_from " + Names + "\"";
    std::string Out =
        "# fish completion for orvandel-cli, made from its command table when it was built.\n";
    for (const TCommand& Command : Commands())
        Out += std::string("complete -c orvandel-cli -f ") + NoCommand + " -a " + Command.Name +
               " -d " + FishQuoted(Command.Summary) + "\n";
    Out += "complete -c orvandel-cli -f -n \"__fish_seen_subcommand_from help\" -a \"" + Names +
           "\"\n"
           "complete -c orvandel-cli -l appdir -x -a '(__fish_complete_directories)' -d "
           "'the working folder'\n"
           "complete -c orvandel-cli -l quiet -d 'no progress display and no warnings'\n"
           "complete -c orvandel-cli -s h -l help -d 'print help'\n"
           "complete -c orvandel-cli " +
           NoCommand + " -l version -d 'print the version'\n";
    // No -f here, unlike for the command names, so fish goes on offering files for the command's
    // own arguments.
    for (const TCommand& Command : Commands())
        for (const TOptionSpec& Option : Command.Options)
            Out += std::string("complete -c orvandel-cli -n \"__fish_seen_subcommand_from ") +
                   Command.Name + "\" -l " + Option.Name + FishValue(Option) + " -d " +
                   FishQuoted(ShortHelp(Option.Help)) + "\n";
    return Out;
}

std::string ManCommandsSection() {
    std::string Out = "# COMMANDS\n";
    for (const TCommand& Command : Commands()) {
        Out += "\n" + ScdocUsage(Command) + "\n";
        Out += ScdocParagraphs(Command.Help, "\t");
        // An option's help is joined into one line first, so it becomes a single paragraph two
        // tabs in, whereas the command's help above keeps its paragraphs and examples.
        for (const TOptionSpec& Option : Command.Options)
            Out += "\n\t" + ScdocOption(Option) + "\n" +
                   ScdocParagraphs(Replaced(Option.Help, "\n", " "), "\t\t");
        Out += "\n\tExit codes: " + ScdocText(Replaced(Command.Exit, "\n", " ")) + "\n";
    }
    return Out;
}
