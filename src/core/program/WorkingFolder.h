#pragma once
// Which folder the programs work in. Everything the editor reads and writes lives in its
// working folder, so an installed program started anywhere needs one of its own: a folder
// named by an option or ORVANDEL_HOME wins; else the current folder when it holds
// Define.lst; else the per-user folder ($XDG_DATA_HOME/orvandel). A folder named or found
// holds whole settings files; in the per-user folder, Define.lst and Orvandel.CFG hold only
// what the user changed, laid over the installed defaults, so upgrades of the defaults
// reach every key and template the user did not name.
#include <string>

#include "core/rules/Errors.h"
#include "core/settings/Settings.h"

// A working folder that cannot be found or set up; the message says which and why.
class EWorkingFolderError : public EOrvandelError {
public:
    using EOrvandelError::EOrvandelError;
};

enum class TWorkingFolderSource { Option, Environment, CurrentFolder, UserFolder };

// What the choice depends on, read from the process by WorkingFolderInputs.
struct TWorkingFolderInputs {
    std::string Option;        // the folder given on the command line, or empty
    std::string HomeVariable;  // ORVANDEL_HOME, or empty
    std::string CurrentFolder; // the process's current folder
    std::string DataHome;      // XDG_DATA_HOME, or empty
    std::string CacheHome;     // XDG_CACHE_HOME, or empty
    std::string UserHome;      // HOME (on Windows LOCALAPPDATA stands in for both)
    std::string ProgramFolder; // the folder of the running executable
};

struct TWorkingFolderChoice {
    std::string Folder; // absolute, without a trailing separator
    TWorkingFolderSource Source = TWorkingFolderSource::CurrentFolder;
};

// Where the installed defaults are: the folder holding Define.lst and Orvandel.CFG and the
// one holding Internal.dll.
struct TInstalledDefaults {
    std::string DataFolder;
    std::string PluginFolder;
};

// The inputs of this process, with Option as given on the command line.
TWorkingFolderInputs WorkingFolderInputs(const std::string& Option);

// The folder by the rule above, without touching the file system beyond looking for the
// current folder's Define.lst. Raises EWorkingFolderError when the per-user folder has no
// place (neither XDG_DATA_HOME nor HOME is set).
TWorkingFolderChoice ChooseWorkingFolder(const TWorkingFolderInputs& Inputs);

// The per-user folder ($XDG_DATA_HOME/orvandel, else ~/.local/share/orvandel), absolute and
// without a trailing separator; empty when neither variable gives it a place.
std::string UserWorkingFolder(const TWorkingFolderInputs& Inputs);
// Whether Folder (with or without a trailing separator) is the per-user folder.
bool IsUserWorkingFolder(const std::string& Folder, const TWorkingFolderInputs& Inputs);

// The installed defaults next to the program: <prefix>/share/orvandel and
// <prefix>/lib/orvandel when the program sits in <prefix>/bin, else the program's own
// folder when it is a ready working folder (the build's appdir). Empty folders when neither
// holds Define.lst.
TInstalledDefaults FindInstalledDefaults(const std::string& ProgramFolder);

// Creates Folder with DLLs/ and Maps/ and links the plug-ins the program ships
// (DLLs/Internal.dll, DLLs/Spiral.dll) to the installed ones where they are missing, so that
// they follow upgrades (a copy where links are refused). Define.lst and Orvandel.CFG are not
// copied: the settings read the installed ones under the user's. A user's copy of either
// that is byte for byte the installed file (an earlier version seeded whole copies) is
// removed, so that it follows upgrades too; any other file of the user's is never touched.
// A plug-in link that points nowhere (the package was removed or moved to another prefix)
// is renewed. Raises EWorkingFolderError when a folder or link cannot be made.
void SeedWorkingFolder(const std::string& Folder, const TInstalledDefaults& Defaults);

// Where the plug-ins get the templates of the per-user folder laid over the installed ones
// DataFolder holds: a file of their own under $XDG_CACHE_HOME/orvandel (else ~/.cache, else
// the per-user folder), one per installation.
std::string PluginTemplatesFile(const TWorkingFolderInputs& Inputs, const std::string& DataFolder);

// The whole choice for a program start: chooses the folder and, for the per-user folder,
// seeds it and names the installed defaults its settings lie over (none where none are
// found: then its files stand alone). Returns where the settings are; the folders have no
// trailing separator.
TSettingsPlace PrepareWorkingFolder(const TWorkingFolderInputs& Inputs);

// The folder of the running executable, or empty when the system cannot tell.
std::string ExecutableFolder();
