// Reading the exchange file set back: main file, planet file B.map, type file B.map.defs.
#include <cstdint>
#include <exception>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/document/MapDocument.h"
#include "core/gameparams/RaceChecks.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/ExchangeExport.h"
#include "core/mapfiles/ExchangeImport.h"
#include "core/mapfiles/MapCommit.h"
#include "core/mapfiles/MapTextWriter.h"
#include "core/mapfiles/TextScanner.h"
#include "core/rules/Common.h"
#include "core/rules/Errors.h"
#include "core/rules/NumberSyntax.h"
#include "core/settings/Settings.h"

namespace {

// The main file up to its features line, as far as it could be read: Read counts the items
// (game name, race count, galaxy size, planet count) before the first failure.
struct TMainHeader {
    int Read = 0;
    std::string_view GameName;
    int32_t Races = 0;
    double Size = 0;
    int32_t Planets = 0;
    std::string_view Features;
};
constexpr int WholeHeader = 4;

bool ReadNumberLine(TTextScanner& In, std::string_view& Token) {
    if (!In.NextToken(Token))
        return false;
    In.RestOfLine();
    return true;
}

void ReadMainHeader(TTextScanner& In, TMainHeader& Header) {
    std::string_view Token;
    if (!In.ReadLine(Header.GameName))
        return;
    Header.Read = 1;
    if (!ReadNumberLine(In, Token) || !ParseInt32(Token, Header.Races))
        return;
    Header.Read = 2;
    if (!ReadNumberLine(In, Token) || !ParseDotReal(Token, Header.Size))
        return;
    Header.Read = 3;
    if (!ReadNumberLine(In, Token) || !ParseInt32(Token, Header.Planets))
        return;
    Header.Read = WholeHeader;
    In.ReadLine(Header.Features); // empty when the file ends here
}

// Race blocks of seven lines (an empty line, the race's number, then the five fields) up
// to the end of the file; the fields go into the race line as they stand. A field holding
// a double quote refuses the set: in the race line it would close the field early, and the
// name would run on into the password. A block beyond what the file's size allows
// (MaxTextLinesFor) refuses it too: a block of empty lines is seven bytes of the file but a
// race in memory. The reason, or none; Line is the line it names.
std::optional<std::string> ReadRaceBlocks(TTextScanner& In, std::vector<std::string>& RaceLines,
                                          uint32_t& Line) {
    const size_t Limit = MaxTextLinesFor(In.Size());
    std::string_view Lines[7];
    while (!In.AtEnd()) {
        if (RaceLines.size() >= Limit) {
            Line = In.LineNumber();
            return "more race blocks than a file of " + std::to_string(In.Size()) +
                   " bytes may hold";
        }
        for (std::string_view& Read : Lines)
            if (!In.ReadLine(Read))
                Read = {};
        std::string Race = "\"";
        for (int Field = 2; Field < 7; ++Field) {
            if (Lines[Field].find('"') != std::string_view::npos) {
                // Named by its place only: the field may be the password.
                // The field's lines are all there: the last one read is the block's seventh.
                Line = In.LineNumber() - static_cast<uint32_t>(6 - Field);
                return "the " + std::string(RaceFieldName(Field - 2)) + " of race " +
                       std::to_string(RaceLines.size() + 1) +
                       " holds a double quote, which a race line cannot carry";
            }
            Race += Lines[Field];
            Race += Field < 6 ? "\",\"" : "\"";
        }
        RaceLines.push_back(std::move(Race));
    }
    return std::nullopt;
}

std::string TooManyRaces(int64_t Races) {
    return std::to_string(Races) + " races, more than the " + std::to_string(MaxMapRaces) +
           " a map can hold";
}

double RealWord(std::string_view Word) {
    return TextToReal(std::string(Word));
}

int32_t IntegerWord(std::string_view Word) {
    int32_t Value = 0;
    if (!ParseInt32(Word, Value))
        throw EConvertError("'" + std::string(Word) + "' is not a valid integer value");
    return Value;
}

// Lower-case full name -> production item ID, from the definitions file; the first item of a
// full name wins.
using TFullNames = std::unordered_map<std::string, std::string>;

TFullNames FullNamesOf(const std::vector<TProductionItem>& Items) {
    TFullNames Names;
    for (const TProductionItem& Item : Items)
        if (!Item.FullName.empty())
            Names.emplace(LowerCase(Item.FullName), Item.Id);
    return Names;
}

// The item ID of a production as a planet line names it: the ID of the definitions' item of
// that full name, or the text itself.
std::string ProductionId(std::string_view Production, const TFullNames& Names) {
    const auto Found = Names.find(LowerCase(std::string(Production)));
    return Found != Names.end() ? Found->second : std::string(Production);
}

// The words of a planet line after the industry (word 7) that say its production, type code
// and race. The exchange planet file comes in two layouts:
// - the export's: the production capacity, the production's full name (which may hold blanks,
//   or be empty when its item has none), the type code and the race index;
// - the fixed layout of twelve words: two ignored words, the production at word 10, the type
//   code at word 11 and the race index at word 12, the rest of the line.
// A line whose last two words are integers is in the export's layout when the words between
// the capacity and them are one word, none, or a full name of the definitions file;
// otherwise in the fixed layout, which is also how a line shifted by a blank in its name
// fails. So a set the export wrote loads back whatever its full names are, and a set in the
// fixed layout is read as before.
struct TPlanetTail {
    std::string_view Production, TypeCode, Race;
};

TPlanetTail SplitPlanetTail(std::string_view Rest, const TFullNames& Names) {
    std::string_view Words = Rest;
    NextWord(Words); // the production capacity
    const size_t RaceBlank = Words.rfind(' ');
    const size_t TypeBlank = RaceBlank == std::string_view::npos || RaceBlank == 0
                                 ? std::string_view::npos
                                 : Words.rfind(' ', RaceBlank - 1);
    if (TypeBlank != std::string_view::npos) {
        const TPlanetTail Tail{Words.substr(0, TypeBlank),
                               Words.substr(TypeBlank + 1, RaceBlank - TypeBlank - 1),
                               Words.substr(RaceBlank + 1)};
        int32_t Ignored = 0;
        if (ParseInt32(Tail.TypeCode, Ignored) && ParseInt32(Tail.Race, Ignored) &&
            (Tail.Production.find(' ') == std::string_view::npos ||
             Names.count(LowerCase(std::string(Tail.Production))) > 0))
            return Tail;
    }
    // Words 8 and 9 are skipped; the race is the rest of the line.
    std::string_view Fixed = Rest;
    NextWord(Fixed);
    NextWord(Fixed);
    TPlanetTail Tail;
    Tail.Production = NextWord(Fixed);
    Tail.TypeCode = NextWord(Fixed);
    Tail.Race = Fixed;
    return Tail;
}

// One planet line into P. A whole map (Image given) takes the production item of the
// planet's class; RaceOffset is added to the races of owned planets. Raises EConvertError
// on a bad word.
void ReadPlanetLine(std::string_view Line, TPlanetRecord& P, TMapImage* Image, uint32_t RaceOffset,
                    const TFullNames& Names) {
    std::string_view Words[7];
    for (std::string_view& Word : Words)
        Word = NextWord(Line);
    P.X = RealWord(Words[0]);
    P.Y = RealWord(Words[1]);
    P.Res = RealWord(Words[2]);
    P.Size = RealWord(Words[3]);
    SetPlanetName(P, TrimBlanks(Words[4]));
    P.Pop = RealWord(Words[5]);
    P.Ind = RealWord(Words[6]);
    P.Col = 0;
    P.Cap = 0;
    P.Mat = 0;
    const TPlanetTail Tail = SplitPlanetTail(Line, Names);
    const int32_t TypeCode = IntegerWord(Tail.TypeCode);
    if (TypeCode == 1 || TypeCode == 2) {
        P.PType = TypeCode - 1;
        if (Image)
            (TypeCode == 1 ? Image->HomeProduction : Image->DaughterProduction) =
                ProductionId(Tail.Production, Names);
        // The file counts races from 0, and -1 owns nothing; an appended owner comes after
        // the map's races, as in the native append. A race the set has no race block for is
        // taken as it stands (the map check names it); the sums wrap like the 32-bit field.
        const uint32_t Race = static_cast<uint32_t>(IntegerWord(Tail.Race)) + 1u;
        P.Race = static_cast<int32_t>(Race == 0 ? 0u : Race + RaceOffset);
    } else if (TypeCode == 0) {
        P.PType = 2;
        if (Image)
            Image->OtherProduction = ProductionId(Tail.Production, Names);
        P.Race = 0;
    }
}

// Count planet lines into Image's planets, numbered from First + 1; Done when all were
// read, BadContent at the first bad one (its line is named in Error).
TMapLoadResult ReadPlanetLines(std::string_view Text, uint32_t First, uint32_t Count,
                               bool Appending, uint32_t RaceOffset, const TFullNames& Names,
                               TMapImage& Image, const std::string& FileName,
                               TMapFileError& Error) {
    TTextScanner In(Text);
    std::string_view Line;
    // A planet line is eleven words and their blanks at least: no more records than the rest
    // of the file can fill are made at once, the others as their lines are read.
    Image.Planets.assign(In.RecordsFor(Count, 22), TPlanetRecord{});
    for (uint32_t J = 0; J < Count; ++J) {
        if (J == Image.Planets.size())
            Image.Planets.emplace_back();
        TPlanetRecord& P = Image.Planets[J];
        if (!In.ReadLine(Line))
            Line = {};
        P.Number = static_cast<int32_t>(First + J + 1);
        if (Appending)
            P.Selected = 255;
        try {
            ReadPlanetLine(Line, P, Appending ? nullptr : &Image, RaceOffset, Names);
        } catch (const EConvertError& Problem) {
            SetMapFileError(Error, FileName, Problem.what(), J + 1);
            return TMapLoadResult::BadContent;
        }
    }
    return TMapLoadResult::Done;
}

// The planet types after the type file's first line; reading stops silently at the first
// missing or malformed number.
void ReadPlanetTypes(std::string_view Text, TPlanetRecords& Planets) {
    TTextScanner In(Text);
    std::string_view Token;
    In.RestOfLine();
    for (TPlanetRecord& Planet : Planets) {
        int32_t Type = 0;
        if (!In.NextToken(Token) || !ParseInt32(Token, Type))
            return;
        Planet.PType = Type;
    }
}

void FillProductionDefaults(TMapImage& Image) {
    if (Image.OtherProduction.empty())
        Image.OtherProduction = "Capital";
    if (Image.HomeProduction.empty())
        Image.HomeProduction = Image.OtherProduction;
    if (Image.DaughterProduction.empty())
        Image.DaughterProduction = Image.HomeProduction;
}

// One read of a set: the main file's scanner and header, the file names, the image and
// where a refusal is reported.
struct TSetReader {
    TTextScanner& Main;
    const TMainHeader& Header;
    const std::string& FileName;
    std::string PlanetFile;
    TMapImage& Image;
    TMapFileError& Error; // of the outcome being read into
    TFullNames Names;     // of the definitions' production items

