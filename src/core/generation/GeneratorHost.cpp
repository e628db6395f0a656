#include "core/generation/GeneratorHost.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/generation/ProgressCallback.h"
#include "core/map/MapStore.h"
#include "core/rules/Common.h"
#include "core/settings/Settings.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

std::unique_ptr<TDynamicLibrary> GeneratorLibrary;
std::string GeneratorName;
TInitializeProc Initialize = nullptr;
TGenerateProc Generate = nullptr;
TAddPlanetsProc AddPlanets = nullptr;
TStartPlanetsProc StartPlanets = nullptr;

namespace {

void ClearEntryPoints() {
    Initialize = nullptr;
    Generate = nullptr;
    AddPlanets = nullptr;
    StartPlanets = nullptr;
}

// Boolean results travel in the low byte of a 32-bit result.
bool LowByte(int32_t Result) {
    return (static_cast<uint32_t>(Result) & 0xFFu) != 0;
}

} // namespace

void UnloadGenerator() {
    ClearEntryPoints();
    GeneratorLibrary.reset();
}

bool GeneratorLoaded() {
    return GeneratorLibrary != nullptr && Initialize != nullptr;
}

bool IsPlainFileName(const std::string& Name) {
    // A separator of either platform, or a name that walks out of the folder, would load a
    // library from outside DLLs.
    return Name.find_first_of("/\\") == std::string::npos && Name != "." &&
           Name.find("..") == std::string::npos &&
#ifdef _WIN32
           Name.find(':') == std::string::npos &&
#endif
           Name.find('\0') == std::string::npos;
}

std::string UntrustedPluginReason(const std::string& Path) {
#ifdef _WIN32
    (void)Path;
    return {};
#else
    struct stat Info {};
    if (::stat(Path.c_str(), &Info) != 0)
        return {}; // a missing file: the loader gives its own reason
    if (!S_ISREG(Info.st_mode))
        return "the plug-in is not a regular file";
    if (Info.st_uid != ::geteuid() && Info.st_uid != 0)
        return "the plug-in belongs to another user (" + std::to_string(Info.st_uid) +
               "); only the user's own plug-ins and root's are loaded";
    if ((Info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        char Mode[8];
        std::snprintf(Mode, sizeof Mode, "%04o", static_cast<unsigned>(Info.st_mode & 07777));
        return std::string("the plug-in may be changed by others (mode ") + Mode +
               "); make it writable by its owner only (chmod go-w)";
    }
    return {};
#endif
}

void LoadGenerator(const std::string& Name) {
    MapLoaded = false;
    MapModified = false;
    UnloadGenerator();
    if (!IsPlainFileName(Name)) {
        GeneratorName.clear();
        throw std::runtime_error("Can't load " + Name +
                                 " ! A plug-in is named by its file name in the DLLs folder, "
                                 "without a path.");
    }
    GeneratorName = Name;
    const std::string Path = AppDir + "DLLs" + PathDelimiter + Name;
    const std::string Untrusted = UntrustedPluginReason(Path);
    if (!Untrusted.empty()) {
        GeneratorName.clear();
        throw EPluginLoadError("Can't load " + Path + " !", Untrusted);
    }
    auto Library = std::make_unique<TDynamicLibrary>();
    if (!Library->Load(Path)) {
        GeneratorName.clear();
        throw EPluginLoadError("Can't load " + Path + " !", Library->Error());
    }
    static const char* const EntryNames[] = {"Initialize", "Generate", "AddPlanets",
                                             "StartPlanets"};
    void* Entries[4] = {};
    for (int I = 0; I < 4; ++I) {
        Entries[I] = Library->Symbol(EntryNames[I]);
        if (Entries[I] == nullptr) {
            Library->Unload();
            ClearEntryPoints();
            const std::string Message = "Can't find function " + UpperCase(GeneratorName) + ":" +
                                        UpperCase(EntryNames[I]) + " !" + "\r\n" +
                                        "Please, contact with DLL producer !";
            GeneratorName.clear();
            throw std::runtime_error(Message);
        }
    }
    Initialize = reinterpret_cast<TInitializeProc>(Entries[0]);
    Generate = reinterpret_cast<TGenerateProc>(Entries[1]);
    AddPlanets = reinterpret_cast<TAddPlanetsProc>(Entries[2]);
    StartPlanets = reinterpret_cast<TStartPlanetsProc>(Entries[3]);
    GeneratorLibrary = std::move(Library);
    const std::string TemplateFile = AppDir + "Orvandel.CFG";
    Initialize(Planets, &RaceCount, &PlanetCount, &Retries, &GalaxySize, &GalaxyHalfSize,
               TemplateFile.c_str(), "", ProgressCallback);
}

bool CallGenerate(const std::string& TemplateName) {
    if (Generate == nullptr)
        return false;
    const bool Ok = LowByte(Generate(TemplateName.c_str()));
    // A plug-in that claims more planets than the table holds would make every reader walk
    // past the table: such a map is dropped.
    if (PlanetCount > MaxPlanets) {
        PlanetCount = 0;
        return false;
    }
    return Ok;
}

uint32_t CallStartPlanets(const std::string& TemplateName) {
    if (StartPlanets == nullptr)
        return 0;
    return StartPlanets(TemplateName.c_str());
}

bool CallAddPlanets(const std::string& TemplateName, int32_t Mode, int32_t TypeIndex, double X,
                    double Y) {
    // With a full table no plug-in may be asked to append.
    if (AddPlanets == nullptr || PlanetCount >= MaxPlanets)
        return false;
    const uint32_t Before = PlanetCount;
    const bool Ok = LowByte(AddPlanets(TemplateName.c_str(), Mode, TypeIndex, X, Y));
    if (PlanetCount > MaxPlanets) {
        PlanetCount = Before;
        return false;
    }
    return Ok;
}
