// orvandel-cli races: the races of race files and the game data of the command line put
// into a map, checked as the game parameters dialog checks them.
#include "Commands.h"

#include "RaceImport.h"
#include "Session.h"
#include "core/rules/Cp1252.h"

namespace {

// Checks the options and race files before the map is loaded and gathers their problems in one
// list, so a single run reports them together. The map is loaded, changed and exported only when
// that list is empty.
int Run(const TCommandLine& Line) {
    TSession Session(Line.AppDir, Line.Quiet);
    // The last two names are INPUT and OUTPUT and all names before them are race files: a.txt
    // b.txt in.mgn out.mgn gives two race files. The subtraction needs at least two names; the 3
    // in the entry below leaves room for one race file as well.
    const std::vector<std::string> RaceFiles(Line.Files.begin(), Line.Files.end() - 2);
    TFileArgument Input(Line.Files[Line.Files.size() - 2], false);
    TFileArgument Output(Line.Files.back(), true);
    for (const std::string& File : RaceFiles)
        if (File == "-")
            throw ECommandFailed("race files are read by name; \"-\" is only for INPUT", ExitUsage);
    // Both formats are settled before the race files are read, so a file name that no format
    // matches ends the command early.
    const int32_t LoadMethod = Session.LoadMethod(Input, MethodOption(Line, "from"));
    const int32_t SaveMethod = Session.SaveMethod(Output, MethodOption(Line, "to"));

    std::vector<std::string> Problems;
    // The command line is UTF-8; the map holds Windows-1252.
    std::optional<std::string> GameName = Line.Option("game-name");
    // When the conversion fails, GameName keeps its UTF-8 text. That text never reaches the map,
    // because the problem added here makes the command throw before the settings are applied.
    if (GameName) {
        const TResult<std::string> Text = TryUtf8ToCp1252(*GameName);
        if (Text)
            GameName = Text.Value();
        else
            Problems.push_back("--game-name: " + Text.Error());
    }
    // Problems is passed along so that refused options join the same list as the game name and the
    // race files.
    TGameSettings Settings =
        GameSettingsFromOptions({GameName, Line.Option("features"), Line.Option("home-production"),
                                 Line.Option("daughter-production")},
                                Session.Settings().Definitions(), Problems);
    TRaceImport Import = ImportRaceFiles(RaceFiles);
    Problems.insert(Problems.end(), Import.Problems.begin(), Import.Problems.end());
    // The problems go into one exception, one a line, closed by the note that OUTPUT was not
    // written. INPUT has not been loaded at this point.
    if (!Problems.empty()) {
        std::string Text;
        for (const std::string& Problem : ListedMessages(Problems, "problems"))
            Text += Problem + "\n";
        throw ECommandFailed(Text + Output.Name() + " not written");
    }

    Session.LoadMap(Input, LoadMethod, false);
    // The count is taken before the next line moves the races out of Import; afterwards
    // Import.Races can no longer be relied on for it.
    const int Races = Import.Races.Count();
    Settings.Races = std::move(Import.Races);
    // The race files were checked above, so the settings pass.
    TMapDocument& Doc = Session.Document();
    // Works on the loaded document, so it must come after LoadMap and before ExportMap.
    ApplyGameSettings(Doc, Settings);
    // As in the dialog, a count that differs does not stop the command; the turn-zero
    // report will refuse too few races.
    if (static_cast<int64_t>(Races) != static_cast<int64_t>(Doc.RaceCount()))
        Session.Warn("warning: the map has " + std::to_string(Doc.RaceCount()) +
                     " races but the race files hold " + std::to_string(Races));
    // Reached with or without the warning above, so a differing race count still gives a written
    // map and ExitSuccess.
    Session.ExportMap(Output, SaveMethod, Line.Flag("strict"));
    return ExitSuccess;
}

} // namespace

const TCommand RacesCommand = {
    "races",
    "put the races of race files and the game data into a map",
    {FromOption,
     ToOption,
     {"game-name", "NAME", "the game's name"},
     {"features", "IDS", "the game options' letters, completed with Necessary and ENABLE links"},
     {"home-production", "ID", "the home worlds' production item of Define.lst"},
     {"daughter-production", "ID", "the daughter worlds' production item of Define.lst"},
     {"strict", nullptr, StrictHelp}},
    "RACEFILE... INPUT OUTPUT",
    3,
    true,
    "Reads INPUT, replaces its races by those of the race files (five lines per race: name,\n"
    "password, mail address, code table, pack mode), sets the game name, options and\n"
    "productions given, and writes OUTPUT. Every refused race is named with its file and\n"
    "line, and nothing is written. A race count that differs from the map's is a warning.\n"
    "Race files and the game name are UTF-8; a character Windows-1252 (the map's code\n"
    "page) cannot hold is refused with its place.",
    "0 OUTPUT was written; 1 a race file or option was refused, INPUT could not be read or\n"
    "OUTPUT not written; 2 usage error, or no format matches a file name.",
    Run,
};
