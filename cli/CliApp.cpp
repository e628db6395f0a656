#include "CliApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "MapInfo.h"
#include "MapRender.h"
#include "RaceImport.h"
#include "TextProgress.h"
#include "core/check/ExportCheck.h"
#include "core/check/MapCheck.h"
#include "core/generation/GeneratorHost.h"
#include "core/generation/MapGeneration.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/FormatSelection.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/program/Startup.h"
#include "core/program/WorkingFolder.h"
#include "core/rules/Common.h"
#include "core/settings/TemplateList.h"

#ifndef ORVANDEL_VERSION
#define ORVANDEL_VERSION "unknown"
#endif

namespace fs = std::filesystem;

namespace {

const char* const ProgramName = "orvandel-cli";

const char* const UsageText =
    "usage: orvandel-cli [--appdir DIR] generate --template NAME --size S --races R\n"
    "                    --planets P [--generator FILE] [--to N] OUTPUT\n"
    "       orvandel-cli [--appdir DIR] convert [--from N] [--to N] [--strict] INPUT OUTPUT\n"
    "       orvandel-cli [--appdir DIR] append [--from N] [--to N] BASE ADDED OUTPUT\n"
    "       orvandel-cli [--appdir DIR] races [--from N] [--to N] [--game-name NAME]\n"
    "                    [--features IDS] [--home-production ID] [--daughter-production ID]\n"
    "                    RACEFILE... INPUT OUTPUT\n"
    "       orvandel-cli [--appdir DIR] info [--from N] INPUT\n"
    "       orvandel-cli [--appdir DIR] check [--from N] INPUT\n"
    "       orvandel-cli [--appdir DIR] render [--from N] [--width W] [--height H]\n"
    "                    [--colour-by-race] [--smooth] INPUT OUTPUT\n"
    "       orvandel-cli [--appdir DIR] templates\n"
    "       orvandel-cli --help | --version\n";

const char* const HelpText =
    "\n"
    "Map work of the Orvandel galaxy editor without a window.\n"
    "\n"
    "  generate  generate a new map with the generator plug-in (Internal.dll unless\n"
    "            --generator names another file of the DLLs folder) for a template of\n"
    "            Orvandel.CFG, give it the defaults of Define.lst and write it\n"
    "  convert   read INPUT and write it as OUTPUT. Written as an exchange set or a\n"
    "            report, what those files would leave out or could not read back is\n"
    "            printed as warnings first; with --strict nothing is written then\n"
    "  append    read BASE, append ADDED to it as the editor's Append does, write OUTPUT\n"
    "  races     read INPUT, replace its races by those of the race files (five lines per\n"
    "            race: name, password, mail address, code table, pack mode), set the game\n"
    "            name, options (completed with Necessary and their ENABLE links) and\n"
    "            productions given, and write OUTPUT. Every refused race is named with its\n"
    "            file and line, and nothing is written\n"
    "  info      print the template, game settings, counts, race names and planets per\n"
    "            type and per race (never passwords)\n"
    "  check     print every inconsistency of the map, one per line\n"
    "  render    paint the whole galaxy of INPUT as the map window does into OUTPUT, a\n"
    "            PNG or SVG picture by its extension, W x H pixels (default 1000 x 1000;\n"
    "            one of them given: a square). --colour-by-race and --smooth draw as the\n"
    "            map window's View modes \"Colour by race\" (each race in its own colour,\n"
    "            race names where they fit) and \"Smooth drawing\" (antialiasing) do\n"
    "  templates list the templates of Orvandel.CFG with the plug-in each is meant for,\n"
    "            the planets each race needs and the planet types\n"
    "\n"
    "  --appdir DIR  the working folder holding Define.lst, Orvandel.CFG and DLLs.\n"
    "                Without it: $ORVANDEL_HOME when set, else the current folder when\n"
    "                it holds Define.lst, else the per-user folder\n"
    "                ($XDG_DATA_HOME/orvandel), made from the installed defaults\n"
    "  --from N      read inputs with load method N (1 native map, 2 exchange set)\n"
    "  --to N        write the output with save method N (1 native map, 2 exchange set,\n"
    "                3 turn-zero report)\n"
    "Without --from / --to, the entry of the Exchange section of Define.lst whose mask\n"
    "matches the file name picks the format.\n"
    "\n"
    "Exit codes: 0 success (check: no inconsistency), 1 the operation failed or check\n"
    "found something, 2 usage error (also when no format matches a file name).\n";

// A command line that cannot be run: exit code 2 with the usage text.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed operation: exit code 1. Each line of the message is printed with the prefix.
class ECommandFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void PrintError(const std::string& Message) {
    size_t Start = 0;
    while (Start <= Message.size()) {
        size_t End = Message.find('\n', Start);
        if (End == std::string::npos)
            End = Message.size();
        std::fprintf(stderr, "%s: %s\n", ProgramName, Message.substr(Start, End - Start).c_str());
        Start = End + 1;
    }
}

struct TCommandSyntax {
    std::set<std::string> Options;
    std::set<std::string> Required;
    size_t Files;
    bool MoreFiles = false;        // Files is the least number
    std::set<std::string> Flags{}; // options without a value
};

const std::map<std::string, TCommandSyntax>& Commands() {
    static const std::map<std::string, TCommandSyntax> Table = {
        {"generate",
         {{"template", "size", "races", "planets", "generator", "to"},
          {"template", "size", "races", "planets"},
          1}},
        {"convert", {{"from", "to"}, {}, 2, false, {"strict"}}},
        {"append", {{"from", "to"}, {}, 3}},
        {"info", {{"from"}, {}, 1}},
        {"check", {{"from"}, {}, 1}},
        {"render", {{"from", "width", "height"}, {}, 2, false, {"colour-by-race", "smooth"}}},
        {"templates", {{}, {}, 0}},
        {"races",
         {{"from", "to", "game-name", "features", "home-production", "daughter-production"},
          {},
          3,
          true}},
    };
    return Table;
}

struct TCommandLine {
    std::string AppDir;
    std::string Command;
    std::map<std::string, std::string> Options;
    std::vector<std::string> Files;

