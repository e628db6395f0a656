/*
 * Carries planets between maps as text. CopySelectedPlanets gathers a clip, EncodePlanetClip
 * writes it out, and DecodePlanetClip reads it back, also accepting bare planet lines without a
 * header. PlanPaste then fits the clip to the target map, with new positions, numbers and owners,
 * but leaves the document untouched. Only the step made from the plan's planets changes the map,
 * once the document applies it, and PasteReport words the result from the same plan.
 */
#include "core/editing/PlanetClipboard.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <unordered_map>
#include <utility>

#include "core/document/MapDocument.h"
#include "core/editing/EditHistory.h"
#include "core/editing/PlanetEdits.h"
#include "core/editing/Selection.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/MapTextWriter.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/mapfiles/TextScanner.h"
#include "core/rules/Common.h"
#include "core/rules/NumberSyntax.h"
#include "core/view/MapView.h"

namespace {

// The first line of an encoded clip. The decoder compares the whole line with it, and any other
// first line makes the text count as bare planet lines.
constexpr std::string_view ClipMark = "Orvandel planets 1";

// The name of race Race in Doc's race list; empty when the map does not name it.
std::string RaceNameIn(const TMapDocument& Doc, int32_t Race) {
    const auto& Lines = Doc.RaceList().Lines;
    if (Race < 1 || static_cast<size_t>(Race) > Lines.size())
        return {};
    return Doc.RaceList().GetRaceName(Race - 1);
}

// The point a set of positions lies around on the torus: the first position moved by the
// mean of the others' wrapped offsets from it.
double WrappedCentre(const std::vector<double>& Values, double Galaxy) {
    if (Values.empty())
        return 0;
    // A plain mean fails across the galaxy's edge: in a galaxy of 100 the positions 94 and 2 would
    // give 48. Here their offsets from 94 are 0 and 8, the mean is 4, and the centre is 98. The
    // first position adds 0 to the sum but is counted in the divisor.
    double Sum = 0;
    for (double V : Values)
        Sum += WrapOffset(V - Values.front(), Galaxy);
    return WrapCoordinate(Values.front() + Sum / double(Values.size()), Galaxy);
}

void SetCentre(TPlanetClip& Clip, double Galaxy) {
    std::vector<double> X, Y;
    X.reserve(Clip.Planets.size());
    Y.reserve(Clip.Planets.size());
    for (const TPlanetRecord& P : Clip.Planets) {
        X.push_back(double(P.X)); // a copy: the packed field is not aligned for a reference
        Y.push_back(double(P.Y));
    }
    Clip.CenterX = WrappedCentre(X, Galaxy);
    Clip.CenterY = WrappedCentre(Y, Galaxy);
}

// Reads "<number> <number> ..." words of a header line.
bool ReadReals(std::string_view Line, std::initializer_list<double*> Values) {
    // Stops at the first word that is no number, with the earlier values already written, so a
    // caller must drop them on false. Words after the last value are not looked at.
    for (double* Value : Values)
        if (!ParseDotReal(NextWord(Line), *Value))
            return false;
    return true;
}

// Where Doc keeps each race of the clip: the same number when Doc names it alike or does not
// name it (and has it), else the race Doc names alike, else none (0).
class TRaceMatch {
public:
    // Keeps a reference to the document, which must outlive this object and keep its races
    // unchanged meanwhile, since answers and names are cached.
    TRaceMatch(const TMapDocument& ADoc, const TPlanetClip& Clip) : Doc(ADoc) {
        for (const auto& [Race, Name] : Clip.RaceNames)
            Names[Race] = Name;
    }
    // Values of 0 or less name no race to look up and come back unchanged. Every other answer is
    // kept, 0 for a race without a match included, so each race is searched for once however many
    // planets it owns.
    int32_t Target(int32_t Race) {
        if (Race <= 0)
            return Race;
        const auto Known = Found.find(Race);
        if (Known != Found.end())
            return Known->second;
        return Found[Race] = Find(Race);
    }

private:
    int32_t Find(int32_t Race) {
        // The cast is sound because Target passes on positive races only.
        const bool Have = static_cast<uint32_t>(Race) <= Doc.RaceCount();
        const auto Named = Names.find(Race);
        // Without a name, as in a clip read from bare planet lines, only the number can decide.
        if (Named == Names.end() || Named->second.empty())
            return Have ? Race : 0;
        const std::string Here = Have ? RaceNameIn(Doc, Race) : std::string();
        if (Have && (Here == Named->second || Here.empty()))
            return Race;
        // Say the clip's race 2 is "Reds" but the map's race 2 is "Blues": if the map's race 4 is
        // "Reds" the answer is 4, and with no "Reds" it is 0. Both loop limits keep the answer
        // within RaceCount, and emplace lets the lowest race win when two share a name.
        if (ByName.empty()) // the map's names, once, when a race moved
            for (size_t I = 0; I < Doc.RaceList().Lines.size() && I < Doc.RaceCount(); ++I)
                ByName.emplace(Doc.RaceList().GetRaceName(static_cast<int>(I)),
                               static_cast<int32_t>(I + 1));
        const auto Other = ByName.find(Named->second);
        return Other == ByName.end() ? 0 : Other->second;
    }

