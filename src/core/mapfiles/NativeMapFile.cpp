// The native map file: "Orvandel Save File", the version, the template, the game texts,
// the counts line, the race lines and one line per planet.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>

#include "core/map/MapStore.h"
#include "core/mapfiles/MapTextWriter.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/mapfiles/TextScanner.h"
#include "core/rules/Common.h"
#include "core/rules/NumberSyntax.h"
#include "core/settings/Settings.h"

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

// The counts line, split with FirstWord's rule. Nothing is stored here: Read tells how
// many of the three counts came before the first bad one. Raises on a bad galaxy size.
struct TCountsLine {
    double Size = 0;
    int64_t Planets = 0;
    int64_t Races = 0;
    int64_t RaceLines = 0;
    int Read = 0;
    std::string_view Home, Daughter, Other;
};

bool ParseCountsLine(std::string_view Line, TCountsLine& Counts) {
    constexpr int64_t Low = std::numeric_limits<int32_t>::min();
    Counts.Size = TextToReal(std::string(NextWord(Line)));
    // The counts are unsigned 32-bit values in the map store. A negative race count is no
    // count (it would wrap to billions); a planet count out of range is refused by the
    // caller; a race line count below 0 reads no lines.
    int64_t* const counts[] = {&Counts.Planets, &Counts.Races, &Counts.RaceLines};
    const int64_t lows[] = {Low, 0, Low};
    const int64_t highs[] = {std::numeric_limits<uint32_t>::max(),
                             std::numeric_limits<uint32_t>::max(),
                             std::numeric_limits<int32_t>::max()};
    for (; Counts.Read < 3; ++Counts.Read)
        if (!ParseInteger(NextWord(Line), lows[Counts.Read], highs[Counts.Read],
                          *counts[Counts.Read]))
            return false;
    Counts.Home = NextWord(Line);
    Counts.Daughter = NextWord(Line);
    Counts.Other = Line; // the last item takes the rest of the line
    return true;
}

// Twelve numbers by the file-number rules, then the rest of the line as the name. The file
// holds Number to Mat in the record's own order (the layout is fixed, see TPlanetRecord).
// False when a number is malformed or the file ends before the twelfth number.
bool ReadPlanet(TTextScanner& In, TPlanetRecord& P) {
    auto* record = reinterpret_cast<unsigned char*>(&P);
    std::string_view token;
    for (size_t k = 0; k < 3; ++k) {
        int32_t value = 0;
        if (!In.NextToken(token) || !ParseInt32(token, value))
            return false;
        std::memcpy(record + offsetof(TPlanetRecord, Number) + k * sizeof value, &value,
                    sizeof value);
    }
    for (size_t k = 0; k < 9; ++k) {
        double value = 0;
        if (!In.NextToken(token) || !ParseDotReal(token, value))
            return false;
        std::memcpy(record + offsetof(TPlanetRecord, X) + k * sizeof value, &value, sizeof value);
    }
    SetPlanetName(P, TrimBlanks(In.RestOfLine()));
    return true;
}

// One read of an open file into an image: the scanner and where a refusal is reported.
struct TNativeReader {
    TTextScanner& In;
    const std::string& FileName;
    TMapImage& Image;
    TMapFileError* Error;

    // BadContent, naming the line the scanner stopped at.
    TMapLoadResult Refuse(const std::string& Reason) const {
        SetMapFileError(Error, FileName, Reason, In.LineNumber());
        return TMapLoadResult::BadContent;
    }
    bool ReadRaceLines(int64_t Count) const {
        std::string_view line;
        for (int64_t i = 0; i < Count; ++i) {
            if (!In.ReadLine(line))
                return false; // the file ends before its race lines do: damaged
            Image.RaceLines.emplace_back(line);
        }
        return true;
    }
    // Count planets into the image; BadContent at the first bad planet. A planet's race is
    // 0 (no owner) or one of the file's Races races.
    TMapLoadResult ReadPlanets(uint32_t Count, uint32_t Races) const {
        Image.Planets.assign(Count, TPlanetRecord{});
        for (uint32_t i = 0; i < Count; ++i) {
            TPlanetRecord& p = Image.Planets[i];
            if (!ReadPlanet(In, p))
                return Refuse(In.AtEnd() ? "the file ends before planet " + std::to_string(i + 1)
                                         : "bad number in planet " + std::to_string(i + 1));
            if (p.Race < 0 || static_cast<uint32_t>(p.Race) > Races)
                return Refuse("planet " + std::to_string(i + 1) + ": race " +
                              std::to_string(p.Race) + " outside 0.." + std::to_string(Races));
        }
        return TMapLoadResult::Done;
    }
};

