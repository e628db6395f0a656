#include <gtest/gtest.h>

#include "core/view/MapLabels.h"

TEST(RaceLabelsFit, WhenTheRacesLieALabelWidthApart) {
    struct TCase {
        uint32_t Races;
        double GalaxySize, Scale;
        int32_t LabelWidth;
        bool Fit;
    };
    const TCase Cases[] = {
        // 10,000 races in 1000 units: 10 units apart; 60 pixels need 1/6 unit per pixel.
        {10000, 1000, 1.25, 60, false}, // the fit of a 1000 x 800 view
        {10000, 1000, 10.0 / 60, 60, true},
        {10000, 1000, 10.0 / 59, 60, false},
        {10, 1000, 1.25, 60, true}, // few races fit at once
        {1, 1000, 1.25, 60, true},  // one race: a whole galaxy per race
        {1, 1000, 1000, 60, false}, // but not in a picture of one pixel
        {0, 1000, 0.01, 60, false}, // no race, nothing to name
        {10, 1000, 0, 60, false},   // a picture without scale
        {10, 0, 1, 60, false},      // a galaxy without size
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(RaceLabelsFit(C.Races, C.GalaxySize, C.Scale, C.LabelWidth), C.Fit)
            << C.Races << " races, scale " << C.Scale;
}

TEST(RaceLabel, TheRaceNameOrItsNumber) {
    TRaceList List;
    List.AddRace("Vorlons", "pw", "v@example.org", "KOI8", "none");
    List.AddRace("", "pw", "x@example.org", "KOI8", "none");
    List.Add("\"Shadows\",\"pw\""); // a short line still has its name
    EXPECT_EQ(RaceLabel(List, 1), "Vorlons");
    EXPECT_EQ(RaceLabel(List, 2), "Race 2"); // empty name
    EXPECT_EQ(RaceLabel(List, 3), "Shadows");
    EXPECT_EQ(RaceLabel(List, 4), "Race 4"); // no line
    EXPECT_EQ(RaceLabel(TRaceList(), 7), "Race 7");
}

TEST(TLabelPlacer, KeepsLabelsThatCoverNoOther) {
    TLabelPlacer Placer(200, 100);
    EXPECT_TRUE(Placer.Place({10, 10, 50, 12}));
    EXPECT_FALSE(Placer.Place({59, 21, 30, 12}));  // one pixel shared
    EXPECT_TRUE(Placer.Place({60, 10, 30, 12}));   // side by side
    EXPECT_TRUE(Placer.Place({10, 22, 50, 12}));   // just below
    EXPECT_FALSE(Placer.Place({0, 0, 200, 100}));  // covering them all
    EXPECT_TRUE(Placer.Place({190, 90, 50, 12}));  // partly outside the picture
    EXPECT_FALSE(Placer.Place({200, 10, 10, 10})); // wholly outside
    EXPECT_FALSE(Placer.Place({-20, 50, 20, 10}));
    EXPECT_FALSE(Placer.Place({100, 50, 0, 10})); // empty
    EXPECT_TRUE(Placer.Place({-10, 50, 20, 10}));
    // A label across several cells of the grid meets one kept far from its start.
    EXPECT_TRUE(Placer.Place({150, 60, 10, 10}));
    EXPECT_FALSE(Placer.Place({100, 65, 90, 5}));
}
