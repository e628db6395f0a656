#pragma once
// The placement work of Internal.dll, free of the plug-in interface so that it can be
// measured on its own. All distances are wrapped on the square torus of side Size.
#include <cstdint>
#include <vector>

#include "OrvandelGenerator.h"

struct TRange {
    double Low = 0;
    double High = 0; // already resolved: High >= Low
};

struct TPlanetType {
    TRange Size;
    TRange Res;
    int Count = 0; // weight among the uninhabited types
};

struct TGalaxyRequest {
    uint32_t Races = 0;
    uint32_t Planets = 0;
    double Size = 0;
    int HomeWorlds = 1;      // HW: home worlds per race
    int DaughterWorlds = 2;  // DW: daughter worlds per race
    TRange HomeDistance;     // RaceHWRange: further home worlds from the first one
    TRange DaughterDistance; // RaceDWRange: daughter worlds from the first home world
    std::vector<TPlanetType> Types;
    bool Natural = false; // home worlds in relaxed blue noise instead of on the lattice
    uint64_t Seed = 0;
    int Attempts = 1;
    TProgressCallback Progress = nullptr;
};

struct TPlacedPlanet {
    double X, Y;
    int32_t Race, PType;
    double Size, Res;
};

// Figures of the last successful build, for tests and benchmarks.
struct TGalaxyFigures {
    double HomeSpacingBound = 0;  // sqrt(2 Size^2 / (sqrt(3) Races))
    double MinHomeDistance = 0;   // lower bound guaranteed by the layout (and the jitter)
    double VicinityRadius = 0;    // half the bound
    double MinSeparation = 0;     // no two planets closer
    double SatelliteLimit = 0;    // largest distance of further home and daughter worlds
    uint32_t VicinityPlanets = 0; // uninhabited planets placed in each race's vicinity
};

// Empty when the request is fine, otherwise the reason it cannot be met.
const char* CheckGalaxyRequest(const TGalaxyRequest& Request);

// Fills Out with exactly Request.Planets planets: race r's home worlds then daughter worlds
// for r = 1..Races, then the uninhabited ones. False when no attempt succeeded.
bool BuildGalaxy(const TGalaxyRequest& Request, std::vector<TPlacedPlanet>& Out,
                 TGalaxyFigures* Figures = nullptr);

// Draws a uniform value of a range.
double DrawInRange(class TRandom& Random, const TRange& Range);

// Minimum separation between planets for Planets planets on a galaxy of side Size.
double MinimumSeparation(double Size, uint32_t Planets);
