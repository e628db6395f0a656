#include "MapFilesTestSupport.h"

#include <fstream>
#include <iterator>
#include <random>

#include "mapfiles/MapFiles.h"
#include "mapfiles/SaveFile.h"
#include "settings/Startup.h"

std::string ReadFileBytes(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& Path, const std::string& Data) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out << Data;
}

void PrintTo(TMapLoadResult Result, std::ostream* Out) {
    static const char* const Names[] = {"Done", "Failed", "BadContent", "NotNativeMap",
                                        "OtherVersion"};
    const auto Value = static_cast<int32_t>(Result);
    *Out << (Value >= 0 && Value <= 4 ? Names[Value] : "?") << " (" << Value << ")";
}

void PrintTo(TMapSaveResult Result, std::ostream* Out) {
    const auto Value = static_cast<int32_t>(Result);
    *Out << (Result == TMapSaveResult::Written        ? "Written"
             : Result == TMapSaveResult::Failed       ? "Failed"
             : Result == TMapSaveResult::FewRaceLines ? "FewRaceLines"
                                                      : "?")
         << " (" << Value << ")";
}

std::string FixturePath(const std::string& Name) {
    return std::string(MAPFILES_FIXTURES) + Name;
}
std::string Fixture(const std::string& Name) {
    return ReadFileBytes(FixturePath(Name));
}

void SetPlanet(TPlanetRecord& P, int32_t Number, int32_t Race, int32_t PType, double X, double Y,
               double Size, double Res, double Pop, double Ind, double Col, double Cap, double Mat,
               const std::string& Name) {
    P.Number = Number;
    P.Race = Race;
    P.PType = PType;
    P.X = X;
    P.Y = Y;
    P.Size = Size;
    P.Res = Res;
    P.Pop = Pop;
    P.Ind = Ind;
    P.Col = Col;
    P.Cap = Cap;
    P.Mat = Mat;
    SetPlanetName(P, Name);
}

void BuildSmallMap() {
    GalaxySize = 100;
    GalaxyHalfSize = 50;
    GameName = "game";
    GameFeatures = "KUC";
    HomeProduction = "Drive";
    DaughterProduction = "CAPITAL";
    OtherProduction = "Nothing";
    RaceList.AddRace("Alpha", "pw1", "a@x.org", "ALT", "ZIP");
    RaceList.AddRace("Beta", "pw2", "b@x.org", "KOI8", "NONE");
    RaceCount = 2;
    PlanetCount = 6;
    SetPlanet(Planets[0], 2, 1, 0, 12.5, 30, 1000, 10, 1500, 100, 0, 0, 0, "Alpha Prime");
    SetPlanet(Planets[1], 5, 0, 2, 0.1, 99.75, 500, 0.5, 0, 0, 0, 3, 1.25, "");
    SetPlanet(Planets[2], 1, 1, 1, 40, 41, 500, 2, 500, 300, 1, 2, 10, "Alpha II");
    SetPlanet(Planets[3], 5, 2, 0, 70, 80, 1000, 10, 400, 800, 0, 0, 0, "Beta");
    SetPlanet(Planets[4], 0, 5, 3, 1, 2, 100, 1, 34, 0, 0, 0, 0, "Lost");
    SetPlanet(Planets[5], 9, 0, 2, 5, 6, 100, 1, 0, 0, 0, 0, 0, "Far");
    MapLoaded = true;
    MapModified = true;
}

void MapFilesTest::SetUp() {
    ResetMapStore();
    std::random_device random;
    Dir = std::filesystem::temp_directory_path() /
          ("orvandel-mapfiles-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(Dir);
    WriteFileBytes(Path("Define.lst"),
                   "[Production]\r\nCount=3\r\nProd1=Drive,\"Drive Research\"\r\n"
                   "Prod2=Capital,\"Capital Goods\"\r\nProd3=Spare,\r\n");
    Definitions = new TIniFile(Path("Define.lst"));
    SetTemplates("[Standard]\r\nHW=1\r\n[Other]\r\nHW=2\r\n");
    SetMapWarningSink([this](const std::string& Text) { Warnings.push_back(Text); });
}

void MapFilesTest::SetTemplates(const std::string& Text) {
    delete GalaxyConfig;
    WriteFileBytes(Path("Orvandel.CFG"), Text);
    GalaxyConfig = new TGalaxyConfig(Path("Orvandel.CFG"));
}

void MapFilesTest::TearDown() {
    SetMapWarningSink(nullptr);
    delete GalaxyConfig;
    GalaxyConfig = nullptr;
    delete Definitions;
    Definitions = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(Dir, ignored);
    ResetMapStore();
}

std::vector<std::string> MapFilesTest::TemporaryFiles() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir))
        if (entry.path().filename().string().find(".~") != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}
