// orvandel-cli templates: the templates of the working folder's Orvandel.CFG.
#include "Commands.h"

#include "Session.h"
#include "TextOut.h"
#include "core/settings/TemplateList.h"

namespace {

int Run(const TCommandLine& Line) {
    TSession Session(Line.AppDir, Line.Quiet);
    TSettings& Settings = Session.Settings();
    PrintOut(OutputText(TemplateListText(Settings.GalaxyConfig(), Settings.AppDir() + "DLLs")));
    return ExitSuccess;
}

} // namespace

const TCommand TemplatesCommand = {
    "templates",
    "list the templates of Orvandel.CFG",
    {},
    "",
    0,
    false,
    "Lists the templates of Orvandel.CFG, each name on a line of its own followed by the\n"
    "plug-in it is meant for, the planets each race needs and the planet types, indented.",
    "0 the list was printed; 1 the working folder could not be used; 2 usage error.",
    Run,
};
