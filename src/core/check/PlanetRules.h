#pragma once
// The rules a planet record must keep, shared by the planet editor (which stops at the first
// field that breaks one) and the map check (which lists every one): the type in the
// template's list, a name, the race in range, the place inside the galaxy, Size and Res in
// the type's ranges, 0 <= Pop <= Size, 0 <= Ind <= Pop, Col, Cap and Mat not negative.
#include <cstdint>
#include <string>
#include <vector>

#include "OrvandelGenerator.h"

class TGalaxyConfig;

// The editor's fields in the order its checks run.
enum class TPlanetField { None, Type, Name, RaceNo, X, Y, Size, Res, Pop, Ind, Col, Cap, Mat };

// The Size and Res ranges of one planet type, a High of 0 already read as High = Low.
struct TTypeRanges {
    std::string Name;
    double SizeLow = 0, SizeHigh = 0, ResLow = 0, ResHigh = 0;
};

// The ranges of every type of Config's current template, in type order. Selects each type
// while it reads and the current one again at the end.
std::vector<TTypeRanges> ReadTypeRanges(TGalaxyConfig& Config);

// What a record is checked against.
struct TPlanetLimits {
    double GalaxySize = 0;
    int64_t HighestRace = 0;                         // races 0 .. HighestRace are accepted
    const std::vector<TTypeRanges>* Types = nullptr; // null: types and ranges not checked
};

// One broken rule: the field and what is wrong, e.g. "Size 5 outside 10..200 of type 2".
struct TFieldProblem {
    TPlanetField Field = TPlanetField::None;
    std::string Text;
};

// Every rule Planet breaks, in the editor's field order. Linear in nothing: a few
// comparisons per record.
std::vector<TFieldProblem> PlanetProblems(const TPlanetRecord& Planet, const TPlanetLimits& Limits);
