#pragma once
// The desktop program's command line: orvandel [--appdir DIR] [FILE], --help, --version.
#include <string>
#include <vector>

#include "core/rules/Errors.h"

// A command line the program cannot follow; the message says what was wrong.
class EProgramArgumentsError : public EOrvandelError {
public:
    using EOrvandelError::EOrvandelError;
};

struct TProgramArguments {
    bool Help = false;
    bool Version = false;
    std::string AppDir; // --appdir DIR, or empty
    std::string File;   // the map to open instead of generating one, or empty
};

// The usage and option lines printed by --help.
extern const char* const ProgramHelpText;

// Reads the arguments after the program name. "--appdir DIR" and "--appdir=DIR" name the
// working folder; "--" ends the options, so a file may begin with "-". Raises
// EProgramArgumentsError for an unknown option, a missing value or more than one file.
TProgramArguments ParseProgramArguments(const std::vector<std::string>& Arguments);
