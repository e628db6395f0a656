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

    // False when the library cannot be loaded; Error() then says why (the loader's reason).
    bool Load(const std::string& Path);
    const std::string& Error() const { return LastError; }
    void Unload();
    bool Loaded() const { return Handle != nullptr; }
    void* Symbol(const std::string& Name) const; // nullptr when absent

private:
    void* Handle = nullptr;
    std::string LastError;
};
