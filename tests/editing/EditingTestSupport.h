#pragma once
// A small map for the editing tests, built planet by planet and then put into a document,
// and a map as bytes to compare states exactly.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "OrvandelGenerator.h"
#include "core/document/MapDocument.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"

// Appends a planet numbered Number at (X, Y) to Image (Size Number, Res 1).
TPlanetRecord& AddPlanet(TMapImage& Image, int32_t Number, double X, double Y,
                         unsigned char Selected = 0);
// Numbers of the planets of the map, in table order.
std::vector<int32_t> Numbers(const TMapDocument& Doc);
std::vector<int32_t> Numbers(const TMapState& Map);
// The records of the map (0 .. PlanetCount - 1) byte for byte, the counts and Modified.
struct TMapBytes {
    std::string Records;
    uint32_t PlanetCount;
    uint32_t RaceCount;
    bool Modified;
    bool operator==(const TMapBytes&) const = default;
};
TMapBytes MapBytes(const TMapDocument& Doc);
TMapBytes MapBytes(const TMapState& Map);
// A map state holding a copy of Doc's map (counters and records), for the functions that
// work on raw state, such as the full scan of NearestPlanetScan.
TMapState CopyOfMap(const TMapDocument& Doc);

// Each test adds its planets to Map (a galaxy of 1000), then Load() puts them into Doc.
class EditingTest : public ::testing::Test {
protected:
    TPlanetRecord& AddPlanet(int32_t Number, double X, double Y, unsigned char Selected = 0) {
        return ::AddPlanet(Map, Number, X, Y, Selected);
    }
    // Puts Map into Doc as a loaded map: not modified, an empty history, the selection as
    // the planets were added.
    void Load();
    // Starts a new Map of galaxy Size without planets; Doc keeps its map until Load().
    void StartMap(double Size = 1000);

    TMapImage Map = NewMap(1000);
    TMapDocument Doc;

private:
    static TMapImage NewMap(double Size);
};
