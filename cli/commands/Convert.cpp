// orvandel-cli convert: a map read in one format and written in another.
#include "Commands.h"

#include "Session.h"
#include "core/check/ExportCheck.h"

namespace {

// An exchange set or a report can't carry every map: what it would lose or write
// unreadably is printed as warnings first; with --strict nothing is written then.
void WarnBeforeExport(TSession& Session, const std::string& Output, int32_t SaveMethod,
                      bool Strict) {
    const std::optional<TExportTarget> Target = ExportTargetOfMethod(SaveMethod);
    if (!Target)
        return;
    const std::vector<TMapProblem> Findings = ExportFindings(Session.CheckMap(), *Target);
    for (size_t I = 0; I < Findings.size() && I < MaxListedMessages; ++I)
        Session.Warn(std::string("warning: ") + ProblemKindName(Findings[I].Kind) + ": " +
                     Findings[I].Text);
    if (Findings.size() > MaxListedMessages)
        Session.Warn("warning: (" + std::to_string(Findings.size() - MaxListedMessages) +
                     " more warnings not shown)");
    if (Strict && !Findings.empty())
        throw ECommandFailed(Output + ": not written (--strict): " +
                             ExportWarning(Session.Document(), Findings, *Target));
}

int Run(const TCommandLine& Line) {
    TSession Session(Line.AppDir, Line.Quiet);
    TFileArgument Input(Line.Files[0], false);
    TFileArgument Output(Line.Files[1], true);
    const int32_t LoadMethod = Session.LoadMethod(Input, MethodOption(Line, "from"));
    const int32_t SaveMethod = Session.SaveMethod(Output, MethodOption(Line, "to"));
    Session.LoadMap(Input, LoadMethod, false);
    WarnBeforeExport(Session, Output.Name(), SaveMethod, Line.Flag("strict"));
    Session.SaveMap(Output, SaveMethod);
    return ExitSuccess;
}

} // namespace

const TCommand ConvertCommand = {
    "convert",
    "read a map and write it in another format",
    {FromOption,
     ToOption,
     {"strict", nullptr, "write no exchange set or report that would lose part of the map"}},
    "INPUT OUTPUT",
    2,
    false,
    "Reads INPUT and writes it as OUTPUT. \"-\" as INPUT reads standard input and as OUTPUT\n"
    "writes standard output; the method must then be named with --from / --to and be one\n"
    "of a single file (a native map, a turn-zero report), as an exchange set is three files:\n"
    "\n"
    "  cat game.mgn | orvandel-cli convert --from 1 --to 3 - - > turn0.rep\n"
    "\n"
    "Written as an exchange set or a report, what those files would leave out or could not\n"
    "read back is printed as warnings first (\"warning: KIND: TEXT\").",
    "0 OUTPUT was written; 1 INPUT could not be read or OUTPUT not written (a file that was\n"
    "there stays as it was); 2 usage error, or no format matches a file name.",
    Run,
};
