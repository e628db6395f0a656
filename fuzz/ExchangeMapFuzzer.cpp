// The exchange import on any input: the input holds the main file, the planet file and
// the type file, separated by "@@@\n" (missing parts are missing files). Loads and
// appends; a set that loads is then exported and reported.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "FuzzSupport.h"
#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/ExchangeExport.h"
#include "core/mapfiles/ExchangeImport.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/mapfiles/TurnZeroReport.h"
#include "core/rules/Common.h"
#include "core/settings/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WriteFuzzSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::string_view input(reinterpret_cast<const char*>(Data), Size);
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
