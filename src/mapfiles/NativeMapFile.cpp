// The native map file: "Orvandel Save File", the version, the template, the game texts,
// the counts line, the race lines and one line per planet.
#include <cstring>
#include <exception>
#include <limits>

#include "map/Common.h"
#include "map/MapStore.h"
#include "mapfiles/MapFiles.h"
#include "mapfiles/SaveFile.h"
#include "mapfiles/TextScanner.h"
#include "settings/Startup.h"

namespace {

constexpr std::string_view FileMark = "Orvandel Save File";
constexpr double FileVersion = 2;

std::string CurrentTemplateName() {
    return GalaxyConfig ? GalaxyConfig->TemplateName : "";
}

void AppendPlanetLine(std::string& Out, const TPlanetRecord& P) {
    AppendInteger(Out, P.Number);
    Out += ' ';
    AppendInteger(Out, P.Race);
    Out += ' ';
    AppendInteger(Out, P.PType);
    for (const double value : {P.X, P.Y, P.Size, P.Res, P.Pop, P.Ind, P.Col, P.Cap, P.Mat}) {
        Out += ' ';
        AppendReal(Out, value);
    }
    Out += ' '; // always written, so a nameless planet ends its line with a blank
    Out += PlanetNameView(P);
    Out += LineEnd;
}

// The counts line, split with FirstWord's rule. The words are checked before anything is
// stored, so a bad line changes nothing.
struct TCountsLine {
    double Size = 0;
    int64_t Planets = 0;
    int64_t Races = 0;
    int64_t RaceLines = 0;
    std::string_view Home, Daughter, Other;
};

bool ParseCountsLine(std::string_view Line, TCountsLine& Counts) {
    constexpr int64_t Low = std::numeric_limits<int32_t>::min();
    Counts.Size = TextToReal(std::string(NextWord(Line))); // raises on a bad size
    // The counts are unsigned 32-bit values in the map store; a race line count below 0
    // reads no lines.
    if (!ParseInteger(NextWord(Line), Low, std::numeric_limits<uint32_t>::max(), Counts.Planets) ||
        !ParseInteger(NextWord(Line), Low, std::numeric_limits<uint32_t>::max(), Counts.Races) ||
        !ParseInteger(NextWord(Line), Low, std::numeric_limits<int32_t>::max(), Counts.RaceLines))
        return false;
    Counts.Home = NextWord(Line);
    Counts.Daughter = NextWord(Line);
    Counts.Other = Line; // the last item takes the rest of the line
    return true;
}

// Twelve numbers by the file-number rules, then the rest of the line as the name.
// False when a number is malformed or the file ends before the twelfth number.
bool ReadPlanet(TTextScanner& In, TPlanetRecord& P) {
    std::string_view token;
    int32_t integers[3];
    for (int32_t& value : integers)
        if (!In.NextToken(token) || !ParseInt32(token, value))
            return false;
    double reals[9];
    for (double& value : reals)
        if (!In.NextToken(token) || !ParseDotReal(token, value))
            return false;
    P.Number = integers[0];
    P.Race = integers[1];
    P.PType = integers[2];
    P.X = reals[0];
    P.Y = reals[1];
    P.Size = reals[2];
    P.Res = reals[3];
    P.Pop = reals[4];
    P.Ind = reals[5];
    P.Col = reals[6];
    P.Cap = reals[7];
    P.Mat = reals[8];
    SetPlanetName(P, TrimBlanks(In.RestOfLine()));
    return true;
}

bool ReadRaceLines(TTextScanner& In, int64_t Count) {
    std::string_view line;
    for (int64_t i = 0; i < Count; ++i) {
        if (!In.ReadLine(line))
            return false; // the file ends before its race lines do: damaged
        RaceList.Add(std::string(line));
    }
    return true;
}

int32_t LoadReplacing(TTextScanner& In) {
    std::string_view templateLine, name, features, countsLine;
    if (!In.ReadLine(templateLine) || !In.ReadLine(name) || !In.ReadLine(features) ||
        !In.ReadLine(countsLine))
        return 2;
    if (GalaxyConfig)
        GalaxyConfig->SelectTemplate(std::string(TrimBlanks(templateLine)));
    GameName = name;
    GameFeatures = features;
    TCountsLine counts;
    if (!ParseCountsLine(countsLine, counts) || counts.Planets < 0 || counts.Planets > MaxPlanets)
        return 2;
    GalaxySize = counts.Size;
    GalaxyHalfSize = counts.Size / 2;
    PlanetCount = static_cast<uint32_t>(counts.Planets);
    RaceCount = static_cast<uint32_t>(counts.Races);
    HomeProduction = counts.Home;
    DaughterProduction = counts.Daughter;
    OtherProduction = counts.Other;

    RaceList.Clear();
    if (!ReadRaceLines(In, counts.RaceLines))
        return 2;
    for (uint32_t i = 0; i < PlanetCount; ++i)
        if (!ReadPlanet(In, Planets[i]))
            return 2;
    MapLoaded = true;
    MapModified = false;
    return 0;
}

int32_t LoadAppending(TTextScanner& In) {
    if (static_cast<uint32_t>(RaceList.Count()) != RaceCount) {
        ShowMapWarning("No enought races in loaded map !");
        return 2;
    }
    // The appended file's template, game name and features are not used.
    std::string_view line, countsLine;
    if (!In.ReadLine(line) || !In.ReadLine(line) || !In.ReadLine(line) || !In.ReadLine(countsLine))
        return 2;
    TCountsLine counts;
    if (!ParseCountsLine(countsLine, counts) || counts.Planets < 0 || counts.Races < 0 ||
        counts.Planets > std::numeric_limits<int32_t>::max() ||
        counts.Races > std::numeric_limits<int32_t>::max())
        return 2;
    const uint32_t first = PlanetCount;
    const uint32_t oldRaceCount = RaceCount;
    if (uint64_t(first) + uint64_t(counts.Planets) >= MaxPlanets) {
        ShowMapWarning("Too many planets in common map !");
        return 2;
    }
    const auto added = static_cast<uint32_t>(counts.Planets);
    if (counts.Size > GalaxySize) {
        GalaxySize = counts.Size;
        GalaxyHalfSize = counts.Size / 2;
    }
    if (!ReadRaceLines(In, counts.RaceLines))
        return 2;
    for (uint32_t i = 0; i < first; ++i)
        Planets[i].Selected = 0;
    for (uint32_t i = first; i < first + added; ++i)
        if (!ReadPlanet(In, Planets[i]))
            return 2;
    for (uint32_t i = first; i < first + added; ++i) {
        TPlanetRecord& p = Planets[i];
        // Unsigned arithmetic: numbers and races wrap like the 32-bit fields they are.
        p.Number = static_cast<int32_t>(static_cast<uint32_t>(p.Number) + first);
        if (p.Race != 0)
            p.Race = static_cast<int32_t>(static_cast<uint32_t>(p.Race) + oldRaceCount);
        p.Selected = 255;
    }
    PlanetCount = first + added;
    RaceCount = oldRaceCount + static_cast<uint32_t>(counts.Races);
    MapLoaded = true;
    MapModified = true;
    return 0;
}

} // namespace

