// orvandel-cli templates: the templates of the working folder's Orvandel.CFG.
#include "Commands.h"

#include "Session.h"
#include "TextOut.h"
#include "core/generation/PluginList.h"
#include "core/settings/TemplateList.h"

#include <algorithm>
#include <filesystem>

namespace {

// The file names of the DLLs folder's plug-ins, one a line. The files are not loaded (that
// would run their code); a shell's completion asks for this on every Tab.
std::string PluginNamesText(const std::string& Folder) {
    // Collects the matching names, sorts them and joins them, each with a line end. Without a
    // match the text is empty.
    std::vector<std::string> Names;
    std::error_code Failed;
    // The error code keeps a missing or unreadable folder from throwing when it is opened: the
    // iterator then equals the end, and the list stays empty.
    for (const auto& Entry : std::filesystem::directory_iterator(Folder, Failed)) {
        const std::string Name = Entry.path().filename().string();
        // The name is tested first, so only candidates have their file status looked up. A folder
        // named like a plug-in is left out, and so is an entry whose status cannot be read.
        if (IsPluginFileName(Name) && Entry.is_regular_file(Failed))
            Names.push_back(Name);
    }
    // A directory is listed in no particular order, so sorting keeps the output the same from run
    // to run. The comparison is by character code: Zeta.dll comes before alpha.dll.
    std::sort(Names.begin(), Names.end());
    std::string Out;
    for (const std::string& Name : Names)
        Out += Name + "\n";
    return Out;
}

// Picks one of three listings: plug-in files, bare template names or the full list. The two flags
// exclude each other, which is checked before the session is opened.
int Run(const TCommandLine& Line) {
    if (Line.Flag("names") && Line.Flag("plugins"))
        throw EUsageError("--names and --plugins cannot be given together");
    TSession Session(Line.AppDir, Line.Quiet);
    TSettings& Settings = Session.Settings();
    if (Line.Flag("plugins")) {
        // "DLLs" is appended without a separator, so AppDir() has to end in one. This branch
        // returns before the galaxy configuration is asked for.
        PrintOut(OutputText(PluginNamesText(Settings.AppDir() + "DLLs")));
        return ExitSuccess;
    }
    if (Line.Flag("names")) {
        // GetTemplateNames fills the list passed to it, and the names are printed in the order it
        // gives, unsorted.
        TStringList Names;
        Settings.GalaxyConfig().GetTemplateNames(Names);
        std::string Out;
        for (const std::string& Name : Names.Lines)
            Out += Name + "\n";
        PrintOut(OutputText(Out));
        return ExitSuccess;
    }
    PrintOut(OutputText(TemplateListText(Settings.GalaxyConfig(), Settings.AppDir() + "DLLs")));
    return ExitSuccess;
}

} // namespace

const TCommand TemplatesCommand = {
    "templates",
    "list the templates of Orvandel.CFG",
    {{"names", nullptr, "only the templates' names, one a line"},
     {"plugins", nullptr, "instead, the file names of the DLLs folder's plug-ins, one a line"}},
    "",
    0,
    false,
    "Lists the templates of Orvandel.CFG, each name on a line of its own followed by the\n"
    "plug-in it is meant for, the planets each race needs and the planet types, indented.\n"
    "In the per-user folder, where your Orvandel.CFG lies over the installed one, each\n"
    "template first says where it comes from: \"from: installed (FILE)\", \"from: yours\n"
    "(FILE)\" or \"from: yours, in place of the installed one (FILE)\".",
    "0 the list was printed; 1 the working folder could not be used; 2 usage error.",
    Run,
};
