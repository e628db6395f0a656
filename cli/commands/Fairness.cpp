// orvandel-cli fairness: each race's home world, nearest rival, vicinity and territory, and
// how much they vary between the races, as an aligned table or as JSON. With thresholds it
// exits as check does: 0 within them, 1 beyond, 2 trouble.
#include "Commands.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "Session.h"
#include "TextOut.h"
#include "core/document/MapDocument.h"
#include "core/fairness/Fairness.h"
#include "core/rules/NumberSyntax.h"

namespace {

// The thresholds given on the command line. An empty one is not checked at all, which differs from
// 0, where any variation above zero counts as exceeded.
struct TLimits {
    std::optional<double> TerritorySpan;
    std::optional<double> Cv;
};

// Reads and validates both thresholds without touching the map. Raises EUsageError, with the
// refused text in the message.
TLimits ReadLimits(const TCommandLine& Line) {
    TLimits Limits;
    if (const auto Text = Line.Option("max-territory-span")) {
        const std::optional<int32_t> Value = CountValue(*Text);
        // CountValue gives nothing for text that is no integer, empty text included, so the
        // dereference is reached only with a number.
        if (!Value || *Value < 0)
            throw EUsageError("--max-territory-span needs a number of planets from 0, not \"" +
                              *Text + "\"");
        Limits.TerritorySpan = *Value;
    }
    if (const auto Text = Line.Option("max-cv")) {
        double Value = 0;
        // Written as !(Value >= 0) so that NaN is refused as well, since every comparison with NaN
        // is false. Infinity passes that test and needs isfinite.
        if (!ParseDotReal(*Text, Value) || !(Value >= 0) || !std::isfinite(Value))
            throw EUsageError("--max-cv needs a number from 0 such as 0.05, not \"" + *Text + "\"");
        Limits.Cv = Value;
    }
    return Limits;
}

// Value with Decimals decimals, "." whatever the locale.
std::string Fixed(double Value, int Decimals) {
    // Fixed notation writes out all the digits, so a value such as 1e70 does not fit in 64
    // characters. to_chars then reports an error and the text becomes "?" instead of a cut number.
    char Buffer[64];
    const auto Result =
        std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::fixed, Decimals);
    return Result.ec == std::errc() ? std::string(Buffer, Result.ptr) : std::string("?");
}

// The figures beyond the limits, one text each.
std::vector<std::string> Exceeded(const TFairnessSummary& Summary, const TLimits& Limits) {
    std::vector<std::string> Out;
    // A figure equal to its limit passes: with --max-territory-span 5 a span of 5 is accepted and
    // 6 is listed.
    if (Limits.TerritorySpan && Summary.TerritoryPlanetsSpan > *Limits.TerritorySpan)
        Out.push_back("territory planets span " + Fixed(Summary.TerritoryPlanetsSpan, 0) +
                      " exceeds " + Fixed(*Limits.TerritorySpan, 0));
    if (Limits.Cv) {
        // The one --max-cv limit applies to each of these five separately, so a single map can add
        // several texts. Run takes an empty result as "within the thresholds".
        const std::pair<const char*, double> Cvs[] = {
            {"nearest rival", Summary.NearestRivalCv},
            {"vicinity planets", Summary.VicinityPlanetsCv},
            {"vicinity resources", Summary.VicinityResourcesCv},
            {"territory planets", Summary.TerritoryPlanetsCv},
            {"territory resources", Summary.TerritoryResourcesCv},
        };
        // The comparison uses the full value but the text shows four decimals, so 0.05001 against
        // 0.05 is listed as "0.0500 exceeds 0.0500".
        for (const auto& [Name, Value] : Cvs)
            if (Value > *Limits.Cv)
                Out.push_back(std::string(Name) + " coefficient of variation " + Fixed(Value, 4) +
                              " exceeds " + Fixed(*Limits.Cv, 4));
    }
    return Out;
}

// Races count from 1 and the race list from 0, so race 3 is read at index 2. A race number beyond
// the list gives an empty name; Race has to be at least 1.
std::string RaceName(const TMapDocument& Doc, uint32_t Race) {
    return Race <= static_cast<uint32_t>(Doc.RaceList().Count())
               ? OutputText(Doc.RaceList().GetRaceName(static_cast<int>(Race) - 1))
               : std::string();
}

