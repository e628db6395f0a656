#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "core/document/MapDocument.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"
#include "core/map/RaceList.h"

const std::string& FuzzFolder() {
    static const std::string folder = [] {
        // Memory-backed when the system has it: every input is written to a file.
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        const auto path = base / ("orvandel-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }();
    return folder;
}

std::string FuzzPath(const std::string& Name) {
    return FuzzFolder() + Name;
}

void WriteFuzzFile(const std::string& Path, std::string_view Data) {
    std::FILE* file = std::fopen(Path.c_str(), "wb");
    if (!file)
        FuzzFailure("cannot write " + Path);
    std::fwrite(Data.data(), 1, Data.size(), file);
    std::fclose(file);
}

void WriteFuzzSettings() {
    WriteFuzzFile(FuzzPath("Orvandel.CFG"),
                  "[Standard]\r\nHW=1\r\nItem0=HW,1000,10,1,Home\r\nItem1=DW,500,5,2,Colony\r\n"
                  "[Fix]\r\nMode=CORRECTION\r\nParent=Standard\r\nItem1=REMOVE,0\r\n");
    WriteFuzzFile(FuzzPath("Define.lst"),
                  "[Production]\r\nCount=2\r\nProd1=Drive,\"Drive Research\"\r\n"
                  "Prod2=Capital,\"Capital Goods\"\r\n");
}

void PutSmallMap(TMapDocument& Doc) {
    TMapImage image;
    image.GalaxySize = 100;
    image.RaceCount = 1;
    TRaceList races;
    races.AddRace("Alpha", "pw", "a@x", "ALT", "ZIP");
    image.RaceLines = std::move(races.Lines);
    image.GameName = "game";
    image.GameFeatures = "KUC";
    image.HomeProduction = "Drive";
    image.DaughterProduction = "Drive";
    image.OtherProduction = "Capital";
    image.Planets.resize(3);
    for (int32_t i = 0; i < 3; ++i) {
        TPlanetRecord& p = image.Planets[static_cast<size_t>(i)];
        p.Number = i + 1;
        p.Race = i == 0 ? 1 : 0;
        p.PType = i;
        p.X = 10.0 * i;
        p.Y = 5;
        p.Size = 100;
        p.Pop = i == 0 ? 50 : 0;
        SetPlanetName(p, "P" + std::to_string(i));
    }
    Doc.Commit(std::move(image), nullptr, {});
}

void CheckMapInvariants(const TMapDocument& Doc) {
    if (Doc.PlanetCount() > MaxPlanets)
        FuzzFailure("PlanetCount beyond the table: " + std::to_string(Doc.PlanetCount()));
    if (Doc.GalaxyHalfSize() != Doc.GalaxySize() / 2 && Doc.GalaxySize() == Doc.GalaxySize())
        FuzzFailure("GalaxyHalfSize is not GalaxySize / 2");
}

void FuzzFailure(const std::string& What) {
    std::fprintf(stderr, "fuzz finding: %s\n", What.c_str());
    std::abort();
}

// Every input opens several small files, each with its stream buffers; with the default
// 256 MB quarantine those freed buffers keep the allocator on fresh pages and cut the
// speed fivefold. A smaller quarantine still catches use after free within an input.
// Recording 30 frames for every allocation took a tenth of the Cli target's time; eight
// still show where a block came from.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:malloc_context_size=8";
}
