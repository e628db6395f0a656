#pragma once
// Shared pieces of the orvandel-cli tests: a temporary working folder (Define.lst,
// Orvandel.CFG, DLLs/Internal.dll) and a runner that starts the built tool as a process.
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

class TCliFolder : public TTempFolder {
public:
    TCliFolder() : TTempFolder("cli") {}
    // Define.lst and Orvandel.CFG of the tests, and the built Internal.dll in DLLs.
    void MakeWorkingFolder() const;
};

struct TCliRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

// Runs the built orvandel-cli with Arguments in the folder Cwd; standard input is empty and
// standard output and error are captured. A FileSizeLimit above 0 makes every write past
// that many bytes fail, as on a full disk (root passes every permission check). A
// StandardOutput path sends standard output there instead (Out stays empty); a
// StandardInput path is read as standard input instead of the empty /dev/null.
TCliRun RunCli(const std::vector<std::string>& Arguments, const std::filesystem::path& Cwd,
               unsigned long FileSizeLimit = 0, const std::string& StandardOutput = "",
               const std::string& StandardInput = "");

// As RunCli, but standard output and error are a terminal; returns what it showed.
TCliRun RunCliOnTerminal(const std::vector<std::string>& Arguments,
                         const std::filesystem::path& Cwd);

std::vector<std::string> SplitLines(const std::string& Text); // CR LF or LF

extern const char* const TestDefineLst;
extern const char* const TestTemplates;
