/*
 * Turns the command line into a TProgramArguments in one pass from left to right, raising
 * EProgramArgumentsError at the first argument it can't accept. Help and version are only noted as
 * flags, so a mistake after --help still raises. Empty values are refused, which lets an empty
 * AppDir or File mean that none was given.
 */
#include "core/program/ProgramArguments.h"

const char* const ProgramHelpText =
    "usage: orvandel [--appdir DIR] [FILE]\n"
    "       orvandel --help | --version\n"
    "\n"
    "The Orvandel galaxy editor. Without FILE it opens with the map generation dialog;\n"
    "with FILE it opens that map, read with the load format of Define.lst whose mask\n"
    "matches the file name.\n"
    "\n"
    "  --appdir DIR  the working folder holding Define.lst, Orvandel.CFG, DLLs and Maps.\n"
    "                Without it: $ORVANDEL_HOME when set, else the current folder when\n"
    "                it holds Define.lst, else the per-user folder\n"
    "                ($XDG_DATA_HOME/orvandel), made from the installed defaults\n"
    "  --help        print this text\n"
    "  --version     print the version\n";

TProgramArguments ParseProgramArguments(const std::vector<std::string>& Arguments) {
    TProgramArguments Result;
    bool OptionsEnded = false;
    bool AppDirGiven = false;
    for (size_t I = 0; I < Arguments.size(); ++I) {
        const std::string& Argument = Arguments[I];
        // Only the first "--" is dropped; a second one is taken as the file name.
        if (!OptionsEnded && Argument == "--") {
            OptionsEnded = true;
        } else if (!OptionsEnded && (Argument == "--help" || Argument == "-h")) {
            Result.Help = true;
        } else if (!OptionsEnded && Argument == "--version") {
            Result.Version = true;
        } else if (!OptionsEnded && Argument.rfind("--appdir", 0) == 0 &&
                   (Argument.size() == 8 || Argument[8] == '=')) {
            if (AppDirGiven)
                throw EProgramArgumentsError("--appdir given twice");
            // In "--appdir=maps" the value starts at index 9, after the "=". A longer word such as
            // "--appdirs" doesn't come here and ends as an unknown option.
            if (Argument.size() > 8) {
                Result.AppDir = Argument.substr(9);
            } else {
                if (I + 1 >= Arguments.size())
                    throw EProgramArgumentsError("--appdir needs a value");
                Result.AppDir = Arguments[++I];
            }
            if (Result.AppDir.empty())
                throw EProgramArgumentsError("--appdir needs a value");
            AppDirGiven = true;
        } else if (!OptionsEnded && Argument.size() > 1 && Argument[0] == '-') {
            // A lone "-" is too short for this branch and counts as a file name.
            throw EProgramArgumentsError("unknown option " + Argument);
        } else {
            if (!Result.File.empty())
                throw EProgramArgumentsError("only one file can be opened");
            if (Argument.empty())
                throw EProgramArgumentsError("an empty file name");
            Result.File = Argument;
        }
    }
    return Result;
}
