#pragma once
// The generator host: one plug-in loaded at a time, its entry points, and safe calls that
// report failure while no plug-in is loaded.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "OrvandelGenerator.h"
#include "core/generation/DynamicLibrary.h"

extern std::unique_ptr<TDynamicLibrary> GeneratorLibrary; // null while no plug-in is loaded
extern std::string GeneratorName;
extern TInitializeProc Initialize;
extern TGenerateProc Generate;
extern TAddPlanetsProc AddPlanets;
extern TStartPlanetsProc StartPlanets;

// True when Name is a plain file name: no path separator ("/" or "\\"), no "..", not ".".
// Plug-ins are loaded from the DLLs folder only.
bool IsPlainFileName(const std::string& Name);

// A plug-in that could not be loaded: the message ("Can't load <path> !") and, apart, why
// (the loader's reason, or why the file is not trusted).
class EPluginLoadError : public std::runtime_error {
public:
    EPluginLoadError(const std::string& Message, std::string ADetail)
        : std::runtime_error(Message), Detail(std::move(ADetail)) {}
    std::string Detail;
};

// Why the plug-in file at Path may not be loaded, or empty when it may: like a private key,
// it must be a regular file (or a link to one) owned by the user or by root and writable by
// no one else, so a plug-in brought by an unpacked archive or a shared folder is not run.
std::string UntrustedPluginReason(const std::string& Path);

// Replaces the loaded plug-in by AppDir + "DLLs" + separator + Name. Raises
// std::runtime_error "Can't load <path> !" or the "Can't find function ..." message; a
// Name that is not a plain file name is refused the same way (after the old plug-in was
// unloaded, as for every failed load) without looking at the disk.
void LoadGenerator(const std::string& Name);
void UnloadGenerator();
bool GeneratorLoaded();

// Calls that are safe while no plug-in is loaded: false / 0 then. Booleans are the low
// byte of the plug-in's result. A plug-in that leaves PlanetCount above the table's size
// gets its result dropped (false, PlanetCount 0 after Generate, the old count after
// AddPlanets); AddPlanets is not called at all while the table is full.
bool CallGenerate(const std::string& TemplateName);
uint32_t CallStartPlanets(const std::string& TemplateName);
bool CallAddPlanets(const std::string& TemplateName, int32_t Mode, int32_t TypeIndex, double X,
                    double Y);
