#pragma once
// The generator host: one plug-in loaded at a time, its entry points, and safe calls that
// report failure while no plug-in is loaded.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "OrvandelGenerator.h"
#include "core/document/MapDocument.h"
#include "core/generation/DynamicLibrary.h"
#include "core/rules/Errors.h"
#include "core/rules/FileAccess.h"

// True when Name is a plain file name: no path separator ("/" or "\\"), no "..", not ".".
// Plug-ins are loaded from the DLLs folder only.
bool IsPlainFileName(const std::string& Name);

// A plug-in that could not be loaded: the message ("Can't load <path> !") and, apart, why
// (the loader's reason, or why the file is not trusted).
class EPluginLoadError : public EOrvandelError {
public:
    EPluginLoadError(const std::string& Message, std::string ADetail)
        : EOrvandelError(Message), Detail(std::move(ADetail)) {}
    std::string Detail;
};

// UntrustedPluginReason (core/rules/FileAccess.h) is asked before any plug-in file is
// loaded, here and by the generator chooser's listing.

class TMapDocument;

// The generator host: one plug-in library at a time, bound to one map document. Binding
// calls the plug-in's Initialize with that document's table and counter addresses (a
// plug-in may be initialised again whenever it is bound anew); the plug-in then writes that
// document's table during Generate and AddPlanets.
class TGeneratorHost : private TDocumentBinding {
public:
    // AppDir: the working folder, ending with the separator (DLLs/ and Orvandel.CFG).
    // TemplateFile, when given, names the template file at each binding (the settings'
    // PluginTemplateFile); else it is AppDir + "Orvandel.CFG".
    explicit TGeneratorHost(std::string AppDir,
                            std::function<std::string()> TemplateFile = nullptr);
    ~TGeneratorHost();
    TGeneratorHost(const TGeneratorHost&) = delete;
    TGeneratorHost& operator=(const TGeneratorHost&) = delete;

    // Replaces the loaded plug-in by AppDir + "DLLs" + separator + Name and binds it to
    // Document. Raises EOrvandelError "Can't load <path> !" (EPluginLoadError with the
    // loader's reason) or the "Can't find function ..." message; a Name that is not a plain
    // file name is refused the same way (after the old plug-in was unloaded, as for every
    // failed load) without looking at the disk. The document is cleared first: loading a
    // plug-in drops the map.
    void Load(const std::string& Name, TMapDocument& Document);
    void Unload();
    bool Loaded() const;
    const std::string& Name() const { return PluginName; } // empty while none is loaded
    // The folder the plug-ins are loaded from: AppDir + "DLLs" + separator.
    std::string PluginFolder() const;
    // Calls Initialize with Document's addresses; nothing while no plug-in is loaded.
    void Bind(TMapDocument& Document);
    TMapDocument* BoundDocument() const { return Bound; }

    // Calls that are safe while no plug-in is loaded: false / 0 then. Booleans are the low
    // byte of the plug-in's result. They bind Document first (Initialize with its addresses, every
    // time: a library loaded by two hosts is one library, so its last binding wins). A
    // plug-in that leaves PlanetCount above the table's size gets its result dropped (false,
    // PlanetCount 0 after Generate, the old count after AddPlanets); AddPlanets is not called
    // at all while the table is full.
    //
    // Every call takes the host's lock, so a plug-in is used by one thread at a time; a
    // caller that needs several calls in a row without another thread in between (the
    // generation preview's worker: bind, generate, bind back) holds Exclusive() around them.
    bool Generate(TMapDocument& Document, const std::string& TemplateName);
    uint32_t StartPlanets(const std::string& TemplateName);
    // Asks the plug-in for one new planet after Document's planets (Mode, TypeIndex, X, Y as
    // the interface says). The record it made, taken out of the table again: the caller
    // adds it as an edit step. No value when the plug-in failed or the table is full.
    std::optional<TPlanetRecord> AddPlanet(TMapDocument& Document, const std::string& TemplateName,
                                           int32_t Mode, int32_t TypeIndex, double X, double Y);

    // Holds every other thread's use of the plug-in off until the lock is dropped.
    std::unique_lock<std::recursive_mutex> Exclusive() {
        return std::unique_lock<std::recursive_mutex>(UseLock);
    }

private:
    // The bound document's table is another one now: the plug-in gets its address at once.
    void TableMoved(TMapDocument& Document) override;
    void DocumentGone(TMapDocument& Document) override;

    std::string Folder;
    std::function<std::string()> TemplateFileOf;
    std::string PluginName;
    std::unique_ptr<TDynamicLibrary> Library; // null while no plug-in is loaded
    TInitializeProc InitializeEntry = nullptr;
    TGenerateProc GenerateEntry = nullptr;
    TAddPlanetsProc AddPlanetsEntry = nullptr;
    TStartPlanetsProc StartPlanetsEntry = nullptr;
    TMapDocument* Bound = nullptr;
    // Plug-ins may keep global state, so no two threads may be inside one at once.
    std::recursive_mutex UseLock;
};
