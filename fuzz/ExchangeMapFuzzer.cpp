// The exchange import on any input: the input holds the main file, the planet file and
// the type file, separated by "@@@\n" (missing parts are missing files). Loads and
// appends; a set that loads is then exported and reported. The race blocks of a set that
// loads must come back as races of five fields each, as written, also after an export.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "core/document/MapDocument.h"
#include "core/gameparams/RaceChecks.h"
#include "core/map/MapStore.h"
#include "core/map/RaceList.h"
#include "core/mapfiles/ExchangeExport.h"
#include "core/mapfiles/ExchangeImport.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/mapfiles/TextScanner.h"
#include "core/mapfiles/TurnZeroReport.h"
#include "core/rules/Common.h"
#include "core/settings/Settings.h"

namespace {

// The five fields of every race block of a main file whose header reads whole: the game
// name, three number lines and the features line, then blocks of seven lines (an empty
// line, the race's number, the five fields) to the end, missing lines empty.
std::vector<TRaceFields> RaceBlocks(std::string_view Main) {
    TTextScanner In(Main);
    std::string_view Line;
    In.ReadLine(Line);
    for (int Number = 0; Number < 3; ++Number) {
        In.NextToken(Line);
        In.RestOfLine();
    }
    In.ReadLine(Line);
    std::vector<TRaceFields> Blocks;
    while (!In.AtEnd()) {
        TRaceFields& Fields = Blocks.emplace_back();
        for (int Index = 0; Index < 7; ++Index)
            if (In.ReadLine(Line) && Index >= 2)
                Fields[size_t(Index - 2)] = Line;
    }
    return Blocks;
}

TRaceFields FieldsOf(const TRaceList& Races, int Index) {
    return {Races.GetRaceName(Index), Races.GetRacePassword(Index), Races.GetRaceAddress(Index),
            Races.GetRaceCodeTable(Index), Races.GetRacePackMode(Index)};
}

// Races First.. of Doc against Blocks: as many, each with the same five fields. A block
// with a character no race field may hold is passed over: such a field cannot be written
// into a race line of quoted fields.
void CheckRaces(const TMapDocument& Doc, int First, const std::vector<TRaceFields>& Blocks,
                const char* When) {
    const TRaceList& Races = Doc.RaceList();
    if (Races.Count() != First + int(Blocks.size()))
        FuzzFailure(std::string(When) + ": " + std::to_string(Races.Count() - First) +
                    " race lines for " + std::to_string(Blocks.size()) + " race blocks");
    for (size_t Block = 0; Block < Blocks.size(); ++Block) {
        if (InvalidRaceField(Blocks[Block]) >= 0)
            continue;
        const int Index = First + int(Block);
        const TRaceFields Read = FieldsOf(Races, Index);
        for (size_t Field = 0; Field < Read.size(); ++Field)
            if (Read[Field] != Blocks[Block][Field])
                FuzzFailure(std::string(When) + ": race " + std::to_string(Block + 1) + " " +
                            RaceFieldName(int(Field)) + " \"" + Read[Field] + "\" for \"" +
                            Blocks[Block][Field] + "\" in the line " + Races.Get(Index));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WriteFuzzSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::string_view input(reinterpret_cast<const char*>(Data), Size);
    const std::string_view mainText = input.substr(0, input.find("@@@\n"));
    const std::string main = FuzzPath("set.mkg");
    const std::string files[3] = {main, FuzzPath("set.map"), FuzzPath("set.map.defs")};
    for (const std::string& file : files) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    constexpr std::string_view Separator = "@@@\n";
    for (int part = 0; part < 3 && input.data(); ++part) {
        const size_t end = input.find(Separator);
        WriteFuzzFile(files[part], input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 4);
    }

    TSettings settings(FuzzFolder());
    for (const bool append : {false, true}) {
        TMapDocument doc;
        PutSmallMap(doc);
        const TMapLoadResult result = LoadExchangeMap(doc, settings, main, append).Result;
        if (result != TMapLoadResult::Done && result != TMapLoadResult::Failed &&
            result != TMapLoadResult::BadContent)
            FuzzFailure("exchange load result " + std::to_string(int32_t(result)));
        CheckMapInvariants(doc);
        if (append && doc.PlanetCount() >= MaxPlanets)
            FuzzFailure("an append filled the whole table");
        if (result == TMapLoadResult::Done) {
            const std::vector<TRaceFields> blocks = RaceBlocks(mainText);
            // The small map's race comes first when appending.
            const int first = append ? 1 : 0;
            CheckRaces(doc, first, blocks, append ? "appended" : "loaded");
            if (SaveExchangeMap(doc, settings, FuzzPath("out.mkg")).Result !=
                TMapSaveResult::Written)
                FuzzFailure("a loaded set does not export");
            // What the export wrote of a whole set loads back, with the same production
            // items where the file carries them: a class with a planet, an item the
            // definitions give a full name.
            if (!append) {
                const TGameTexts& texts = doc.Texts();
                const std::string Items[3] = {texts.HomeProduction, texts.DaughterProduction,
                                              texts.OtherProduction};
                bool Named[3] = {};
                for (uint32_t P = 0; P < doc.PlanetCount(); ++P) {
                    const int32_t type = doc.Planet(P).PType;
                    Named[type == 0 ? 0 : type == 1 ? 1 : 2] = true;
                }
                for (int I = 0; I < 3; ++I)
                    Named[I] = Named[I] && !doc.ProductionNames().Value(Items[I]).empty();
                TMapDocument again;
                PutSmallMap(again);
                if (LoadExchangeMap(again, settings, FuzzPath("out.mkg"), false).Result !=
                    TMapLoadResult::Done)
                    FuzzFailure("an exported set does not load back");
                const TGameTexts& againTexts = again.Texts();
                const std::string Again[3] = {againTexts.HomeProduction,
                                              againTexts.DaughterProduction,
                                              againTexts.OtherProduction};
                CheckRaces(again, 0, blocks, "exported and loaded back");
                if (again.PlanetCount() != doc.PlanetCount())
                    FuzzFailure("an exported set loads back with another planet count");
                for (int I = 0; I < 3; ++I)
                    if (Named[I] && !SameText(Again[I], Items[I]))
                        FuzzFailure("an exported set loads back with production " + Again[I] +
                                    " for " + Items[I]);
            }
        }
    }
    return 0;
}
