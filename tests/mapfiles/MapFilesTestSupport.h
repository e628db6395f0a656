#pragma once
// Shared set-up of the map file tests: a document, a temporary folder with a template file
// and a definitions file as its settings, loads that keep the readers' warnings, and the
// fixtures of the small sample map.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "SampleMap.h"
#include "TempFolder.h"
#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/settings/Settings.h"

// Results print by name in failure messages.
void PrintTo(TMapLoadResult Result, std::ostream* Out);
void PrintTo(TMapSaveResult Result, std::ostream* Out);

std::string FixturePath(const std::string& Name);
std::string Fixture(const std::string& Name);

class MapFilesTest : public ::testing::Test {
protected:
    void SetUp() override;
    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
    // Files in the folder whose name marks them as unfinished saves.
    std::vector<std::string> TemporaryFiles() const;
    // Makes the template file hold the given text and reopens the settings on it.
    void SetTemplates(const std::string& Text);

    TTempFolder Folder{"mapfiles"};
    const std::filesystem::path& Dir = Folder.Root();
    // The settings of the folder (its Define.lst and Orvandel.CFG), and their template store.
    std::unique_ptr<TSettings> Settings;
    TGalaxyConfig& Config() { return Settings->GalaxyConfig(); }
    // The document the tests load into and save from.
    TMapDocument Doc;
    // The loaders into Doc, with the warnings they give added to Warnings and Details and
    // why the load failed in LastError.
    TMapLoadResult LoadNative(const std::string& File, bool Append);
    TMapLoadResult LoadExchange(const std::string& File, bool Append);

    std::vector<std::string> Warnings;
    std::vector<std::string> Details; // of each warning, empty when it has none
    TMapFileError LastError;          // of the last load, with its warnings

private:
    using TLoader = TMapLoadOutcome (*)(TMapDocument&, TSettings&, const std::string&, bool);
    TMapLoadResult LoadKeepingWarnings(TLoader Loader, const std::string& File, bool Append);
};
