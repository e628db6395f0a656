#pragma once
// Shared set-up of the map file tests: a temporary folder with a template file and a
// definitions file, a capturing warning sink, and the small sample map of fixtures/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "map/MapStore.h"
#include "mapfiles/MapFiles.h"

// Results print by name in failure messages.
void PrintTo(TMapLoadResult Result, std::ostream* Out);
void PrintTo(TMapSaveResult Result, std::ostream* Out);

std::string ReadFileBytes(const std::string& Path);
void WriteFileBytes(const std::string& Path, const std::string& Data);
std::string FixturePath(const std::string& Name);
std::string Fixture(const std::string& Name);

void SetPlanet(TPlanetRecord& P, int32_t Number, int32_t Race, int32_t PType, double X, double Y,
               double Size, double Res, double Pop, double Ind, double Col, double Cap, double Mat,
               const std::string& Name);
// The sample map the fixtures were written from: six planets, two races.
void BuildSmallMap();

class MapFilesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
    // Files in the folder whose name marks them as unfinished saves.
    std::vector<std::string> TemporaryFiles() const;
    // Makes the template file hold the given text and reopens the store on it.
    void SetTemplates(const std::string& Text);

    std::filesystem::path Dir;
    std::vector<std::string> Warnings;
};
