#include "MapFilesTestSupport.h"

#include "mapfiles/MapFiles.h"
#include "mapfiles/SaveFile.h"
#include "settings/Startup.h"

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

void MapFilesTest::SetUp() {
    ResetMapStore();
    WriteFileBytes(Path("Define.lst"),
                   "[Production]\r\nCount=3\r\nProd1=Drive,\"Drive Research\"\r\n"
                   "Prod2=Capital,\"Capital Goods\"\r\nProd3=Spare,\r\n");
    Definitions = new TIniFile(Path("Define.lst"));
    SetTemplates("[Standard]\r\nHW=1\r\n[Other]\r\nHW=2\r\n");
    SetMapWarningSink([this](const std::string& Text, const std::string& Detail) {
        Warnings.push_back(Text);
        Details.push_back(Detail);
    });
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
    ResetMapStore();
}

std::vector<std::string> MapFilesTest::TemporaryFiles() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir))
        if (entry.path().filename().string().find(".orvandel-") != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}
