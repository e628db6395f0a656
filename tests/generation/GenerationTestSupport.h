#pragma once
// Shared pieces of the generation tests: a working folder with a DLLs subfolder in a fresh
// temporary directory, and a progress sink that records what reaches it.
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "core/generation/ProgressCallback.h"

class TTempAppDir {
public:
    TTempAppDir();

    // Copies a built library into DLLs under the given file name.
    void AddPlugin(const std::string& BuiltPath, const std::string& FileName) const;
    void WriteFile(const std::string& FileName, const std::string& Text) const;
    std::string Path() const; // ends with the separator, like AppDir
    std::string DllPath(const std::string& FileName) const;

private:
    TTempFolder Folder{"gen"};
};

struct TRecordingSink : TProgressSink {
    std::vector<std::string> Events;
    void Show() override { Events.push_back("show"); }
    void SetLine1(const std::string& Text) override { Events.push_back("1:" + Text); }
    void SetLine2(const std::string& Text) override { Events.push_back("2:" + Text); }
    void SetMaximum(int32_t Value) override { Events.push_back("max:" + std::to_string(Value)); }
    void SetPosition(int32_t Value) override { Events.push_back("pos:" + std::to_string(Value)); }
    void Close() override { Events.push_back("close"); }
};

// True while the library at Path is mapped into the process.
bool LibraryIsMapped(const std::string& Path);
