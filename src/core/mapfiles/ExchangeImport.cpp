// Reading the exchange file set back: main file, planet file B.map, type file B.map.defs.
#include <cstdint>
#include <exception>
#include <system_error>
#include <utility>
#include <vector>

#include "core/map/MapStore.h"
#include "core/mapfiles/ExchangeExport.h"
#include "core/mapfiles/ExchangeImport.h"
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
    std::string_view token;
    if (!In.ReadLine(Header.GameName))
        return;
    Header.Read = 1;
    if (!ReadNumberLine(In, token) || !ParseInt32(token, Header.Races))
        return;
    Header.Read = 2;
    if (!ReadNumberLine(In, token) || !ParseDotReal(token, Header.Size))
        return;
    Header.Read = 3;
    if (!ReadNumberLine(In, token) || !ParseInt32(token, Header.Planets))
        return;
    Header.Read = WholeHeader;
    In.ReadLine(Header.Features); // empty when the file ends here
}

// Race blocks of seven lines (an empty line, the race's number, then the five fields) up
// to the end of the file; the fields go into the race line as they stand.
void ReadRaceBlocks(TTextScanner& In, std::vector<std::string>& RaceLines) {
    std::string_view lines[7];
    while (!In.AtEnd()) {
        for (std::string_view& line : lines)
            if (!In.ReadLine(line))
                line = {};
        std::string race = "\"";
        for (int field = 2; field < 7; ++field) {
            race += lines[field];
            race += field < 6 ? "\",\"" : "\"";
        }
        RaceLines.push_back(std::move(race));
    }
}

std::string TooManyRaces(int64_t Races) {
    return std::to_string(Races) + " races, more than the " + std::to_string(MaxRaces) +
           " a map can hold";
}

double RealWord(std::string_view Word) {
    return TextToReal(std::string(Word));
}

int32_t IntegerWord(std::string_view Word) {
    int32_t value = 0;
    if (!ParseInt32(Word, value))
        throw EConvertError("'" + std::string(Word) + "' is not a valid integer value");
    return value;
}

// One planet line into P. A whole map (Image given) takes the production item of the
// planet's class from word 10; RaceOffset is added to the races of owned planets. Raises
// EConvertError on a bad word.
void ReadPlanetLine(std::string_view Line, TPlanetRecord& P, TMapImage* Image, uint32_t RaceOffset,
                    uint32_t Races) {
    // Eleven words split at single blanks; the race index, the last word, is the rest.
    std::string_view words[12];
    for (int k = 0; k < 11; ++k)
        words[k] = NextWord(Line);
    words[11] = Line;
    P.X = RealWord(words[0]);
    P.Y = RealWord(words[1]);
    P.Res = RealWord(words[2]);
    P.Size = RealWord(words[3]);
    SetPlanetName(P, TrimBlanks(words[4]));
    P.Pop = RealWord(words[5]);
    P.Ind = RealWord(words[6]);
    P.Col = 0;
    P.Cap = 0;
    P.Mat = 0;
    const int32_t typeCode = IntegerWord(words[10]);
    if (typeCode == 1 || typeCode == 2) {
        P.PType = typeCode - 1;
        if (Image)
            (typeCode == 1 ? Image->HomeProduction : Image->DaughterProduction) = words[9];
        // The file counts races from 0, and -1 owns nothing; any other race must be one of
        // the file's.
        const int32_t race = IntegerWord(words[11]);
        if (race < -1 || int64_t{race} + 1 > int64_t{Races})
            throw EConvertError("race " + std::to_string(race) + " outside -1.." +
                                std::to_string(int64_t{Races} - 1));
        P.Race = race < 0 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(race) + 1u + RaceOffset);
    } else if (typeCode == 0) {
        P.PType = 2;
        if (Image)
            Image->OtherProduction = words[9];
        P.Race = 0;
    }
}

// Count planet lines into Image's planets, numbered from First + 1; Done when all were
// read, BadContent at the first bad one (its line is named in Error).
TMapLoadResult ReadPlanetLines(std::string_view Text, uint32_t First, uint32_t Count,
                               bool Appending, uint32_t RaceOffset, uint32_t Races,
                               TMapImage& Image, const std::string& FileName,
                               TMapFileError* Error) {
    TTextScanner in(Text);
    std::string_view line;
    Image.Planets.assign(Count, TPlanetRecord{});
    for (uint32_t j = 0; j < Count; ++j) {
        TPlanetRecord& p = Image.Planets[j];
        if (!in.ReadLine(line))
            line = {};
        p.Number = static_cast<int32_t>(First + j + 1);
        if (Appending)
            p.Selected = 255;
        try {
            ReadPlanetLine(line, p, Appending ? nullptr : &Image, RaceOffset, Races);
        } catch (const EConvertError& Problem) {
            SetMapFileError(Error, FileName, Problem.what(), j + 1);
            return TMapLoadResult::BadContent;
        }
    }
    return TMapLoadResult::Done;
}

