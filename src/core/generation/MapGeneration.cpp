/*
 * Takes a new galaxy from request to open document. CheckGenerationRequest judges the numbers and
 * GenerationCheckText words a refusal; GenerateMap then lets the plug-in fill a fresh document and
 * has CheckGeneratedMap inspect it, and AdoptGeneratedMap hands the result to the open document.
 * GenerateMap does not repeat the request check, so that comes first. A manual map needs no
 * plug-in and starts without races or planets.
 */
#include "core/generation/MapGeneration.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>

#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/rules/Common.h"
#include "core/rules/Errors.h"
#include "core/rules/GalaxyConfig.h"
#include "core/settings/Settings.h"

TGenerationCheck CheckGenerationRequest(TGeneratorHost& Host, double Size, int64_t Races,
                                        uint32_t PlanetTotal, const std::string& TemplateName,
                                        bool Automatic) {
    if (!(Size > 0)) // NaN fails too
        return TGenerationCheck::BadSize;
    // A manual map uses only the size, so races, planets and the plug-in are not looked at.
    if (!Automatic)
        return TGenerationCheck::Ok;
    if (Races < 1 || Races > static_cast<int64_t>(MaxRaces))
        return TGenerationCheck::BadRaces;
    // A missing plug-in is reported as BadPlanets too; GenerationCheckText tells the two apart by
    // asking Loaded again.
    if (!Host.Loaded())
        return TGenerationCheck::BadPlanets;
    uint32_t PerRace = 0;
    try {
        PerRace = Host.StartPlanets(TemplateName);
    } catch (...) {
        // The plug-in's StartPlanets failing, whatever it throws, refuses the planets:
        // GenerationCheckText asks it again for the reason to show.
        return TGenerationCheck::BadPlanets;
    }
    // Multiplied in 64 bits, because PerRace comes from the plug-in and a 32-bit product could
    // wrap to a small number that passes. With 10 races and 3 planets each, 30 are needed: 29 is
    // refused, 30 passes.
    const uint64_t Needed = static_cast<uint64_t>(Races) * PerRace;
    if (PlanetTotal < Needed || PlanetTotal > MaxPlanets)
        return TGenerationCheck::BadPlanets;
    return TGenerationCheck::Ok;
}

// Gives no text for Ok. For BadPlanets it works out the limits anew, so Races and TemplateName
// must be those of the refused request.
std::optional<std::string> GenerationCheckText(TGeneratorHost& Host, TGenerationCheck Check,
                                               int64_t Races, const std::string& TemplateName) {
    switch (Check) {
    case TGenerationCheck::Ok:
        return std::nullopt;
    case TGenerationCheck::BadSize:
        return "Size must be a number above 0";
    case TGenerationCheck::BadRaces:
        return "Races must be 1 - " + std::to_string(MaxRaces);
    case TGenerationCheck::BadPlanets:
        break;
    }
    if (!Host.Loaded())
        return "No generator is loaded";
    uint64_t PerRace = 0;
    try {
        PerRace = Host.StartPlanets(TemplateName);
    } catch (const std::exception& Error) {
        return std::string("The generator refused the template: ") + Error.what();
    }
    // A negative race count is taken as 0, as the cast to unsigned would make it huge.
    const uint64_t Needed = static_cast<uint64_t>(std::max<int64_t>(Races, 0)) * PerRace;
    // Here the lower limit would exceed the upper one, so no planet total could help and the
    // message names the races instead.
    if (Needed > MaxPlanets)
        return "The map can't hold " + std::to_string(PerRace) + " planets for each of " +
               std::to_string(Races) + " races";
    return "Planets must be " + std::to_string(Needed) + " - " + std::to_string(MaxPlanets) +
           " for " + std::to_string(Races) + " races";
}

// Returns false when no plug-in is loaded or it reports failure, and throws when it made a map
// that fails the check. Fresh is overwritten in either of the last two cases, so it should not be
// the document the user has open.
bool GenerateMap(TMapDocument& Fresh, TGalaxyConfig& Config, TGeneratorHost& Host, double Size,
                 uint32_t Races, uint32_t PlanetTotal, const std::string& TemplateName) {
    if (!Host.Loaded())
        return false;
    // The request goes where the plug-in reads it: the counters of the document it is bound to.
    Fresh.SetUpNew(Size, Races, PlanetTotal);
    if (!Host.Generate(Fresh, TemplateName))
        return false;
    // Selected before the check, which takes its limit for planet types from Config. The selection
    // stays even when the map is then refused.
    Config.SelectTemplate(TemplateName);
    if (const std::optional<std::string> Problem = CheckGeneratedMap(Fresh, Config.Types.Count())) {
        // Nothing of a map the files could not carry stays in the document.
        Fresh.SetUpNew(Size, 0, 0);
        throw EOrvandelError("The generator " + Host.Name() +
                             " left a map that cannot be kept: " + *Problem);
    }
    return true;
}

