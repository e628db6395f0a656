#include "core/program/WorkingFolder.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include "core/rules/FileAccess.h"

// Where the installed defaults sit, seen from the folder of the programs.
#ifndef ORVANDEL_DATA_FROM_BIN
#define ORVANDEL_DATA_FROM_BIN "../share/orvandel"
#endif
#ifndef ORVANDEL_PLUGINS_FROM_BIN
#define ORVANDEL_PLUGINS_FROM_BIN "../lib/orvandel"
#endif

namespace fs = std::filesystem;

namespace {

std::string Variable(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value ? Value : "";
}

// Absolute and without "." or ".." parts or a trailing separator.
std::string Clean(const fs::path& Path, const std::string& Base) {
    fs::path Result = Path.is_absolute() ? Path : fs::path(Base) / Path;
    Result = Result.lexically_normal();
    std::string Text = Result.string();
    while (Text.size() > 1 && (Text.back() == '/' || Text.back() == '\\') &&
           Result.root_path().string() != Text)
        Text.pop_back();
    return Text;
}

bool HoldsFile(const fs::path& Folder, const char* Name) {
    std::error_code Error;
    return fs::is_regular_file(Folder / Name, Error);
}

void MakeFolder(const fs::path& Folder) {
    // The reason of the failed creation is kept: the check after it would only add "No
    // such file or directory" for a parent the user may not write in.
    std::error_code Error;
    fs::create_directories(Folder, Error);
    std::error_code Ignored;
    if (!fs::is_directory(Folder, Ignored))
        throw EWorkingFolderError("Can't create the working folder " + Folder.string() +
                                  (Error ? ": " + Error.message() : std::string()));
}

// Copies From to To unless To exists. Several first starts may seed the folder at once: the
// copy goes to a private name and is linked into place only where no file is yet, so one of
// them wins and the others take its file.
void CopyMissing(const fs::path& From, const fs::path& To) {
    std::error_code Error;
    if (fs::exists(fs::symlink_status(To, Error)) || !fs::exists(From, Error))
        return;
    static std::atomic<unsigned> Counter{0};
    const fs::path Temporary =
        To.parent_path() /
        ("." + To.filename().string() + ".orvandel-seed-" +
         std::to_string(static_cast<unsigned long>(::getpid())) + "-" + std::to_string(Counter++));
    fs::copy_file(From, Temporary, fs::copy_options::overwrite_existing, Error);
    if (!Error) {
        fs::create_hard_link(Temporary, To, Error);
        if (Error == std::errc::file_exists)
            Error.clear(); // another start seeded it first
        std::error_code Ignored;
        fs::remove(Temporary, Ignored);
    }
    if (Error)
        throw EWorkingFolderError("Can't copy " + From.string() + " to " + To.string() + ": " +
                                  Error.message());
}

// Removes Copy when it holds exactly what Installed holds; anything else stays.
void RemoveUnchangedCopy(const fs::path& Installed, const fs::path& Copy) {
    std::error_code Error;
    if (!fs::is_regular_file(fs::symlink_status(Copy, Error)) ||
        fs::file_size(Copy, Error) != fs::file_size(Installed, Error) || Error)
        return;
    std::string Theirs, Ours;
    if (ReadWholeFile(Installed.string(), Theirs) && ReadWholeFile(Copy.string(), Ours) &&
        Theirs == Ours)
        fs::remove(Copy, Error);
}

// A link that points nowhere (the package was removed, or moved to another prefix) is
// renewed; a file or a working link in its place is the user's and stays.
void LinkMissing(const fs::path& From, const fs::path& To) {
    std::error_code Error;
    if (!fs::exists(From, Error))
        return;
    const fs::file_status Status = fs::symlink_status(To, Error);
    if (fs::is_symlink(Status) && !fs::exists(fs::status(To, Error)))
        fs::remove(To, Error);
    else if (fs::exists(Status))
        return;
    fs::create_symlink(From, To, Error);
    if (Error)
        CopyMissing(From, To);
}

} // namespace

TWorkingFolderInputs WorkingFolderInputs(const std::string& Option) {
    TWorkingFolderInputs Inputs;
    Inputs.Option = Option;
    Inputs.HomeVariable = Variable("ORVANDEL_HOME");
    std::error_code Error;
    Inputs.CurrentFolder = fs::current_path(Error).string();
#ifdef _WIN32
    Inputs.DataHome = Variable("LOCALAPPDATA");
#else
    Inputs.DataHome = Variable("XDG_DATA_HOME");
    Inputs.CacheHome = Variable("XDG_CACHE_HOME");
    Inputs.UserHome = Variable("HOME");
#endif
    Inputs.ProgramFolder = ExecutableFolder();
    return Inputs;
}

