// orvandel-cli info: a summary of a map, as text or JSON.
#include "Commands.h"

#include "MapInfo.h"
#include "Session.h"
#include "TextOut.h"

namespace {

// The load method is settled from INPUT and --from before anything is read. CollectMapInfo then
// works on the session's document, so it has to follow LoadMap.
int Run(const TCommandLine& Line) {
    TSession Session(Line.AppDir, Line.Quiet);
    TFileArgument Input(Line.Files[0], false);
    Session.LoadMap(Input, Session.LoadMethod(Input, MethodOption(Line, "from")), false);
    // One Info feeds both forms, so text and JSON report the same counts. Only the text form is
    // passed through OutputText here; the JSON is printed as MapInfoJson returns it, with the
    // input's name as its extra argument.
    const TMapInfo Info = CollectMapInfo(Session.Document(), Session.Settings().GalaxyConfig());
    // The file name comes from the command line, in UTF-8 already.
    PrintOut(Line.Flag("json") ? MapInfoJson(Info, Input.Name()) : OutputText(MapInfoText(Info)));
    return ExitSuccess;
}

} // namespace

// Run reads Files[0] without looking at the size, so it depends on the one file this entry asks
// for.
const TCommand InfoCommand = {
    "info",
    "print a summary of a map",
    {FromOption, {"json", nullptr, "print one JSON object (fields below)"}},
    "INPUT",
    1,
    false,
    "Prints the template, game settings, counts, race names and planets per type and per\n"
    "race of INPUT (\"-\": standard input, with --from 1). Passwords and mail addresses are\n"
    "never shown. Texts are printed in UTF-8 (map files hold Windows-1252).\n"
    "\n"
    "The fields of --json: file, template, game_name, features, home_production,\n"
    "daughter_production, other_production (strings); galaxy_size, planets, races,\n"
    "race_lines (numbers); planets_per_type: [{type, name (null for a type the template\n"
    "does not list), in_template, planets}]; planets_per_race: [{first, last (one race, or\n"
    "the range of races without a race line), name (null without a race line, or when the\n"
    "line is not five quoted fields; race 0 is no owner), race_line, planets}];\n"
    "planets_of_races_out_of_range (number); race_lines_beyond_races: [names of race\n"
    "lines after the last race, null as above].",
    "0 the summary was printed; 1 INPUT could not be read; 2 usage error, or no format\n"
    "matches INPUT.",
    Run,
};