// Works in two passes: all cells are turned into text first, then the column widths are taken from
// them, and only then are the lines joined. The three summary lines follow after an empty line.
std::string Table(const TMapDocument& Doc, const TFairness& Fairness) {
    const std::vector<std::string> Head = {
        "Race", "Home", "X", "Y", "Rival", "Vicinity", "Resources", "Territory", "Resources"};
    std::vector<std::vector<std::string>> Cells;
    for (const TRaceFairness& Row : Fairness.Races()) {
        std::vector<std::string> Line = {std::to_string(Row.Race)};
        if (Row.HasHome()) {
            // Shows the planet's number from the map, not HomeWorld itself, which is the index of
            // its record.
            Line.push_back(std::to_string(Doc.Planet(static_cast<uint32_t>(Row.HomeWorld)).Number));
            Line.push_back(Fixed(Row.HomeX, 2));
            Line.push_back(Fixed(Row.HomeY, 2));
            // A negative distance stands for no rival, so it is shown as "-" and not as a number.
            Line.push_back(Row.NearestRival >= 0 ? Fixed(Row.NearestRival, 2) : "-");
            Line.push_back(std::to_string(Row.VicinityPlanets));
            Line.push_back(Fixed(Row.VicinityResources, 2));
            Line.push_back(std::to_string(Row.TerritoryPlanets));
            Line.push_back(Fixed(Row.TerritoryResources, 2));
        } else {
            // The line holds only the race number so far; this fills the other eight columns with
            // "-", so each row has as many cells as the heading. Join and the width loop rely on
            // that.
            Line.resize(Head.size(), "-");
        }
        Cells.push_back(std::move(Line));
    }
    std::vector<size_t> Widths;
    // Starting from the titles makes each width at least that of its heading, and the loop below
    // raises it to the longest cell. The subtraction in Join therefore cannot go below zero.
    for (const std::string& Title : Head)
        Widths.push_back(Title.size());
    for (const auto& Line : Cells)
        for (size_t C = 0; C < Line.size(); ++C)
            Widths[C] = std::max(Widths[C], Line[C].size());
    // Right-aligns each cell, with two spaces between columns: "12" in a later column of width 5
    // gets 3 + 2 spaces before it. The name goes last and unpadded, because the byte length of a
    // UTF-8 text can differ from its width on the screen.
    auto Join = [&](const std::vector<std::string>& Line, const std::string& Name) {
        std::string Out;
        for (size_t C = 0; C < Line.size(); ++C)
            Out += std::string(Widths[C] - Line[C].size() + (C ? 2 : 0), ' ') + Line[C];
        return Out + "  " + Name + "\n";
    };
    std::string Out = Join(Head, "Name");
    // Cells holds one row per race in the order of Races(), so the same index fits both.
    for (size_t R = 0; R < Cells.size(); ++R)
        Out += Join(Cells[R], RaceName(Doc, Fairness.Races()[R].Race));
    const TFairnessSummary& S = Fairness.Summary();
    Out += "\nRaces with a home world: " + std::to_string(S.Races) +
           "; vicinity radius: " + Fixed(S.VicinityRadius, 2) + "\n";
    // Four decimals here as in Exceeded, so a figure in the table reads the same as in the message
    // about it.
    Out += "Coefficient of variation: nearest rival " + Fixed(S.NearestRivalCv, 4) +
           ", vicinity planets " + Fixed(S.VicinityPlanetsCv, 4) + ", vicinity resources " +
           Fixed(S.VicinityResourcesCv, 4) + ", territory planets " +
           Fixed(S.TerritoryPlanetsCv, 4) + ", territory resources " +
           Fixed(S.TerritoryResourcesCv, 4) + "\n";
    Out += "Span: territory planets " + Fixed(S.TerritoryPlanetsSpan, 0) +
           ", territory resources " + Fixed(S.TerritoryResourcesSpan, 2) + "\n";
    return Out;
}