    const TMapDocument& Doc;
    std::unordered_map<int32_t, std::string> Names;
    std::unordered_map<int32_t, int32_t> Found;
    std::unordered_map<std::string, int32_t> ByName;
};

class TPasteStep : public TEditStep {
public:
    explicit TPasteStep(std::vector<TPlanetRecord> APlanets)
        : TEditStep("Paste"), Planets(std::move(APlanets)) {}

protected:
    // Lowering the count is enough, as the pasted planets lie at the end of the table. The race
    // list was not touched by the paste.
    void UndoChange(TMapState& Map) override {
        Map.Counters.PlanetCount = std::min(Map.Counters.PlanetCount, CountBefore);
    }
    void RedoChange(TMapState& Map) override {
        if (!Redone())
            CountBefore = Map.MapPlanetCount();
        // Checked before the selection is cleared, so a throw leaves the map unchanged. PlanPaste
        // tests the room as well, but the step may run again later as a redo.
        if (uint64_t(CountBefore) + Planets.size() > MaxPlanets)
            throw EOrvandelError("The planet table has no room to undo or redo this step.");
        ClearSelection(Map); // the pasted planets are the only selected ones
        std::copy(Planets.begin(), Planets.end(), Map.Table.get() + CountBefore);
        Map.Counters.PlanetCount = CountBefore + static_cast<uint32_t>(Planets.size());
    }
    size_t ChangeBytes() const override {
        return sizeof(*this) + Planets.capacity() * sizeof(TPlanetRecord);
    }

private:
    std::vector<TPlanetRecord> Planets;
    uint32_t CountBefore = 0;
};

std::string PlanetCountText(size_t Count) {
    return std::to_string(Count) + (Count == 1 ? " planet" : " planets");
}

} // namespace

TPlanetClip CopySelectedPlanets(const TMapDocument& Doc) {
    TPlanetClip Clip;
    Clip.GalaxySize = Doc.GalaxySize();
    const uint32_t Count = Doc.MapPlanetCount();
    std::vector<int32_t> Races;
    for (uint32_t I = 0; I < Count; ++I)
        if (Doc.IsSelected(I)) {
            Clip.Planets.push_back(Doc.Planet(I));
            // The mark belongs to the source map; PlanPaste sets it anew on the planets it places.
            Clip.Planets.back().Selected = 0;
            if (Doc.Planet(I).Race > 0)
                Races.push_back(int32_t(Doc.Planet(I).Race)); // a copy of the packed field
        }
    // unique removes only neighbouring repeats, hence the sort: owners 3, 1, 3 become 1, 3.
    std::sort(Races.begin(), Races.end());
    Races.erase(std::unique(Races.begin(), Races.end()), Races.end());
    for (int32_t Race : Races)
        Clip.RaceNames.emplace_back(Race, RaceNameIn(Doc, Race));
    SetCentre(Clip, Clip.GalaxySize);
    return Clip;
}

// The layout is the mark, a line with galaxy size and centre, the number of races, one line per
// race, then the planets. DecodePlanetClip reads them in this order, so the two must change
// together.
std::string EncodePlanetClip(const TPlanetClip& Clip) {
    std::string Out;
    Out.reserve(Clip.Planets.size() * 120 + Clip.RaceNames.size() * 24 + 64);
    Out += ClipMark;
    Out += LineEnd;
    AppendReal(Out, Clip.GalaxySize);
    Out += ' ';
    AppendReal(Out, Clip.CenterX);
    Out += ' ';
    AppendReal(Out, Clip.CenterY);
    Out += LineEnd;
    AppendInteger(Out, static_cast<int64_t>(Clip.RaceNames.size()));
    Out += LineEnd;
    for (const auto& [Race, Name] : Clip.RaceNames) {
        AppendInteger(Out, Race);
        Out += ' ';
        // The name comes last on its line because the decoder takes all that follows the number as
        // the name, so it may contain spaces.
        Out += Name;
        Out += LineEnd;
    }
    Out += PlanetLinesText(Clip);
    return Out;
}

// These lines alone, without the header, are also text that DecodePlanetClip accepts.
std::string PlanetLinesText(const TPlanetClip& Clip) {
    std::string Out;
    Out.reserve(Clip.Planets.size() * 110);
    for (const TPlanetRecord& P : Clip.Planets)
        AppendNativePlanetLine(Out, P);
    return Out;
}

