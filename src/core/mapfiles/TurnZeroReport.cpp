// The turn-zero full report: header, status of all races, one planet table per race and
// the table of uninhabited planets.
#include "core/mapfiles/TurnZeroReport.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/MapTextWriter.h"
#include "core/mapfiles/PlanetOrder.h"
#include "core/rules/Common.h"

namespace {

void AppendField(std::string& Out, double Value) {
    Out += ' ';
    AppendReal(Out, Value);
}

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

void AppendRowStart(std::string& Out, const TPlanetRecord& P) {
    AppendInteger(Out, P.Number);
    AppendField(Out, P.X);
    AppendField(Out, P.Y);
    Out += ' ';
    Out += PlanetNameView(P);
    AppendField(Out, P.Size);
}

std::string ReportText() {
    std::string out;
    out.reserve(size_t(PlanetCount) * 150 + size_t(RaceCount) * 200 + 512);
    out += "\tCorvantis ";
    out += GameName;
    out += " FULL Report Turn 0 Tue Jan 15 04:15:00 1981";
    out += LineEnd;
    out += LineEnd;
    out += "\t\tCorvantis version 1.8";
    out += LineEnd;
    out += LineEnd;
    out += "\t\tSize: ";
    AppendReal(out, GalaxySize);
    out += "  Planets: ";
    AppendInteger(out, PlanetCount);
    out += "  Players: ";
    AppendInteger(out, RaceCount);
    out += LineEnd;
    out += LineEnd;

    // Sums run in table order, as a scan per race would add them, so the reals are the same.
    const uint32_t count = PlanetCount <= MaxPlanets ? PlanetCount : MaxPlanets;
    double votes = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (Planets[i].Race > 0)
            votes += Planets[i].Pop;
    out += "\t\tStatus of Players (total ";
    AppendReal(out, votes / 1000);
    out += " votes) :";
    out += LineEnd;
    out += LineEnd;
    out += "N D W S C P I # M V T";
    out += LineEnd;

    const TPlanetGroups groups = GroupPlanetsByRace(RaceCount);
    std::vector<std::string> names(RaceCount);
    for (uint32_t r = 1; r <= RaceCount; ++r) {
        names[r - 1] = RaceList.GetRaceName(int(r - 1));
        double pop = 0, ind = 0, mat = 0;
        for (uint32_t k = groups.Start[r]; k < groups.Start[r + 1]; ++k) {
            const TPlanetRecord& p = Planets[groups.Index[k]];
            pop += p.Pop;
            ind += p.Ind;
            mat += p.Mat;
        }
        out += names[r - 1];
        out += " 1 1 1 1 ";
        AppendReal(out, pop);
        AppendField(out, ind);
        out += ' ';
        AppendInteger(out, groups.Start[r + 1] - groups.Start[r]);
        AppendField(out, mat);
        AppendField(out, pop / 1000);
        out += ' ';
        out += names[r - 1];
        out += LineEnd;
    }

    for (uint32_t r = 1; r <= RaceCount; ++r) {
        AppendTableHeading(out, names[r - 1] + " Planets", "# X Y N S P I R P $ M C L");
        for (uint32_t k = groups.Start[r]; k < groups.Start[r + 1]; ++k) {
            const TPlanetRecord& p = Planets[groups.Index[k]];
            AppendRowStart(out, p);
            AppendField(out, p.Pop);
            AppendField(out, p.Ind);
            AppendField(out, p.Res);
            out += ' ';
            out += ProductionItemId(p.PType);
            AppendField(out, p.Cap);
            AppendField(out, p.Mat);
            AppendField(out, p.Col);
            AppendField(out, 0.75 * p.Ind + 0.25 * p.Pop);
            out += LineEnd;
        }
    }

    AppendTableHeading(out, "Uninhabited Planets", "# X Y N S R $ M");
    for (uint32_t k = groups.Start[0]; k < groups.Start[1]; ++k) {
        const TPlanetRecord& p = Planets[groups.Index[k]];
        AppendRowStart(out, p);
        AppendField(out, p.Res);
        AppendField(out, p.Cap);
        AppendField(out, p.Mat);
        out += LineEnd;
    }
    return out;
}

} // namespace

TMapSaveResult SaveTurnZeroReport(const std::string& FileName, TMapFileError* Error) {
    if (static_cast<uint32_t>(RaceList.Count()) < RaceCount) {
        SetMapFileError(Error, FileName,
                        "the race list holds fewer race lines than the map's " +
                            std::to_string(RaceCount) + " races");
        return TMapSaveResult::FewRaceLines;
    }
    return SaveMapText(FileName, ReportText, Error);
}
