/*
 * Chooses the folder a file dialog opens in and works out the folder to remember afterwards. Both
 * results go through WithDelimiter or end in a separator already, so a file name can be appended
 * directly.
 */
#include "core/program/DialogFolders.h"

#include <filesystem>
#include <system_error>

#include "core/settings/Settings.h"

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& Folder) {
    // With the error code, a folder that can't be examined counts as none instead of raising an
    // exception.
    std::error_code Error;
    return !Folder.empty() && fs::is_directory(Folder, Error);
}

std::string WithDelimiter(std::string Folder) {
    if (!Folder.empty() && Folder.back() != PathDelimiter && Folder.back() != '/')
        Folder += PathDelimiter;
    return Folder;
}

} // namespace

std::string DialogStartFolder(const TDialogFolderInputs& Inputs) {
    if (IsFolder(Inputs.LastFolder))
        return WithDelimiter(Inputs.LastFolder);
    if (Inputs.UserWorkingFolder && IsFolder(Inputs.DocumentsFolder))
        return WithDelimiter(Inputs.DocumentsFolder);
    // The last resort is returned without checking that it exists.
    return Inputs.AppDir + "Maps" + PathDelimiter;
}

std::string FolderOfFile(const std::string& FileName) {
    std::error_code Error;
    fs::path Path = fs::absolute(FileName, Error);
    if (Error)
        Path = FileName;
    return WithDelimiter(Path.lexically_normal().parent_path().string());
}
