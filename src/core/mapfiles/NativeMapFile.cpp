// The native map file: "Orvandel Save File", the version, the template, the game texts,
// the counts line, the race lines and one line per planet.
#include <cstddef>
#include <cstring>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>

#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/MapCommit.h"
#include "core/mapfiles/MapTextWriter.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/mapfiles/TextScanner.h"
#include "core/rules/Common.h"
#include "core/rules/FileAccess.h"
#include "core/rules/NumberSyntax.h"
#include "core/settings/Settings.h"

namespace {

constexpr std::string_view FileMark = "Orvandel Save File";
constexpr double FileVersion = 2;

} // namespace

void AppendNativePlanetLine(std::string& Out, const TPlanetRecord& P) {
    AppendInteger(Out, P.Number);
    Out += ' ';
    AppendInteger(Out, P.Race);
    Out += ' ';
    AppendInteger(Out, P.PType);
    for (const double Value : {P.X, P.Y, P.Size, P.Res, P.Pop, P.Ind, P.Col, P.Cap, P.Mat}) {
        Out += ' ';
        AppendReal(Out, Value);
    }
    Out += ' '; // always written, so a nameless planet ends its line with a blank
    Out += PlanetNameView(P);
    Out += LineEnd;
}

namespace {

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
    int64_t* const Targets[] = {&Counts.Planets, &Counts.Races, &Counts.RaceLines};
    const int64_t Lows[] = {Low, 0, Low};
    const int64_t Highs[] = {std::numeric_limits<uint32_t>::max(),
                             std::numeric_limits<uint32_t>::max(),
                             std::numeric_limits<int32_t>::max()};
    for (; Counts.Read < 3; ++Counts.Read)
        if (!ParseInteger(NextWord(Line), Lows[Counts.Read], Highs[Counts.Read],
                          *Targets[Counts.Read]))
            return false;
    Counts.Home = NextWord(Line);
    Counts.Daughter = NextWord(Line);
    Counts.Other = Line; // the last item takes the rest of the line
    return true;
}

} // namespace

// The file holds Number to Mat in the record's own order (the layout is fixed, see
// TPlanetRecord).
bool ReadNativePlanetLine(TTextScanner& In, TPlanetRecord& P) {
    auto* Record = reinterpret_cast<unsigned char*>(&P);
    std::string_view Token;
    for (size_t K = 0; K < 3; ++K) {
        int32_t Value = 0;
        if (!In.NextToken(Token) || !ParseInt32(Token, Value))
            return false;
        std::memcpy(Record + offsetof(TPlanetRecord, Number) + K * sizeof Value, &Value,
                    sizeof Value);
    }
    for (size_t K = 0; K < 9; ++K) {
        double Value = 0;
        if (!In.NextToken(Token) || !ParseDotReal(Token, Value))
            return false;
        std::memcpy(Record + offsetof(TPlanetRecord, X) + K * sizeof Value, &Value, sizeof Value);
    }
    SetPlanetName(P, TrimBlanks(In.RestOfLine()));
    return true;
}

namespace {

// One read of an open file into an image: the scanner and where a refusal is reported.
struct TNativeReader {
    TTextScanner& In;
    const std::string& FileName;
    TMapImage& Image;
    TMapFileError& Error; // of the outcome being read into

