#pragma once
// The program's life around the event loop: start-up makes the core (the settings, the open
// map document and the generator host bound to it), then the main window on it; the end
// runs the window's exit handling, destroys the window, then shuts the core down.
#include <memory>
#include <string>

class TMainForm;
class TProgramCore;
struct TSettingsPlace;

class TProgram {
public:
    // Runs the start-up sequence in WorkingFolder (empty: the current folder) and makes the
    // main window. Raises the error of the failing start-up step (a std::exception with its
    // message); what was made is released again. LoadDefaultGenerator false skips loading
    // Internal.dll (tests).
    explicit TProgram(const std::string& WorkingFolder, bool LoadDefaultGenerator = true);
    // The same where Place says (the per-user folder laid over the installed defaults).
    explicit TProgram(const TSettingsPlace& Place, bool LoadDefaultGenerator = true);
    // The main window's exit handling if it has not run yet, the window, then shutdown.
    ~TProgram();
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    TProgramCore& Core() { return *ProgramCore; }
    TMainForm& MainWindow() { return *Window; }

private:
    std::unique_ptr<TProgramCore> ProgramCore;
    std::unique_ptr<TMainForm> Window; // destroyed before the core it works on
};
