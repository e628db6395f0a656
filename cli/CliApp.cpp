#include "CliApp.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <map>
#include <memory>

#include "Command.h"
#include "Session.h"
#include "core/generation/GeneratorHost.h"
#include "core/rules/IniFile.h"

#ifndef ORVANDEL_VERSION
#define ORVANDEL_VERSION "unknown"
#endif

namespace {

// The parser made from the command table. Options are collected as given and checked by
// the commands, so that the tool's own messages name what was wrong.
class TParser {
public:
    TParser() {
        App.set_help_flag("-h,--help");
        App.allow_extras(); // unknown arguments are named by Parse with the command's name
        App.require_subcommand(0, 1);
        App.add_option("--appdir")
            ->expected(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        App.add_flag("--quiet");
        App.add_flag("--version");
        for (const TCommand& Command : Commands()) {
            CLI::App* Sub = App.add_subcommand(Command.Name);
            Sub->fallthrough(); // global options after the command
            for (const TOptionSpec& Option : Command.Options) {
                CLI::Option* Added = Option.ValueName
                                         ? Sub->add_option(std::string("--") + Option.Name)
                                         : Sub->add_flag(std::string("--") + Option.Name);
                if (Option.ValueName)
                    Added->expected(1);
                Added->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
            }
            Sub->add_option("files", Files[Command.Name]);
        }
    }

    // The command line, or EUsageError; CLI::CallForHelp for -h / --help. What an earlier
    // parse left (also one that failed half-way) is cleared first.
    TCommandLine Parse(const std::vector<std::string>& Arguments) {
        Current = nullptr;
        App.clear();
        for (auto& [Name, Given] : Files)
            Given.clear();
        std::vector<std::string> Reversed(Arguments.rbegin(), Arguments.rend());
        try {
            App.parse(Reversed);
        } catch (const CLI::CallForHelp&) {
            throw;
        } catch (const CLI::ParseError& Error) {
            throw EUsageError(Error.what());
        }
        TCommandLine Line;
        const CLI::App* Sub = App.get_subcommands().empty() ? nullptr : App.get_subcommands()[0];
        if (Sub) {
            Line.Command = Sub->get_name();
            Current = FindCommand(Line.Command);
        }
        const std::vector<std::string> Extras = App.remaining();
        if (!Extras.empty()) {
            const std::string& Extra = Extras[0];
            if (Extra.rfind("-", 0) == 0 && Extra != "-") {
                const std::string Name = Extra.substr(0, Extra.find('='));
                throw EUsageError((Sub ? Line.Command + " has no option " : "unknown option ") +
                                  Name + DidYouMean(Name, OptionNames(Current)));
            }
            throw EUsageError("unknown command \"" + Extra + "\"" +
                              DidYouMean(Extra, CommandNames()));
        }
        const std::vector<std::string> AppDir = App.get_option("--appdir")->results();
        if (AppDir.size() > 1)
            throw EUsageError("--appdir given twice");
        if (!AppDir.empty())
            Line.AppDir = AppDir[0];
        Line.Quiet = App.get_option("--quiet")->count() > 0;
        if (!Sub)
            throw EUsageError("no command given");
        const TCommand& Command = *FindCommand(Line.Command);
        for (const TOptionSpec& Option : Command.Options) {
            const std::string Name = std::string("--") + Option.Name;
            const CLI::Option* Given = Sub->get_option(Name);
            if (Given->count() == 0) {
                if (Option.Required)
                    throw EUsageError(Line.Command + " needs " + Name);
                continue;
            }
            if (Given->count() > 1)
                throw EUsageError(Name + " given twice");
            if (!Option.ValueName) {
                // A flag's results are empty or the default flag value unless "=" gave one.
                const std::vector<std::string>& Results = Given->results();
                if (!Results.empty() && !Results[0].empty() && Results[0] != "true" &&
                    Results[0] != "1")
                    throw EUsageError(Name + " takes no value");
                Line.Options.emplace(Option.Name, "");
            } else {
                Line.Options.emplace(Option.Name, Given->results()[0]);
            }
        }
        Line.Files = Files[Line.Command];
        const size_t Got = Line.Files.size();
        if (Command.MoreFiles ? Got < Command.FileCount : Got != Command.FileCount)
            throw EUsageError(Line.Command + " takes " + (Command.MoreFiles ? "at least " : "") +
                              std::to_string(Command.FileCount) + " file name" +
                              (Command.FileCount != 1 ? "s" : "") + ", got " + std::to_string(Got));
        return Line;
    }

    bool VersionAsked() const { return App.get_option("--version")->count() > 0; }
    // The command named on the line before -h / --help or a usage error, if any.
    const TCommand* HelpCommand() const {
        if (Current)
            return Current;
        for (const CLI::App* Sub : App.get_subcommands())
            return FindCommand(Sub->get_name());
        return nullptr;
    }

private:
    CLI::App App{"", "orvandel-cli"};
    const TCommand* Current = nullptr;                     // the command of the last line parsed
    std::map<std::string, std::vector<std::string>> Files; // each command's file arguments
};

// A usage error's hint after its message: the command's usage line and where its help is.
void PrintUsageHelp(const TCommand* Command) {
    std::fputs(UsageHint(Command).c_str(), stderr);
}

// A write to standard output that failed (a full disk, a closed pipe, /dev/full) fails the
// command: the error flag stays set even when the failing write was an earlier one whose
// buffer has gone, so the flag is asked as well as the last flush.
int FinishOutput(int Code) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        PrintError("cannot write to standard output");
        return ExitFailure;
    }
    return Code;
}

} // namespace

int RunCli(const std::vector<std::string>& Arguments) {
    std::clearerr(stdout); // a failure of an earlier run in this process is not this one's
    // Built once: making the parser of every command and option costs more than most
    // commands, and a process (a test, the fuzz target) may run many command lines.
    static TParser Parser;
    try {
        TCommandLine Line;
        try {
            Line = Parser.Parse(Arguments);
        } catch (const CLI::CallForHelp&) {
            const TCommand* Command = Parser.HelpCommand();
            PrintOut(Command ? CommandHelp(*Command) : OverviewText());
            return FinishOutput(ExitSuccess);
        } catch (const EUsageError&) {
            if (Parser.VersionAsked() && Arguments.size() == 1) {
                PrintOut(std::string("orvandel-cli ") + ORVANDEL_VERSION + "\n");
                return FinishOutput(ExitSuccess);
            }
            throw;
        }
        // One command reads each settings file once, and all its steps see the same
        // settings.
        const TSettingsReadHold Hold;
        return FinishOutput(FindCommand(Line.Command)->Run(Line));
    } catch (const EUsageError& Error) {
        PrintError(Error.what());
        PrintUsageHelp(Parser.HelpCommand());
        return ExitUsage;
    } catch (const ECommandFailed& Error) {
        PrintError(Error.what());
        return Error.Code;
    } catch (const EPluginLoadError& Error) {
        PrintError(std::string(Error.what()) + " (" + Error.Detail + ")");
        return ExitFailure;
    } catch (const std::exception& Error) {
        PrintError(Error.what());
        return ExitFailure;
    }
}