    TMapLoadResult Refuse(const std::string& File, const std::string& Reason,
                          uint32_t Line = 0) const {
        SetMapFileError(Error, File, Reason, Line);
        return TMapLoadResult::Failed;
    }
    TMapLoadResult RefuseTooManyPlanets() const {
        AddMapWarning(Error, "Too many planets in common map !");
        return Refuse(FileName, "too many planets", 4);
    }
    // The main file's header ends before its planet count, or holds a bad number.
    TMapLoadResult RefuseHeader() const {
        return Refuse(FileName, "bad or missing header line", uint32_t(Header.Read) + 1);
    }
    bool ReadPlanetFile(std::string& Text) const {
        std::error_code Reason;
        if (ReadWholeFile(PlanetFile, Text, &Reason))
            return true;
        Refuse(PlanetFile, Reason.message());
        return false;
    }
};

TMapLoadResult ReadWholeSet(const TSetReader& Set, const TGalaxyConfig* Config) {
    const TMainHeader& Header = Set.Header;
    TMapImage& Image = Set.Image;
    // A planet count the table cannot hold refuses the set, and so does a negative race
    // count, which would wrap to billions of races.
    if (Header.Read == WholeHeader && Header.Planets < 0)
        return Set.Refuse(Set.FileName, "negative planet count", 4);
    if (Header.Read == WholeHeader && uint32_t(Header.Planets) > MaxPlanets)
        return Set.RefuseTooManyPlanets();
    if (Header.Read >= 2 && Header.Races < 0)
        return Set.Refuse(Set.FileName, "negative race count", 2);
    std::string Types;
    const bool HaveTypes = ReadWholeFile(Set.PlanetFile + ".defs", Types);
    TTextScanner TypeScanner(Types);
    std::string_view TemplateName;
    Image.HasTemplate = true;
    if (HaveTypes && TypeScanner.ReadLine(TemplateName)) {
        Image.TemplateName = TemplateName;
    } else {
        TStringList Names;
        if (Config)
            Config->GetTemplateNames(Names);
        if (Names.Count() == 0)
            return Set.Refuse(Set.PlanetFile + ".defs",
                              "no type file, and no template to take instead");
        Image.TemplateName = Names.Get(0);
    }
    if (Header.Read < WholeHeader)
        return Set.RefuseHeader();
    Image.GameName = Header.GameName;
    Image.RaceCount = static_cast<uint32_t>(Header.Races);
    Image.GalaxySize = Header.Size;
    std::string_view Features = Header.Features;
    if (!Features.empty() && Features[0] == '+')
        Features.remove_prefix(1);
    Image.GameFeatures = Features;
    uint32_t BadLine = 0;
    if (const auto Problem = ReadRaceBlocks(Set.Main, Image.RaceLines, BadLine))
        return Set.Refuse(Set.FileName, *Problem, BadLine);

    std::string Planets;
    if (!Set.ReadPlanetFile(Planets))
        return TMapLoadResult::Failed;
    const TMapLoadResult Result = ReadPlanetLines(Planets, 0, uint32_t(Header.Planets), false, 0,
                                                  Set.Names, Image, Set.PlanetFile, Set.Error);
    if (Result != TMapLoadResult::Done)
        return Result;
    if (HaveTypes)
        ReadPlanetTypes(Types, Image.Planets);
    FillProductionDefaults(Image);
    return Result;
}

TMapLoadResult ReadAppendedSet(const TSetReader& Set, const TAppendBase& Base) {
    const TMainHeader& Header = Set.Header;
    TMapImage& Image = Set.Image;
    if (Header.Read < WholeHeader)
        return Set.RefuseHeader();
    // A negative race count would lower RaceCount, a huge one wrap it.
    if (Header.Races < 0)
        return Set.Refuse(Set.FileName, "negative race count", 2);
    if (uint64_t(Base.RaceCount) + uint64_t(Header.Races) > MaxMapRaces)
        return Set.Refuse(Set.FileName,
                          TooManyRaces(int64_t(Base.RaceCount) + int64_t(Header.Races)), 2);
    if (Header.Planets < 0)
        return Set.Refuse(Set.FileName, "negative planet count", 4);
    if (uint64_t(Base.PlanetCount) + uint64_t(Header.Planets) >= MaxPlanets)
        return Set.RefuseTooManyPlanets();
    if (static_cast<uint32_t>(Base.RaceLines) != Base.RaceCount) {
        AddMapWarning(Set.Error, "No enought races in loaded or generated map !",
                      MissingRacesDetail(Base.RaceLines, Base.RaceCount).value_or(""));
        return Set.Refuse(Set.FileName, "the map in the editor lacks race lines to append to");
    }
    Image.AppendWidensGalaxy = false;
    Image.RaceCount = static_cast<uint32_t>(Header.Races);
    uint32_t BadLine = 0;
    if (const auto Problem = ReadRaceBlocks(Set.Main, Image.RaceLines, BadLine))
        return Set.Refuse(Set.FileName, *Problem, BadLine);

    std::string Planets;
    if (!Set.ReadPlanetFile(Planets))
        return TMapLoadResult::Failed;
    const TMapLoadResult Result =
        ReadPlanetLines(Planets, Base.PlanetCount, uint32_t(Header.Planets), true, Base.RaceCount,
                        Set.Names, Image, Set.PlanetFile, Set.Error);
    if (Result != TMapLoadResult::Done)
        return Result;
    std::string Types;
    if (ReadWholeFile(Set.PlanetFile + ".defs", Types))
        ReadPlanetTypes(Types, Image.Planets);
    return Result;
}

TMapLoadResult ReadExchangeSet(const std::string& FileName, const TAppendBase* Base,
                               const TGalaxyConfig* Config,
                               const std::vector<TProductionItem>& ProductionItems,
                               TMapImage& Image, TMapFileError& Error) {
    try {
        // A save killed in its renames may have left some files new and others old: such a
        // set is refused by name until the next save of it puts it right.
        if (const auto Mixed = InterruptedSetReason(ExchangeSetFileNames(FileName))) {
            SetMapFileError(Error, FileName, *Mixed);
            return TMapLoadResult::Failed;
        }
        // A main file that cannot be read yields no header item; the reason is given
        // when the set is refused for it.
        std::string Main;
        std::error_code Reason;
        const bool MainRead = ReadWholeFile(FileName, Main, &Reason);
        TTextScanner In(Main);
        TMainHeader Header;
        ReadMainHeader(In, Header);
        const TSetReader Set{In,
                             Header,
                             FileName,
                             ExchangePlanetFileName(FileName),
                             Image,
                             Error,
                             FullNamesOf(ProductionItems)};
        const TMapLoadResult Result =
            Base ? ReadAppendedSet(Set, *Base) : ReadWholeSet(Set, Config);
        if (!MainRead && Result != TMapLoadResult::Done)
            SetMapFileError(Error, FileName, Reason.message());
        return Result;
    } catch (const std::exception& Problem) {
        // No memory for the planets, or a count out of range: the set is refused.
        SetMapFileError(Error, FileName, Problem.what());
        return TMapLoadResult::Failed;
    }
}

} // namespace

