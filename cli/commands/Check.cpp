// orvandel-cli check: the map's inconsistencies, one per line or as JSON. Exits as diff
// does: 0 clean, 1 problems found, 2 trouble.
#include "Commands.h"

#include <nlohmann/json.hpp>

#include "Session.h"
#include "TextOut.h"
#include "core/check/MapCheck.h"

namespace {

// Builds the whole object before anything is printed. Keys come out in the order they are set
// here, because ordered_json keeps insertion order.
std::string ProblemsJson(const std::string& File, const std::vector<TMapProblem>& Problems) {
    using nlohmann::ordered_json;
    ordered_json Out;
    Out["file"] = File; // from the command line: UTF-8 already
    Out["count"] = Problems.size();
    // Created as an array explicitly, so a map without problems gives [] and not null.
    ordered_json List = ordered_json::array();
    for (const TMapProblem& Problem : Problems) {
        ordered_json Entry;
        Entry["kind"] = ProblemKindName(Problem.Kind);
        // A negative record means that no planet is concerned; the default-constructed value is
        // written as null. Record 0 is a real planet and stays a number.
        Entry["record"] = Problem.Record >= 0 ? ordered_json(Problem.Record) : ordered_json();
        Entry["text"] = OutputText(Problem.Text);
        List.push_back(std::move(Entry));
    }
    Out["problems"] = std::move(List);
    // File comes from the command line and may hold bytes that are not valid UTF-8. With the
    // replace handler they become the replacement character, where the default handler would
    // throw.
    return Out.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

int Check(const TCommandLine& Line) {
    TSession Session(Line.AppDir, Line.Quiet);
    TFileArgument Input(Line.Files[0], false);
    Session.LoadMap(Input, Session.LoadMethod(Input, MethodOption(Line, "from")), false);
    const std::vector<TMapProblem> Findings = Session.CheckMap();
    // The JSON form prints its object even with no findings, with a count of 0; the text form then
    // prints nothing.
    if (Line.Flag("json")) {
        PrintOut(ProblemsJson(Input.Name(), Findings));
    } else {
        for (const TMapProblem& Finding : Findings)
            PrintOut(OutputText(Finding.Text) + "\n");
    }
    if (Findings.empty())
        return ExitSuccess;
    // Goes to standard error, apart from the findings, and is dropped by --quiet; the exit code
    // still tells the result.
    Session.Warn(Input.Name() + ": " + std::to_string(Findings.size()) + " inconsistenc" +
                 (Findings.size() == 1 ? "y" : "ies"));
    return ExitFailure;
}

// Exit code 1 is taken by "inconsistencies found", while a failed load raises ECommandFailed with
// 1 by default. Rethrowing here with code 2 keeps the two apart for a calling script.
int Run(const TCommandLine& Line) {
    try {
        return Check(Line);
    } catch (const std::exception& Error) {
        // A map that could not be read, a working folder that could not be used: trouble,
        // not a finding.
        throw ECommandFailed(Error.what(), ExitUsage);
    }
}

} // namespace

// The name "json" has to match the one Check asks for with Flag, and the 1 covers its use of
// Files[0].
const TCommand CheckCommand = {
    "check",
    "list the inconsistencies of a map",
    {FromOption, {"json", nullptr, "print one JSON object (fields below)"}},
    "INPUT",
    1,
    false,
    "Prints every inconsistency of INPUT (\"-\": standard input, with --from 1), one per\n"
    "line: what the exchange files would leave out, what a reader could not read back, and\n"
    "what the race list or the planet editor would not accept. The count goes to standard\n"
    "error.\n"
    "\n"
    "The fields of --json: file (string), count (number), problems: [{kind (\"race list\",\n"
    "\"values\", ...), record (the planet's record from 0, null when no planet is\n"
    "concerned), text (the line the text form prints)}].",
    "0 the map is consistent; 1 inconsistencies were found; 2 INPUT or the working folder\n"
    "could not be read, or usage error.",
    Run,
};
