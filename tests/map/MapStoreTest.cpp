/*
 * Checks the plain data of a map and the small rules around it: which production id a planet type
 * gets, how names fit their field, what a new TMapState holds and how counts are limited. The
 * planet table is also tested at its memory boundary, where a child process writes past the end
 * and has to die. Each test builds its own state, so their order does not matter.
 */
#include "core/map/MapStore.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>

#include "PeakMemory.h"

namespace {

TEST(MapStore, ProductionItemIdByPlanetType) {
    TGameTexts Texts;
    Texts.HomeProduction = "Drive";
    Texts.DaughterProduction = "Weapons";
    Texts.OtherProduction = "Capital";
    // Only 0 and 1 have a production of their own. Other types, negative ones included, fall to
    // OtherProduction, so a strange type still yields an id.
    const std::pair<int32_t, std::string> Cases[] = {{0, "Drive"},    {1, "Weapons"},
                                                     {2, "Capital"},  {7, "Capital"},
                                                     {-1, "Capital"}, {INT32_MIN, "Capital"}};
    for (const auto& [Type, Id] : Cases)
        EXPECT_EQ(ProductionItemId(Texts, Type), Id) << Type;
}

TEST(MapStore, PlanetNameIsCutToFortyCharacters) {
    TPlanetRecord Planets[3] = {};
    SetPlanetName(Planets[0], std::string(50, 'a'));
    // The first byte of Name holds the length and the characters follow it, so a name of 50 is
    // stored with length 40.
    EXPECT_EQ(Planets[0].Name[0], 40);
    EXPECT_EQ(PlanetName(Planets[0]), std::string(40, 'a'));
    SetPlanetName(Planets[1], "Terra");
    EXPECT_EQ(PlanetName(Planets[1]), "Terra");
    Planets[2].Name[0] = 200; // a bad length from a plug-in never reads past the field
    EXPECT_EQ(PlanetName(Planets[2]).size(), 40u);
}

TEST(MapStore, AFreshMapStateIsEmpty) {
    const TMapState Map;
    EXPECT_EQ(Map.Counters.PlanetCount, 0u);
    EXPECT_EQ(Map.Counters.RaceCount, 0u);
    EXPECT_EQ(Map.Counters.GalaxySize, 0);
    EXPECT_EQ(Map.Counters.GalaxyHalfSize, 0);
    EXPECT_EQ(Map.Counters.Retries, 100000);
    EXPECT_EQ(Map.RaceList.Count(), 0);
    EXPECT_EQ(Map.ProductionNames.Count(), 0);
    EXPECT_TRUE(Map.Texts.GameName.empty() && Map.Texts.GameFeatures.empty() &&
                Map.Texts.HomeProduction.empty() && Map.Texts.DaughterProduction.empty() &&
                Map.Texts.OtherProduction.empty());
    EXPECT_FALSE(Map.Loaded);
    const int32_t LastNumber = Map.Planet(MaxPlanets - 1).Number; // packed: no reference
    EXPECT_EQ(LastNumber, 0);
}

// A plug-in that wrote 16 bytes past the last record changed the host's memory unseen.
// The table's end is guarded: every byte of the table can be written, the first byte past
// it faults at once.
#ifndef _WIN32
TEST(MapStore, TheTableEndsAtAGuardPage) {
    const TPlanetTable Table = NewPlanetTable();
    // Volatile keeps the compiler from dropping or reordering the accesses, above all the write
    // past the end, whose result nobody reads.
    auto* Bytes = reinterpret_cast<volatile unsigned char*>(Table.get());
    const size_t Size = size_t{MaxPlanets} * sizeof(TPlanetRecord);
    for (const size_t At : {size_t{0}, Size / 2, Size - 1}) {
        EXPECT_EQ(Bytes[At], 0) << At;
        Bytes[At] = 0x55;
        EXPECT_EQ(Bytes[At], 0x55) << At;
    }
    // Runs in the child process that EXPECT_EXIT starts, so a fault does not end the test program.
    // _Exit leaves with status 0 and without any cleanup, which both forms of Faulted count as a
    // failure.
    const auto WritePast = [&](size_t Past) {
        Bytes[Size + Past] = 0x55;
        std::_Exit(0); // reached only when the write did not fault
    };
    // AddressSanitizer reports a fault itself and exits with a failure instead of letting the
    // signal end the process.
    const auto Faulted = [](int Status) {
        if (AddressSanitizerBuild())
            return !(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
        return WIFSIGNALED(Status) && WTERMSIG(Status) == SIGSEGV;
    };
    // Offsets 0 and 15 are the first and last byte of a 16-byte overrun.
    for (const size_t Past : {size_t{0}, size_t{15}})
        EXPECT_EXIT(WritePast(Past), Faulted, "") << Past;
}
#endif

// Counters.PlanetCount may hold any 32-bit value, but MapPlanetCount never exceeds the table:
// MaxPlanets + 1 gives MaxPlanets. Loops over the planets can use it as their bound.
TEST(MapStore, MapPlanetCountStopsAtTheTable) {
    TMapState Map;
    const std::pair<uint32_t, uint32_t> Cases[] = {{0, 0},
                                                   {7, 7},
                                                   {MaxPlanets, MaxPlanets},
                                                   {MaxPlanets + 1, MaxPlanets},
                                                   {UINT32_MAX, MaxPlanets}};
    for (const auto& [Count, Visited] : Cases) {
        Map.Counters.PlanetCount = Count;
        EXPECT_EQ(Map.MapPlanetCount(), Visited) << Count;
    }
    Map.SetGalaxySize(250);
    EXPECT_EQ(Map.Counters.GalaxySize, 250);
    EXPECT_EQ(Map.Counters.GalaxyHalfSize, 125);
}

// The first argument is the number of race records, the second the number of races the map claims.
// Too few and too many get different advice, one of either takes the singular, and equal numbers
// give nullopt.
TEST(MapStore, MissingRacesDetailSaysWhatIsWrongAndWhatToDo) {
    EXPECT_EQ(MissingRacesDetail(0, 30),
              "The map has 30 races but 0 race records: enter them under Options");
    EXPECT_EQ(MissingRacesDetail(1, 2),
              "The map has 2 races but 1 race record: enter them under Options");
    EXPECT_EQ(MissingRacesDetail(3, 1),
              "The map has 1 race but 3 race records: remove the extra ones under Options");
    EXPECT_EQ(MissingRacesDetail(30, 30), std::nullopt);
}

} // namespace