    std::optional<std::string> Option(const std::string& Name) const {
        const auto It = Options.find(Name);
        if (It == Options.end())
            return std::nullopt;
        return It->second;
    }
};

// "--name value" or "--name=value". Index points at the option and is moved past its value.
std::pair<std::string, std::string> TakeOption(const std::vector<std::string>& Arguments,
                                               size_t& Index) {
    const std::string& Argument = Arguments[Index];
    const size_t Equals = Argument.find('=');
    if (Equals != std::string::npos)
        return {Argument.substr(2, Equals - 2), Argument.substr(Equals + 1)};
    const std::string Name = Argument.substr(2);
    if (Index + 1 >= Arguments.size())
        throw EUsageError("--" + Name + " needs a value");
    return {Name, Arguments[++Index]};
}

TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments) {
    TCommandLine Line;
    bool AppDirGiven = false;
    size_t I = 0;
    for (; I < Arguments.size() && Arguments[I].rfind("--", 0) == 0; ++I) {
        const auto [Name, Value] = TakeOption(Arguments, I);
        if (Name != "appdir")
            throw EUsageError("unknown option --" + Name);
        if (AppDirGiven)
            throw EUsageError("--appdir given twice");
        Line.AppDir = Value;
        AppDirGiven = true;
    }
    if (I == Arguments.size())
        throw EUsageError("no command given");
    Line.Command = Arguments[I++];
    const auto Syntax = Commands().find(Line.Command);
    if (Syntax == Commands().end())
        throw EUsageError("unknown command \"" + Line.Command + "\"");

    bool OptionsEnded = false;
    for (; I < Arguments.size(); ++I) {
        const std::string& Argument = Arguments[I];
        if (!OptionsEnded && Argument == "--") {
            OptionsEnded = true;
        } else if (!OptionsEnded && Argument.rfind("--", 0) == 0) {
            const std::string Flag = Argument.substr(2, Argument.find('=') - 2);
            if (Syntax->second.Flags.count(Flag)) {
                if (Argument.find('=') != std::string::npos)
                    throw EUsageError("--" + Flag + " takes no value");
                if (!Line.Options.emplace(Flag, "").second)
                    throw EUsageError("--" + Flag + " given twice");
                continue;
            }
            const auto [Name, Value] = TakeOption(Arguments, I);
            if (!Syntax->second.Options.count(Name))
                throw EUsageError(Line.Command + " has no option --" + Name);
            if (!Line.Options.emplace(Name, Value).second)
                throw EUsageError("--" + Name + " given twice");
        } else {
            Line.Files.push_back(Argument);
        }
    }
    for (const std::string& Name : Syntax->second.Required)
        if (!Line.Options.count(Name))
            throw EUsageError(Line.Command + " needs --" + Name);
    if (Syntax->second.MoreFiles ? Line.Files.size() < Syntax->second.Files
                                 : Line.Files.size() != Syntax->second.Files)
        throw EUsageError(Line.Command + " takes " + (Syntax->second.MoreFiles ? "at least " : "") +
                          std::to_string(Syntax->second.Files) + " file name" +
                          (Syntax->second.Files != 1 ? "s" : "") + ", got " +
                          std::to_string(Line.Files.size()));
    return Line;
}

