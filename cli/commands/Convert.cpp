// orvandel-cli convert: a map read in one format and written in another.
#include "Commands.h"

#include "Session.h"

namespace {

int Run(const TCommandLine& Line) {
    TSession Session(Line.AppDir, Line.Quiet);
    TFileArgument Input(Line.Files[0], false);
    TFileArgument Output(Line.Files[1], true);
    // Both methods are settled before the load, so an output name that matches no format is
    // reported without reading INPUT first.
    const int32_t LoadMethod = Session.LoadMethod(Input, MethodOption(Line, "from"));
    const int32_t SaveMethod = Session.SaveMethod(Output, MethodOption(Line, "to"));
    // Replaces the document, and raises when the reader fails, so the export below is reached only
    // with a loaded map.
    Session.LoadMap(Input, LoadMethod, false);
    // ExportMap and not SaveMap, so that what the target format cannot carry is printed as
    // warnings, or stops the command before writing with --strict.
    Session.ExportMap(Output, SaveMethod, Line.Flag("strict"));
    return ExitSuccess;
}

} // namespace

const TCommand ConvertCommand = {
    "convert",
    "read a map and write it in another format",
    {FromOption, ToOption, {"strict", nullptr, StrictHelp}},
    "INPUT OUTPUT",
    2,
    false,
    "Reads INPUT and writes it as OUTPUT. \"-\" as INPUT reads standard input and as OUTPUT\n"
    "writes standard output; the method must then be named with --from / --to and be one\n"
    "of a single file (a native map, a turn-zero report), as an exchange set is three files:\n"
    "\n"
    "  cat game.mgn | orvandel-cli convert --from 1 --to 3 - - > turn0.rep",
    "0 OUTPUT was written; 1 INPUT could not be read or OUTPUT not written (a file that was\n"
    "there stays as it was); 2 usage error, or no format matches a file name.",
    Run,
};