int32_t SaveNativeMap(const std::string& FileName) {
    try {
        std::string out;
        out.reserve(size_t(PlanetCount) * 200 + size_t(RaceList.Count()) * 80 + 256);
        out += FileMark;
        out += LineEnd;
        AppendReal(out, FileVersion);
        out += LineEnd;
        out += CurrentTemplateName();
        out += LineEnd;
        out += GameName;
        out += LineEnd;
        out += GameFeatures;
        out += LineEnd;
        AppendReal(out, GalaxySize);
        out += ' ';
        AppendInteger(out, PlanetCount);
        out += ' ';
        AppendInteger(out, RaceCount);
        out += ' ';
        AppendInteger(out, RaceList.Count());
        out += ' ';
        out += HomeProduction;
        out += ' ';
        out += DaughterProduction;
        out += ' ';
        out += OtherProduction;
        out += LineEnd;
        for (const std::string& race : RaceList.Lines) {
            out += race;
            out += LineEnd;
        }
        const uint32_t count = PlanetCount <= MaxPlanets ? PlanetCount : MaxPlanets;
        for (uint32_t i = 0; i < count; ++i)
            AppendPlanetLine(out, Planets[i]);
        if (!SaveFileSafely(FileName, out))
            return 1;
    } catch (const std::exception&) {
        return 1;
    }
    MapModified = false;
    return 0;
}

int32_t LoadNativeMap(const std::string& FileName, int32_t Mode) {
    std::string data;
    try {
        if (!ReadWholeFile(FileName, data))
            return 1;
    } catch (const std::exception&) {
        return 1;
    }
    TTextScanner in(data);
    std::string_view line;
    if (!in.ReadLine(line) || line != FileMark) {
        ShowMapWarning("Doesn't Orvandel Map-file !");
        return 3;
    }
    // A file that ends here reads its version as 0.
    double version = 0;
    std::string_view token;
    if (in.NextToken(token)) {
        if (!ParseDotReal(token, version))
            return 1;
        in.RestOfLine();
    }
    try {
        if (RealToText(version) != RealToText(FileVersion)) {
            ShowMapWarning("Bad file version !");
            return 4;
        }
        if (Mode == 0)
            return LoadReplacing(in);
        if (Mode == 1)
            return LoadAppending(in);
        return 2; // no such mode: nothing is read
    } catch (const std::exception&) {
        return 2;
    }
}