constexpr const char* BadCounts = "bad galaxy size or counts";

std::string TooManyRaces(uint64_t Races) {
    return std::to_string(Races) + " races, more than the " + std::to_string(MaxRaces) +
           " a map can hold";
}
constexpr const char* FewRaceLines = "the file ends before its race lines do";

// A line missing at the end of the file reads as empty text, so a file that ends in its
// first lines fails at its empty counts line.
TMapLoadResult ReadWholeMap(const TNativeReader& Reader) {
    TTextScanner& In = Reader.In;
    TMapImage& Image = Reader.Image;
    Image.HasTemplate = true;
    Image.TemplateName = TrimBlanks(In.RestOfLine());
    Image.GameName = In.RestOfLine();
    Image.GameFeatures = In.RestOfLine();
    TCountsLine counts;
    const bool whole = ParseCountsLine(In.RestOfLine(), counts);
    if (counts.Read >= 1 && (counts.Planets < 0 || counts.Planets > MaxPlanets))
        return Reader.Refuse("too many planets");
    if (!whole)
        return Reader.Refuse(BadCounts);
    if (counts.Races > MaxRaces)
        return Reader.Refuse(TooManyRaces(counts.Races));
    Image.GalaxySize = counts.Size;
    Image.RaceCount = static_cast<uint32_t>(counts.Races);
    Image.HomeProduction = counts.Home;
    Image.DaughterProduction = counts.Daughter;
    Image.OtherProduction = counts.Other;
    if (!Reader.ReadRaceLines(counts.RaceLines))
        return Reader.Refuse(FewRaceLines);
    return Reader.ReadPlanets(static_cast<uint32_t>(counts.Planets), Image.RaceCount);
}

// The appended file's template, game name and features are not used; its planets' types
// are taken as indexes into the current template's type list.
TMapLoadResult ReadAppendedMap(const TNativeReader& Reader, const TAppendBase& Base) {
    TTextScanner& In = Reader.In;
    TMapImage& Image = Reader.Image;
    if (static_cast<uint32_t>(Base.RaceLines) != Base.RaceCount) {
        AddMapWarning(Reader.Error, "No enought races in loaded map !",
                      MissingRacesDetail(Base.RaceLines, Base.RaceCount));
        SetMapFileError(Reader.Error, Reader.FileName,
                        "the map in the editor lacks race lines to append to");
        return TMapLoadResult::BadContent;
    }
    std::string_view line, countsLine;
    if (!In.ReadLine(line) || !In.ReadLine(line) || !In.ReadLine(line) || !In.ReadLine(countsLine))
        return Reader.Refuse(BadCounts);
    TCountsLine counts;
    if (!ParseCountsLine(countsLine, counts) || counts.Planets < 0 || counts.Races < 0 ||
        counts.Planets > std::numeric_limits<int32_t>::max() ||
        counts.Races > std::numeric_limits<int32_t>::max() ||
        uint64_t(Base.RaceCount) + uint64_t(counts.Races) > std::numeric_limits<uint32_t>::max())
        return Reader.Refuse(BadCounts);
    if (uint64_t(Base.RaceCount) + uint64_t(counts.Races) > MaxRaces)
        return Reader.Refuse(TooManyRaces(uint64_t(Base.RaceCount) + uint64_t(counts.Races)));
    if (uint64_t(Base.PlanetCount) + uint64_t(counts.Planets) >= MaxPlanets) {
        AddMapWarning(Reader.Error, "Too many planets in common map !");
        return Reader.Refuse("too many planets");
    }
    Image.GalaxySize = counts.Size;
    Image.RaceCount = static_cast<uint32_t>(counts.Races);
    if (!Reader.ReadRaceLines(counts.RaceLines))
        return Reader.Refuse(FewRaceLines);
    const TMapLoadResult result =
        Reader.ReadPlanets(static_cast<uint32_t>(counts.Planets), Image.RaceCount);
    if (result != TMapLoadResult::Done)
        return result;
    for (TPlanetRecord& p : Image.Planets) {
        // Unsigned arithmetic: numbers and races wrap like the 32-bit fields they are.
        p.Number = static_cast<int32_t>(static_cast<uint32_t>(p.Number) + Base.PlanetCount);
        if (p.Race != 0)
            p.Race = static_cast<int32_t>(static_cast<uint32_t>(p.Race) + Base.RaceCount);
        p.Selected = 255;
    }
    return TMapLoadResult::Done;
}

