// Spiral.dll: a generator plug-in for spiral galaxies, built from the SDK header alone as
// any outside author would build one. It reads its template itself (SpiralTemplate) and
// places the planets with SpiralGalaxy.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "OrvandelGenerator.h"
#include "SpiralGalaxy.h"
#include "SpiralTemplate.h"

namespace {

// Generate brings the caller's retry count into 1..10, so 0 still gives one attempt and 500 gives
// ten.
constexpr int MaxAttempts = 10;

// These pointers refer to the caller's own variables and are neither copied nor freed here, so
// that memory has to outlive the calls. They stay null until Initialize has run, which is what
// Ready checks.
TPlanetRecord* Table = nullptr;
uint32_t* RaceCountPtr = nullptr;
uint32_t* PlanetCountPtr = nullptr;
int32_t* RetriesPtr = nullptr;
double* GalaxySizePtr = nullptr;
double* GalaxyHalfSizePtr = nullptr;
std::string TemplateFile;
TProgressCallback Progress = nullptr;
uint64_t Draws = 0; // planets drawn by AddPlanets, for a fresh value each time

// The counter is multiplied by an odd constant and mixed into the clock, so two calls within one
// clock tick still give different values.
uint64_t FreshSeed() {
    static uint64_t Counter = 0;
    const auto Now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint64_t>(Now) ^ (++Counter * 0x9E3779B97F4A7C15ull);
}

// A value in [0, 1) that differs from call to call.
double FreshUnit() {
    // Draws goes up with each value drawn, so the size and the resources of one planet come from
    // different states.
    uint64_t Z = FreshSeed() + (++Draws) * 0xBF58476D1CE4E5B9ull;
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
    // The shift leaves the top 53 bits, as many as a double holds exactly, so the largest result
    // is 1 - 2^-53 and 1 is not reached.
    return static_cast<double>((Z ^ (Z >> 31)) >> 11) * 0x1.0p-53;
}

double InRange(const TSpiralRange& Range) {
    return Range.Low + (Range.High - Range.Low) * FreshUnit();
}

// Names are length-prefixed: byte 0 holds the length and the characters follow without a
// terminator. A longer name is cut at ORV_NAME_LENGTH, and bytes behind the new name keep their
// old content.
void SetName(TPlanetRecord& Record, const std::string& Name) {
    Record.Name[0] = static_cast<unsigned char>(std::min<size_t>(Name.size(), ORV_NAME_LENGTH));
    std::memcpy(Record.Name + 1, Name.data(), Record.Name[0]);
}

void FillRecord(TPlanetRecord& Record, int32_t Number, const TSpiralPlanet& Planet) {
    std::memset(&Record, 0, sizeof(Record)); // same seed, same bytes
    Record.Number = Number;
    Record.Race = Planet.Race;
    Record.PType = Planet.PType;
    Record.X = Planet.X;
    Record.Y = Planet.Y;
    Record.Size = Planet.Size;
    Record.Res = Planet.Res;
    // Race 0 marks a free planet, whose population and industry stay at the zero from memset; an
    // owned one starts with both equal to its size.
    if (Planet.Race != 0) {
        Record.Pop = Planet.Size;
        Record.Ind = Planet.Size;
    }
    SetName(Record, "P" + std::to_string(Number));
}

// 1 + the largest number of the map; after the largest possible one, the lowest free one.
int32_t NextNumber(uint32_t Count) {
    int32_t Largest = 0;
    for (uint32_t I = 0; I < Count; ++I) {
        const int32_t Number = Table[I].Number; // a copy: the record is packed
        Largest = std::max(Largest, Number);
    }
    // Largest + 1 would overflow at INT32_MAX, so the search below looks for a gap: 1, 2 and
    // INT32_MAX give 3. An empty map gives 1.
    if (Largest < INT32_MAX)
        return Largest + 1;
    std::unordered_set<int32_t> Used;
    for (uint32_t I = 0; I < Count; ++I) {
        const int32_t Number = Table[I].Number;
        Used.insert(Number);
    }
    int32_t Number = 1;
    while (Used.count(Number) != 0)
        ++Number;
    return Number;
}

// "P" + number, with a suffix when a planet of the map already has that name.
std::string UniqueName(int32_t Number, uint32_t Count) {
    // Only the first Count records are looked at, so the one being added at Table[Count] does not
    // clash with itself. If P7 is taken, P7_2 is tried next, then P7_3.
    std::unordered_set<std::string> Names;
    for (uint32_t I = 0; I < Count; ++I)
        Names.emplace(reinterpret_cast<const char*>(Table[I].Name + 1),
                      std::min<size_t>(Table[I].Name[0], ORV_NAME_LENGTH));
    std::string Name = "P" + std::to_string(Number);
    for (int Suffix = 2; Names.count(Name) != 0; ++Suffix)
        Name = "P" + std::to_string(Number) + "_" + std::to_string(Suffix);
    return Name;
}

// RetriesPtr is left out because Generate makes one attempt when it is null.
bool Ready() {
    return Table != nullptr && PlanetCountPtr != nullptr && RaceCountPtr != nullptr &&
           GalaxySizePtr != nullptr && GalaxyHalfSizePtr != nullptr;
}

// Used on the failure exits of Generate: a count beyond its limit becomes 0, one within it stays
// as the caller set it.
void KeepCountsSane() {
    if (*PlanetCountPtr > ORV_MAX_PLANETS)
        *PlanetCountPtr = 0;
    if (*RaceCountPtr > ORV_MAX_RACES)
        *RaceCountPtr = 0;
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
    // The file name is copied, so the caller's text is not needed after this call.
    TemplateFile = TemplateFileName != nullptr ? TemplateFileName : "";
    Progress = Callback;
    return 1;
}

// Gives the planets each race starts with, home plus daughter worlds. Negative counts are taken as
// 0, so HW=1 and DW=-3 give 1; an unreadable template also gives 0.
ORV_EXPORT uint32_t ORV_STDCALL StartPlanets(const char* TemplateName) {
    try {
        TSpiralTemplate Template;
        if (!ReadSpiralTemplate(TemplateFile, TemplateName != nullptr ? TemplateName : "",
                                Template))
            return 0;
        return static_cast<uint32_t>(std::max(Template.HomeWorlds, 0)) +
               static_cast<uint32_t>(std::max(Template.DaughterWorlds, 0));
    } catch (...) {
        // No exception may cross the C interface, so a failed allocation also ends as the plain
        // failure value.
        return 0;
    }
}

// The planets are built in Placed first, and the table is written only after success, so a failed
// run leaves the planet records untouched.
ORV_EXPORT int32_t ORV_STDCALL Generate(const char* TemplateName) {
    if (!Ready())
        return 0;
    try {
        TSpiralRequest Request;
        Request.Races = *RaceCountPtr;
        Request.Planets = *PlanetCountPtr;
        Request.Size = *GalaxySizePtr;
        Request.Attempts =
            RetriesPtr != nullptr ? std::clamp<int32_t>(*RetriesPtr, 1, MaxAttempts) : 1;
        Request.Progress = Progress;
        if (!ReadSpiralTemplate(TemplateFile, TemplateName != nullptr ? TemplateName : "",
                                Request.Template)) {
            KeepCountsSane();
            return 0;
        }
        Request.Seed = Request.Template.HasSeed ? Request.Template.Seed : FreshSeed();
        std::vector<TSpiralPlanet> Placed;
        if (!BuildSpiral(Request, Placed)) {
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

// Mode 0: an empty planet of the given type; mode 1: of the given type with drawn size and
// resources; mode 2: of the type of its place (core, arm, void).
ORV_EXPORT int32_t ORV_STDCALL AddPlanets(const char* TemplateName, int32_t Mode, int32_t TypeIndex,
                                          double X, double Y) {
    if (!Ready())
        return 0;
    try {
        const uint32_t Count = *PlanetCountPtr;
        if (Count >= ORV_MAX_PLANETS)
            return 0;
        TSpiralPlanet Planet = {X, Y, 0, TypeIndex, 0, 0};
        // An empty planet needs no template: it keeps size and resources 0 and the type index as
        // passed.
        if (Mode != ORV_ADD_EMPTY) {
            TSpiralTemplate Template;
            if (!ReadSpiralTemplate(TemplateFile, TemplateName != nullptr ? TemplateName : "",
                                    Template) ||
                Template.Types.empty())
                return 0;
            const auto Types = static_cast<int32_t>(Template.Types.size());
            if (Mode == ORV_ADD_BY_POSITION)
                Planet.PType =
                    std::max(0, SpiralTypeAt(X, Y, *GalaxySizePtr > 0 ? *GalaxySizePtr : 1,
                                             Template.Types.size()));
            else if (Mode != ORV_ADD_BY_TYPE)
                return 0;
            // Both modes pass this check before Types is indexed, since TypeIndex comes straight
            // from the caller.
            if (Planet.PType < 0 || Planet.PType >= Types)
                return 0;
            Planet.Size = InRange(Template.Types[Planet.PType].Size);
            Planet.Res = InRange(Template.Types[Planet.PType].Res);
        }
        // The count goes up last, so an exception on the way leaves the map without the new
        // planet. UniqueName's result replaces the plain name set by FillRecord.
        const int32_t Number = NextNumber(Count);
        FillRecord(Table[Count], Number, Planet);
        SetName(Table[Count], UniqueName(Number, Count));
        *PlanetCountPtr = Count + 1;
        return 1;
    } catch (...) {
        return 0;
    }
}

ORV_EXPORT const char* ORV_STDCALL GeneratorUnit(void) {
    return "Spiral generator: four arms around a dense core, fair vicinities and territories";
}
}
