// Race files on any bytes: the lines, the races added and refused, and the checks the game
// parameters run on them. A refused race is the reader's documented answer; anything else
// is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/gameparams/RaceChecks.h"
#include "core/gameparams/RaceFile.h"
#include "core/map/RaceList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string path = FuzzPath("races.txt");
    WriteFuzzFile(path, std::string_view(reinterpret_cast<const char*>(Data), Size));
    std::vector<std::string> lines;
    try {
        lines = ReadRaceFileLines(path);
    } catch (const ERaceFileError&) {
        return 0;
    }
    TRaceList races;
    const TRaceGroups groups = AddRaceGroups(races, lines);
    if (groups.Added.size() + groups.Refused.size() != lines.size() / RaceFileGroupLines)
        FuzzFailure("a whole race was neither added nor refused");
    for (int i = 0; i < races.Count(); ++i) {
        const TRaceFields fields = {races.GetRaceName(i), races.GetRacePassword(i),
                                    races.GetRaceAddress(i), races.GetRaceCodeTable(i),
                                    races.GetRacePackMode(i)};
        if (InvalidRaceField(fields) >= 0)
            FuzzFailure("an added race holds a field no race may hold");
        for (const std::string& field : fields)
            if (field.size() > MaxRaceFieldLength)
                FuzzFailure("an added race holds a field above the bound");
    }
    RepeatedRaces(races);
    FirstDuplicateRace(races);
    return 0;
}
