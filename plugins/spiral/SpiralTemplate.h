#pragma once
// Spiral.dll's own reader of a galaxy template: a plug-in builds on the SDK header alone, so
// it reads the template file itself. Small and bounded: a file of at most 1 MiB, lines of at
// most 2,047 characters, at most 256 planet types and 16 levels of corrections.
#include <cstdint>
#include <string>
#include <vector>

struct TSpiralRange {
    double Low = 0;
    double High = 0; // resolved: High >= Low
};

struct TSpiralType {
    std::string Code;
    TSpiralRange Size, Res;
    int Count = 0;
};

struct TSpiralTemplate {
    int HomeWorlds = 1;
    int DaughterWorlds = 2;
    TSpiralRange HomeDistance{30, 30};
    TSpiralRange DaughterDistance{30, 30};
    std::vector<TSpiralType> Types;
    bool HasSeed = false;
    uint64_t Seed = 0;
};

// Reads template Name of the template file at Path. False when the file cannot be read, is
// too large, has no such template, or a value cannot be read.
bool ReadSpiralTemplate(const std::string& Path, const std::string& Name, TSpiralTemplate& Out);

// The same reading from the file's text, for tests.
bool ParseSpiralTemplate(const std::string& Text, const std::string& Name, TSpiralTemplate& Out);