    // BadContent, naming the line the scanner stopped at.
    TMapLoadResult Refuse(const std::string& Reason) const {
        SetMapFileError(Error, FileName, Reason, In.LineNumber());
        return TMapLoadResult::BadContent;
    }
    bool ReadRaceLines(int64_t Count) const {
        std::string_view Line;
        if (Count > 0) // bounded by the file's size before
            Image.RaceLines.reserve(static_cast<size_t>(Count));
        for (int64_t I = 0; I < Count; ++I) {
            if (!In.ReadLine(Line))
                return false; // the file ends before its race lines do: damaged
            Image.RaceLines.emplace_back(Line);
        }
        return true;
    }
    // Count planets into the image; BadContent at the first bad planet. A planet's race is
    // taken as it stands: one outside the race list is the map check's finding, and every
    // table kept per race leaves it out.
    TMapLoadResult ReadPlanets(uint32_t Count) const {
        // A planet is twelve numbers and their separators at least: no more records than the
        // rest of the file can fill are made at once, the others as their planets are read.
        Image.Planets.assign(In.RecordsFor(Count, 24), TPlanetRecord{});
        for (uint32_t I = 0; I < Count; ++I) {
            if (I == Image.Planets.size())
                Image.Planets.emplace_back();
            TPlanetRecord& P = Image.Planets[I];
            if (!ReadNativePlanetLine(In, P))
                return Refuse(In.AtEnd() ? "the file ends before planet " + std::to_string(I + 1)
                                         : "bad number in planet " + std::to_string(I + 1));
        }
        return TMapLoadResult::Done;
    }
};

constexpr const char* BadCounts = "bad galaxy size or counts";

std::string TooManyRaces(uint64_t Races) {
    return std::to_string(Races) + " races, more than the " + std::to_string(MaxMapRaces) +
           " a map can hold";
}
// Race lines are bounded by the file's size before they are read: an empty line of the file
// would otherwise cost a whole text in memory, dozens of times its size.
bool TooManyRaceLines(int64_t Lines, const TTextScanner& In) {
    return Lines > 0 && static_cast<uint64_t>(Lines) > MaxTextLinesFor(In.Size());
}
std::string TooManyRaceLinesText(int64_t Lines, const TTextScanner& In) {
    return std::to_string(Lines) + " race lines, more than a file of " + std::to_string(In.Size()) +
           " bytes may hold";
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
    TCountsLine Counts;
    const bool Whole = ParseCountsLine(In.RestOfLine(), Counts);
    if (Counts.Read >= 1 && (Counts.Planets < 0 || Counts.Planets > MaxPlanets))
        return Reader.Refuse("too many planets");
    if (!Whole)
        return Reader.Refuse(BadCounts);
    if (Counts.Races > MaxMapRaces)
        return Reader.Refuse(TooManyRaces(uint64_t(Counts.Races)));
    if (TooManyRaceLines(Counts.RaceLines, In))
        return Reader.Refuse(TooManyRaceLinesText(Counts.RaceLines, In));
    Image.GalaxySize = Counts.Size;
    Image.RaceCount = static_cast<uint32_t>(Counts.Races);
    Image.HomeProduction = Counts.Home;
    Image.DaughterProduction = Counts.Daughter;
    Image.OtherProduction = Counts.Other;
    if (!Reader.ReadRaceLines(Counts.RaceLines))
        return Reader.Refuse(FewRaceLines);
    return Reader.ReadPlanets(static_cast<uint32_t>(Counts.Planets));
}

// The appended file's template, game name and features are not used; its planets' types
// are taken as indexes into the current template's type list.
TMapLoadResult ReadAppendedMap(const TNativeReader& Reader, const TAppendBase& Base) {
    TTextScanner& In = Reader.In;
    TMapImage& Image = Reader.Image;
    if (static_cast<uint32_t>(Base.RaceLines) != Base.RaceCount) {
        AddMapWarning(Reader.Error, "No enought races in loaded map !",
                      MissingRacesDetail(Base.RaceLines, Base.RaceCount).value_or(""));
        SetMapFileError(Reader.Error, Reader.FileName,
                        "the map in the editor lacks race lines to append to");
        return TMapLoadResult::BadContent;
    }
    std::string_view Line, CountsLine;
    if (!In.ReadLine(Line) || !In.ReadLine(Line) || !In.ReadLine(Line) || !In.ReadLine(CountsLine))
        return Reader.Refuse(BadCounts);
    TCountsLine Counts;
    if (!ParseCountsLine(CountsLine, Counts) || Counts.Planets < 0 || Counts.Races < 0 ||
        Counts.Planets > std::numeric_limits<int32_t>::max() ||
        Counts.Races > std::numeric_limits<int32_t>::max() ||
        uint64_t(Base.RaceCount) + uint64_t(Counts.Races) > std::numeric_limits<uint32_t>::max())
        return Reader.Refuse(BadCounts);
    if (uint64_t(Base.RaceCount) + uint64_t(Counts.Races) > MaxMapRaces)
        return Reader.Refuse(TooManyRaces(uint64_t(Base.RaceCount) + uint64_t(Counts.Races)));
    if (TooManyRaceLines(Counts.RaceLines, In))
        return Reader.Refuse(TooManyRaceLinesText(Counts.RaceLines, In));
    if (uint64_t(Base.PlanetCount) + uint64_t(Counts.Planets) >= MaxPlanets) {
        AddMapWarning(Reader.Error, "Too many planets in common map !");
        return Reader.Refuse("too many planets");
    }
    Image.GalaxySize = Counts.Size;
    Image.RaceCount = static_cast<uint32_t>(Counts.Races);
    if (!Reader.ReadRaceLines(Counts.RaceLines))
        return Reader.Refuse(FewRaceLines);
    const TMapLoadResult Result = Reader.ReadPlanets(static_cast<uint32_t>(Counts.Planets));
    if (Result != TMapLoadResult::Done)
        return Result;
    for (TPlanetRecord& P : Image.Planets) {
        // Unsigned arithmetic: numbers and races wrap like the 32-bit fields they are.
        P.Number = static_cast<int32_t>(static_cast<uint32_t>(P.Number) + Base.PlanetCount);
        if (P.Race != 0)
            P.Race = static_cast<int32_t>(static_cast<uint32_t>(P.Race) + Base.RaceCount);
        P.Selected = 255;
    }
    return TMapLoadResult::Done;
}

// What the native file holds, wherever it is read from: the document itself, or a snapshot
// of it.
struct TNativeMapParts {
    const std::string& TemplateName;
    const TGameTexts& Texts;
    double GalaxySize;
    uint32_t PlanetCount;
    uint32_t RaceCount;
    const std::vector<std::string>& RaceLines;
    const TPlanetRecord* Records;
    uint32_t RecordCount;
};

void WriteNativeMapParts(const TNativeMapParts& Map, TTextPieces& Pieces) {
    const TGameTexts& Texts = Map.Texts;
    std::string& Out = Pieces.Text();
    Out += FileMark;
    Out += LineEnd;
    AppendReal(Out, FileVersion);
    Out += LineEnd;
    Out += Map.TemplateName;
    Out += LineEnd;
    Out += Texts.GameName;
    Out += LineEnd;
    Out += Texts.GameFeatures;
    Out += LineEnd;
    AppendReal(Out, Map.GalaxySize);
    Out += ' ';
    AppendInteger(Out, Map.PlanetCount);
    Out += ' ';
    AppendInteger(Out, Map.RaceCount);
    Out += ' ';
    AppendInteger(Out, static_cast<int>(Map.RaceLines.size()));
    Out += ' ';
    Out += Texts.HomeProduction;
    Out += ' ';
    Out += Texts.DaughterProduction;
    Out += ' ';
    Out += Texts.OtherProduction;
    Out += LineEnd;
    for (const std::string& Race : Map.RaceLines) {
        Out += Race;
        Out += LineEnd;
        Pieces.Spill();
    }
    for (uint32_t I = 0; I < Map.RecordCount; ++I) {
        AppendNativePlanetLine(Out, Map.Records[I]);
        Pieces.Spill();
    }
}

} // namespace

