#include "GenerationTestSupport.h"

#include <dlfcn.h>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

TTempAppDir::TTempAppDir() {
    std::random_device Device;
    Root = fs::temp_directory_path() / ("orvandel-gen-" + std::to_string(Device()));
    fs::create_directories(Root / "DLLs");
}

TTempAppDir::~TTempAppDir() {
    std::error_code Ignored;
    fs::remove_all(Root, Ignored);
}

void TTempAppDir::AddPlugin(const std::string& BuiltPath, const std::string& FileName) const {
    fs::copy_file(BuiltPath, Root / "DLLs" / FileName, fs::copy_options::overwrite_existing);
}

void TTempAppDir::WriteFile(const std::string& FileName, const std::string& Text) const {
    std::ofstream Out(Root / FileName, std::ios::binary);
    Out << Text;
}

std::string TTempAppDir::Path() const {
    return Root.string() + "/";
}

std::string TTempAppDir::DllPath(const std::string& FileName) const {
    return (Root / "DLLs" / FileName).string();
}

bool LibraryIsMapped(const std::string& Path) {
    void* Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (Handle == nullptr)
        return false;
    dlclose(Handle); // drops the reference RTLD_NOLOAD took
    return true;
}
