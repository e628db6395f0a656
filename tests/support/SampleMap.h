#pragma once
// Maps in the map store for tests and benchmarks: the small sample map the map file
// fixtures were written from, and a full table as a generator leaves it.
#include <cstdint>
#include <string>

#include "core/map/MapStore.h"

void SetPlanet(TPlanetRecord& P, int32_t Number, int32_t Race, int32_t PType, double X, double Y,
               double Size, double Res, double Pop, double Ind, double Col, double Cap, double Mat,
               const std::string& Name);

// Six planets, two races, a galaxy of 100: numbers out of order and repeated, a planet of
// race 5 beyond the race count, a nameless planet. Adds its races to the race list.
void BuildSmallMap();

// MaxPlanets planets and MaxRaces races on a fresh map store: reals with all their digits,
// each race owning one home and two daughter worlds, the rest unowned, numbered backwards.
void BuildFullMap();
