// A small plug-in for the host's tests. It records every call so the tests can see what the
// host handed over. Built several times: ORV_TEST_NO_GENERATE, ORV_TEST_NO_STARTPLANETS and
// ORV_TEST_NO_UNIT leave out one export each; ORV_TEST_NULL_UNIT and ORV_TEST_THROWING_UNIT
// make GeneratorUnit return no text or throw; ORV_TEST_EXIT_IN_INITIALIZE ends the program
// in Initialize. When ORV_TEST_LOAD_LOG names a file, loading the library adds a line to it,
// so a test sees whether its code ran at all.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "OrvandelGenerator.h"
#include "RecordingPlugin.h"

namespace {

TRecordedCalls Calls;
TPlanetRecord* PlanetTable = nullptr;
uint32_t* PlanetCountPtr = nullptr;
TProgressCallback Progress = nullptr;

// Runs when the library is loaded, before any entry point is looked up.
struct TLoadLog {
    TLoadLog() {
        if (const char* Log = std::getenv("ORV_TEST_LOAD_LOG"))
            if (std::FILE* File = std::fopen(Log, "ab")) {
                std::fputs("loaded\n", File);
                std::fclose(File);
            }
    }
} LoadLog;

} // namespace

extern "C" {

ORV_EXPORT TRecordedCalls* ORV_STDCALL RecordedCalls(void) {
    return &Calls;
}

ORV_EXPORT int32_t ORV_STDCALL Initialize(TPlanetRecord* Planets, uint32_t* RaceCount,
                                          uint32_t* PlanetCount, int32_t* Retries,
                                          double* GalaxySize, double* GalaxyHalfSize,
                                          const char* TemplateFile, const char* Reserved,
                                          TProgressCallback Callback) {
    ++Calls.InitializeCalls;
    Calls.Planets = Planets;
    Calls.RaceCount = RaceCount;
    Calls.PlanetCount = PlanetCount;
    Calls.Retries = Retries;
    Calls.GalaxySize = GalaxySize;
    Calls.GalaxyHalfSize = GalaxyHalfSize;
    std::strncpy(Calls.TemplateFile, TemplateFile, sizeof(Calls.TemplateFile) - 1);
    std::strncpy(Calls.ReservedText, Reserved, sizeof(Calls.ReservedText) - 1);
    Calls.Callback = reinterpret_cast<void*>(Callback);
    PlanetTable = Planets;
    PlanetCountPtr = PlanetCount;
    Progress = Callback;
#ifdef ORV_TEST_EXIT_IN_INITIALIZE
    std::exit(0);
#endif
    // Unloading resets this library's state, so the calls are counted in a file beside the
    // template file, which the tests own.
    if (std::FILE* Log = std::fopen((std::string(TemplateFile) + ".initialized").c_str(), "ab")) {
        std::fputs("Initialize\n", Log);
        std::fclose(Log);
    }
    return 0;
}

#ifndef ORV_TEST_NO_GENERATE
// "ok" succeeds with garbage above the low byte, "fail" fails with a non-zero upper part,
// "overflow" claims more planets than the table holds, "progress" sends each callback code.
ORV_EXPORT int32_t ORV_STDCALL Generate(const char* TemplateName) {
    ++Calls.GenerateCalls;
    std::strncpy(Calls.LastTemplate, TemplateName, sizeof(Calls.LastTemplate) - 1);
    const std::string Name = TemplateName;
    if (Name == "fail")
        return 0x7F00;
    if (Name == "overflow") {
        *PlanetCountPtr = ORV_MAX_PLANETS + 1;
        return 1;
    }
    // "bad ..." leaves one value no map file can carry.
    if (Name == "bad x") {
        Calls.Planets[2].X = std::nan("");
    } else if (Name == "bad y") {
        Calls.Planets[1].Y = -1;
    } else if (Name == "bad name") {
        std::memcpy(Calls.Planets[1].Name,
                    "\x04"
                    "A\r\nB",
                    5);
    } else if (Name == "bad size") {
        *Calls.GalaxySize = std::nan("");
    } else if (Name == "bad race count") {
        *Calls.RaceCount = 4294967295u;
    } else if (Name == "bad race") {
        Calls.Planets[3].Race = static_cast<int32_t>(*Calls.RaceCount) + 1;
    } else if (Name == "bad type") {
        Calls.Planets[0].PType = 99;
    } else if (Name == "bad name length") {
        Calls.Planets[0].Name[0] = 200;
    }
    // A plug-in that ends the program in the middle of a generation, with or without the
    // exit handlers.
    if (Name == "exit")
        std::exit(0);
    if (Name == "_exit")
        std::_Exit(0);
    // 16 bytes past the last record of the table.
    if (Name == "overrun")
        std::memset(reinterpret_cast<unsigned char*>(Calls.Planets + ORV_MAX_PLANETS), 0x55, 16);
    if (Name == "progress") {
        Progress(ORV_PROGRESS_SHOW, 0, nullptr);
        Progress(ORV_PROGRESS_LINE1, 0, "first line");
        Progress(ORV_PROGRESS_LINE2, 0, "second line");
        Progress(ORV_PROGRESS_MAXIMUM, 250, nullptr);
        Progress(ORV_PROGRESS_POSITION, 125, nullptr);
        Progress(6, 1, "ignored");
        Progress(0xFFFFFFFFu, 1, "ignored");
        Progress(ORV_PROGRESS_CLOSE, 0, nullptr);
    }
    return static_cast<int32_t>(0x12345601);
}
#endif

ORV_EXPORT int32_t ORV_STDCALL AddPlanets(const char* TemplateName, int32_t Mode, int32_t TypeIndex,
                                          double X, double Y) {
    ++Calls.AddPlanetsCalls;
    std::strncpy(Calls.LastTemplate, TemplateName, sizeof(Calls.LastTemplate) - 1);
    Calls.LastMode = Mode;
    Calls.LastType = TypeIndex;
    Calls.LastX = X;
    Calls.LastY = Y;
    // Deliberately unchecked: the host must never ask this plug-in to append to a full table.
    TPlanetRecord& Record = PlanetTable[*PlanetCountPtr];
    std::memset(&Record, 0, sizeof(Record));
    Record.PType = TypeIndex;
    Record.X = X;
    Record.Y = Y;
    ++*PlanetCountPtr;
    return Mode == 0 ? 1 : 0x100;
}

#ifndef ORV_TEST_NO_STARTPLANETS
ORV_EXPORT uint32_t ORV_STDCALL StartPlanets(const char* TemplateName) {
    ++Calls.StartPlanetsCalls;
    if (std::strcmp(TemplateName, "exit at start") == 0)
        std::exit(0); // while the host checks a request
    return static_cast<uint32_t>(std::strlen(TemplateName));
}
#endif

#ifndef ORV_TEST_NO_UNIT
ORV_EXPORT const char* ORV_STDCALL GeneratorUnit(void) {
#if defined(ORV_TEST_NULL_UNIT)
    return nullptr;
#elif defined(ORV_TEST_THROWING_UNIT)
    throw std::runtime_error("no description");
#else
    return "Recording test generator";
#endif
}
#endif
}