// Returns the first problem found, or no value for a good map. The counters come before the
// records, because the planet count bounds the loop and the galaxy size and race count are limits
// for each record. A TypeCount of 0 skips the type check.
std::optional<std::string> CheckGeneratedMap(const TMapDocument& Doc, int32_t TypeCount) {
    const double GalaxySize = Doc.GalaxySize();
    const double GalaxyHalfSize = Doc.GalaxyHalfSize();
    const uint32_t RaceCount = Doc.RaceCount();
    const uint32_t PlanetCount = Doc.PlanetCount();
    if (!std::isfinite(GalaxySize) || !(GalaxySize > 0))
        return "galaxy size " + RealToText(GalaxySize) + " is no number above 0";
    if (!std::isfinite(GalaxyHalfSize))
        return "half galaxy size " + RealToText(GalaxyHalfSize) + " is no number";
    if (RaceCount > MaxRaces)
        return "race count " + std::to_string(RaceCount) + " above " + std::to_string(MaxRaces);
    if (PlanetCount > MaxPlanets)
        return "planet count " + std::to_string(PlanetCount) + " above " +
               std::to_string(MaxPlanets);
    for (uint32_t Record = 0; Record < PlanetCount; ++Record) {
        const TPlanetRecord& P = Doc.Planet(Record);
        const std::string Where =
            "planet " + std::to_string(P.Number) + " (record " + std::to_string(Record) + "): ";
        // Copies: the record is packed, so its doubles cannot be bound to references.
        const std::pair<const char*, double> Reals[] = {
            {"X", double{P.X}},     {"Y", double{P.Y}},     {"Size", double{P.Size}},
            {"Res", double{P.Res}}, {"Pop", double{P.Pop}}, {"Ind", double{P.Ind}},
            {"Col", double{P.Col}}, {"Cap", double{P.Cap}}, {"Mat", double{P.Mat}}};
        for (const auto& [Field, Value] : Reals)
            if (!std::isfinite(Value))
                return Where + Field + " " + RealToText(Value) + " is no finite number";
        // Both edges belong to the galaxy: with size 100, 0 and 100 pass and 100.5 is refused.
        for (const auto& [Field, Value] : {Reals[0], Reals[1]})
            if (!(Value >= 0 && Value <= GalaxySize))
                return Where + Field + " " + RealToText(Value) + " outside the galaxy 0.." +
                       RealToText(GalaxySize);
        // Name[0] is the length and the text starts at Name[1]. The length is tested first, so the
        // loop below can't read past the field.
        if (P.Name[0] > ORV_NAME_LENGTH)
            return Where + "name length " + std::to_string(P.Name[0]) + " above " +
                   std::to_string(ORV_NAME_LENGTH);
        for (int I = 1; I <= P.Name[0]; ++I)
            if (P.Name[I] < 0x20 || P.Name[I] == 0x7F)
                return Where + "name holds a control character at position " + std::to_string(I);
        // Race 0 is allowed besides 1 to RaceCount: with 3 races, 0 to 3 pass and 4 is refused.
        // The sign is tested before the cast, which would turn -1 into 4294967295.
        if (P.Race < 0 || static_cast<uint32_t>(P.Race) > RaceCount)
            return Where + "race " + std::to_string(P.Race) + " outside 0.." +
                   std::to_string(RaceCount);
        // Types count from 0, so a template with 5 types allows 0 to 4.
        if (TypeCount > 0 && (P.PType < 0 || P.PType >= TypeCount))
            return Where + "type " + std::to_string(P.PType) + " outside the template's 0.." +
                   std::to_string(TypeCount - 1);
    }
    return std::nullopt;
}

std::string DescribeGenerationRequest(double Size, uint32_t Races, uint32_t PlanetTotal,
                                      const std::string& TemplateName) {
    return "template " + TemplateName + ", galaxy size " + RealToText(Size) + ", " +
           std::to_string(Races) + " races, " + std::to_string(PlanetTotal) + " planets";
}

void SetUpManualMap(TMapDocument& Fresh, double Size) {
    Fresh.SetUpNew(Size, 0, 0);
}

// A key absent from the definitions gives an empty text; only the game name is fixed here.
void ApplyNewGameDefaults(TMapDocument& Fresh, const TSettings& Settings) {
    const TIniFile& Definitions = Settings.Definitions();
    auto Read = [&Definitions](const char* Section, const char* Key) {
        return Definitions.ReadString(Section, Key, "");
    };
    TGameTexts Texts;
    Texts.GameName = "game";
    Texts.GameFeatures = Read("GameParams", "Default");
    Texts.HomeProduction = Read("Production", "DefaultHW");
    Texts.DaughterProduction = Read("Production", "DefaultDW");
    Texts.OtherProduction = Read("Production", "DefaultOther");
    Fresh.SetNewGameTexts(std::move(Texts));
}

// Bind has to follow the adoption, or the plug-in would be given the table Open had before. With
// no plug-in loaded it does nothing.
void AdoptGeneratedMap(TMapDocument& Open, TMapDocument& Fresh, TGeneratorHost& Host) {
    Open.AdoptGenerated(Fresh);
    // The plug-in keeps the addresses of the table it wrote, which is Open's now.
    Host.Bind(Open);
}