// The planet types after the type file's first line; reading stops silently at the first
// missing or malformed number.
void ReadPlanetTypes(std::string_view Text, std::vector<TPlanetRecord>& Planets) {
    TTextScanner in(Text);
    std::string_view token;
    in.RestOfLine();
    for (TPlanetRecord& planet : Planets) {
        int32_t type = 0;
        if (!in.NextToken(token) || !ParseInt32(token, type))
            return;
        planet.PType = type;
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
    TMapFileError* Error;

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
        std::error_code reason;
        if (ReadWholeFile(PlanetFile, Text, &reason))
            return true;
        Refuse(PlanetFile, reason.message());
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
    if (Header.Read >= 2 && Header.Races > int64_t{MaxRaces})
        return Set.Refuse(Set.FileName, TooManyRaces(Header.Races), 2);
    std::string types;
    const bool haveTypes = ReadWholeFile(Set.PlanetFile + ".defs", types);
    TTextScanner typeScanner(types);
    std::string_view templateName;
    Image.HasTemplate = true;
    if (haveTypes && typeScanner.ReadLine(templateName)) {
        Image.TemplateName = templateName;
    } else {
        TStringList names;
        if (Config)
            Config->GetTemplateNames(names);
        if (names.Count() == 0)
            return Set.Refuse(Set.PlanetFile + ".defs",
                              "no type file, and no template to take instead");
        Image.TemplateName = names.Get(0);
    }
    if (Header.Read < WholeHeader)
        return Set.RefuseHeader();
    Image.GameName = Header.GameName;
    Image.RaceCount = static_cast<uint32_t>(Header.Races);
    Image.GalaxySize = Header.Size;
    std::string_view features = Header.Features;
    if (!features.empty() && features[0] == '+')
        features.remove_prefix(1);
    Image.GameFeatures = features;
    ReadRaceBlocks(Set.Main, Image.RaceLines);

    std::string planets;
    if (!Set.ReadPlanetFile(planets))
        return TMapLoadResult::Failed;
    const TMapLoadResult result =
        ReadPlanetLines(planets, 0, uint32_t(Header.Planets), false, 0, Image.RaceCount, Image,
                        Set.PlanetFile, Set.Error);
    if (result != TMapLoadResult::Done)
        return result;
    if (haveTypes)
        ReadPlanetTypes(types, Image.Planets);
    FillProductionDefaults(Image);
    return result;
}

TMapLoadResult ReadAppendedSet(const TSetReader& Set, const TAppendBase& Base) {
    const TMainHeader& Header = Set.Header;
    TMapImage& Image = Set.Image;
    if (Header.Read < WholeHeader)
        return Set.RefuseHeader();
    // A negative race count would lower RaceCount, a huge one wrap it.
    if (Header.Races < 0)
        return Set.Refuse(Set.FileName, "negative race count", 2);
    if (uint64_t(Base.RaceCount) + uint64_t(Header.Races) > MaxRaces)
        return Set.Refuse(Set.FileName,
                          TooManyRaces(int64_t(Base.RaceCount) + int64_t(Header.Races)), 2);
    if (Header.Planets < 0)
        return Set.Refuse(Set.FileName, "negative planet count", 4);
    if (uint64_t(Base.PlanetCount) + uint64_t(Header.Planets) >= MaxPlanets)
        return Set.RefuseTooManyPlanets();
    if (static_cast<uint32_t>(Base.RaceLines) != Base.RaceCount) {
        AddMapWarning(Set.Error, "No enought races in loaded or generated map !",
                      MissingRacesDetail(Base.RaceLines, Base.RaceCount));
        return Set.Refuse(Set.FileName, "the map in the editor lacks race lines to append to");
    }
    Image.AppendWidensGalaxy = false;
    Image.RaceCount = static_cast<uint32_t>(Header.Races);
    ReadRaceBlocks(Set.Main, Image.RaceLines);

    std::string planets;
    if (!Set.ReadPlanetFile(planets))
        return TMapLoadResult::Failed;
    const TMapLoadResult result =
        ReadPlanetLines(planets, Base.PlanetCount, uint32_t(Header.Planets), true, Base.RaceCount,
                        Image.RaceCount, Image, Set.PlanetFile, Set.Error);
    if (result != TMapLoadResult::Done)
        return result;
    std::string types;
    if (ReadWholeFile(Set.PlanetFile + ".defs", types))
        ReadPlanetTypes(types, Image.Planets);
    return result;
}

} // namespace

TMapLoadResult ReadExchangeMap(const std::string& FileName, const TAppendBase* Base,
                               const TGalaxyConfig* Config, TMapImage& Image,
                               TMapFileError* Error) {
    try {
        // A main file that cannot be read yields no header item; the reason is given
        // when the set is refused for it.
        std::string main;
        std::error_code reason;
        const bool mainRead = ReadWholeFile(FileName, main, &reason);
        TTextScanner in(main);
        TMainHeader header;
        ReadMainHeader(in, header);
        const TSetReader set{in, header, FileName, ExchangePlanetFileName(FileName), Image, Error};
        const TMapLoadResult result =
            Base ? ReadAppendedSet(set, *Base) : ReadWholeSet(set, Config);
        if (!mainRead && result != TMapLoadResult::Done)
            SetMapFileError(Error, FileName, reason.message());
        return result;
    } catch (const std::exception& Problem) {
        SetMapFileError(Error, FileName, Problem.what());
        return TMapLoadResult::Failed;
    }
}

TMapLoadResult LoadExchangeMap(const std::string& FileName, bool Append, TMapFileError* Error) {
    TMapImage image;
    // A set without planets of a class keeps the map's production item of that class.
    image.HomeProduction = HomeProduction;
    image.DaughterProduction = DaughterProduction;
    image.OtherProduction = OtherProduction;
    const TAppendBase base = CurrentAppendBase();
    const TMapLoadResult result =
        ReadExchangeMap(FileName, Append ? &base : nullptr, GalaxyConfig.get(), image, Error);
    if (result != TMapLoadResult::Done)
        return result;
    if (Append) {
        AppendMapImage(std::move(image));
        return result;
    }
    try {
        CommitMapImage(std::move(image), GalaxyConfig.get());
    } catch (const std::exception& Problem) {
        // The template the type file names cannot be selected; nothing has changed.
        SetMapFileError(Error, FileName, Problem.what());
        return TMapLoadResult::Failed;
    }
    return result;
}
