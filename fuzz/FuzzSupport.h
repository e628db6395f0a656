#pragma once
// Shared by the fuzz targets: a private folder for the files the readers open, and a
// small map to load into or append to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A folder of this process's own, created on first use.
const std::string& FuzzFolder();
std::string FuzzPath(const std::string& Name);
void WriteFuzzFile(const std::string& Path, std::string_view Data);
// Creates GalaxyConfig and Definitions on small sample files in the fuzz folder.
void SetUpFuzzSettings();
// Puts back a three-planet, one-race map. Only what a load can change is reset, not the
// whole table: a full reset per input would cost more than the load.
void ResetSmallMap();
// Aborts (a finding) when the map store breaks an invariant no input may break.
void CheckMapInvariants();
// Stops the run with a message: a property that must hold did not.
[[noreturn]] void FuzzFailure(const std::string& What);
