/*
 * Builds the core first and then the window on its document, settings and host, and takes them
 * down in the opposite order.
 */
#include "gui/mainwindow/Program.h"

#include "core/program/Startup.h"
#include "gui/mainwindow/MainWindowFormModule.h"

TProgram::TProgram(const std::string& WorkingFolder, bool LoadDefaultGenerator)
    : TProgram(TSettingsPlace{WorkingFolder, {}, {}}, LoadDefaultGenerator) {}

// Members are initialised in the order of their declaration, so ProgramCore must stay declared
// before Window, whose initialiser dereferences it.
TProgram::TProgram(const TSettingsPlace& Place, bool LoadDefaultGenerator)
    : ProgramCore(std::make_unique<TProgramCore>(Place, LoadDefaultGenerator)),
      Window(std::make_unique<TMainForm>(ProgramCore->Document, ProgramCore->Settings,
                                         ProgramCore->Host)) {}

TProgram::~TProgram() {
    Window->HandleExit();
    Window.reset(); // the window and its dialogs, before the core they work on
}
