#pragma once
// Shared pieces of the generation tests: a working folder with a DLLs subfolder in a fresh
// temporary directory, a progress sink that records what reaches it, and changes of a
// document's table that only a test makes (a map read whole in its place).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RecordingPlugin.h"
#include "TempFolder.h"
#include "core/generation/ProgressCallback.h"
#include "core/map/MapImage.h"

class TGeneratorHost;
class TMapDocument;

class TTempAppDir {
public:
    TTempAppDir();

    // Copies a built library into DLLs under the given file name.
    void AddPlugin(const std::string& BuiltPath, const std::string& FileName) const;
    void WriteFile(const std::string& FileName, const std::string& Text) const;
    std::string Path() const; // ends with the separator, like AppDir
    std::string DllPath(const std::string& FileName) const;

private:
    TTempFolder Folder{"gen"};
};

struct TRecordingSink : TProgressSink {
    std::vector<std::string> Events;
    void Show() override { Events.push_back("show"); }
    void SetLine1(const std::string& Text) override { Events.push_back("1:" + Text); }
    void SetLine2(const std::string& Text) override { Events.push_back("2:" + Text); }
    void SetMaximum(int32_t Value) override { Events.push_back("max:" + std::to_string(Value)); }
    void SetPosition(int32_t Value) override { Events.push_back("pos:" + std::to_string(Value)); }
    void Close() override { Events.push_back("close"); }
};

// True while the library at Path is mapped into the process.
bool LibraryIsMapped(const std::string& Path);

// The address of the export Name of the library at Path, which a host has loaded; null when
// the library is not loaded or has no such export.
void* LoadedSymbol(const std::string& Path, const char* Name);

// What the recording plug-in that a host loaded from Dir's DLLs folder has seen. Raises
// std::runtime_error when it is not loaded.
TRecordedCalls& RecordedCalls(const TTempAppDir& Dir);

// Host's plug-in generates Template into Doc, set up with the galaxy size and counts.
bool GenerateInto(TGeneratorHost& Host, TMapDocument& Doc, const std::string& Template, double Size,
                  uint32_t Races, uint32_t Count);
// The plug-in's new planet, added after Doc's planets as the planet editor adds it; false
// when the plug-in made none.
bool AddPlanetInto(TGeneratorHost& Host, TMapDocument& Doc, const std::string& Template,
                   int32_t Mode, int32_t Type, double X, double Y);

// Doc's map as an image: its planets, counters, texts and race lines.
TMapImage ImageOf(const TMapDocument& Doc);
// Doc's map read back with Change made to its planet Index.
void ChangePlanet(TMapDocument& Doc, uint32_t Index,
                  const std::function<void(TPlanetRecord&)>& Change);
// Doc's map read back with Record after its planets.
void AppendPlanet(TMapDocument& Doc, const TPlanetRecord& Record);
// Doc holding Count planets whose every byte (but Selected and Reserved) is Byte, as stale
// records a plug-in must overwrite.
void FillPlanets(TMapDocument& Doc, uint32_t Count, unsigned char Byte);