std::optional<int32_t> MethodOption(const TCommandLine& Line, const std::string& Name) {
    const auto Text = Line.Option(Name);
    if (!Text)
        return std::nullopt;
    try {
        if (!Text->empty())
            return TextToIntOrZero(*Text);
    } catch (const std::exception&) {
    }
    throw EUsageError("--" + Name + " needs a method number, not \"" + *Text + "\"");
}

// The shared state of the program for one command: start-up in the working folder without
// the default plug-in (generate loads the one it needs), shutdown at the end.
class TSession {
public:
    explicit TSession(const std::string& Folder) {
        // Without --appdir the folder is found as the program finds it.
        const fs::path Dir = Folder.empty()
                                 ? fs::path(PrepareWorkingFolder(WorkingFolderInputs("")))
                                 : fs::path(Folder);
        std::error_code Error;
        if (!fs::is_directory(Dir, Error))
            throw ECommandFailed("working folder \"" + Dir.string() + "\" " +
                                 (fs::exists(Dir, Error) ? "is not a folder" : "does not exist"));
        StartUp(fs::absolute(Dir).lexically_normal().string(), false);
    }
    ~TSession() {
        SetProgressSink(nullptr);
        UnloadGenerator();
        ShutDown();
    }
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // The entries of Define.lst are read only when no method is given.
    int32_t LoadMethod(const std::string& File, std::optional<int32_t> Override) const {
        return Method(TFormatDirection::Load, File, Override);
    }
    int32_t SaveMethod(const std::string& File, std::optional<int32_t> Override) const {
        return Method(TFormatDirection::Save, File, Override);
    }

private:
    static int32_t Method(TFormatDirection Direction, const std::string& File,
                          std::optional<int32_t> Override) {
        return SelectMethod(Override ? std::vector<TFormatEntry>()
                                     : ReadFormatEntries(*Definitions, Direction),
                            Direction, File, Override);
    }
};

// The progress display for the length of one plug-in call, also when the call throws.
class TProgressScope {
public:
    explicit TProgressScope(TProgressSink* Sink) { SetProgressSink(Sink); }
    ~TProgressScope() { SetProgressSink(nullptr); }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;
};

// The reader's or writer's detail (file, reason, line) on a line of its own before the
// message, when it gave one.
std::string DetailLine(const TMapFileError& Error) {
    return Error.Empty() ? "" : Error.Text() + "\n";
}

void LoadMapFile(const std::string& File, int32_t Method, bool Append) {
    // The method was checked when it was selected.
    TMapFileError Error;
    const TMapLoadResult Result =
        LoadMapWithMethod(Method, File, Append, &Error).value_or(TMapLoadResult::Failed);
    // The warnings' details speak of the program's windows; the error detail of the reader
    // says what the command line needs.
    for (const TMapWarning& Warning : Error.Warnings)
        PrintError(Warning.Text);
    if (Result != TMapLoadResult::Done)
        throw ECommandFailed(DetailLine(Error) + File + ": Error encounter while loading map !");
}

void SaveMapFile(const std::string& File, int32_t Method) {
    TMapFileError Error;
    const TMapSaveResult Result =
        SaveMapWithMethod(Method, File, &Error).value_or(TMapSaveResult::Failed);
    if (Result != TMapSaveResult::Written)
        throw ECommandFailed(DetailLine(Error) + File + ": Error encounter while saving map !");
}

// The template of Orvandel.CFG named Name, spelt as in the file.
std::string FindTemplate(const std::string& Name) {
    TStringList Names;
    GalaxyConfig->GetTemplateNames(Names);
    std::string Known;
    for (const std::string& Template : Names.Lines) {
        if (SameText(Template, Name))
            return Template;
        Known += (Known.empty() ? "" : ", ") + Template;
    }
    throw ECommandFailed(
        "template \"" + Name + "\" is not in Orvandel.CFG" +
        (Known.empty() ? " (it holds no templates)" : "; its templates are " + Known));
}

