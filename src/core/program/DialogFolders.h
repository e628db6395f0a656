#pragma once
// The folder the map file dialogs start in: where the user last chose a file, else (the
// first time) the user's documents when the program works in its hidden per-user folder,
// else the Maps folder of the working folder.
#include <string>

struct TDialogFolderInputs {
    std::string LastFolder;         // the folder of the file last chosen in a dialog, or empty
    std::string AppDir;             // the working folder, with a trailing separator
    bool UserWorkingFolder = false; // AppDir is the per-user folder
    std::string DocumentsFolder;    // the user's documents, or empty when the system has none
};

// The start folder by the rule above, with a trailing separator. A last folder or documents
// folder that is no folder (any more) is passed over.
std::string DialogStartFolder(const TDialogFolderInputs& Inputs);

// The folder of FileName, absolute, with a trailing separator: what a confirmed dialog
// leaves as the last folder.
std::string FolderOfFile(const std::string& FileName);
