/*
 * Gathers races from several files into one list and turns the game data of the command line into
 * settings, adding a line to a problem list for what it refuses. The race import converts, checks
 * and adds one file at a time, then looks for repeats across the whole list. It keeps the origin
 * of every added race beside the list, so that a repeat can name both places. Both entry points
 * return what they have even when there are problems, so the caller must look at the problems
 * before using the result.
 */
#include "RaceImport.h"

#include <cstdint>
#include <exception>

#include "core/gameparams/GameOptions.h"
#include "core/gameparams/RaceFile.h"
#include "core/map/MapStore.h"
#include "core/rules/Common.h"
#include "core/rules/Cp1252.h"
#include "core/rules/IniFile.h"

namespace {

struct TOrigin {
    std::string File;
    int Line;
};

// Gives the place as file:line, for example races.txt:6.
std::string Where(const TOrigin& Origin) {
    return Origin.File + ":" + std::to_string(Origin.Line);
}

// A race's text (Windows-1252) quoted for a message in UTF-8.
std::string Quoted(const std::string& Text) {
    return "\"" + Cp1252ToUtf8(Text) + "\"";
}

// A and B become "A, B"; an empty list becomes "(none)", so the message still ends in something
// readable.
std::string JoinChoices(const std::vector<std::string>& Choices) {
    std::string Text;
    for (const std::string& Choice : Choices)
        Text += (Text.empty() ? "" : ", ") + Choice;
    return Text.empty() ? "(none)" : Text;
}

// Returns nothing after adding a problem, which leaves the caller's setting without a value.
std::optional<std::string> ProductionItem(const char* Option, const std::string& Value,
                                          const std::vector<std::string>& Items,
                                          std::vector<std::string>& Problems) {
    const int Found = FindChoice(Items, Value);
    if (Found >= 0)
        return Items[static_cast<size_t>(Found)];
    Problems.push_back(std::string("--") + Option + " " + Value +
                       ": no production item of Define.lst; the items are " + JoinChoices(Items));
    return std::nullopt;
}

} // namespace

TRaceImport ImportRaceFiles(const std::vector<std::string>& Files) {
    TRaceImport Import;
    // Must stay in step with Import.Races: the repeat check below uses race indexes to look up
    // places here.
    std::vector<TOrigin> Origins; // of each race added, by index
    for (const std::string& File : Files) {
        std::vector<std::string> Lines;
        try {
            Lines = ReadRaceFileLines(File);
        } catch (const std::exception& Error) {
            Import.Problems.push_back(Error.what());
            continue;
        }
        // Race files are UTF-8, as every text of the command line; the map holds
        // Windows-1252. A character the code page lacks is refused with its place.
        bool Converted = true;
        for (size_t L = 0; L < Lines.size() && Converted; ++L) {
            TResult<std::string> Text = RaceFileLineToCp1252(Lines[L], L);
            Converted = Text.Ok();
            if (Converted)
                Lines[L] = std::move(Text).Value();
            else
                Import.Problems.push_back(Where({File, static_cast<int>(L) + 1}) + ": " +
                                          Text.Error());
        }
        // The file is dropped whole, before any of its races reach the list; races of earlier
        // files stay.
        if (!Converted)
            continue;
        if (!IsWholeRaceFile(Lines.size())) {
            Import.Problems.push_back(
                File + ": " + std::to_string(Lines.size()) +
                " lines, not a multiple of 5 (five lines per race: name, password, mail "
                "address, code table, pack mode)");
            continue;
        }
        // Each file is bounded, the races of all of them too: no map holds more.
        if (uint64_t(Import.Races.Count()) + Lines.size() / RaceFileGroupLines > MaxMapRaces) {
            Import.Problems.push_back(File + ": the race files hold more than the " +
                                      std::to_string(MaxMapRaces) + " races a map can hold");
            // Unlike the faults above, this ends the reading: later files are not opened, even one
            // small enough to fit. The races already added still go through the repeat check.
            break;
        }
        const TRaceGroups Groups = AddRaceGroups(Import.Races, Lines);
        for (const int Line : Groups.AddedLines)
            Origins.push_back({File, Line});
        for (const TRefusedRace& Refused : Groups.Refused)
            Import.Problems.push_back(Where({File, Refused.Line}) + ": race " +
                                      Quoted(Refused.Name) + " refused: its " +
                                      RaceFieldName(Refused.Field) + " " + RefusalText(Refused));
    }
    // Runs after the last file, so that a race repeated in another file is found too.
    for (const TRaceDuplicate& Duplicate : RepeatedRaces(Import.Races)) {
        const bool SameName = Duplicate.Kind == TRaceClash::SameName;
        Import.Problems.push_back(Where(Origins[static_cast<size_t>(Duplicate.Second)]) +
                                  ": race " + Quoted(Import.Races.GetRaceName(Duplicate.Second)) +
                                  " has the same " + (SameName ? "name" : "password") +
                                  " as race " + Quoted(Import.Races.GetRaceName(Duplicate.First)) +
                                  " (" + Where(Origins[static_cast<size_t>(Duplicate.First)]) +
                                  ")");
    }
    return Import;
}

TGameSettings GameSettingsFromOptions(const TGameOptionsGiven& Given, const TIniFile& Definitions,
                                      std::vector<std::string>& Problems) {
    TGameSettings Settings;
    if (Given.GameName) {
        // The trimmed name is stored even when the check below refuses it.
        Settings.GameName = Trim(*Given.GameName);
        if (const std::optional<std::string> Problem = GameNameProblem(*Settings.GameName))
            Problems.push_back("--game-name: the game name " + *Problem);
    }
    if (Given.Features) {
        const TGameOptions Options = ReadGameOptions(Definitions);
        std::string Unknown;
        // Checked is used only when Unknown comes back empty; one unknown option leaves all the
        // features unset.
        const std::vector<bool> Checked = OptionsFromIds(Options, *Given.Features, Unknown);
        if (Unknown.empty()) {
            Settings.GameFeatures =
                BuildGameFeatures(ReadNecessaryOptions(Definitions), Options, Checked);
        } else {
            // JoinChoices takes strings, so each letter becomes a string of one character.
            std::vector<std::string> Letters;
            for (const char Letter : Options.Letters)
                Letters.emplace_back(1, Letter);
            Problems.push_back(
                "--features " + *Given.Features + ": \"" + Unknown + "\"" +
                (Unknown.size() == 1 ? " is no game option" : " are no game options") +
                " of Define.lst; the options are " + JoinChoices(Letters));
        }
    }
    // Read once for both production options, so they are matched against the same items.
    const std::vector<std::string> Items = ReadProductionIds(Definitions);
    if (Given.HomeProduction)
        Settings.HomeProduction =
            ProductionItem("home-production", *Given.HomeProduction, Items, Problems);
    if (Given.DaughterProduction)
        Settings.DaughterProduction =
            ProductionItem("daughter-production", *Given.DaughterProduction, Items, Problems);
    return Settings;
}
