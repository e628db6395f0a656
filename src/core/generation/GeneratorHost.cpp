#include "core/generation/GeneratorHost.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/document/MapDocument.h"
#include "core/generation/ProgressCallback.h"
#include "core/map/MapStore.h"
#include "core/rules/Common.h"
#include "core/rules/Errors.h"
#include "core/settings/Settings.h"

namespace {

// Boolean results travel in the low byte of a 32-bit result.
bool LowByte(int32_t Result) {
    return (static_cast<uint32_t>(Result) & 0xFFu) != 0;
}

} // namespace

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

TGeneratorHost::TGeneratorHost(std::string AppDir, std::function<std::string()> TemplateFile)
    : Folder(std::move(AppDir)), TemplateFileOf(std::move(TemplateFile)) {}

TGeneratorHost::~TGeneratorHost() {
    Unload();
}

void TGeneratorHost::Unload() {
    const std::lock_guard Lock(UseLock);
    InitializeEntry = nullptr;
    GenerateEntry = nullptr;
    AddPlanetsEntry = nullptr;
    StartPlanetsEntry = nullptr;
    Library.reset();
    if (Bound)
        Bound->Binding = nullptr;
    Bound = nullptr;
}

void TGeneratorHost::TableMoved(TMapDocument& Document) {
    Bind(Document);
}

void TGeneratorHost::DocumentGone(TMapDocument& Document) {
    const std::lock_guard Lock(UseLock);
    if (Bound == &Document)
        Bound = nullptr;
}

std::string TGeneratorHost::PluginFolder() const {
    return Folder + "DLLs" + PathDelimiter;
}

bool TGeneratorHost::Loaded() const {
    return Library != nullptr && InitializeEntry != nullptr;
}

void TGeneratorHost::Load(const std::string& Name, TMapDocument& Document) {
    const std::lock_guard Lock(UseLock);
    Document.Clear();
    Unload();
    PluginName.clear();
    if (!IsPlainFileName(Name))
        throw EOrvandelError("Can't load " + Name +
                             " ! A plug-in is named by its file name in the DLLs folder, "
                             "without a path.");
    const std::string Path = PluginFolder() + Name;
    if (const std::optional<std::string> Untrusted = UntrustedPluginReason(Path))
        throw EPluginLoadError("Can't load " + Path + " !", *Untrusted);
    auto NewLibrary = std::make_unique<TDynamicLibrary>();
    if (!NewLibrary->Load(Path))
        throw EPluginLoadError("Can't load " + Path + " !", NewLibrary->Error());
    static const char* const EntryNames[] = {"Initialize", "Generate", "AddPlanets",
                                             "StartPlanets"};
    void* Entries[4] = {};
    for (int I = 0; I < 4; ++I) {
        Entries[I] = NewLibrary->Symbol(EntryNames[I]);
        if (Entries[I] == nullptr) {
            NewLibrary->Unload();
            throw EOrvandelError("Can't find function " + UpperCase(Name) + ":" +
                                 UpperCase(EntryNames[I]) + " !" + "\r\n" +
                                 "Please, contact with DLL producer !");
        }
    }
    InitializeEntry = reinterpret_cast<TInitializeProc>(Entries[0]);
    GenerateEntry = reinterpret_cast<TGenerateProc>(Entries[1]);
    AddPlanetsEntry = reinterpret_cast<TAddPlanetsProc>(Entries[2]);
    StartPlanetsEntry = reinterpret_cast<TStartPlanetsProc>(Entries[3]);
    Library = std::move(NewLibrary);
    PluginName = Name;
    Bind(Document);
}

void TGeneratorHost::Bind(TMapDocument& Document) {
    const std::lock_guard Lock(UseLock);
    if (InitializeEntry == nullptr)
        return;
    TMapState& Map = Document.State;
    const std::string TemplateFile = TemplateFileOf ? TemplateFileOf() : Folder + "Orvandel.CFG";
    InitializeEntry(Map.Table.get(), &Map.Counters.RaceCount, &Map.Counters.PlanetCount,
                    &Map.Counters.Retries, &Map.Counters.GalaxySize, &Map.Counters.GalaxyHalfSize,
                    TemplateFile.c_str(), "", ProgressCallback);
    if (Bound && Bound != &Document)
        Bound->Binding = nullptr;
    Bound = &Document;
    Document.Binding = this;
}

bool TGeneratorHost::Generate(TMapDocument& Document, const std::string& TemplateName) {
    const std::lock_guard Lock(UseLock);
    if (GenerateEntry == nullptr)
        return false;
    Bind(Document);
    TGalaxyCounters& Counters = Document.State.Counters;
    const bool Ok = LowByte(GenerateEntry(TemplateName.c_str()));
    // A plug-in that claims more planets than the table holds would make every reader walk
    // past the table: such a map is dropped.
    if (Counters.PlanetCount > MaxPlanets) {
        Counters.PlanetCount = 0;
        return false;
    }
    // The half size is derived, whatever the plug-in wrote there: the map view used to put
    // it right when it was reset for the new map.
    Counters.GalaxyHalfSize = Counters.GalaxySize / 2;
    return Ok;
}

uint32_t TGeneratorHost::StartPlanets(const std::string& TemplateName) {
    const std::lock_guard Lock(UseLock);
    if (StartPlanetsEntry == nullptr)
        return 0;
    return StartPlanetsEntry(TemplateName.c_str());
}

std::optional<TPlanetRecord> TGeneratorHost::AddPlanet(TMapDocument& Document,
                                                       const std::string& TemplateName,
                                                       int32_t Mode, int32_t TypeIndex, double X,
                                                       double Y) {
    const std::lock_guard Lock(UseLock);
    TMapState& Map = Document.State;
    // With a full table no plug-in may be asked to append.
    if (AddPlanetsEntry == nullptr || Map.Counters.PlanetCount >= MaxPlanets)
        return std::nullopt;
    Bind(Document);
    const uint32_t Before = Map.Counters.PlanetCount;
    // The plug-in writes the record after the map's planets; the document gets it back as
    // an edit step, so the table and the count are put back as they were.
    const TPlanetRecord Old = Map.Table[Before];
    const bool Ok = LowByte(AddPlanetsEntry(TemplateName.c_str(), Mode, TypeIndex, X, Y));
    const uint32_t After = Map.Counters.PlanetCount;
    const TPlanetRecord Made = Map.Table[Before];
    Map.Table[Before] = Old;
    Map.Counters.PlanetCount = Before;
    if (!Ok || After <= Before || After > MaxPlanets)
        return std::nullopt;
    return Made;
}
