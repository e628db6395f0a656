// The turn-zero full report: header, status of all races, one planet table per race and
// the table of uninhabited planets.
#include "core/mapfiles/TurnZeroReport.h"
#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/MapTextWriter.h"
#include "core/mapfiles/PlanetOrder.h"
#include "core/rules/Common.h"

namespace {

// The blank goes in front, so a row's first value is written without this function and no row ends
// in a blank.
void AppendField(std::string& Out, double Value) {
    Out += ' ';
    AppendReal(Out, Value);
}

// The text before has ended its own line, so the first two line ends leave two empty lines above
// the title; the next pair leaves one below it.
void AppendTableHeading(std::string& Out, std::string_view Title, std::string_view Columns) {
    Out += LineEnd;
    Out += LineEnd;
    Out += "\t\t";
    Out += Title;
    Out += LineEnd;
    Out += LineEnd;
    Out += Columns;
    Out += LineEnd;
}

// Writes the columns that both kinds of planet table begin with, "# X Y N S"; the caller adds the
// rest and the line end.
void AppendRowStart(std::string& Out, const TPlanetRecord& P) {
    AppendInteger(Out, P.Number);
    AppendField(Out, P.X);
    AppendField(Out, P.Y);
    Out += ' ';
    Out += PlanetNameView(P);
    AppendField(Out, P.Size);
}

// Builds the whole report in memory. The race list must hold a line for each race up to RaceCount,
// which SaveTurnZeroReport checks before it gets here.
std::string ReportText(const TMapDocument& Doc) {
    const uint32_t PlanetCount = Doc.PlanetCount();
    const uint32_t RaceCount = Doc.RaceCount();
    std::string Out;
    // Only an estimate to spare reallocations: 150 bytes per planet, 200 per race and 512 for the
    // headings. A longer report still grows the string.
    Out.reserve(size_t(PlanetCount) * 150 + size_t(RaceCount) * 200 + 512);
    Out += "\tCorvantis ";
    Out += Doc.GameName();
    Out += " FULL Report Turn 0 Tue Jan 15 04:15:00 1981";
    Out += LineEnd;
    Out += LineEnd;
    Out += "\t\tCorvantis version 1.8";
    Out += LineEnd;
    Out += LineEnd;
    Out += "\t\tSize: ";
    AppendReal(Out, Doc.GalaxySize());
    Out += "  Planets: ";
    AppendInteger(Out, PlanetCount);
    Out += "  Players: ";
    AppendInteger(Out, RaceCount);
    Out += LineEnd;
    Out += LineEnd;

    // Sums run in table order, as a scan per race would add them, so the reals are the same.
    const uint32_t Count = Doc.MapPlanetCount();
    // A thousand inhabitants make one vote, so a population of 2500 on planets with an owner
    // counts as 2.5; Race 0 adds nothing.
    double Votes = 0;
    for (uint32_t I = 0; I < Count; ++I)
        if (Doc.Planet(I).Race > 0)
            Votes += Doc.Planet(I).Pop;
    Out += "\t\tStatus of Players (total ";
    AppendReal(Out, Votes / 1000);
    Out += " votes) :";
    Out += LineEnd;
    Out += LineEnd;
    Out += "N D W S C P I # M V T";
    Out += LineEnd;

    // Group 0 holds the uninhabited planets and group R those of race R. Start has RaceCount + 2
    // entries, so Start[R + 1] is there for the last race too: with 3 races, Start[4] ends group
    // 3.
    const TPlanetGroups Groups = GroupPlanetsByRace(Doc, RaceCount);
    std::vector<std::string> Names(RaceCount);
    for (uint32_t R = 1; R <= RaceCount; ++R) {
        // Races count from 1 but the list's lines from 0. The names are kept because the planet
        // tables below use them again.
        Names[R - 1] = Doc.RaceList().GetRaceName(int(R - 1));
        double Pop = 0, Ind = 0, Mat = 0;
        // A race without planets has equal bounds here, so its sums stay 0 and its row is still
        // written.
        for (uint32_t K = Groups.Start[R]; K < Groups.Start[R + 1]; ++K) {
            const TPlanetRecord& P = Doc.Planet(Groups.Index[K]);
            Pop += P.Pop;
            Ind += P.Ind;
            Mat += P.Mat;
        }
        Out += Names[R - 1];
        Out += " 1 1 1 1 ";
        AppendReal(Out, Pop);
        AppendField(Out, Ind);
        Out += ' ';
        // The distance between the group's bounds is its planet count: bounds 5 and 9 mean 4
        // planets.
        AppendInteger(Out, Groups.Start[R + 1] - Groups.Start[R]);
        AppendField(Out, Mat);
        AppendField(Out, Pop / 1000);
        Out += ' ';
        Out += Names[R - 1];
        Out += LineEnd;
    }

    // A second pass over the races, since all status rows must come before the first planet table.
    // A race without planets gets a heading with no rows.
    for (uint32_t R = 1; R <= RaceCount; ++R) {
        AppendTableHeading(Out, Names[R - 1] + " Planets", "# X Y N S P I R P $ M C L");
        for (uint32_t K = Groups.Start[R]; K < Groups.Start[R + 1]; ++K) {
            const TPlanetRecord& P = Doc.Planet(Groups.Index[K]);
            AppendRowStart(Out, P);
            AppendField(Out, P.Pop);
            AppendField(Out, P.Ind);
            AppendField(Out, P.Res);
            Out += ' ';
            Out += Doc.ProductionItemId(P.PType);
            AppendField(Out, P.Cap);
            AppendField(Out, P.Mat);
            AppendField(Out, P.Col);
            // The last column weighs industry three to one against population: Ind 400 and Pop
            // 1000 give 300 + 250 = 550.
            AppendField(Out, 0.75 * P.Ind + 0.25 * P.Pop);
            Out += LineEnd;
        }
    }

    AppendTableHeading(Out, "Uninhabited Planets", "# X Y N S R $ M");
    for (uint32_t K = Groups.Start[0]; K < Groups.Start[1]; ++K) {
        const TPlanetRecord& P = Doc.Planet(Groups.Index[K]);
        AppendRowStart(Out, P);
        AppendField(Out, P.Res);
        AppendField(Out, P.Cap);
        AppendField(Out, P.Mat);
        Out += LineEnd;
    }
    return Out;
}

} // namespace

// Both checks come before SaveMapText is called, so a refused race list never gets as far as
// writing the file.
TMapSaveOutcome SaveTurnZeroReport(const TMapDocument& Doc, const std::string& FileName) {
    if (static_cast<uint32_t>(Doc.RaceList().Count()) < Doc.RaceCount())
        return SaveFailure(FileName,
                           "the race list holds fewer race lines than the map's " +
                               std::to_string(Doc.RaceCount()) + " races",
                           TMapSaveResult::FewRaceLines);
    // The report names every race: a name split from a damaged race line may hold a password.
    if (const int Unsound = Doc.RaceList().FirstUnsoundLine(); Unsound >= 0)
        return SaveFailure(FileName, UnsoundRaceLineText(Unsound));
    return SaveMapText(FileName, [&Doc](TTextPieces& Out) { Out.Text() = ReportText(Doc); });
}
