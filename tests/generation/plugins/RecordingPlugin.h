/*
 * A plain record of call counts, last arguments and pointers from Initialize; it lives in the
 * plug-in library, so the pointer to it lasts only while that library stays loaded.
 */
#pragma once
// What the recording test plug-in saw; read by the tests through its RecordedCalls export.
#include <cstdint>

#include "OrvandelGenerator.h"

struct TRecordedCalls {
    int InitializeCalls = 0;
    int GenerateCalls = 0;
    int StartPlanetsCalls = 0;
    int AddPlanetsCalls = 0;
    TPlanetRecord* Planets = nullptr;
    uint32_t* RaceCount = nullptr;
    uint32_t* PlanetCount = nullptr;
    int32_t* Retries = nullptr;
    double* GalaxySize = nullptr;
    double* GalaxyHalfSize = nullptr;
    void* Callback = nullptr;
    // The plug-in copies at most one byte less than the buffer holds, so the zero at the end
    // survives.
    char TemplateFile[1024] = {};
    char ReservedText[64] = {};
    char LastTemplate[256] = {};
    int32_t LastMode = -1;
    int32_t LastType = -1;
    double LastX = 0;
    double LastY = 0;
};

typedef TRecordedCalls*(ORV_STDCALL* TRecordedCallsProc)(void);
