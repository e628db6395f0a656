/*
 * Holds at most one library handle, and a null handle means that none is loaded. Load drops the
 * old library first, so a failed load leaves the object empty with the reason in LastError.
 * Addresses from Symbol are valid only while that library stays loaded.
 */
#include "core/generation/DynamicLibrary.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

bool TDynamicLibrary::Load(const std::string& Path) {
    Unload();
    LastError.clear();
#ifdef _WIN32
    Handle = reinterpret_cast<void*>(LoadLibraryA(Path.c_str()));
    if (Handle == nullptr)
        LastError = "error " + std::to_string(GetLastError());
#else
    // RTLD_LOCAL keeps one plug-in's symbols from resolving another's.
    Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (Handle == nullptr) {
        // dlerror clears its message when read, so the one result is kept and tested.
        const char* Reason = dlerror();
        LastError = Reason != nullptr ? Reason : "unknown reason";
    }
#endif
    return Handle != nullptr;
}

void TDynamicLibrary::Unload() {
    if (Handle == nullptr)
        return;
#ifdef _WIN32
    FreeLibrary(reinterpret_cast<HMODULE>(Handle));
#else
    dlclose(Handle);
#endif
    Handle = nullptr;
}

void* TDynamicLibrary::Symbol(const std::string& Name) const {
    if (Handle == nullptr)
        return nullptr;
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(Handle), Name.c_str()));
#else
    return dlsym(Handle, Name.c_str());
#endif
}
