#include "GenerationTestSupport.h"

#include <dlfcn.h>

namespace fs = std::filesystem;

TTempAppDir::TTempAppDir() {
    fs::create_directories(Folder.Root() / "DLLs");
}

void TTempAppDir::AddPlugin(const std::string& BuiltPath, const std::string& FileName) const {
    fs::copy_file(BuiltPath, Folder.Root() / "DLLs" / FileName,
                  fs::copy_options::overwrite_existing);
}

void TTempAppDir::WriteFile(const std::string& FileName, const std::string& Text) const {
    Folder.Write(FileName, Text);
}

std::string TTempAppDir::Path() const {
    return Folder.WithSeparator();
}

std::string TTempAppDir::DllPath(const std::string& FileName) const {
    return (Folder.Root() / "DLLs" / FileName).string();
}

bool LibraryIsMapped(const std::string& Path) {
    void* Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (Handle == nullptr)
        return false;
    dlclose(Handle); // drops the reference RTLD_NOLOAD took
    return true;
}
