/*
 * Carries out the shared fixture of the map file tests. SetUp puts the definitions and template
 * files into the temporary folder and opens the settings on it. Both load methods hand their
 * loader to LoadKeepingWarnings, which loads into the fixture's document, collects the warnings
 * and keeps the last error. The free functions print results and find the fixture files.
 */
#include "MapFilesTestSupport.h"

#include "core/mapfiles/ExchangeImport.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/mapfiles/MapTextWriter.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/settings/Settings.h"

void PrintTo(TMapLoadResult Result, std::ostream* Out) {
    static const char* const Names[] = {"Done", "Failed", "BadContent", "NotNativeMap",
                                        "OtherVersion"};
    // The value is the index into Names, so their order must follow the enum's numbers; a value
    // outside 0 to 4 prints as "?" with its number.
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
    WriteFileBytes(Path("Define.lst"),
                   "[Production]\r\nCount=3\r\nProd1=Drive,\"Drive Research\"\r\n"
                   "Prod2=Capital,\"Capital Goods\"\r\nProd3=Spare,\r\n");
    SetTemplates("[Standard]\r\nHW=1\r\n[Other]\r\nHW=2\r\n");
}

TMapLoadResult MapFilesTest::LoadKeepingWarnings(TLoader Loader, const std::string& File,
                                                 bool Append) {
    TMapLoadOutcome Outcome = Loader(Doc, *Settings, File, Append);
    // Warnings and Details grow together, so one index serves both. They are not emptied here: a
    // test that loads repeatedly clears them itself. The loop must come before the error is moved
    // away.
    for (const TMapWarning& Warning : Outcome.Error.Warnings) {
        Warnings.push_back(Warning.Text);
        Details.push_back(Warning.Detail);
    }
    LastError = std::move(Outcome.Error);
    return Outcome.Result;
}

TMapLoadResult MapFilesTest::LoadNative(const std::string& File, bool Append) {
    return LoadKeepingWarnings(LoadNativeMap, File, Append);
}

TMapLoadResult MapFilesTest::LoadExchange(const std::string& File, bool Append) {
    return LoadKeepingWarnings(LoadExchangeMap, File, Append);
}

void MapFilesTest::SetTemplates(const std::string& Text) {
    // The old settings go before the file is rewritten, so two settings objects never share the
    // folder. References taken from Config() earlier must not be used afterwards.
    Settings.reset();
    WriteFileBytes(Path("Orvandel.CFG"), Text);
    Settings = std::make_unique<TSettings>(Folder.WithSeparator());
}

std::vector<std::string> MapFilesTest::TemporaryFiles() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir))
        if (entry.path().filename().string().find(".orvandel-") != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}
