#pragma once
// Shared by the fuzz targets: a private folder for the files the readers open, and a
// small map to load into or append to. Each input makes its own settings and documents, so
// nothing of one input reaches the next.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TMapDocument;

// A folder of this process's own, created on first use.
const std::string& FuzzFolder();
std::string FuzzPath(const std::string& Name);
void WriteFuzzFile(const std::string& Path, std::string_view Data);
// Writes small sample Orvandel.CFG and Define.lst files into the fuzz folder, for settings
// made on it (TSettings of FuzzFolder()).
void WriteFuzzSettings();
// Puts a three-planet, one-race map into Doc, as read from a file (loaded, not modified).
void PutSmallMap(TMapDocument& Doc);
// Aborts (a finding) when Doc breaks an invariant no input may break.
void CheckMapInvariants(const TMapDocument& Doc);
// Stops the run with a message: a property that must hold did not.
[[noreturn]] void FuzzFailure(const std::string& What);
