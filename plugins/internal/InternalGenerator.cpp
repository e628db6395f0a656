// Internal.dll, the default generator plug-in: the exports the host looks up, the reading
// of the galaxy template and the writing of planet records. Placement is GalaxyBuilder's.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "GalaxyBuilder.h"
#include "OrvandelGenerator.h"
#include "Random.h"
#include "core/rules/GalaxyConfig.h"
#include "core/rules/IniFile.h"

namespace {

constexpr int MaxAttempts = 10;
constexpr int MaxParentDepth = 16;

// Addresses handed over by the host's Initialize; read anew at every call.
TPlanetRecord* Table = nullptr;
uint32_t* RaceCountPtr = nullptr;
uint32_t* PlanetCountPtr = nullptr;
int32_t* RetriesPtr = nullptr;
double* GalaxySizePtr = nullptr;
double* GalaxyHalfSizePtr = nullptr;
std::string TemplateFile;
TProgressCallback Progress = nullptr;

uint64_t FreshSeed() {
    static uint64_t Counter = 0;
    std::random_device Device;
    const auto Now = std::chrono::steady_clock::now().time_since_epoch().count();
    return (static_cast<uint64_t>(Device()) << 32) ^ Device() ^ static_cast<uint64_t>(Now) ^
           (++Counter * 0x9E3779B97F4A7C15ull);
}

TRandom& AddRandom() {
    static TRandom Random(FreshSeed());
    return Random;
}

TRange Resolve(const TValueRange& Range) {
    // High 0 stands for High = Low; a reversed range is read the other way round.
    const double High = Range.High == 0 ? Range.Low : Range.High;
    return {std::min(Range.Low, High), std::max(Range.Low, High)};
}

// A key of the template that corrections inherit: its value in the template or the nearest
// parent that has it; empty when none has.
std::string ReadInherited(const TGalaxyConfig& Config, std::string Section, const char* Key) {
    for (int Depth = 0; Depth < MaxParentDepth && !Section.empty(); ++Depth) {
        const std::string Value = Trim(Config.ReadValue(Section, Key, ""));
        if (!Value.empty())
            return Value;
        if (!SameText(Config.ReadValue(Section, "Mode", "DEFINITION"), "CORRECTION"))
            break;
        Section = Config.ReadValue(Section, "Parent", "");
    }
    return "";
}

// The template's optional Seed.
bool ReadSeed(const TGalaxyConfig& Config, const std::string& Section, uint64_t& Seed) {
    const std::string Value = ReadInherited(Config, Section, "Seed");
    if (Value.empty())
        return false;
    Seed = static_cast<uint64_t>(static_cast<int64_t>(TextToIntOrZero(Value)));
    return true;
}

// The template's Layout: Regular (the default) or Natural; false for any other value.
bool ReadLayout(const TGalaxyConfig& Config, const std::string& Section, bool& Natural) {
    const std::string Value = ReadInherited(Config, Section, "Layout");
    Natural = SameText(Value, "Natural");
    return Natural || Value.empty() || SameText(Value, "Regular");
}

// Reads the template into Request; false for an unknown template or layout.
bool ReadTemplate(const char* Name, TGalaxyRequest& Request, bool& HasSeed) {
    const TSettingsReadHold Hold; // the template, its parents and its keys: one read
    TGalaxyConfig Config(TemplateFile);
    Config.SelectTemplate(Name);
    if (Config.TemplateName.empty())
        return false;
    Request.HomeWorlds = Config.HWCount;
    Request.DaughterWorlds = Config.DWCount;
    Request.HomeDistance = Resolve(Config.RaceHWRange);
    Request.DaughterDistance = Resolve(Config.RaceDWRange);
    Request.Types.clear();
    for (int32_t I = 0; I < Config.Types.Count(); ++I) {
        Config.SelectType(I);
        Request.Types.push_back(
            {Resolve(Config.SizeRange), Resolve(Config.ResRange), Config.TypeCount});
    }
    HasSeed = ReadSeed(Config, Name, Request.Seed);
    return ReadLayout(Config, Name, Request.Natural);
}

void SetName(TPlanetRecord& Record, const std::string& Name) {
    const size_t Length = std::min<size_t>(Name.size(), ORV_NAME_LENGTH);
    Record.Name[0] = static_cast<unsigned char>(Length);
    std::memcpy(Record.Name + 1, Name.data(), Length);
}

void FillRecord(TPlanetRecord& Record, int32_t Number, const TPlacedPlanet& Planet) {
    std::memset(&Record, 0, sizeof(Record)); // the unused name bytes too: same seed, same bytes
    Record.Number = Number;
    Record.Race = Planet.Race;
    Record.PType = Planet.PType;
    Record.X = Planet.X;
    Record.Y = Planet.Y;
    Record.Size = Planet.Size;
    Record.Res = Planet.Res;
    if (Planet.Race != 0) { // inhabited worlds start fully populated and built up
        Record.Pop = Planet.Size;
        Record.Ind = Planet.Size;
    }
    SetName(Record, "P" + std::to_string(Number));
}

// A failed call leaves counts that cannot lead anyone past the table.
void KeepCountsSane() {
    if (*PlanetCountPtr > ORV_MAX_PLANETS)
        *PlanetCountPtr = 0;
    if (*RaceCountPtr > ORV_MAX_RACES)
        *RaceCountPtr = 0;
}

bool Ready() {
    return Table != nullptr && PlanetCountPtr != nullptr;
}

// A type drawn by the template's counts; a template without counts gives its free types
// alike.
int32_t TypeByCount(const std::vector<TPlanetType>& Types, TRandom& Random) {
    const auto Count = static_cast<int32_t>(Types.size());
    std::vector<double> Weights;
    double Sum = 0;
    for (const TPlanetType& Type : Types)
        Sum += Weights.emplace_back(std::max(Type.Count, 0));
    if (Sum == 0)
        for (int32_t T = 0; T < Count; ++T)
            Sum += (Weights[T] = (T >= 2 || Count <= 2) ? 1 : 0);
    double Pick = Random.Unit() * Sum;
    for (int32_t T = 0; T < Count; ++T) {
        if (Weights[T] > 0 && Pick < Weights[T])
            return T;
        Pick -= Weights[T];
    }
    return Count - 1;
}

// The type (mode 2), size and resources of a planet added by the planet editor; false for
// an unknown template, type or mode.
bool DrawNewPlanet(const char* TemplateName, int32_t Mode, TPlacedPlanet& Planet) {
    TGalaxyRequest Request;
    bool HasSeed = false;
    if (!ReadTemplate(TemplateName, Request, HasSeed) || Request.Types.empty())
        return false;
    TRandom& Random = AddRandom();
    if (Mode == ORV_ADD_BY_TYPE) {
        if (Planet.PType < 0 || Planet.PType >= static_cast<int32_t>(Request.Types.size()))
            return false;
    } else if (Mode == ORV_ADD_BY_POSITION) {
        Planet.PType = TypeByCount(Request.Types, Random);
    } else {
        return false;
    }
    Planet.Size = DrawInRange(Random, Request.Types[Planet.PType].Size);
    Planet.Res = DrawInRange(Random, Request.Types[Planet.PType].Res);
    return true;
}

// 1 + the largest number in the map. Numbers come from loaded files too: after the largest
// possible one, the lowest free positive number is taken.
int32_t NextPlanetNumber(uint32_t Count) {
    int32_t Largest = 0;
    for (uint32_t I = 0; I < Count; ++I) {
        const int32_t Number = Table[I].Number; // a copy: the record is packed
        Largest = std::max(Largest, Number);
    }
    if (Largest < INT32_MAX)
        return Largest + 1;
    std::unordered_set<int32_t> Used;
    Used.reserve(Count);
    for (uint32_t I = 0; I < Count; ++I) {
        const int32_t Taken = Table[I].Number; // a copy: the record is packed
        Used.insert(Taken);
    }
    int32_t Number = 1;
    while (Used.count(Number) != 0)
        ++Number;
    return Number;
}

// "P" + number, with a suffix when a planet of the map already has that name.
std::string UniquePlanetName(int32_t Number, uint32_t Count) {
    std::unordered_set<std::string> Names;
    Names.reserve(Count);
    for (uint32_t I = 0; I < Count; ++I)
        Names.emplace(reinterpret_cast<const char*>(Table[I].Name + 1),
                      std::min<size_t>(Table[I].Name[0], ORV_NAME_LENGTH));
    std::string Name = "P" + std::to_string(Number);
    for (int Suffix = 2; Names.count(Name) != 0; ++Suffix)
        Name = "P" + std::to_string(Number) + "_" + std::to_string(Suffix);
    return Name;
}

} // namespace

