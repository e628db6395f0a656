// A predictable generator for the window tests. Templates named "Need<n>" ask n planets per
// race; "Fail" makes Generate report failure. Generate lays the planets on a grid: the
// first RaceCount are home worlds, the rest uninhabited. Built again for the generator
// chooser's tests: FIXED_NO_UNIT leaves out GeneratorUnit, FIXED_NO_STARTPLANETS leaves out
// StartPlanets.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "OrvandelGenerator.h"

static TPlanetRecord* Table = nullptr;
static uint32_t* Races = nullptr;
static uint32_t* Count = nullptr;
static double* Size = nullptr;
static TProgressCallback Progress = nullptr;

extern "C" {

ORV_EXPORT int32_t ORV_STDCALL Initialize(TPlanetRecord* Planets, uint32_t* RaceCount,
                                          uint32_t* PlanetCount, int32_t*, double* GalaxySize,
                                          double*, const char*, const char*,
                                          TProgressCallback Callback) {
    Table = Planets;
    Races = RaceCount;
    Count = PlanetCount;
    Size = GalaxySize;
    Progress = Callback;
    return 1;
}

#ifndef FIXED_NO_STARTPLANETS
ORV_EXPORT uint32_t ORV_STDCALL StartPlanets(const char* TemplateName) {
    if (std::strncmp(TemplateName, "Need", 4) == 0)
        return static_cast<uint32_t>(std::atoi(TemplateName + 4));
    return 0;
}
#endif

ORV_EXPORT int32_t ORV_STDCALL Generate(const char* TemplateName) {
    if (std::strcmp(TemplateName, "Fail") == 0)
        return 0;
    Progress(ORV_PROGRESS_SHOW, 0, nullptr);
    Progress(ORV_PROGRESS_MAXIMUM, static_cast<int32_t>(*Count), nullptr);
    Progress(ORV_PROGRESS_LINE1, 0, "Generating");
    const uint32_t Side = static_cast<uint32_t>(std::ceil(std::sqrt(double(*Count)))) + 1;
    for (uint32_t I = 0; I < *Count && I < ORV_MAX_PLANETS; ++I) {
        TPlanetRecord& P = Table[I];
        std::memset(&P, 0, sizeof P);
        P.Number = static_cast<int32_t>(I + 1);
        P.Race = I < *Races ? static_cast<int32_t>(I + 1) : 0;
        P.PType = I < *Races ? 0 : 2;
        P.X = *Size * (I % Side) / Side;
        P.Y = *Size * (I / Side) / Side;
        P.Size = I < *Races ? 1000 : 10;
        P.Res = 1;
        const int Length =
            std::snprintf(reinterpret_cast<char*>(P.Name + 1), ORV_NAME_LENGTH, "P%u", I + 1);
        P.Name[0] = static_cast<unsigned char>(Length);
    }
    Progress(ORV_PROGRESS_POSITION, static_cast<int32_t>(*Count), nullptr);
    Progress(ORV_PROGRESS_CLOSE, 0, nullptr);
    return 1;
}

// AddPlanets: "Create empty" appends a blank planet at the position; "Autocreate by type"
// one of the type with Size 50 and Res 2 (1000 and 10 for type 0) named "Typed<n>";
// "Autocreate by position" fails without appending. Numbers count the calls from 1000.
ORV_EXPORT int32_t ORV_STDCALL AddPlanets(const char*, int32_t Mode, int32_t TypeIndex, double X,
                                          double Y) {
    static int32_t Serial = 1000;
    if (Mode == 2 || *Count >= ORV_MAX_PLANETS)
        return 0;
    TPlanetRecord& P = Table[(*Count)++];
    std::memset(&P, 0, sizeof P);
    P.Number = ++Serial;
    P.X = X;
    P.Y = Y;
    P.PType = TypeIndex;
    if (Mode == 1) {
        P.Size = TypeIndex == 0 ? 1000 : 50;
        P.Res = TypeIndex == 0 ? 10 : 2;
        const int Length = std::snprintf(reinterpret_cast<char*>(P.Name + 1), ORV_NAME_LENGTH,
                                         "Typed%d", static_cast<int>(P.Number));
        P.Name[0] = static_cast<unsigned char>(Length);
    }
    return 1;
}

#ifndef FIXED_NO_UNIT
ORV_EXPORT const char* ORV_STDCALL GeneratorUnit() {
    return "Fixed test generator";
}
#endif
}