// The same figures as Table, but as unrounded numbers. Over is the list that Run also prints as
// warnings, passed in so that both outputs and the exit code agree.
std::string Json(const std::string& File, const TMapDocument& Doc, const TFairness& Fairness,
                 const std::vector<std::string>& Over) {
    using nlohmann::ordered_json;
    ordered_json Out;
    Out["file"] = File; // from the command line: UTF-8 already
    Out["race_count"] = Fairness.Races().size();
    Out["vicinity_radius"] = Fairness.VicinityRadius();
    ordered_json List = ordered_json::array();
    for (const TRaceFairness& Row : Fairness.Races()) {
        ordered_json Entry;
        Entry["race"] = Row.Race;
        Entry["name"] = RaceName(Doc, Row.Race);
        if (Row.HasHome()) {
            ordered_json Home;
            // The record index and the planet's number are both given, as they are different
            // things: the first finds the planet in the document, the second is what the table
            // shows.
            Home["record"] = Row.HomeWorld;
            // The record is packed: its number is copied out, never bound by reference.
            const int32_t Number = Doc.Planet(static_cast<uint32_t>(Row.HomeWorld)).Number;
            Home["number"] = Number;
            Home["x"] = Row.HomeX;
            Home["y"] = Row.HomeY;
            Entry["home"] = std::move(Home);
            // Null in place of the negative value that marks a missing rival, so a reader of the
            // JSON cannot take it for a distance.
            Entry["nearest_rival"] =
                Row.NearestRival >= 0 ? ordered_json(Row.NearestRival) : ordered_json();
            // nlohmann::json turns a braced list of pairs that each begin with a string into an
            // object, not an array of arrays. Adding an element of another shape would change the
            // result to an array.
            Entry["vicinity"] = {{"planets", Row.VicinityPlanets},
                                 {"resources", Row.VicinityResources}};
            Entry["territory"] = {{"planets", Row.TerritoryPlanets},
                                  {"resources", Row.TerritoryResources}};
        } else {
            // The keys are kept and set to null, so each race entry has the same fields with or
            // without a home world.
            Entry["home"] = nullptr;
            Entry["nearest_rival"] = nullptr;
            Entry["vicinity"] = nullptr;
            Entry["territory"] = nullptr;
        }
        List.push_back(std::move(Entry));
    }
    Out["races"] = std::move(List);
    const TFairnessSummary& S = Fairness.Summary();
    ordered_json Summary;
    Summary["races_with_home"] = S.Races;
    Summary["cv"] = {{"nearest_rival", S.NearestRivalCv},
                     {"vicinity_planets", S.VicinityPlanetsCv},
                     {"vicinity_resources", S.VicinityResourcesCv},
                     {"territory_planets", S.TerritoryPlanetsCv},
                     {"territory_resources", S.TerritoryResourcesCv}};
    Summary["span"] = {{"territory_planets", S.TerritoryPlanetsSpan},
                       {"territory_resources", S.TerritoryResourcesSpan}};
    Out["summary"] = std::move(Summary);
    // Becomes an array of strings, empty when no threshold was given or passed.
    Out["exceeded"] = Over;
    // As the file name may hold invalid UTF-8, such bytes are replaced in the output instead of
    // making dump throw.
    return Out.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

int Run(const TCommandLine& Line) {
    // Read before the session starts, so a bad threshold is reported without starting up or
    // loading a map.
    const TLimits Limits = ReadLimits(Line);
    TFairness Fairness;
    std::string Name;
    // Declared outside the try block because the output below still needs the document. It is
    // optional so that construction can happen inside the block, where a failed start-up is
    // caught; emplace builds it in place, as TSession cannot be copied.
    std::optional<TSession> Session;
    try {
        Session.emplace(Line.AppDir, Line.Quiet);
        TFileArgument Input(Line.Files[0], false);
        // Input ends with the try block, so its name is copied for the output and the warnings.
        Name = Input.Name();
        Session->LoadMap(Input, Session->LoadMethod(Input, MethodOption(Line, "from")), false);
        Fairness.Refresh(Session->Document());
    } catch (const EUsageError&) {
        // This handler has to stand before the general one, which would otherwise turn a usage
        // error into a plain failure and lose its usage lines.
        throw;
    } catch (const std::exception& Error) {
        // A map that could not be read: trouble, not a finding.
        throw ECommandFailed(Error.what(), ExitUsage);
    }
    const std::vector<std::string> Over = Exceeded(Fairness.Summary(), Limits);
    if (Line.Flag("json"))
        PrintOut(Json(Name, Session->Document(), Fairness, Over));
    else
        PrintOut(Table(Session->Document(), Fairness));
    if (Over.empty())
        return ExitSuccess;
    // Warn prints nothing with --quiet; the exit code, and "exceeded" in the JSON form, still
    // carry the result.
    for (const std::string& Text : Over)
        Session->Warn(Name + ": " + Text);
    return ExitFailure;
}

} // namespace

// ReadLimits and Run look the options up by these same names, so renaming one here means changing
// it there too.
const TCommand FairnessCommand = {
    "fairness",
    "measure how evenly a map treats its races",
    {FromOption,
     {"json", nullptr, "print one JSON object (fields below)"},
     {"max-territory-span", "N",
      "exit 1 when the largest territory holds more than N planets more than the smallest"},
     {"max-cv", "X",
      "exit 1 when a coefficient of variation (nearest rival, vicinity or territory planets "
      "or resources) is above X"}},
    "MAP",
    1,
    false,
    "Prints one line per race of MAP (\"-\": standard input, with --from 1): its home world\n"
    "(its first one: planet number and position), the distance to the nearest rival home\n"
    "world, the uninhabited planets and their resources in its vicinity and in its\n"
    "territory; then the coefficient of variation of each figure over the races and the\n"
    "span (largest minus smallest) of the territories' planets and resources.\n"
    "\n"
    "Distances wrap around the galaxy's edges. The vicinity is the circle of half the\n"
    "hexagonal bound sqrt(2 GalaxySize^2 / (sqrt(3) RaceCount)) around the home world, the\n"
    "radius Internal.dll evens out; the territory is the part of the galaxy nearer to the\n"
    "home world than to any other (on a tie, the lower race number's). A race without a\n"
    "home world has no figures.\n"
    "\n"
    "The fields of --json: file, race_count, vicinity_radius, races: [{race, name, home\n"
    "({record, number, x, y} or null), nearest_rival (null without a rival), vicinity and\n"
    "territory ({planets, resources} or null)}], summary: {races_with_home, cv:\n"
    "{nearest_rival, vicinity_planets, vicinity_resources, territory_planets,\n"
    "territory_resources}, span: {territory_planets, territory_resources}}, exceeded (the\n"
    "texts of the thresholds passed).",
    "0 the figures are within the thresholds (or none were given); 1 a threshold was\n"
    "exceeded (each one is named on standard error); 2 MAP or the working folder could not\n"
    "be read, or usage error.",
    Run,
};