// Strict integer reading of a count: empty text is no number (the dialog refuses it too).
std::optional<int32_t> CountValue(const std::string& Text) {
    const std::string Trimmed = Trim(Text);
    if (Trimmed.empty())
        return std::nullopt;
    try {
        return TextToIntOrZero(Trimmed);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A plug-in that ends the process inside Generate (exit(0)) would make the tool exit 0 with
// nothing written, and an old file at the target would look like fresh output. While the
// guard lives, such an exit prints a message and fails instead.
class TGenerationExitGuard {
public:
    explicit TGenerationExitGuard(const std::string& Output) {
        static bool Registered = false;
        if (!Registered)
            Registered = std::atexit(OnExit) == 0;
        Target() = Output;
        Active() = true;
    }
    ~TGenerationExitGuard() { Active() = false; }
    TGenerationExitGuard(const TGenerationExitGuard&) = delete;
    TGenerationExitGuard& operator=(const TGenerationExitGuard&) = delete;

private:
    static bool& Active() {
        static bool Flag = false;
        return Flag;
    }
    static std::string& Target() {
        static std::string Name;
        return Name;
    }
    static void OnExit() {
        if (!Active())
            return;
        std::fflush(stdout);
        std::fprintf(stderr,
                     "%s: the generator ended the program during the generation; %s not "
                     "written\n",
                     ProgramName, Target().c_str());
        std::fflush(stderr);
        std::_Exit(ExitFailure);
    }
};

int RunGenerate(const TCommandLine& Line) {
    TSession Session(Line.AppDir);
    const std::string& Output = Line.Files[0];
    const int32_t SaveMethod = Session.SaveMethod(Output, MethodOption(Line, "to"));

    const std::string Template = FindTemplate(*Line.Option("template"));
    const std::string Generator = Line.Option("generator").value_or(DefaultGeneratorName);
    if (!GalaxyConfig->TemplateIsFor(Template, Generator))
        throw ECommandFailed("template \"" + Template + "\" is meant for generator " +
                             GalaxyConfig->TemplateGenerator(Template) + ", not " + Generator);
    GalaxyConfig->SelectTemplate(Template); // a template that cannot be read stops here
    LoadGenerator(Generator);

    double Size = 0; // a size that is no number is refused like one that is not above 0
    try {
        Size = TextToReal(Trim(*Line.Option("size")));
    } catch (const std::exception&) {
    }
    const std::optional<int32_t> Races = CountValue(*Line.Option("races"));
    const std::optional<int32_t> Planets = CountValue(*Line.Option("planets"));
    // A planets value that is no number gets past no upper bound.
    const uint32_t PlanetsAsked = Planets ? static_cast<uint32_t>(*Planets) : UINT32_MAX;
    switch (CheckGenerationRequest(Size, Races.value_or(0), PlanetsAsked, Template, true)) {
    case TGenerationCheck::Ok:
        break;
    case TGenerationCheck::BadSize:
        throw ECommandFailed("--size " + *Line.Option("size") +
                             ": the galaxy size must be a number greater than 0");
    case TGenerationCheck::BadRaces:
        throw ECommandFailed("--races " + *Line.Option("races") +
                             ": from 1 to 10 000 races available");
    case TGenerationCheck::BadPlanets: {
        const int32_t RaceValue = Races.value_or(0);
        std::string Least = "?";
        try {
            Least = std::to_string(uint64_t{static_cast<uint32_t>(RaceValue)} *
                                   CallStartPlanets(Template));
        } catch (const std::exception&) {
        }
        throw ECommandFailed("--planets " + *Line.Option("planets") + ": from " + Least + " (" +
                             std::to_string(RaceValue) + " races of template " + Template +
                             ") to " + std::to_string(MaxPlanets) + " planets available");
    }
    }

    bool Generated = false;
    const TGenerationExitGuard Guard(Output);
    if (TTextProgressSink::StandardErrorIsTerminal()) {
        TTextProgressSink Progress;
        TProgressScope Scope(&Progress);
        Generated = GenerateMap(Size, static_cast<uint32_t>(*Races), PlanetsAsked, Template);
    } else {
        Generated = GenerateMap(Size, static_cast<uint32_t>(*Races), PlanetsAsked, Template);
    }
    if (!Generated)
        throw ECommandFailed(
            "the generator " + Generator + " could not generate the map (" +
            DescribeGenerationRequest(Size, static_cast<uint32_t>(*Races), PlanetsAsked, Template) +
            ")");

    ApplyNewGameDefaults();
    MapLoaded = true;
    SaveMapFile(Output, SaveMethod);
    return ExitSuccess;
}

// The map check's findings without an INI read per finding: the production items once.
std::vector<TMapProblem> CheckLoadedMap() {
    const std::vector<std::string> Items = DefinedProductionItems(*Definitions);
    return CheckMap(*GalaxyConfig, &Items);
}

// An export that can't carry the whole map says what it leaves out before it writes: each
// finding as a warning, and with Strict a refusal instead of the write.
void WarnBeforeExport(const std::string& Output, int32_t SaveMethod, bool Strict) {
    const std::optional<TExportTarget> Target = ExportTargetOfMethod(SaveMethod);
    if (!Target)
        return;
    const std::vector<TMapProblem> Findings = ExportFindings(CheckLoadedMap(), *Target);
    for (const TMapProblem& Finding : Findings)
        PrintError(std::string("warning: ") + ProblemKindName(Finding.Kind) + ": " + Finding.Text);
    if (Strict && !Findings.empty())
        throw ECommandFailed(Output +
                             ": not written (--strict): " + ExportWarning(Findings, *Target));
}

int RunConvert(const TCommandLine& Line) {
    TSession Session(Line.AppDir);
    const std::string& Input = Line.Files[0];
    const std::string& Output = Line.Files[1];
    const int32_t LoadMethod = Session.LoadMethod(Input, MethodOption(Line, "from"));
    const int32_t SaveMethod = Session.SaveMethod(Output, MethodOption(Line, "to"));
    LoadMapFile(Input, LoadMethod, false);
    WarnBeforeExport(Output, SaveMethod, Line.Option("strict").has_value());
    SaveMapFile(Output, SaveMethod);
    return ExitSuccess;
}

int RunAppend(const TCommandLine& Line) {
    TSession Session(Line.AppDir);
    const std::string& Base = Line.Files[0];
    const std::string& Added = Line.Files[1];
    const std::string& Output = Line.Files[2];
    const std::optional<int32_t> From = MethodOption(Line, "from");
    const int32_t BaseMethod = Session.LoadMethod(Base, From);
    const int32_t AddedMethod = Session.LoadMethod(Added, From);
    const int32_t SaveMethod = Session.SaveMethod(Output, MethodOption(Line, "to"));
    LoadMapFile(Base, BaseMethod, false);
    LoadMapFile(Added, AddedMethod, true);
    SaveMapFile(Output, SaveMethod);
    return ExitSuccess;
}

int RunRaces(const TCommandLine& Line) {
    TSession Session(Line.AppDir);
    const std::vector<std::string> RaceFiles(Line.Files.begin(), Line.Files.end() - 2);
    const std::string& Input = Line.Files[Line.Files.size() - 2];
    const std::string& Output = Line.Files.back();
    const int32_t LoadMethod = Session.LoadMethod(Input, MethodOption(Line, "from"));
    const int32_t SaveMethod = Session.SaveMethod(Output, MethodOption(Line, "to"));

    std::vector<std::string> Problems;
    TGameSettings Settings = GameSettingsFromOptions(
        {Line.Option("game-name"), Line.Option("features"), Line.Option("home-production"),
         Line.Option("daughter-production")},
        *Definitions, Problems);
    TRaceImport Import = ImportRaceFiles(RaceFiles);
    Problems.insert(Problems.end(), Import.Problems.begin(), Import.Problems.end());
    if (!Problems.empty()) {
        std::string Text;
        for (const std::string& Problem : Problems)
            Text += Problem + "\n";
        throw ECommandFailed(Text + Output + " not written");
    }

    LoadMapFile(Input, LoadMethod, false);
    const int Races = Import.Races.Count();
    Settings.Races = std::move(Import.Races);
    // The race files were checked above, so the settings pass.
    ApplyGameSettings(Settings);
    // As in the dialog, a count that differs does not stop the command; the turn-zero
    // report will refuse too few races.
    if (static_cast<int64_t>(Races) != static_cast<int64_t>(RaceCount))
        PrintError("warning: the map has " + std::to_string(RaceCount) +
                   " races but the race files hold " + std::to_string(Races));
    SaveMapFile(Output, SaveMethod);
    return ExitSuccess;
}

int RunInfo(const TCommandLine& Line) {
    TSession Session(Line.AppDir);
    const std::string& Input = Line.Files[0];
    LoadMapFile(Input, Session.LoadMethod(Input, MethodOption(Line, "from")), false);
    const std::string Text = MapInfoText(*GalaxyConfig);
    std::fwrite(Text.data(), 1, Text.size(), stdout);
    return ExitSuccess;
}

int RunCheck(const TCommandLine& Line) {
    TSession Session(Line.AppDir);
    const std::string& Input = Line.Files[0];
    LoadMapFile(Input, Session.LoadMethod(Input, MethodOption(Line, "from")), false);
    const std::vector<TMapProblem> Findings = CheckLoadedMap();
    for (const TMapProblem& Finding : Findings) {
        std::fwrite(Finding.Text.data(), 1, Finding.Text.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (Findings.empty())
        return ExitSuccess;
    PrintError(Input + ": " + std::to_string(Findings.size()) + " inconsistenc" +
               (Findings.size() == 1 ? "y" : "ies"));
    return ExitFailure;
}

// A picture side: a whole number from 1 to MaxPictureSide.
int PictureSide(const TCommandLine& Line, const std::string& Name, int Default) {
    const auto Text = Line.Option(Name);
    if (!Text)
        return Default;
    const std::optional<int32_t> Value = CountValue(*Text);
    if (!Value || *Value < 1 || *Value > MaxPictureSide)
        throw EUsageError("--" + Name + " needs a number of pixels from 1 to " +
                          std::to_string(MaxPictureSide) + ", not \"" + *Text + "\"");
    return *Value;
}

int RunRender(const TCommandLine& Line) {
    const bool HasWidth = Line.Option("width").has_value();
    const bool HasHeight = Line.Option("height").has_value();
    const int Width = PictureSide(Line, "width", 1000);
    const int Height = PictureSide(Line, "height", HasWidth ? Width : 1000);
    const int FinalWidth = !HasWidth && HasHeight ? Height : Width;
    TSession Session(Line.AppDir);
    const std::string& Input = Line.Files[0];
    LoadMapFile(Input, Session.LoadMethod(Input, MethodOption(Line, "from")), false);
#ifdef ORVANDEL_CLI_RENDER
    std::string Error;
    TPaintOptions Options;
    Options.ColourByRace = Line.Option("colour-by-race").has_value();
    Options.Smooth = Line.Option("smooth").has_value();
    if (!RenderMapPicture(Line.Files[1], FinalWidth, Height, Options, Error))
        throw ECommandFailed(Error);
    return ExitSuccess;
#else
    (void)FinalWidth;
    throw ECommandFailed("this orvandel-cli was built without Qt: it cannot render pictures");
#endif
}

int RunTemplates(const TCommandLine& Line) {
    TSession Session(Line.AppDir);
    const std::string Text = TemplateListText(*GalaxyConfig);
    std::fwrite(Text.data(), 1, Text.size(), stdout);
    return ExitSuccess;
}

int RunCommand(const TCommandLine& Line) {
    if (Line.Command == "templates")
        return RunTemplates(Line);
    if (Line.Command == "render")
        return RunRender(Line);
    if (Line.Command == "generate")
        return RunGenerate(Line);
    if (Line.Command == "convert")
        return RunConvert(Line);
    if (Line.Command == "append")
        return RunAppend(Line);
    if (Line.Command == "info")
        return RunInfo(Line);
    if (Line.Command == "races")
        return RunRaces(Line);
    return RunCheck(Line);
}

} // namespace

namespace {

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
    const auto End = std::find(Arguments.begin(), Arguments.end(), "--");
    if (std::find(Arguments.begin(), End, "--help") != End ||
        (Arguments.size() == 1 && Arguments[0] == "-h")) {
        std::fputs(UsageText, stdout);
        std::fputs(HelpText, stdout);
        return FinishOutput(ExitSuccess);
    }
    if (Arguments.size() == 1 && Arguments[0] == "--version") {
        std::printf("%s %s\n", ProgramName, ORVANDEL_VERSION);
        return FinishOutput(ExitSuccess);
    }
    std::clearerr(stdout); // a failure of an earlier run in this process is not this one's
    try {
        return FinishOutput(RunCommand(ParseCommandLine(Arguments)));
    } catch (const EUsageError& Error) {
        PrintError(Error.what());
        std::fputs(UsageText, stderr);
        return ExitUsage;
    } catch (const EFormatSelectionError& Error) {
        PrintError(Error.what());
        return ExitUsage;
    } catch (const EPluginLoadError& Error) {
        PrintError(std::string(Error.what()) + " (" + Error.Detail + ")");
        return ExitFailure;
    } catch (const std::exception& Error) {
        PrintError(Error.what());
        return ExitFailure;
    }
}
