#pragma once
// The start-up and shutdown sequences: they fill and release the shared settings
// (core/settings/Settings.h) and load the default generator.
#include <string>

#include "core/settings/Settings.h"

// Runs the start-up sequence in WorkingFolder (empty: the current folder). Raises the
// error of the failing step (a std::exception with its message) after releasing what it
// had created. LoadDefaultGenerator false skips loading Internal.dll (tools and tests).
void StartUp(const std::string& WorkingFolder = "", bool LoadDefaultGenerator = true);
// Releases the shared state in shutdown order (after the main window's exit handling).
void ShutDown();