extern "C" {

ORV_EXPORT int32_t ORV_STDCALL Initialize(TPlanetRecord* Planets, uint32_t* RaceCount,
                                          uint32_t* PlanetCount, int32_t* Retries,
                                          double* GalaxySize, double* GalaxyHalfSize,
                                          const char* TemplateFileName, const char* /*Reserved*/,
                                          TProgressCallback Callback) {
    Table = Planets;
    RaceCountPtr = RaceCount;
    PlanetCountPtr = PlanetCount;
    RetriesPtr = Retries;
    GalaxySizePtr = GalaxySize;
    GalaxyHalfSizePtr = GalaxyHalfSize;
    TemplateFile = TemplateFileName != nullptr ? TemplateFileName : "";
    Progress = Callback;
    return 1;
}

ORV_EXPORT uint32_t ORV_STDCALL StartPlanets(const char* TemplateName) {
    try {
        TGalaxyRequest Request;
        bool HasSeed = false;
        if (!ReadTemplate(TemplateName != nullptr ? TemplateName : "", Request, HasSeed))
            return 0;
        // Both counts below 2^31: their sum fits an unsigned 32-bit result.
        return static_cast<uint32_t>(std::max(Request.HomeWorlds, 0)) +
               static_cast<uint32_t>(std::max(Request.DaughterWorlds, 0));
    } catch (...) {
        return 0;
    }
}

ORV_EXPORT int32_t ORV_STDCALL Generate(const char* TemplateName) {
    if (!Ready())
        return 0;
    try {
        TGalaxyRequest Request;
        Request.Races = *RaceCountPtr;
        Request.Planets = *PlanetCountPtr;
        Request.Size = *GalaxySizePtr;
        Request.Attempts = std::clamp<int32_t>(*RetriesPtr, 1, MaxAttempts);
        Request.Progress = Progress;
        bool HasSeed = false;
        if (!ReadTemplate(TemplateName != nullptr ? TemplateName : "", Request, HasSeed)) {
            KeepCountsSane();
            return 0;
        }
        if (!HasSeed)
            Request.Seed = FreshSeed();
        std::vector<TPlacedPlanet> Placed;
        if (!BuildGalaxy(Request, Placed)) {
            KeepCountsSane();
            return 0;
        }
        for (size_t I = 0; I < Placed.size(); ++I)
            FillRecord(Table[I], static_cast<int32_t>(I + 1), Placed[I]);
        *PlanetCountPtr = static_cast<uint32_t>(Placed.size());
        *RaceCountPtr = Request.Races;
        *GalaxyHalfSizePtr = Request.Size / 2;
        return 1;
    } catch (...) {
        KeepCountsSane();
        return 0;
    }
}

ORV_EXPORT int32_t ORV_STDCALL AddPlanets(const char* TemplateName, int32_t Mode, int32_t TypeIndex,
                                          double X, double Y) {
    if (!Ready())
        return 0;
    try {
        const uint32_t Count = *PlanetCountPtr;
        if (Count >= ORV_MAX_PLANETS)
            return 0; // the table is full
        TPlacedPlanet Planet = {X, Y, 0, TypeIndex, 0, 0};
        if (Mode != ORV_ADD_EMPTY &&
            !DrawNewPlanet(TemplateName != nullptr ? TemplateName : "", Mode, Planet))
            return 0;
        const int32_t Number = NextPlanetNumber(Count);
        TPlanetRecord& Record = Table[Count];
        FillRecord(Record, Number, Planet);
        SetName(Record, UniquePlanetName(Number, Count));
        *PlanetCountPtr = Count + 1;
        return 1;
    } catch (...) {
        return 0;
    }
}

ORV_EXPORT const char* ORV_STDCALL GeneratorUnit(void) {
    return "Internal generator: fair home worlds on a torus lattice or in natural blue noise, "
           "template-driven planets";
}
}