std::string NativeMapText() {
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
    return out;
}

} // namespace

TMapSaveResult SaveNativeMap(const std::string& FileName, TMapFileError* Error) {
    return SaveMapText(FileName, NativeMapText, Error);
}

TAppendBase CurrentAppendBase() {
    return {PlanetCount, RaceCount, RaceList.Count()};
}

TMapLoadResult ReadNativeMap(const std::string& FileName, const TAppendBase* Base, TMapImage& Image,
                             TMapFileError* Error) {
    std::string data;
    try {
        std::error_code reason;
        if (!ReadWholeFile(FileName, data, &reason)) {
            SetMapFileError(Error, FileName, reason.message());
            return TMapLoadResult::Failed;
        }
    } catch (const std::exception& Problem) {
        SetMapFileError(Error, FileName, Problem.what());
        return TMapLoadResult::Failed;
    }
    TTextScanner in(data);
    std::string_view line;
    if (!in.ReadLine(line) || line != FileMark) {
        AddMapWarning(Error, "Doesn't Orvandel Map-file !");
        SetMapFileError(Error, FileName, "no native map file mark", 1);
        return TMapLoadResult::NotNativeMap;
    }
    // A file that ends here reads its version as 0.
    double version = 0;
    std::string_view token;
    if (in.NextToken(token)) {
        if (!ParseDotReal(token, version)) {
            SetMapFileError(Error, FileName, "bad file version", in.LineNumber());
            return TMapLoadResult::Failed;
        }
        in.RestOfLine();
    }
    const TNativeReader reader{in, FileName, Image, Error};
    try {
        if (RealToText(version) != RealToText(FileVersion)) {
            AddMapWarning(Error, "Bad file version !");
            SetMapFileError(Error, FileName,
                            "file version " + RealToText(version) + ", not " +
                                RealToText(FileVersion));
            return TMapLoadResult::OtherVersion;
        }
        return Base ? ReadAppendedMap(reader, *Base) : ReadWholeMap(reader);
    } catch (const std::exception& Problem) {
        return reader.Refuse(Problem.what());
    }
}

TMapLoadResult LoadNativeMap(const std::string& FileName, bool Append, TMapFileError* Error) {
    TMapImage image;
    const TAppendBase base = CurrentAppendBase();
    const TMapLoadResult result = ReadNativeMap(FileName, Append ? &base : nullptr, image, Error);
    if (result != TMapLoadResult::Done)
        return result;
    if (Append) {
        AppendMapImage(std::move(image));
        return result;
    }
    try {
        CommitMapImage(std::move(image), GalaxyConfig.get());
    } catch (const std::exception& Problem) {
        // The template the map names cannot be selected; nothing has changed.
        SetMapFileError(Error, FileName, Problem.what(), 3);
        return TMapLoadResult::BadContent;
    }
    return result;
}

bool HasNativeMapMark(const std::string& FileName) {
    std::FILE* File = std::fopen(FileName.c_str(), "rb");
    if (!File)
        return false;
    char Buffer[64] = {};
    const size_t Read = std::fread(Buffer, 1, sizeof Buffer, File);
    std::fclose(File);
    const std::string_view Head(Buffer, Read);
    if (Head.substr(0, FileMark.size()) != FileMark)
        return false;
    // The mark is the whole first line.
    const std::string_view Rest = Head.substr(FileMark.size());
    return Rest.empty() || Rest[0] == '\r' || Rest[0] == '\n';
}
