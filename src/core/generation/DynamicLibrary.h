#pragma once
// A loaded shared library: dlopen/dlsym/dlclose, LoadLibraryA/GetProcAddress/FreeLibrary
// on Windows.
#include <string>

class TDynamicLibrary {
public:
    TDynamicLibrary() = default;
    ~TDynamicLibrary() { Unload(); }
    TDynamicLibrary(const TDynamicLibrary&) = delete;
    TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;

    bool Load(const std::string& Path); // false when the library cannot be loaded
    void Unload();
    bool Loaded() const { return Handle != nullptr; }
    void* Symbol(const std::string& Name) const; // nullptr when absent

private:
    void* Handle = nullptr;
};