TMapLoadOutcome ReadExchangeMap(const std::string& FileName, const TAppendBase* Base,
                                const TGalaxyConfig* Config,
                                const std::vector<TProductionItem>& ProductionItems,
                                TMapImage& Image) {
    TMapLoadOutcome Outcome;
    Outcome.Result = ReadExchangeSet(FileName, Base, Config, ProductionItems, Image, Outcome.Error);
    return Outcome;
}

TMapLoadOutcome LoadExchangeMap(TMapDocument& Doc, TSettings& Settings, const std::string& FileName,
                                bool Append) {
    TMapImage Image;
    // A set without planets of a class keeps the map's production item of that class.
    const TGameTexts& Texts = Doc.Texts();
    Image.HomeProduction = Texts.HomeProduction;
    Image.DaughterProduction = Texts.DaughterProduction;
    Image.OtherProduction = Texts.OtherProduction;
    const TAppendBase Base = CurrentAppendBase(Doc);
    TMapLoadOutcome Outcome =
        ReadExchangeMap(FileName, Append ? &Base : nullptr, &Settings.GalaxyConfig(),
                        ReadProductionItems(Settings.Definitions()), Image);
    if (!Outcome.Done())
        return Outcome;
    // The template the type file names; no line of the main file is concerned.
    return CommitLoadedImage(Doc, &Settings.GalaxyConfig(), std::move(Image), Append, FileName, 2,
                             std::move(Outcome), TMapLoadResult::Failed, 0);
}
