/*
 * Drives map generation against a plug-in in a temporary program folder: a request is checked, run
 * into a separate document and then adopted as the open map. The generation writes into Fresh or a
 * local Run, and Open takes the result over at adoption. Template names such as "fail" or "bad x"
 * make the recording plug-in produce a particular outcome. Order matters: load the plug-in, copy
 * the retries, generate, then adopt or bind Open again, because the plug-in holds pointers into
 * the document it was last bound to.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "GenerationTestSupport.h"
#include "RecordingPlugin.h"
#include "StoreCopy.h"
#include "TestEditStep.h"
#include "core/document/MapDocument.h"
#include "core/gameparams/GameSettings.h"
#include "core/generation/GeneratorHost.h"
#include "core/generation/MapGeneration.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"
#include "core/rules/GalaxyConfig.h"
#include "core/settings/Settings.h"

namespace {

// GoogleTest builds a new fixture for each test, so folder, host and documents start afresh and no
// test sees another's plug-in or map.
class MapGenerationTest : public ::testing::Test {
protected:
    // Puts the plug-in file in place without loading it. Tests that need it call Host.Load
    // themselves, which leaves the case without a plug-in testable.
    void SetUp() override {
        Dir.AddPlugin(RECORDER_PLUGIN, "Recorder.dll");
        // The two templates differ in item count, one against two, so a test can tell from
        // Types.Count() which one was selected. "First" is the selected name until a generation
        // succeeds with another.
        Dir.WriteFile("Orvandel.CFG", "[First]\r\nHW=1\r\nItem0=H,1,1,0,Home\r\n"
                                      "[Second]\r\nItem0=A,1,1,0,Alpha\r\nItem1=B,2,2,0,Beta\r\n");
        // The configuration is built here, not as a plain member, because the file must exist
        // before it is read.
        Config = std::make_unique<TGalaxyConfig>(AppDir + "Orvandel.CFG");
    }
    // What the recording plug-in the host loaded has seen.
    TRecordedCalls& Recorded() { return RecordedCalls(Dir); }
    // A map with planets, races and texts read into Doc.
    static void OpenSampleMap(TMapDocument& Doc) {
        TMapImage Image;
        Image.GalaxySize = 300;
        Image.RaceCount = 2;
        Image.RaceLines = {"\"Ann\",\"a\",\"\",\"ALT\",\"ZIP\"",
                           "\"Bob\",\"b\",\"\",\"ALT\",\"ZIP\""};
        Image.GameName = "old game";
        Image.GameFeatures = "+K";
        Image.HomeProduction = "Drive";
        Image.DaughterProduction = "Cargo";
        Image.OtherProduction = "Capital";
        Image.Planets.resize(5);
        // Numbers start at 1 while indexes start at 0, so Planet(2) is the one named "P3". I % 3
        // gives races 0, 1, 2, 0, 1, which stays inside the 0..2 allowed for a map of two races.
        for (int32_t I = 0; I < 5; ++I) {
            Image.Planets[I].Number = I + 1;
            Image.Planets[I].X = 10.5 * I;
            Image.Planets[I].Y = 20.25 * I;
            Image.Planets[I].Race = I % 3;
            SetPlanetName(Image.Planets[I], "P" + std::to_string(I + 1));
        }
        // Image is moved away here, so it must not be used afterwards. The committed map counts as
        // unmodified, which the undo checks rely on.
        Doc.Commit(std::move(Image), nullptr, {"old.map", 1});
    }

    TTempAppDir Dir;
    // Members are initialised in declaration order: Dir gives AppDir, which gives Host its folder.
    // Destruction runs in reverse, so the host goes before the folder holding its library. Keep
    // this order.
    const std::string AppDir = Dir.Path();
    TGeneratorHost Host{AppDir};
    std::unique_ptr<TGalaxyConfig> Config;
    TMapDocument Open;  // the map the user has open
    TMapDocument Fresh; // the document a generation runs into
};

TEST_F(MapGenerationTest, RequestChecks) {
    // The recording plug-in needs strlen(name) planets per race.
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    static const std::string Long(100000, 'x');
    const struct {
        // NaN needs its own row because every ordering comparison with it is false: a bare "Size
        // <= 0" test would let it through.
        double Size;
        int64_t Races;
        // Unsigned, so the row with -1 asks for 4294967295 planets and is refused as above the
        // limit of 100000.
        uint32_t Planets;
        // The name's length sets the minimum: "ab" needs 2 planets per race, so 3 races need 6.
        // Five planets are refused and six pass. An empty name needs none, so even 0 planets pass.
        const char* Name;
        // When false the map is a manual one: size 0 is still refused, but -5 races pass because
        // the race and planet counts are not judged.
        bool Automatic;
        TGenerationCheck Expected;
    } Cases[] = {
        {0, 1, 10, "ab", true, TGenerationCheck::BadSize},
        {-1, 1, 10, "ab", true, TGenerationCheck::BadSize},
        {NaN, 1, 10, "ab", true, TGenerationCheck::BadSize},
        {0, 1, 10, "ab", false, TGenerationCheck::BadSize},
        {100, 0, 10, "ab", true, TGenerationCheck::BadRaces},
        {100, 10001, 100000, "", true, TGenerationCheck::BadRaces},
        {100, 10000, 100000, "", true, TGenerationCheck::Ok},
        {100, 1, 100001, "", true, TGenerationCheck::BadPlanets},
        {100, 1, 100000, "", true, TGenerationCheck::Ok},
        {100, 3, 5, "ab", true, TGenerationCheck::BadPlanets},
        {100, 3, 6, "ab", true, TGenerationCheck::Ok},
        {100, 3, 0, "", true, TGenerationCheck::Ok},
        {100, 3, static_cast<uint32_t>(-1), "", true, TGenerationCheck::BadPlanets},
        // 10,000 races x 100,000 per race overflows 32 bits; the product is 64-bit.
        {100, 10000, 100000, Long.c_str(), true, TGenerationCheck::BadPlanets},
        {100, -5, 0, "", false, TGenerationCheck::Ok},
    };
    Host.Load("Recorder.dll", Open);
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.Size) + " " + std::to_string(Case.Races) + " " +
                     std::to_string(Case.Planets));
        EXPECT_EQ(CheckGenerationRequest(Host, Case.Size, Case.Races, Case.Planets, Case.Name,
                                         Case.Automatic),
                  Case.Expected);
    }
}

TEST_F(MapGenerationTest, WithoutPluginOnlyManualPasses) {
    // With no plug-in to ask, an automatic request fails on its planets, and the text for that
    // result names the missing generator instead of a range.
    EXPECT_EQ(CheckGenerationRequest(Host, 100, 1, 10, "", true), TGenerationCheck::BadPlanets);
    EXPECT_EQ(CheckGenerationRequest(Host, 100, 1, 10, "", false), TGenerationCheck::Ok);
    EXPECT_EQ(GenerationCheckText(Host, TGenerationCheck::BadPlanets, 1, ""),
              "No generator is loaded");
    OpenSampleMap(Open);
    TMapDocument Generated;
    Open.AdoptGenerated(Generated); // modified
    // Taken after the adoption above, so the comparison covers just what GenerateMap does.
    const TStoreCopy Before(Open);
    EXPECT_FALSE(GenerateMap(Fresh, *Config, Host, 100, 1, 10, "First"));
    EXPECT_EQ(Before.FirstDifference(Open), "");
    EXPECT_TRUE(Open.Modified()); // nothing touched
}

TEST_F(MapGenerationTest, CheckTextsAskThePlugin) {
    Host.Load("Recorder.dll", Open);
    EXPECT_EQ(GenerationCheckText(Host, TGenerationCheck::Ok, 3, "ab"), std::nullopt);
    EXPECT_EQ(GenerationCheckText(Host, TGenerationCheck::BadSize, 3, "ab"),
              "Size must be a number above 0");
    EXPECT_EQ(GenerationCheckText(Host, TGenerationCheck::BadRaces, 3, "ab"),
              "Races must be 1 - 10000");
    // The lower bound is worked out from the plug-in's answer: 2 planets for "ab" times 3 races
    // gives 6.
    EXPECT_EQ(GenerationCheckText(Host, TGenerationCheck::BadPlanets, 3, "ab"),
              "Planets must be 6 - 100000 for 3 races");
}

// The request goes into the fresh document, where the plug-in writes; adopting it makes it
// the open map (loaded, modified, no file, no history) and binds the plug-in to it again.
TEST_F(MapGenerationTest, SuccessfulGenerationFillsTheFreshDocument) {
    Host.Load("Recorder.dll", Open);
    OpenSampleMap(Open);
    // A distinctive value, so that reading 1234 through the plug-in's pointer shows that it sees
    // this document's setting.
    Open.SetRetries(1234);
    Fresh.SetRetries(Open.Retries());
    ASSERT_TRUE(GenerateMap(Fresh, *Config, Host, 250.5, 3, 40, "Second"));
    // Compares addresses, not contents: the plug-in must have been handed Fresh's own planet
    // array.
    EXPECT_EQ(Recorded().Planets, Fresh.Planets());
    EXPECT_EQ(*Recorded().Retries, 1234);
    EXPECT_EQ(Fresh.GalaxySize(), 250.5);
    EXPECT_EQ(Fresh.GalaxyHalfSize(), 125.25);
    EXPECT_EQ(Fresh.RaceCount(), 3u);
    EXPECT_EQ(Fresh.PlanetCount(), 40u);
    // The race count is set but no race entries are made, so the list stays empty beside a count
    // of 3.
    EXPECT_EQ(Fresh.RaceList().Count(), 0);
    EXPECT_FALSE(Fresh.Loaded());
    EXPECT_EQ(Config->TemplateName, "Second");
    EXPECT_EQ(Config->Types.Count(), 2);
    EXPECT_EQ(Open.PlanetCount(), 5u); // not yet taken

    AdoptGeneratedMap(Open, Fresh, Host);
    EXPECT_TRUE(Open.Loaded());
    EXPECT_TRUE(Open.Modified());
    EXPECT_EQ(Open.File().Path, "");
    EXPECT_FALSE(Open.History().CanUndo());
    EXPECT_EQ(Open.GalaxySize(), 250.5);
    EXPECT_EQ(Open.RaceCount(), 3u);
    EXPECT_EQ(Open.PlanetCount(), 40u);
    EXPECT_EQ(Open.RaceList().Count(), 0);
    EXPECT_EQ(Open.Retries(), 1234);
    EXPECT_EQ(Host.BoundDocument(), &Open);
    // The pointers must have moved from Fresh to Open. Otherwise the plug-in would go on working
    // on a document that is no longer the map in use.
    EXPECT_EQ(Recorded().Planets, Open.Planets());
    EXPECT_EQ(Recorded().PlanetCount, &Open.Counters().PlanetCount);
}

TEST_F(MapGenerationTest, FailedGenerationKeepsWhatWasPublishedInTheFreshDocument) {
    Host.Load("Recorder.dll", Open);
    // A failure the plug-in reports itself comes back as false, not as an exception. Size and
    // counts were published before it ran, so they remain: size 80, half size 40, 2 races and 9
    // planets.
    EXPECT_FALSE(GenerateMap(Fresh, *Config, Host, 80, 2, 9, "fail"));
    EXPECT_FALSE(Fresh.Loaded());
    EXPECT_FALSE(Fresh.Modified());
    EXPECT_EQ(Fresh.GalaxySize(), 80);
    EXPECT_EQ(Fresh.GalaxyHalfSize(), 40);
    EXPECT_EQ(Fresh.RaceCount(), 2u);
    EXPECT_EQ(Fresh.PlanetCount(), 9u);
    EXPECT_EQ(Fresh.RaceList().Count(), 0);
    EXPECT_EQ(Config->TemplateName, "First"); // not selected
}

// A plug-in that fails, claims too many planets or leaves a map no file can carry, while
// the user has a modified map open: the open document stays as it was, byte for byte, and
// still counts as modified, and the plug-in is bound to it again.
TEST_F(MapGenerationTest, AFailingPluginLeavesTheOpenModifiedMapUntouched) {
    Host.Load("Recorder.dll", Open);
    OpenSampleMap(Open);
    // The rename and the settings change below are two undo steps, taken back in reverse order at
    // the end. Selecting a planet adds no step.
    Open.Apply(MakeRenameStep(2, "Edited"));
    TGameSettings Edit;
    Edit.GameName = "renamed";
    ASSERT_EQ(ApplyGameSettings(Open, Edit).Kind, TRaceClash::None);
    Open.SetSelected(1, true);
    ASSERT_TRUE(Open.Modified());
    const TStoreCopy Before(Open);
    for (const char* Template : {"fail", "overflow", "bad x", "bad name", "bad race count"}) {
        SCOPED_TRACE(Template);
        TMapDocument Run;
        Run.SetRetries(Open.Retries());
        // Starts as true, so the check below passes just on a false return or a
        // std::runtime_error. Any other exception fails the test.
        bool Generated = true;
        try {
            Generated = GenerateMap(Run, *Config, Host, 100, 2, 10, Template);
        } catch (const std::runtime_error&) {
            Generated = false;
        }
        EXPECT_FALSE(Generated);
        // The generation left the plug-in bound to Run, which is destroyed at the end of this
        // pass. Binding Open first keeps its pointers from dangling.
        Host.Bind(Open);
        EXPECT_EQ(Before.FirstDifference(Open), "");
        EXPECT_TRUE(Open.Modified());
        EXPECT_EQ(Open.GameName(), "renamed");
        EXPECT_EQ(Recorded().Planets, Open.Planets());
    }
    EXPECT_EQ(PlanetName(Open.Planet(2)), "Edited");
    // Undo still leads back to the map as it was read.
    ASSERT_TRUE(Open.Undo());
    // The first undo takes back the settings, the second the rename. Being back at the map as
    // read, the document no longer counts as modified.
    EXPECT_EQ(Open.GameName(), "old game");
    ASSERT_TRUE(Open.Undo());
    EXPECT_EQ(PlanetName(Open.Planet(2)), "P3");
    EXPECT_FALSE(Open.Modified());
}

// A plug-in that reports success with values no map file can carry: the map is refused with
// the first bad planet and field, and the fresh document keeps no half-valid map.
TEST_F(MapGenerationTest, WhatThePluginLeftIsChecked) {
    // Ranges in the texts follow the request and the template: size 100 gives 0..100, two races
    // give 0..2, and a template with one item gives types 0..0.
    const std::pair<const char*, const char*> Cases[] = {
        {"bad x", "planet 0 (record 2): X NAN is no finite number"},
        {"bad y", "planet 0 (record 1): Y -1 outside the galaxy 0..100"},
        {"bad name", "planet 0 (record 1): name holds a control character at position 2"},
        {"bad size", "galaxy size NAN is no number above 0"},
        {"bad race count", "race count 4294967295 above 10000"},
        {"bad race", "planet 0 (record 3): race 3 outside 0..2"},
        {"bad type", "planet 0 (record 0): type 99 outside the template's 0..0"},
        {"bad name length", "planet 0 (record 0): name length 200 above 40"},
    };
    Host.Load("Recorder.dll", Open);
    for (const auto& [Template, Problem] : Cases) {
        SCOPED_TRACE(Template);
        TMapDocument Run;
        // Each pass rewrites the file with a single section named after the case and reads it
        // again, so the type range is the same for every row.
        Dir.WriteFile("Orvandel.CFG", std::string("[") + Template + "]\r\nItem0=H,1,1,0,Home\r\n");
        Config = std::make_unique<TGalaxyConfig>(AppDir + "Orvandel.CFG");
        try {
            GenerateMap(Run, *Config, Host, 100, 2, 10, Template);
            // Returning at all is a failure here, whatever the result: a map that cannot be kept
            // must be reported by an exception.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& Error) {
            EXPECT_EQ(Error.what(), "The generator Recorder.dll left a map that cannot be kept: " +
                                        std::string(Problem));
        }
        EXPECT_EQ(Run.PlanetCount(), 0u);
        EXPECT_EQ(Run.RaceCount(), 0u);
        EXPECT_FALSE(Run.Modified());
        EXPECT_FALSE(Run.Loaded());
        // Counts are cleared, but the size is the requested 100, even for "bad size", where the
        // plug-in left NAN.
        EXPECT_EQ(Run.GalaxySize(), 100);
    }
    // The same loaded plug-in can still generate a map after the refusals.
    ASSERT_TRUE(GenerateMap(Fresh, *Config, Host, 100, 2, 10, "ok"));
    AdoptGeneratedMap(Open, Fresh, Host);
    EXPECT_TRUE(Open.Modified());
}

TEST_F(MapGenerationTest, ManualMapIsEmptyAndModifiedOnceAdopted) {
    OpenSampleMap(Open);
    // A manual map involves neither plug-in nor template, so the selected template is still
    // "First" at the end.
    SetUpManualMap(Fresh, 500);
    EXPECT_EQ(Fresh.PlanetCount(), 0u);
    EXPECT_EQ(Fresh.RaceCount(), 0u);
    EXPECT_EQ(Fresh.GalaxySize(), 500);
    EXPECT_EQ(Fresh.GalaxyHalfSize(), 250);
    EXPECT_FALSE(Fresh.Loaded());
    EXPECT_EQ(Open.PlanetCount(), 5u);

    AdoptGeneratedMap(Open, Fresh, Host); // no plug-in: nothing to bind
    EXPECT_EQ(Open.PlanetCount(), 0u);
    EXPECT_EQ(Open.RaceCount(), 0u);
    EXPECT_EQ(Open.GalaxySize(), 500);
    EXPECT_EQ(Open.GalaxyHalfSize(), 250);
    EXPECT_EQ(Open.RaceList().Count(), 0);
    EXPECT_TRUE(Open.Loaded());
    EXPECT_TRUE(Open.Modified());
    EXPECT_EQ(Config->TemplateName, "First");
}

TEST_F(MapGenerationTest, NewGameDefaultsComeFromTheDefinitions) {
    Dir.WriteFile("Define.lst", "[GameParams]\r\nDefault=ABC\r\n[Production]\r\nDefaultHW=Drive\r\n"
                                "DefaultDW=Weapons\r\n");
    // Must come after Define.lst is written, since the settings are read from that folder.
    const TSettings Settings(AppDir);
    OpenSampleMap(Open);
    SetUpManualMap(Fresh, 100);
    // Fills the new document alone. Open keeps "old game" until the adoption carries the texts
    // over with the map.
    ApplyNewGameDefaults(Fresh, Settings);
    EXPECT_EQ(Fresh.GameName(), "game");
    EXPECT_EQ(Fresh.Texts().GameFeatures, "ABC");
    EXPECT_EQ(Fresh.Texts().HomeProduction, "Drive");
    EXPECT_EQ(Fresh.Texts().DaughterProduction, "Weapons");
    EXPECT_EQ(Fresh.Texts().OtherProduction, ""); // absent key
    EXPECT_EQ(Open.GameName(), "old game");
    AdoptGeneratedMap(Open, Fresh, Host);
    EXPECT_EQ(Open.GameName(), "game");
    EXPECT_EQ(Open.Texts().HomeProduction, "Drive");
}

} // namespace
