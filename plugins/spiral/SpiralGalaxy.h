#pragma once
// The placement work of Spiral.dll, free of the plug-in interface so that tests and
// benchmarks can reach it. The galaxy is a torus of side Size; the spiral sits in a disc
// around its centre.
#include <cstdint>
#include <vector>

#include "OrvandelGenerator.h"
#include "SpiralTemplate.h"

struct TSpiralRequest {
    uint32_t Races = 0;
    uint32_t Planets = 0;
    double Size = 0;
    TSpiralTemplate Template;
    uint64_t Seed = 0;
    int Attempts = 1;
    TProgressCallback Progress = nullptr;
};

struct TSpiralPlanet {
    double X, Y;
    int32_t Race, PType;
    double Size, Res;
};

// Where a point of the galaxy lies: the dense core, an arm, or the void around them.
enum class TSpiralZone { Core, Arm, Void };
TSpiralZone SpiralZoneAt(double X, double Y, double Size);

// The type a free planet at (X, Y) gets: 2 core planet, 3 arm planet, 4 void rock (the
// last type when the template has fewer).
int32_t SpiralTypeAt(double X, double Y, double Size, size_t TypeCount);

// Empty when the request is fine, otherwise the reason it cannot be met.
const char* CheckSpiralRequest(const TSpiralRequest& Request);

// Fills Out with exactly Request.Planets planets: race r's home worlds then daughter worlds
// for r = 1..Races, then the free ones. False when no attempt succeeded.
bool BuildSpiral(const TSpiralRequest& Request, std::vector<TSpiralPlanet>& Out);
