#pragma once
// The checks of a game's races: equal names and passwords, the race count against the
// map's races, and the characters a race field may not hold.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TRaceList;

// The five fields of a race in line order: name, password, mail address, code table, pack mode.
using TRaceFields = std::array<std::string, 5>;

// The characters no race field may hold, for messages: " ' , ( ) and control characters
extern const char* const ForbiddenRaceCharacters;

// The first field (0..4) that IsValidRaceField refuses, -1 when all five pass.
int InvalidRaceField(const TRaceFields& Fields);
// "name", "password", "mail address", "code table", "pack mode".
const char* RaceFieldName(int Field);

enum class TRaceClash { None, SameName, SamePassword };

// Two races that may not stand together; First < Second, both 0-based race indexes.
struct TRaceDuplicate {
    TRaceClash Kind = TRaceClash::None;
    int First = -1;
    int Second = -1;
};

// The first clash in the order the game parameters' OK checks: pairs i < j by i, then j;
// equal names before equal passwords within a pair. Kind None when there is none.
TRaceDuplicate FirstDuplicateRace(const TRaceList& Races);

// Every race that repeats an earlier race's name, or else its password, paired with the
// first such earlier race; in race order.
std::vector<TRaceDuplicate> RepeatedRaces(const TRaceList& Races);

// "Error : Equal races names "A"" or "Error : Equal passwords for races "A" and "B"".
std::string DuplicateRaceMessage(const TRaceList& Races, const TRaceDuplicate& Duplicate);

// The caption of the game parameters' OK button for Entries races in a map of RaceCount:
// "Not enought races", "To many races" or "OK".
std::string RaceCountStatus(int Entries, uint32_t RaceCount);
// The count beside the race list: "18 of 20 races" ("1 of 1 race").
std::string RaceCountText(int Entries, uint32_t RaceCount);
