#include "gui/mainwindow/Program.h"

#include "core/program/Startup.h"
#include "gui/mainwindow/MainWindowFormModule.h"

TProgram::TProgram(const std::string& WorkingFolder, bool LoadDefaultGenerator)
    : ProgramCore(std::make_unique<TProgramCore>(WorkingFolder, LoadDefaultGenerator)),
      Window(std::make_unique<TMainForm>(ProgramCore->Document, ProgramCore->Settings,
                                         ProgramCore->Host)) {}

TProgram::~TProgram() {
    Window->HandleExit();
    Window.reset(); // the window and its dialogs, before the core they work on
}
