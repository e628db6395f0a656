#pragma once
// A small map for the editing tests, and the map store as bytes to compare states exactly.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "OrvandelGenerator.h"

// Resets the map store, the view, the history and the pointer; a loaded empty map of
// GalaxySize Size.
void ResetEditingState(double Size = 1000);
// Appends a planet numbered Number at (X, Y).
TPlanetRecord& AddPlanet(int32_t Number, double X, double Y, unsigned char Selected = 0);
// Numbers of the planets of the map, in table order.
std::vector<int32_t> Numbers();
// The records of the map (0 .. PlanetCount - 1) byte for byte, the counts and MapModified.
struct TMapBytes {
    std::string Records;
    uint32_t PlanetCount;
    uint32_t RaceCount;
    bool MapModified;
    bool operator==(const TMapBytes&) const = default;
};
TMapBytes MapBytes();

class EditingTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEditingState(); }
    void TearDown() override { ResetEditingState(); }
};
