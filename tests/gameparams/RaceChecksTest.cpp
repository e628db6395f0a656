/*
 * Checks how races are compared by name and password, the messages made from the result, the race
 * count texts and the characters a race field or game name may hold. The races are built in
 * memory, since AddRace takes duplicates and these checks find them afterwards. A clash comes back
 * as a kind and two zero-based indexes, so its message needs the same list again to turn them into
 * names.
 */
#include "core/gameparams/RaceChecks.h"

#include <gtest/gtest.h>

#include "core/gameparams/GameSettings.h"
#include "core/map/RaceList.h"

namespace {

// Races given as name and password.
TRaceList MakeRaces(std::initializer_list<std::pair<const char*, const char*>> Races) {
    TRaceList List;
    for (const auto& [Name, Password] : Races)
        List.AddRace(Name, Password, "m@example.org", "ALT", "ZIP");
    return List;
}

TEST(RaceChecks, FirstDuplicateFollowsThePairOrderOfOk) {
    struct TCase {
        const char* Name;
        TRaceList Races;
        TRaceClash Kind;
        int First, Second;
        const char* Message;
    };
    // Each expected pair has the lowest First, then the lowest Second, and within one pair the
    // name counts before the password. Two empty passwords are equal like any others.
    const std::vector<TCase> Cases = {
        {"none", MakeRaces({{"A", "1"}, {"B", "2"}}), TRaceClash::None, -1, -1, ""},
        {"equal names", MakeRaces({{"Alpha", "1"}, {"Alpha", "2"}}), TRaceClash::SameName, 0, 1,
         "Error : Equal races names \"Alpha\""},
        {"equal passwords", MakeRaces({{"A", "x"}, {"B", "x"}}), TRaceClash::SamePassword, 0, 1,
         "Error : Equal passwords for races \"A\" and \"B\""},
        {"two empty passwords", MakeRaces({{"A", ""}, {"B", ""}}), TRaceClash::SamePassword, 0, 1,
         "Error : Equal passwords for races \"A\" and \"B\""},
        {"name wins within a pair", MakeRaces({{"A", "x"}, {"A", "x"}}), TRaceClash::SameName, 0, 1,
         "Error : Equal races names \"A\""},
        // Race 0 clashes with race 3 by name, race 1 with race 2 by password: i = 0 first.
        {"lowest first race first", MakeRaces({{"A", "1"}, {"B", "2"}, {"C", "2"}, {"A", "4"}}),
         TRaceClash::SameName, 0, 3, "Error : Equal races names \"A\""},
        // Race 0 has a password twin at 1 and a name twin at 2: the lower j counts.
        {"lowest second race next", MakeRaces({{"A", "1"}, {"B", "1"}, {"A", "3"}}),
         TRaceClash::SamePassword, 0, 1, "Error : Equal passwords for races \"A\" and \"B\""},
        {"names compared exactly", MakeRaces({{"alpha", "1"}, {"Alpha", "2"}}), TRaceClash::None,
         -1, -1, ""},
    };
    for (const TCase& Case : Cases) {
        const TRaceDuplicate Found = FirstDuplicateRace(Case.Races);
        EXPECT_EQ(Found.Kind, Case.Kind) << Case.Name;
        EXPECT_EQ(Found.First, Case.First) << Case.Name;
        EXPECT_EQ(Found.Second, Case.Second) << Case.Name;
        // Without a clash the indexes are -1, so the message has to come back empty without
        // looking up a name.
        EXPECT_EQ(DuplicateRaceMessage(Case.Races, Found), Case.Message) << Case.Name;
    }
}

TEST(RaceChecks, RepeatedRacesNameEveryLaterRaceWithItsFirstTwin) {
    const TRaceList Races =
        MakeRaces({{"A", "1"}, {"B", "2"}, {"A", "3"}, {"C", "2"}, {"A", "2"}, {"D", "9"}});
    // Race 4 shares its name with races 0 and 2 and its password with race 1, yet it gets a single
    // entry: by name, with race 0 as the first twin.
    const std::vector<TRaceDuplicate> Found = RepeatedRaces(Races);
    ASSERT_EQ(Found.size(), 3u);
    EXPECT_EQ(Found[0].Kind, TRaceClash::SameName);
    EXPECT_EQ(Found[0].First, 0);
    EXPECT_EQ(Found[0].Second, 2);
    EXPECT_EQ(Found[1].Kind, TRaceClash::SamePassword);
    EXPECT_EQ(Found[1].First, 1);
    EXPECT_EQ(Found[1].Second, 3);
    EXPECT_EQ(Found[2].Kind, TRaceClash::SameName); // name before password
    EXPECT_EQ(Found[2].First, 0);
    EXPECT_EQ(Found[2].Second, 4);
}

TEST(RaceChecks, TenThousandRacesAreCheckedWithoutComparingEveryPair) {
    TRaceList Races;
    for (int I = 0; I < 10000; ++I)
        Races.AddRace("Race" + std::to_string(I), "pw" + std::to_string(I), "", "ALT", "ZIP");
    // Comparing each pair of 10,000 races would take about 50 million comparisons.
    EXPECT_EQ(FirstDuplicateRace(Races).Kind, TRaceClash::None);
    Races.AddRace("Last", "pw5000", "", "ALT", "ZIP");
    const TRaceDuplicate Found = FirstDuplicateRace(Races);
    EXPECT_EQ(Found.First, 5000);
    EXPECT_EQ(Found.Second, 10000);
}

TEST(RaceChecks, CountStatusComparesTheListWithTheRaces) {
    EXPECT_EQ(RaceCountStatus(2, 3), "Not enought races");
    EXPECT_EQ(RaceCountStatus(4, 3), "To many races");
    EXPECT_EQ(RaceCountStatus(3, 3), "OK");
    EXPECT_EQ(RaceCountText(18, 20), "18 of 20 races");
    EXPECT_EQ(RaceCountText(1, 1), "1 of 1 race");
    EXPECT_EQ(RaceCountStatus(0, 0), "OK");
    // 4000000000 does not fit a 32-bit signed int: converted to one it would turn negative, and 5
    // races would seem too many.
    EXPECT_EQ(RaceCountStatus(5, 4000000000u), "Not enought races");
}

TEST(RaceChecks, InvalidFieldNamesTheFirstBadField) {
    EXPECT_EQ(InvalidRaceField({"A", "p", "m", "ALT", "ZIP"}), -1);
    EXPECT_EQ(InvalidRaceField({"O'Brien", "p", "m", "ALT", "ZIP"}), 0);
    // The code table holds a comma as well, but the mail address comes before it, so its index 2
    // is returned.
    EXPECT_EQ(InvalidRaceField({"A", "p", "m(x)", "ALT,KOI", "ZIP"}), 2);
    EXPECT_STREQ(RaceFieldName(2), "mail address");
    // A control character would split the race's line in every map file.
    EXPECT_EQ(InvalidRaceField({"A", "p\r\nq", "m", "ALT", "ZIP"}), 1);
    // The length 3 is needed because a plain literal would end at the zero byte and leave a valid
    // "Z".
    EXPECT_EQ(InvalidRaceField({"A", "p", "m", "ALT", std::string("Z\0P", 3)}), 4);
    EXPECT_EQ(InvalidRaceField({"A\x7F", "p", "m", "ALT", "ZIP"}), 0);
    // Bytes from 0x80 up are no control characters, though they are negative where char is signed
    // and would fail a plain "less than 32" test.
    EXPECT_EQ(InvalidRaceField({"\xC3\xA9t\xC3\xA9", "p", "m", "ALT", "ZIP"}), -1);
}

TEST(RaceChecks, TheGameNameHoldsNoControlCharacter) {
    EXPECT_EQ(GameNameProblem("Spring Cup"), std::nullopt);
    // Positions count from 1: "Spring" takes 1 to 6, so the carriage return is at 7, and only this
    // first one is named.
    EXPECT_EQ(GameNameProblem("Spring\r\nCup"),
              "holds a control character (a line break, a tab) at position 7, which the map "
              "files cannot carry");
    EXPECT_TRUE(GameNameProblem(std::string("a\0", 2)).has_value());
}

} // namespace
