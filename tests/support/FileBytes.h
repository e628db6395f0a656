#pragma once
// Whole files as exact bytes, for tests that compare what the program wrote.
#include <string>

// The file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& Path);
// Replaces the file with Bytes.
void WriteFileBytes(const std::string& Path, const std::string& Bytes);