void WriteNativeMapText(const TMapDocument& Doc, const std::string& TemplateName,
                        TTextPieces& Pieces) {
    WriteNativeMapParts({TemplateName, Doc.Texts(), Doc.GalaxySize(), Doc.PlanetCount(),
                         Doc.RaceCount(), Doc.RaceList().Lines, Doc.Planets(),
                         Doc.MapPlanetCount()},
                        Pieces);
}

TMapSaveOutcome SaveNativeMap(TMapDocument& Doc, const TSettings& Settings,
                              const std::string& FileName) {
    const std::string& TemplateName = Settings.GalaxyConfig().TemplateName;
    TMapSaveOutcome Outcome = SaveMapText(FileName, [&Doc, &TemplateName](TTextPieces& Out) {
        WriteNativeMapText(Doc, TemplateName, Out);
    });
    if (Outcome.Written())
        Doc.MarkSaved(TDocumentFile{FileName, 1}); // the native file holds the whole map
    return Outcome;
}

void TakeNativeMapSnapshot(const TMapDocument& Doc, const std::string& TemplateName,
                           TNativeMapSnapshot& Snapshot) {
    Snapshot.TemplateName = TemplateName;
    Snapshot.Texts = Doc.Texts();
    Snapshot.GalaxySize = Doc.GalaxySize();
    Snapshot.PlanetCount = Doc.PlanetCount();
    Snapshot.RaceCount = Doc.RaceCount();
    Snapshot.RaceLines = Doc.RaceList().Lines;
    const uint32_t Count = Doc.MapPlanetCount();
    if (Count > Snapshot.Capacity) {
        // Left uninitialised: every record used is copied over at once.
        Snapshot.Records.reset(new TPlanetRecord[Count]);
        Snapshot.Capacity = Count;
    }
    if (Count > 0)
        std::memcpy(Snapshot.Records.get(), Doc.Planets(), size_t(Count) * sizeof(TPlanetRecord));
    Snapshot.RecordCount = Count;
}

