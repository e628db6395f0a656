// The native map reader on any input, replacing (mode 0) and appending (mode 1). A map
// that loads must save and load again to the same file (the writer and the reader agree).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/settings/Settings.h"

namespace {

std::string ReadBack(const std::string& Path) {
    std::string text;
    if (std::FILE* file = std::fopen(Path.c_str(), "rb")) {
        char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
            text.append(buffer, got);
        std::fclose(file);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WriteFuzzSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string input = FuzzPath("input.mgn");
    WriteFuzzFile(input, {reinterpret_cast<const char*>(Data), Size});

    TSettings settings(FuzzFolder());
    {
        TMapDocument doc;
        PutSmallMap(doc);
        const TMapLoadResult loaded = LoadNativeMap(doc, settings, input, false).Result;
        if (int32_t(loaded) < 0 || int32_t(loaded) > 4)
            FuzzFailure("native load result " + std::to_string(int32_t(loaded)));
        CheckMapInvariants(doc);
        if (loaded == TMapLoadResult::Done) {
            // Names are trimmed before they are cut to 40 characters, so a cut name may end
            // in a blank that the next load trims: the file is stable from the second save on.
            const std::string first = FuzzPath("first.mgn"), second = FuzzPath("second.mgn");
            if (SaveNativeMap(doc, settings, first).Result != TMapSaveResult::Written ||
                LoadNativeMap(doc, settings, first, false).Result != TMapLoadResult::Done)
                FuzzFailure("a loaded map does not save and load again");
            if (SaveNativeMap(doc, settings, first).Result != TMapSaveResult::Written ||
                LoadNativeMap(doc, settings, first, false).Result != TMapLoadResult::Done)
                FuzzFailure("a saved map does not save and load again");
            if (SaveNativeMap(doc, settings, second).Result != TMapSaveResult::Written ||
                ReadBack(first) != ReadBack(second))
                FuzzFailure("save, load and save again differ");
        }
    }

    TMapDocument doc;
    PutSmallMap(doc);
    const TMapLoadResult appended = LoadNativeMap(doc, settings, input, true).Result;
    CheckMapInvariants(doc);
    if (appended == TMapLoadResult::Done && doc.PlanetCount() >= MaxPlanets)
        FuzzFailure("an append filled the whole table");
    return 0;
}