TResult<TPlanetClip> DecodePlanetClip(std::string_view Text, double GalaxyIfBare) {
    TPlanetClip Clip;
    TTextScanner In(Text);
    // The first line is read through a copy, so when it is not the mark, In still stands at the
    // start and that line is read as a planet.
    TTextScanner Header = In;
    std::string_view Line;
    const bool Ours = Header.ReadLine(Line) && Line == ClipMark;
    if (Ours) {
        In = Header;
        int64_t Races = 0;
        if (!In.ReadLine(Line) ||
            !ReadReals(Line, {&Clip.GalaxySize, &Clip.CenterX, &Clip.CenterY}) ||
            !In.ReadLine(Line) || !ParseInteger(Line, 0, MaxRaces, Races))
            return Failure("The planets on the clipboard are damaged (line " +
                           std::to_string(In.LineNumber()) + ").");
        for (int64_t K = 0; K < Races; ++K) {
            std::string_view Words;
            int64_t Race = 0;
            if (!In.ReadLine(Words) || !ParseInteger(NextWord(Words), 1, MaxRaces, Race))
                return Failure("The planets on the clipboard are damaged (line " +
                               std::to_string(In.LineNumber()) + ").");
            Clip.RaceNames.emplace_back(static_cast<int32_t>(Race), std::string(Words));
        }
    }
    for (;;) {
        // Looks ahead on a copy, so trailing blank lines end the loop instead of failing as planet
        // lines, and In keeps its place for the real read.
        TTextScanner Probe = In;
        std::string_view Token;
        if (!Probe.NextToken(Token))
            break; // only blanks and line ends are left
        // Tested only once another token is found, so exactly MaxPlanets planets are still
        // accepted.
        if (Clip.Planets.size() == MaxPlanets)
            return Failure("The clipboard holds more than " + std::to_string(MaxPlanets) +
                           " planets.");
        TPlanetRecord P{};
        if (!ReadNativePlanetLine(In, P))
            return Failure("Line " + std::to_string(In.LineNumber()) +
                           " of the clipboard is no planet line.");
        Clip.Planets.push_back(P);
    }
    if (Clip.Planets.empty())
        return Failure("The clipboard holds no planets.");
    // Bare lines carry neither size nor centre, so the caller's galaxy stands in. This has to
    // follow the loop, because the centre is worked out from the planets read.
    if (!Ours) {
        Clip.GalaxySize = GalaxyIfBare;
        SetCentre(Clip, GalaxyIfBare);
    }
    return Clip;
}

TResult<TPastePlan> PlanPaste(const TMapDocument& Doc, const TPlanetClip& Clip, double X,
                              double Y) {
    const uint64_t Room = MaxPlanets - std::min(MaxPlanets, Doc.MapPlanetCount());
    if (Clip.Planets.size() > Room)
        return Failure("The planet table holds " + std::to_string(MaxPlanets) +
                       " planets at most: " + PlanetCountText(Clip.Planets.size()) +
                       " do not fit beside the map's " + std::to_string(Doc.PlanetCount()) +
                       ". Nothing was pasted.");
    // New numbers go on from the map's highest: with 4 and 9 present the pasted planets get 10, 11
    // and so on. Counting in 64 bits lets the increment pass the int32 range before min caps it.
    int64_t Number = 0;
    const uint32_t Count = Doc.MapPlanetCount();
    for (uint32_t I = 0; I < Count; ++I)
        Number = std::max<int64_t>(Number, Doc.Planet(I).Number);
    const double Galaxy = Doc.GalaxySize();
    const double From = Clip.GalaxySize > 0 ? Clip.GalaxySize : Galaxy;
    TRaceMatch Races(Doc, Clip);
    TPastePlan Plan;
    Plan.Planets = Clip.Planets;
    for (TPlanetRecord& P : Plan.Planets) {
        // The offset from the clip's centre is wrapped in the source galaxy and the result in the
        // target one, so distances are kept, not scaled. With a source of 100, a centre of 98 and
        // a planet at 2 the offset is 4; pasted at X = 50 into a galaxy of 200 it lands at 54.
        P.X = WrapCoordinate(X + WrapOffset(P.X - Clip.CenterX, From), Galaxy);
        P.Y = WrapCoordinate(Y + WrapOffset(P.Y - Clip.CenterY, From), Galaxy);
        P.Number =
            static_cast<int32_t>(std::min<int64_t>(++Number, std::numeric_limits<int32_t>::max()));
        const int32_t Race = Races.Target(P.Race);
        // Counts only planets that had an owner and lost it, so P.Race must still hold the clip's
        // race here.
        if (Race == 0 && P.Race > 0)
            ++Plan.Unowned;
        P.Race = Race;
        P.Selected = SelectedMark;
    }
    return Plan;
}

std::unique_ptr<TEditStep> MakePasteStep(std::vector<TPlanetRecord> Planets) {
    return std::make_unique<TPasteStep>(std::move(Planets));
}

// A delete step under its own name. Copying is no part of it, so CopySelectedPlanets has to run
// before the step is applied, while the planets are still in the map.
std::unique_ptr<TEditStep> MakeCutStep() {
    return MakeDeleteStep("Cut");
}

// For 5 planets of which 2 found no race the text is "Pasted 5 planets; 2 planets lost their
// owner: the race is not in this map."
std::string PasteReport(const TPastePlan& Plan) {
    std::string Text = "Pasted " + PlanetCountText(Plan.Planets.size());
    if (Plan.Unowned > 0)
        Text +=
            "; " + PlanetCountText(Plan.Unowned) + " lost their owner: the race is not in this map";
    return Text + ".";
}