std::string NativeMapText(const TNativeMapSnapshot& Snapshot) {
    std::string Text;
    Text.reserve(size_t(Snapshot.RecordCount) * 200 + Snapshot.RaceLines.size() * 80 + 256);
    const TDataPut Put = [&Text](std::string_view Piece) { Text += Piece; };
    TTextPieces Pieces(Put, SIZE_MAX); // one piece: the whole text
    WriteNativeMapParts({Snapshot.TemplateName, Snapshot.Texts, Snapshot.GalaxySize,
                         Snapshot.PlanetCount, Snapshot.RaceCount, Snapshot.RaceLines,
                         Snapshot.Records.get(), Snapshot.RecordCount},
                        Pieces);
    Pieces.Finish();
    return Text;
}

TAppendBase CurrentAppendBase(const TMapDocument& Doc) {
    return {Doc.PlanetCount(), Doc.RaceCount(), Doc.RaceList().Count()};
}

namespace {

TMapLoadResult ReadNativeFile(const std::string& FileName, const TAppendBase* Base,
                              TMapImage& Image, TMapFileError& Error) {
    std::string Data;
    try {
        std::error_code Reason;
        if (!ReadWholeFile(FileName, Data, &Reason)) {
            SetMapFileError(Error, FileName, Reason.message());
            return TMapLoadResult::Failed;
        }
    } catch (const std::exception& Problem) {
        SetMapFileError(Error, FileName, Problem.what());
        return TMapLoadResult::Failed;
    }
    TTextScanner In(Data);
    std::string_view Line;
    if (!In.ReadLine(Line) || Line != FileMark) {
        AddMapWarning(Error, "Doesn't Orvandel Map-file !");
        SetMapFileError(Error, FileName, "no native map file mark", 1);
        return TMapLoadResult::NotNativeMap;
    }
    // A file that ends here reads its version as 0.
    double Version = 0;
    std::string_view Token;
    if (In.NextToken(Token)) {
        if (!ParseDotReal(Token, Version)) {
            SetMapFileError(Error, FileName, "bad file version", In.LineNumber());
            return TMapLoadResult::Failed;
        }
        In.RestOfLine();
    }
    const TNativeReader Reader{In, FileName, Image, Error};
    try {
        if (RealToText(Version) != RealToText(FileVersion)) {
            AddMapWarning(Error, "Bad file version !");
            SetMapFileError(Error, FileName,
                            "file version " + RealToText(Version) + ", not " +
                                RealToText(FileVersion));
            return TMapLoadResult::OtherVersion;
        }
        return Base ? ReadAppendedMap(Reader, *Base) : ReadWholeMap(Reader);
    } catch (const std::exception& Problem) {
        // A number out of range or no memory for the planets: the body is bad.
        return Reader.Refuse(Problem.what());
    }
}

} // namespace

TMapLoadOutcome ReadNativeMap(const std::string& FileName, const TAppendBase* Base,
                              TMapImage& Image) {
    TMapLoadOutcome Outcome;
    Outcome.Result = ReadNativeFile(FileName, Base, Image, Outcome.Error);
    return Outcome;
}

TMapLoadOutcome LoadNativeMap(TMapDocument& Doc, TSettings& Settings, const std::string& FileName,
                              bool Append) {
    TMapImage Image;
    const TAppendBase Base = CurrentAppendBase(Doc);
    TMapLoadOutcome Outcome = ReadNativeMap(FileName, Append ? &Base : nullptr, Image);
    if (!Outcome.Done())
        return Outcome;
    // The template the map names stands on line 3.
    return CommitLoadedImage(Doc, &Settings.GalaxyConfig(), std::move(Image), Append, FileName, 1,
                             std::move(Outcome), TMapLoadResult::BadContent, 3);
}

bool HasNativeMapMark(const std::string& FileName) {
    // Only a regular file is looked at: a FIFO or a device under an unknown name would make
    // the look wait or read for ever.
    std::string Text;
    if (!ReadFileHead(FileName, 64, Text))
        return false;
    const std::string_view Head(Text);
    if (Head.substr(0, FileMark.size()) != FileMark)
        return false;
    // The mark is the whole first line.
    const std::string_view Rest = Head.substr(FileMark.size());
    return Rest.empty() || Rest[0] == '\r' || Rest[0] == '\n';
}
