// orvandel-cli append: a second map's races and planets added to a first, as the editor's
// Append adds them.
#include "Commands.h"

#include "Session.h"

namespace {

// All three methods are settled before the first map is loaded, so an unmatched file name or a bad
// option ends the command with nothing read or written.
int Run(const TCommandLine& Line) {
    TSession Session(Line.AppDir, Line.Quiet);
    TFileArgument Base(Line.Files[0], false);
    TFileArgument Added(Line.Files[1], false);
    TFileArgument Output(Line.Files[2], true);
    // Standard input can be consumed only once, so a second "-" would have nothing left to read.
    // The exit code is that of a usage error, given explicitly because ECommandFailed defaults to
    // 1.
    if (Base.Standard() && Added.Standard())
        throw ECommandFailed("standard input can be only one of BASE and ADDED", ExitUsage);
    // One --from covers both inputs; without it each file name is matched on its own, so BASE and
    // ADDED may differ in format.
    const std::optional<int32_t> From = MethodOption(Line, "from");
    const int32_t BaseMethod = Session.LoadMethod(Base, From);
    const int32_t AddedMethod = Session.LoadMethod(Added, From);
    const int32_t SaveMethod = Session.SaveMethod(Output, MethodOption(Line, "to"));
    Session.LoadMap(Base, BaseMethod, false);
    // Has to follow the load of BASE, which replaces the document; in the other order ADDED would
    // be lost.
    Session.LoadMap(Added, AddedMethod, true);
    Session.ExportMap(Output, SaveMethod, Line.Flag("strict"));
    return ExitSuccess;
}

} // namespace

// The 3 goes with the three names in the line above it: Run reads Files[0] to Files[2] without
// checking the count itself.
const TCommand AppendCommand = {
    "append",
    "append a second map's races and planets to a map",
    {FromOption, ToOption, {"strict", nullptr, StrictHelp}},
    "BASE ADDED OUTPUT",
    3,
    false,
    "Reads BASE, appends the races and planets of ADDED to it as the editor's Append does\n"
    "(numbered after BASE's) and writes OUTPUT. BASE's game settings stay. One of BASE and\n"
    "ADDED may be \"-\" (standard input), OUTPUT too (standard output).",
    "0 OUTPUT was written; 1 a map could not be read or appended, or OUTPUT not written;\n"
    "2 usage error, or no format matches a file name.",
    Run,
};
