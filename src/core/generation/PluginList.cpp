#include "core/generation/PluginList.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "OrvandelGenerator.h"
#include "core/generation/DynamicLibrary.h"
#include "core/rules/Common.h"
#include "core/rules/FileAccess.h"

namespace fs = std::filesystem;

namespace {

// The description of the library at Path; false when it is not a plug-in worth listing.
bool DescribeLibrary(const std::string& Path, std::string& Description) {
    TDynamicLibrary Library;
    if (!Library.Load(Path))
        return false;
    auto Unit = reinterpret_cast<TGeneratorUnitProc>(Library.Symbol("GeneratorUnit"));
    if (Unit == nullptr)
        return false;
    const char* Text = nullptr;
    try {
        Text = Unit();
    } catch (...) {
        // A plug-in must not throw across its interface; one that does is not offered.
        return false;
    }
    if (Text == nullptr)
        return false;
    Description.assign(Text, strnlen(Text, MaxPluginDescription));
    return true; // the library is unloaded here, before the next one is loaded
}

} // namespace

bool IsPluginFileName(const std::string& FileName) {
    static const std::string Extension = ".dll";
    if (FileName.size() < Extension.size() || FileName.front() == '.')
        return false;
    return SameText(std::string_view(FileName).substr(FileName.size() - Extension.size()),
                    Extension);
}

namespace {

// The names of the ordinary plug-in files of Folder, in the order the folder lists them.
std::vector<std::string> PluginFileNames(const std::string& Folder) {
    std::vector<std::string> Names;
    std::error_code Error;
    for (fs::directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error)) {
        const std::string Name = It->path().filename().string();
        std::error_code StatusError;
        if (IsPluginFileName(Name) && It->is_regular_file(StatusError))
            Names.push_back(Name);
    }
    return Names;
}

} // namespace

std::string PluginFileSpelling(const std::string& Folder, const std::string& Name) {
    std::error_code Error;
    if (fs::is_regular_file(Folder + Name, Error))
        return Name;
    for (const std::string& File : PluginFileNames(Folder))
        if (SameText(File, Name))
            return File;
    return Name;
}

std::vector<TPluginInfo> ListGeneratorPlugins(const std::string& Folder) {
    std::vector<std::string> Names = PluginFileNames(Folder);
    std::sort(Names.begin(), Names.end(), [](const std::string& A, const std::string& B) {
        const std::string LowA = LowerCase(A), LowB = LowerCase(B);
        return LowA != LowB ? LowA < LowB : A < B;
    });

    std::vector<TPluginInfo> Plugins;
    for (const std::string& Name : Names) {
        // Checked before the library is loaded: loading runs its constructors.
        std::string Refused = UntrustedPluginReason(Folder + Name).value_or(std::string());
        if (!Refused.empty()) {
            Plugins.push_back({Name, "", std::move(Refused)});
            continue;
        }
        std::string Description;
        if (DescribeLibrary(Folder + Name, Description))
            Plugins.push_back({Name, Description, ""});
    }
    return Plugins;
}

int FindPlugin(const std::vector<TPluginInfo>& Plugins, const std::string& Name) {
    for (std::size_t I = 0; I < Plugins.size(); ++I)
        if (Plugins[I].Offered() && SameText(Plugins[I].FileName, Name))
            return static_cast<int>(I);
    return -1;
}

int FirstOfferedPlugin(const std::vector<TPluginInfo>& Plugins) {
    for (std::size_t I = 0; I < Plugins.size(); ++I)
        if (Plugins[I].Offered())
            return static_cast<int>(I);
    return -1;
}
