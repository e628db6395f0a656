// orvandel-cli generate: a new map from a template, written with the defaults of a new game.
#include "Commands.h"

#include "PluginProcess.h"
#include "Session.h"
#include "TextProgress.h"
#include "core/generation/GeneratorHost.h"
#include "core/generation/MapGeneration.h"
#include "core/generation/PluginList.h"
#include "core/map/MapStore.h"
#include "core/rules/Common.h"
#include "core/settings/TemplateList.h"

namespace {

// The progress display for the length of one plug-in call, also when the call throws.
class TProgressScope {
public:
    explicit TProgressScope(TProgressSink* Sink) { SetProgressSink(Sink); }
    ~TProgressScope() { SetProgressSink(nullptr); }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;
};

// The template of Orvandel.CFG named Name, spelt as in the file.
std::string FindTemplate(const TGalaxyConfig& Config, const std::string& Name) {
    TStringList Names;
    Config.GetTemplateNames(Names);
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

// Generates into Fresh, with the text progress display when standard error is a terminal
// and --quiet was not given.
bool GenerateInto(TSession& Session, TMapDocument& Fresh, double Size, uint32_t Races,
                  uint32_t Planets, const std::string& Template) {
    TGalaxyConfig& Config = Session.Settings().GalaxyConfig();
    if (Session.Quiet() || !TTextProgressSink::StandardErrorIsTerminal())
        return GenerateMap(Fresh, Config, Session.Host(), Size, Races, Planets, Template);
    TTextProgressSink Progress;
    TProgressScope Scope(&Progress);
    return GenerateMap(Fresh, Config, Session.Host(), Size, Races, Planets, Template);
}

// Loads the generator, checks the request, generates and writes the map: the plug-in's
// part of the command.
void GenerateAndSave(const TCommandLine& Line, TSession& Session, TFileArgument& Output,
                     int32_t SaveMethod, const std::string& Template,
                     const std::string& Generator) {
    TGeneratorHost& Host = Session.Host();
    TMapDocument& Open = Session.Document();
    Host.Load(Generator, Open);

    double Size = 0; // a size that is no number is refused like one that is not above 0
    try {
        Size = TextToReal(Trim(*Line.Option("size")));
    } catch (const EConvertError&) {
        // stays 0, which the check refuses with the size's own message
    }
    const std::optional<int32_t> Races = CountValue(*Line.Option("races"));
    const std::optional<int32_t> Planets = CountValue(*Line.Option("planets"));
    // A planets value that is no number gets past no upper bound.
    const uint32_t PlanetsAsked = Planets ? static_cast<uint32_t>(*Planets) : UINT32_MAX;
    switch (CheckGenerationRequest(Host, Size, Races.value_or(0), PlanetsAsked, Template, true)) {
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
                                   Host.StartPlanets(Template));
        } catch (const std::exception&) {
            // The plug-in refusing the template leaves the least count unknown: "?".
        }
        throw ECommandFailed("--planets " + *Line.Option("planets") + ": from " + Least + " (" +
                             std::to_string(RaceValue) + " races of template " + Template +
                             ") to " + std::to_string(MaxPlanets) + " planets available");
    }
    }

    // The plug-in generates into a document of its own; the session's document takes the map
    // only once it was made whole.
    TMapDocument Fresh;
    Fresh.SetRetries(Open.Retries());
    bool Generated = false;
    try {
        Generated = GenerateInto(Session, Fresh, Size, static_cast<uint32_t>(*Races), PlanetsAsked,
                                 Template);
    } catch (const std::exception&) {
        Host.Bind(Open); // Fresh goes before the host does
        throw;
    }
    if (!Generated) {
        Host.Bind(Open);
        throw ECommandFailed(
            "the generator " + Generator + " could not generate the map (" +
            DescribeGenerationRequest(Size, static_cast<uint32_t>(*Races), PlanetsAsked, Template) +
            ")");
    }

    ApplyNewGameDefaults(Fresh, Session.Settings());
    AdoptGeneratedMap(Open, Fresh, Host);
    Session.ExportMap(Output, SaveMethod, Line.Flag("strict"));
}

// A value that is no number at all is a usage error; a number out of range is a refused
// request, with the request's own message.
void RequireNumbers(const TCommandLine& Line) {
    for (const char* Name : {"races", "planets"})
        if (!CountValue(*Line.Option(Name)))
            throw EUsageError(std::string("--") + Name + " needs a whole number, not \"" +
                              *Line.Option(Name) + "\"");
    try {
        TextToReal(Trim(*Line.Option("size")));
    } catch (const EConvertError&) {
        throw EUsageError("--size needs a number, not \"" + *Line.Option("size") + "\"");
    }
}

int Run(const TCommandLine& Line) {
    RequireNumbers(Line);
    TSession Session(Line.AppDir, Line.Quiet);
    TFileArgument Output(Line.Files[0], true);
    const int32_t SaveMethod = Session.SaveMethod(Output, MethodOption(Line, "to"));

    TGalaxyConfig& Config = Session.Settings().GalaxyConfig();
    const std::string Template = FindTemplate(Config, *Line.Option("template"));
    // Without --generator the template's own plug-in generates it, its file found without
    // regard to case as the template names it.
    const std::string Generator =
        Line.Option("generator")
            .value_or(PluginFileSpelling(Session.Host().PluginFolder(),
                                         Config.TemplateGenerator(Template)));
    if (!Config.TemplateIsFor(Template, Generator))
        throw ECommandFailed("template \"" + Template + "\" is meant for generator " +
                             Config.TemplateGenerator(Template) + ", not " + Generator);
    Config.SelectTemplate(Template); // a template that cannot be read stops here

    // Everything from the plug-in's loading to the written map runs apart, so that a plug-in
    // that ends the process or faults in any entry point fails the command (see
    // PluginProcess.h).
    RunPluginWork([&] { GenerateAndSave(Line, Session, Output, SaveMethod, Template, Generator); },
                  Output.Standard() ? "standard output" : Output.Name());
    return ExitSuccess;
}

} // namespace

const TCommand GenerateCommand = {
    "generate",
    "generate a new map for a template and write it",
    {{"template", "NAME", "the template of Orvandel.CFG (without regard to case)", true,
      "@templates"},
     {"size", "S", "the galaxy size, a number above 0", true},
     {"races", "R", "the number of races, 1 to 10 000", true},
     {"planets", "P", "the number of planets, at least the races' start planets", true},
     {"generator", "FILE",
      "the generator plug-in of the DLLs folder (default: the one the template names)", false,
      "@plugins"},
     ToOption,
     {"strict", nullptr, StrictHelp}},
    "OUTPUT",
    1,
    false,
    "Generates a new map with the generator plug-in for a template of Orvandel.CFG, gives it\n"
    "the defaults of Define.lst for a new game and writes it to OUTPUT (\"-\": standard\n"
    "output, with --to 1 or 3). The plug-in is the one the template names (its Generator\n"
    "key, Internal.dll when absent); --generator, when given, must be that one. Progress is\n"
    "shown on standard error when it is a terminal.",
    "0 the map was written; 1 the request was refused or the generator or the writer\n"
    "failed (nothing is written); 2 usage error, or no format matches OUTPUT.",
    Run,
};