TWorkingFolderChoice ChooseWorkingFolder(const TWorkingFolderInputs& Inputs) {
    if (!Inputs.Option.empty())
        return {Clean(Inputs.Option, Inputs.CurrentFolder), TWorkingFolderSource::Option};
    if (!Inputs.HomeVariable.empty())
        return {Clean(Inputs.HomeVariable, Inputs.CurrentFolder),
                TWorkingFolderSource::Environment};
    if (!Inputs.CurrentFolder.empty() && HoldsFile(Inputs.CurrentFolder, "Define.lst"))
        return {Clean(Inputs.CurrentFolder, ""), TWorkingFolderSource::CurrentFolder};
    const std::string Folder = UserWorkingFolder(Inputs);
    if (Folder.empty())
        throw EWorkingFolderError("No working folder: the current folder holds no Define.lst, "
                                  "and neither ORVANDEL_HOME nor HOME is set");
    return {Folder, TWorkingFolderSource::UserFolder};
}

std::string UserWorkingFolder(const TWorkingFolderInputs& Inputs) {
    // XDG: a relative XDG_DATA_HOME is invalid and is ignored.
    fs::path DataHome;
    if (!Inputs.DataHome.empty() && fs::path(Inputs.DataHome).is_absolute())
        DataHome = Inputs.DataHome;
    else if (!Inputs.UserHome.empty())
        DataHome = fs::path(Inputs.UserHome) / ".local" / "share";
    else
        return {};
    return Clean(DataHome / "orvandel", "");
}

bool IsUserWorkingFolder(const std::string& Folder, const TWorkingFolderInputs& Inputs) {
    const std::string User = UserWorkingFolder(Inputs);
    if (User.empty() || Folder.empty())
        return false;
    std::error_code Error;
    return Clean(Folder, Inputs.CurrentFolder) == User || fs::equivalent(Folder, User, Error);
}

TInstalledDefaults FindInstalledDefaults(const std::string& ProgramFolder) {
    if (ProgramFolder.empty())
        return {};
    const fs::path Bin(ProgramFolder);
    const fs::path Data = Bin / ORVANDEL_DATA_FROM_BIN;
    if (HoldsFile(Data, "Define.lst"))
        return {Clean(Data, ""), Clean(Bin / ORVANDEL_PLUGINS_FROM_BIN, "")};
    if (HoldsFile(Bin, "Define.lst"))
        return {Clean(Bin, ""), Clean(Bin / "DLLs", "")};
    return {};
}

void SeedWorkingFolder(const std::string& Folder, const TInstalledDefaults& Defaults) {
    const fs::path Root(Folder);
    MakeFolder(Root);
    MakeFolder(Root / "DLLs");
    MakeFolder(Root / "Maps");
    if (!Defaults.DataFolder.empty())
        for (const char* Name : {"Define.lst", "Orvandel.CFG"})
            RemoveUnchangedCopy(fs::path(Defaults.DataFolder) / Name, Root / Name);
    // The plug-ins the program ships (Internal.dll, Spiral.dll) are linked, so they follow
    // upgrades.
    if (!Defaults.PluginFolder.empty())
        for (const char* Plugin : {"Internal.dll", "Spiral.dll"})
            LinkMissing(fs::path(Defaults.PluginFolder) / Plugin, Root / "DLLs" / Plugin);
}

std::string PluginTemplatesFile(const TWorkingFolderInputs& Inputs, const std::string& DataFolder) {
    fs::path Cache;
    if (!Inputs.CacheHome.empty() && fs::path(Inputs.CacheHome).is_absolute())
        Cache = fs::path(Inputs.CacheHome) / "orvandel";
    else if (!Inputs.UserHome.empty())
        Cache = fs::path(Inputs.UserHome) / ".cache" / "orvandel";
    else
        Cache = fs::path(UserWorkingFolder(Inputs)) / ".cache";
    // One file per installation (FNV-1a of its data folder), so that two installations
    // working at once never hand each other's templates to a plug-in.
    std::uint64_t Hash = 14695981039346656037ull;
    for (const unsigned char C : DataFolder) {
        Hash ^= C;
        Hash *= 1099511628211ull;
    }
    char Name[17];
    std::snprintf(Name, sizeof Name, "%016llx", static_cast<unsigned long long>(Hash));
    return (Cache / ("templates-" + std::string(Name)) / "Orvandel.CFG").string();
}

TSettingsPlace PrepareWorkingFolder(const TWorkingFolderInputs& Inputs) {
    const TWorkingFolderChoice Choice = ChooseWorkingFolder(Inputs);
    TSettingsPlace Place{Choice.Folder, {}, {}};
    if (Choice.Source != TWorkingFolderSource::UserFolder)
        return Place;
    const TInstalledDefaults Defaults = FindInstalledDefaults(Inputs.ProgramFolder);
    SeedWorkingFolder(Choice.Folder, Defaults);
    if (!Defaults.DataFolder.empty()) {
        Place.DefaultsFolder = Defaults.DataFolder;
        Place.PluginTemplates = PluginTemplatesFile(Inputs, Defaults.DataFolder);
    }
    return Place;
}

std::string ExecutableFolder() {
    std::error_code Error;
#ifdef _WIN32
    wchar_t Buffer[32768];
    const DWORD Length = GetModuleFileNameW(nullptr, Buffer, 32768);
    if (Length == 0 || Length >= 32768)
        return "";
    return fs::path(std::wstring(Buffer, Length)).parent_path().string();
#else
    const fs::path Self = fs::read_symlink("/proc/self/exe", Error);
    return Error ? std::string() : Self.parent_path().string();
#endif
}
