/*
 * Gives the generation tests their working folder, plug-in lookups and direct edits of a
 * document's map. The edits copy the document into an image, change the copy and commit it whole,
 * so the document sees one finished replacement. The lookups ask only for a library that is
 * already mapped, so a host must have loaded the plug-in before its symbols or recorded calls can
 * be reached.
 */
#include "GenerationTestSupport.h"

#include <cstring>
#include <optional>
#include <stdexcept>

#include <dlfcn.h>

#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"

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

// RTLD_NOLOAD gives a handle only for a library that is already resident, so asking never loads it
// and cannot spoil the answer.
bool LibraryIsMapped(const std::string& Path) {
    void* Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (Handle == nullptr)
        return false;
    dlclose(Handle); // drops the reference RTLD_NOLOAD took
    return true;
}

// The address is good only while the host keeps the library loaded; after an unload it must be
// looked up again.
void* LoadedSymbol(const std::string& Path, const char* Name) {
    void* Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (Handle == nullptr)
        return nullptr;
    void* Address = dlsym(Handle, Name);
    dlclose(Handle); // the host's own reference keeps the library
    return Address;
}

TMapImage ImageOf(const TMapDocument& Doc) {
    TMapImage Image;
    Image.GalaxySize = Doc.GalaxySize();
    Image.RaceCount = Doc.RaceCount();
    Image.RaceLines = Doc.RaceList().Lines;
    Image.GameName = Doc.Texts().GameName;
    Image.GameFeatures = Doc.Texts().GameFeatures;
    Image.HomeProduction = Doc.Texts().HomeProduction;
    Image.DaughterProduction = Doc.Texts().DaughterProduction;
    Image.OtherProduction = Doc.Texts().OtherProduction;
    Image.Planets.assign(Doc.Planets(), Doc.Planets() + Doc.MapPlanetCount());
    return Image;
}

void ChangePlanet(TMapDocument& Doc, uint32_t Index,
                  const std::function<void(TPlanetRecord&)>& Change) {
    TMapImage Image = ImageOf(Doc);
    // at() raises std::out_of_range for a bad Index, and that happens before Commit, so Doc then
    // keeps its map.
    Change(Image.Planets.at(Index));
    Doc.Commit(std::move(Image), nullptr, {});
}

void AppendPlanet(TMapDocument& Doc, const TPlanetRecord& Record) {
    TMapImage Image = ImageOf(Doc);
    Image.Planets.push_back(Record);
    Doc.Commit(std::move(Image), nullptr, {});
}

void FillPlanets(TMapDocument& Doc, uint32_t Count, unsigned char Byte) {
    TMapImage Image = ImageOf(Doc);
    Image.Planets.resize(Count);
    for (TPlanetRecord& Record : Image.Planets)
        std::memset(&Record, Byte, sizeof Record);
    Doc.Commit(std::move(Image), nullptr, {});
}

TRecordedCalls& RecordedCalls(const TTempAppDir& Dir) {
    auto Proc = reinterpret_cast<TRecordedCallsProc>(
        LoadedSymbol(Dir.DllPath("Recorder.dll"), "RecordedCalls"));
    if (Proc == nullptr)
        throw std::runtime_error("the recording plug-in is not loaded");
    return *Proc();
}

bool GenerateInto(TGeneratorHost& Host, TMapDocument& Doc, const std::string& Template, double Size,
                  uint32_t Races, uint32_t Count) {
    // The size and counts have to be in Doc before the call, because Generate is passed only the
    // document and the template name.
    Doc.SetUpNew(Size, Races, Count);
    return Host.Generate(Doc, Template);
}

bool AddPlanetInto(TGeneratorHost& Host, TMapDocument& Doc, const std::string& Template,
                   int32_t Mode, int32_t Type, double X, double Y) {
    const std::optional<TPlanetRecord> Made = Host.AddPlanet(Doc, Template, Mode, Type, X, Y);
    // The host hands back a record without adding it, so the planet joins Doc only through this
    // commit.
    if (Made)
        AppendPlanet(Doc, *Made);
    return Made.has_value();
}
