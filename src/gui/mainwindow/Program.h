#pragma once
// The program's life around the event loop: start-up, the eleven windows, shutdown.
#include <string>

// Runs the start-up sequence in WorkingFolder (empty: the current folder). False, with the
// error's text, when a step failed; what it had created is released again.
bool StartProgram(const std::string& WorkingFolder, std::string& Error,
                  bool LoadDefaultGenerator = true);
// Creates the windows in their fixed order (the main window first, which makes it the main
// window), and routes the loaders' warnings and the plug-ins' progress to them.
void CreateForms();
// Runs the main window's exit handling if it has not run yet, then destroys the windows.
void DestroyForms();
// DestroyForms, then the shutdown sequence.
void StopProgram();
