// The real Internal.dll, loaded through the host from a temporary working folder holding
// the shipped template file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GenerationTestSupport.h"
#include "MapFairness.h"
#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/rules/GalaxyConfig.h"
#include "core/settings/Settings.h"

namespace {

// What the template file allows for one planet type. The position in the vector from TypesOf is
// the PType value: 0 is the home world, 1 the daughter world, and free planets start at 2. Count
// weighs a free type against the others.
struct TTypeRanges {
    TValueRange Size, Res;
    int Count;
};

// A High of 0 stands for a single value: Low 5 and High 0 accept only 5. The min and max let a
// range be written backwards, so Low 10 and High 2 accept 2 to 10.
bool InRange(double Value, const TValueRange& Range) {
    const double High = Range.High == 0 ? Range.Low : Range.High;
    return Value >= std::min(Range.Low, High) && Value <= std::max(Range.Low, High);
}

class InternalPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir.AddPlugin(INTERNAL_PLUGIN, "Internal.dll");
        std::filesystem::copy_file(TEMPLATE_FILE, AppDir + "Orvandel.CFG");
        SetProgressSink(&Sink);
        // The library must already lie in DLLs here, and the sink is set first so that anything
        // reported during the load has somewhere to go.
        Host.Load("Internal.dll", Doc);
    }
    // Sink dies with the fixture, so the global pointer to it has to be cleared before that.
    void TearDown() override { SetProgressSink(nullptr); }

    bool Run(const std::string& Template, double Size, uint32_t Races, uint32_t Count) {
        return GenerateInto(Host, Doc, Template, Size, Races, Count);
    }
    bool Add(const std::string& Template, int32_t Mode, int32_t Type, double X, double Y) {
        return AddPlanetInto(Host, Doc, Template, Mode, Type, X, Y);
    }
    void* Symbol(const char* Name) const { return LoadedSymbol(Dir.DllPath("Internal.dll"), Name); }

    // Reads the same file as the plug-in, but with the reader linked into the test, so the
    // expectations do not depend on the plug-in's answers. SelectType changes the current ranges
    // in Config, which is why they are copied out before the next type is selected.
    std::vector<TTypeRanges> TypesOf(const std::string& Template, int& HW, int& DW) {
        TGalaxyConfig Config(AppDir + "Orvandel.CFG");
        Config.SelectTemplate(Template);
        HW = Config.HWCount;
        DW = Config.DWCount;
        std::vector<TTypeRanges> Types;
        for (int I = 0; I < Config.Types.Count(); ++I) {
            Config.SelectType(I);
            Types.push_back({Config.SizeRange, Config.ResRange, Config.TypeCount});
        }
        return Types;
    }

    // Every promise of the generator about the map now in the store.
    void ExpectValidMap(const std::string& Template, double Size, uint32_t Races, uint32_t Count) {
        // A failed ASSERT ends only this helper; the calling test goes on with its own checks.
        int HW = 0, DW = 0;
        const std::vector<TTypeRanges> Types = TypesOf(Template, HW, DW);
        ASSERT_EQ(PlanetCount, Count);
        ASSERT_EQ(RaceCount, Races);
        // Halving a double is exact in this range, so the comparison needs no tolerance.
        EXPECT_EQ(GalaxyHalfSize, Size / 2);
        std::set<std::string> Names;
        // One entry more than there are races, so that race numbers from 1 index directly; entry 0
        // stays unused.
        std::vector<int> Homes(Races + 1, 0), Daughters(Races + 1, 0);
        std::map<int, int> FreeByType;
        for (uint32_t I = 0; I < Count; ++I) {
            const TPlanetRecord& P = Planets[I];
            SCOPED_TRACE("planet " + std::to_string(I));
            ASSERT_EQ(+P.Number, static_cast<int32_t>(I + 1));
            ASSERT_TRUE(P.Race >= 0 && P.Race <= static_cast<int32_t>(Races));
            // This has to hold before the range checks below, which index Types by PType.
            ASSERT_TRUE(P.PType >= 0 && P.PType < static_cast<int32_t>(Types.size()));
            // The upper edge is excluded because distances wrap round the galaxy: X equal to Size
            // would be the same place as X equal to 0.
            ASSERT_TRUE(P.X >= 0 && P.X < Size && P.Y >= 0 && P.Y < Size);
            ASSERT_TRUE(InRange(P.Size, Types[P.PType].Size));
            ASSERT_TRUE(InRange(P.Res, Types[P.PType].Res));
            ASSERT_TRUE(P.Pop >= 0 && P.Pop <= P.Size && P.Ind >= 0 && P.Ind <= P.Pop);
            ASSERT_TRUE(P.Col >= 0 && P.Cap >= 0 && P.Mat >= 0);
            const std::string Name = PlanetName(P);
            ASSERT_TRUE(!Name.empty() && Name.size() <= 40 && Name.find(' ') == std::string::npos);
            ASSERT_TRUE(Names.insert(Name).second) << Name;
            // Race 0 marks a free planet. Owned planets may only be of type 0 or 1 and free ones
            // only of type 2 or above, so the two groups never share a type.
            if (P.Race != 0) {
                ASSERT_LE(+P.PType, 1);
                ++(P.PType == 0 ? Homes : Daughters)[P.Race];
            } else {
                ASSERT_GE(+P.PType, 2);
                ++FreeByType[+P.PType];
            }
        }
        // The documented minimum separation: 0.3 x the mean spacing.
        const double Separation = 0.3 * Size / std::sqrt(static_cast<double>(Count));
        // For size 100 and 3 planets the limit is 0.3 x 100 / 1.732, about 17.3. The factor just
        // below 1 absorbs rounding in the measured distance.
        EXPECT_GE(MeasureFairness(Planets, Count, Races, Size).MinSeparation,
                  Separation * 0.999999);
        for (uint32_t R = 1; R <= Races; ++R) {
            ASSERT_EQ(Homes[R], HW) << "race " << R;
            ASSERT_EQ(Daughters[R], DW) << "race " << R;
        }
        // Free types in the template's proportions.
        const uint32_t Free = Count - Races * (HW + DW);
        double Weight = 0;
        for (size_t T = 2; T < Types.size(); ++T)
            Weight += Types[T].Count;
        // Small samples stray too far from the proportions to judge. Standard with 1000 races and
        // 10000 planets leaves 10000 - 1000 x 3 = 7000 free ones, and each type may then miss its
        // share by 140.
        if (Free >= 1000) {
            for (size_t T = 2; T < Types.size(); ++T) {
                EXPECT_NEAR(FreeByType[static_cast<int>(T)], Free * Types[T].Count / Weight,
                            0.02 * Free)
                    << "type " << T;
            }
        }
    }

    // A copy of the raw records in use, so it outlives the next Run, which writes over the table.
    std::vector<unsigned char> Snapshot() const {
        const auto* Bytes = reinterpret_cast<const unsigned char*>(Planets);
        return {Bytes, Bytes + sizeof(TPlanetRecord) * PlanetCount};
    }

    // Members are initialised in this order and lean on it: AppDir needs Dir, Host needs AppDir,
    // and the pointer and references below need Doc.
    TTempAppDir Dir;
    const std::string AppDir = Dir.Path();
    TGeneratorHost Host{AppDir};
    TMapDocument Doc;
    // The document's table and counters as the plug-in writes them (their addresses never move).
    const TPlanetRecord* const Planets = Doc.Planets();
    // These are references, so after each Run or Add they show the new values without being read
    // again.
    const uint32_t& PlanetCount = Doc.Counters().PlanetCount;
    const uint32_t& RaceCount = Doc.Counters().RaceCount;
    const double& GalaxyHalfSize = Doc.Counters().GalaxyHalfSize;
    TRecordingSink Sink;
};

struct TMapCase {
    const char* Template;
    double Size;
    uint32_t Races;
    uint32_t Planets;
};
// Shown in the test's name: "Standard, size 100, 1 races, 3 planets".
void PrintTo(const TMapCase& Case, std::ostream* Out) {
    *Out << Case.Template << ", size " << Case.Size << ", " << Case.Races << " races, "
         << Case.Planets << " planets";
}

class InternalMapTest : public InternalPluginTest,
                        public ::testing::WithParamInterface<TMapCase> {};

// Checks first what holds for every map, then the fairness figures, which compare races and so
// need at least two. The figures are printed before they are checked, so a failing case shows all
// of them.
TEST_P(InternalMapTest, GeneratesAValidFairMap) {
    const TMapCase& Case = GetParam();
    ASSERT_TRUE(Run(Case.Template, Case.Size, Case.Races, Case.Planets));
    ExpectValidMap(Case.Template, Case.Size, Case.Races, Case.Planets);
    if (Case.Races >= 2) {
        const TMapFairness F = MeasureFairness(Planets, PlanetCount, Case.Races, Case.Size);
        std::printf("[ figures  ] %s %g/%u/%u: spread %.3f, hexagonal order %.3f, nearest rival "
                    "CV %.3f, vicinity %.1f per race, CV count %.3f resources %.3f; territory "
                    "spans %g planets, resources %.3f; separation %.3f of the mean spacing\n",
                    Case.Template, Case.Size, Case.Races, Case.Planets, F.SpreadRatio,
                    F.HexagonalOrder, F.NearestRivalVariation, F.ExpectedPerRace, F.CountVariation,
                    F.ResourceVariation, F.TerritoryCountSpan, F.TerritoryResourceSpan,
                    F.MinSeparation / (Case.Size / std::sqrt(static_cast<double>(Case.Planets))));
        // The regular layout's lattice against the natural layout's blue noise.
        if (std::string(Case.Template) == "Natural" && Case.Races >= 20) {
            // A natural layout must space the home worlds well and yet not fall into a lattice,
            // hence a lower limit on the spread and an upper one on the hexagonal order.
            EXPECT_GE(F.SpreadRatio, 0.75);
            EXPECT_LE(F.HexagonalOrder, 0.3);
            EXPECT_LE(F.NearestRivalVariation, 0.1);
        } else if (std::string(Case.Template) == "Natural") {
            EXPECT_GE(F.SpreadRatio, 0.75);
        } else if (Case.Races >= 20) {
            // With fewer than 20 races nothing is asked of the regular layout's spread, and its
            // hexagonal order is only judged from 60 races on.
            EXPECT_GE(F.SpreadRatio, 0.9);
            if (Case.Races >= 60) {
                EXPECT_GE(F.HexagonalOrder, 0.9);
            }
        }
        // With few planets per race a single one weighs too much for a 3% limit: one more or less
        // among four is already 25%.
        if (F.ExpectedPerRace >= 5) {
            EXPECT_LE(F.CountVariation, 0.03);
            EXPECT_LE(F.ResourceVariation, 0.03);
        }
        // Every territory as rich as the next, and no planet where rounding its coordinates
        // to the 15 digits of the map files could move it into another territory.
        EXPECT_LE(F.TerritoryCountSpan, 1);
        const auto Free = std::count_if(Planets, Planets + PlanetCount,
                                        [](const TPlanetRecord& P) { return P.Race == 0; });
        // Standard with 25 races and 250 planets has 250 - 75 = 175 free ones, at least 5 x 25 =
        // 125, so it is checked. With 3 races and 9 planets none are free and the check is
        // skipped.
        if (Free >= 5 * static_cast<long>(Case.Races)) { // a few planets each to even out
            EXPECT_LE(F.TerritoryResourceSpan, 0.05);
        }
        EXPECT_GE(F.TerritoryBorderGap, 1e-6 * Case.Size * 0.999);
    }
}

// The cases with 10000 races and 100000 planets sit at both limits of the table. Zero races makes
// every planet free, while 3 planets for one Standard race, or 9 for three, leave no free planet
// at all.
INSTANTIATE_TEST_SUITE_P(
    Templates, InternalMapTest,
    ::testing::Values(TMapCase{"Standard", 100, 1, 3}, TMapCase{"Standard", 1000, 1, 500},
                      TMapCase{"Standard", 500, 7, 700}, TMapCase{"Standard", 300, 20, 400},
                      TMapCase{"Frontier", 800, 21, 2000}, TMapCase{"Standard", 2000, 31, 600},
                      TMapCase{"Frontier Tournament", 5000, 500, 20000},
                      TMapCase{"Standard", 1000, 25, 250}, TMapCase{"Standard", 6000, 1000, 10000},
                      TMapCase{"Frontier", 1000, 25, 250}, TMapCase{"Frontier", 6000, 1000, 10000},
                      TMapCase{"Standard", 20000, 10000, 100000},
                      TMapCase{"Frontier", 20000, 10000, 100000}, TMapCase{"Standard", 50, 0, 200},
                      TMapCase{"Standard", 10, 3, 9}, TMapCase{"Standard", 1500, 60, 600},
                      TMapCase{"Natural", 1000, 25, 250}, TMapCase{"Natural", 1500, 60, 600},
                      TMapCase{"Natural", 6000, 1000, 10000}, TMapCase{"Natural", 500, 7, 700},
                      TMapCase{"Natural", 10, 3, 9}));

TEST_F(InternalPluginTest, DrawsEveryTerritoryItsOwnLayout) {
    // A layout copied from territory to territory repeats the offsets of its planets from
    // their first home world.
    ASSERT_TRUE(Run("Standard", 1000, 25, 250));
    std::vector<const TPlanetRecord*> Homes;
    for (uint32_t I = 0; I < PlanetCount; ++I)
        if (Planets[I].Race != 0 && Planets[I].PType == 0)
            Homes.push_back(&Planets[I]);
    ASSERT_EQ(Homes.size(), 25u);
    std::set<std::pair<long, long>> Offsets;
    for (uint32_t I = 0; I < PlanetCount; ++I) {
        if (Planets[I].Race != 0)
            continue;
        // The nearest home world is sought across the galaxy's edges too, since a territory may
        // reach over them.
        const TPlanetRecord* Home =
            *std::min_element(Homes.begin(), Homes.end(), [&](auto A, auto B) {
                return WrappedDistance2(Planets[I], A->X, A->Y, 1000) <
                       WrappedDistance2(Planets[I], B->X, B->Y, 1000);
            });
        // The remainder folds a difference over the edge back: a planet at 5 with its home at 995
        // gives -990, which becomes 10. Times ten and rounded, offsets count as equal when they
        // agree to a tenth of a unit.
        auto Offset = [](double D) { return std::lround(std::remainder(D, 1000.0) * 10); };
        EXPECT_TRUE(Offsets.insert({Offset(Planets[I].X - Home->X), Offset(Planets[I].Y - Home->Y)})
                        .second);
    }
    // 250 planets less three start planets for each of 25 races leave 175 free ones, each with an
    // offset of its own.
    EXPECT_EQ(Offsets.size(), 175u);
}

TEST_F(InternalPluginTest, GeneratesWhereTheRangesCannotEvenOutTerritories) {
    // Single resource values and 5.5 free planets per race: the territories cannot hold the
    // same resources, yet the counts stay even and the map comes as before.
    Dir.WriteFile("Orvandel.CFG", "[Fixed]\r\nHW=1\r\nDW=2\r\nItem0=HW,1000,10,0,Home\r\n"
                                  "Item1=DW,500,10,0,Daughter\r\nItem2=AA,100,5,1,Five\r\n"
                                  "Item3=BB,100,7,1,Seven\r\n");
    ASSERT_TRUE(Run("Fixed", 1000, 20, 170));
    ExpectValidMap("Fixed", 1000, 20, 170);
    const TMapFairness F = MeasureFairness(Planets, PlanetCount, 20, 1000);
    // The 20 races take 60 planets and leave 110, which do not divide evenly: five or six each is
    // the best possible, so the span cannot be 0.
    EXPECT_EQ(F.TerritoryCountSpan, 1);
    EXPECT_GE(F.TerritoryBorderGap, 1e-6 * 1000 * 0.999);
}

TEST_F(InternalPluginTest, LayoutIsRegularNaturalOrNoGeneration) {
    // A correction inherits its parent's layout; the names are read without regard to case.
    Dir.WriteFile("Orvandel.CFG",
                  "[Base]\r\nLayout=natural\r\nItem0=HW,1000,10,0,Home\r\n"
                  "Item1=DW,500,10,0,Daughter\r\nItem2=A,100,5,1,A\r\n"
                  "[Child]\r\nMode=CORRECTION\r\nParent=Base\r\n"
                  "[Regular]\r\nMode=CORRECTION\r\nParent=Base\r\nLayout=REGULAR\r\n"
                  "[Odd]\r\nMode=CORRECTION\r\nParent=Base\r\nLayout=Spiral\r\n");
    // Size, races and planets are the same in all three runs, so only the layout can account for
    // the different order.
    ASSERT_TRUE(Run("Child", 1500, 60, 600));
    EXPECT_LE(MeasureFairness(Planets, PlanetCount, 60, 1500).HexagonalOrder, 0.3);
    ASSERT_TRUE(Run("Regular", 1500, 60, 600));
    EXPECT_GE(MeasureFairness(Planets, PlanetCount, 60, 1500).HexagonalOrder, 0.9);
    // An unknown layout name refuses the generation instead of falling back to the parent's
    // natural layout.
    EXPECT_FALSE(Run("Odd", 1500, 60, 600));
}

TEST_F(InternalPluginTest, StartPlanetsIsHomeAndDaughterWorlds) {
    EXPECT_EQ(Host.StartPlanets("Standard"), 3u);
    EXPECT_EQ(Host.StartPlanets("Frontier"), 4u);
    EXPECT_EQ(Host.StartPlanets("Frontier Tournament"), 4u);
    EXPECT_EQ(Host.StartPlanets("No such template"), 0u);

    // The plug-in has already answered from the shipped file, so the answers below also show that
    // it reads the file again after a change.
    Dir.WriteFile("Orvandel.CFG", "[Huge]\r\nHW=2147483647\r\nDW=2147483647\r\n"
                                  "[Negative]\r\nHW=-4\r\nDW=5\r\n");
    // The sum is 4294967294, which fits an unsigned 32-bit number but would overflow a signed one.
    EXPECT_EQ(Host.StartPlanets("Huge"), 4294967294u);
    // A negative count is taken as zero, so the result is 0 + 5 and not -4 + 5 = 1.
    EXPECT_EQ(Host.StartPlanets("Negative"), 5u);
}

TEST_F(InternalPluginTest, DescribesItselfInOneLine) {
    const auto Unit = reinterpret_cast<const char* (*)()>(Symbol("GeneratorUnit"));
    ASSERT_NE(Unit, nullptr);
    const std::string Text = Unit();
    EXPECT_FALSE(Text.empty());
    EXPECT_EQ(Text.find_first_of("\r\n"), std::string::npos);
}

TEST_F(InternalPluginTest, KeepsTheCompiledInTemplateReaderPrivate) {
    // An exported copy could be bound in place of the program's own, or the other way round.
    EXPECT_EQ(Symbol("_ZN13TGalaxyConfig14SelectTemplateERKNSt7__cxx1112basic_"
                     "stringIcSt11char_traitsIcESaIcEEE"),
              nullptr);
    // A lookup also gives null when the library is not loaded; finding Generate shows that the
    // null above means a hidden symbol.
    EXPECT_NE(Symbol("Generate"), nullptr);
}

TEST_F(InternalPluginTest, UnloadsForReal) {
    // A library that stays mapped would keep its state across a reload.
    ASSERT_TRUE(LibraryIsMapped(Dir.DllPath("Internal.dll")));
    // Closing the last handle does not by itself guarantee unmapping: a library with GNU unique
    // symbols, for instance, stays resident. That is why the mapping is checked and not just the
    // host's state.
    Host.Unload();
    EXPECT_FALSE(LibraryIsMapped(Dir.DllPath("Internal.dll")));
}

TEST_F(InternalPluginTest, SeedRepeatsTheGalaxyByteForByte) {
    ASSERT_TRUE(Run("Frontier Tournament", 3000, 50, 4000));
    const auto First = Snapshot();
    // The comparison covers whole records, so a field the generator left unwritten could give it
    // away.
    FillPlanets(Doc, 4000, 0xAB); // stale bytes must not show
    ASSERT_TRUE(Run("Frontier Tournament", 3000, 50, 4000));
    EXPECT_TRUE(First == Snapshot());
    ASSERT_TRUE(Run("Frontier", 3000, 50, 4000)); // no seed
    const auto Third = Snapshot();
    ASSERT_TRUE(Run("Frontier", 3000, 50, 4000));
    EXPECT_FALSE(Third == Snapshot());
}

TEST_F(InternalPluginTest, RefusesRequestsItCannotMeet) {
    // Each case breaks one limit and keeps clear of the others. Standard needs 3 planets per race,
    // so 10 races need 30 and 29 is one short. The 10001 races would need only 30003 of their
    // 100000 planets, so it is the number of races that is refused.
    const TMapCase Cases[] = {
        {"No such template", 1000, 10, 100},  // unknown template
        {"Standard", 1000, 10, 29},           // fewer planets than 10 races need
        {"Standard", 1000, 10, 100001},       // more than the table
        {"Standard", 1000000, 10001, 100000}, // too many races
        {"Standard", 0, 10, 100},             // no galaxy
        {"Standard", 1, 1000, 100000},        // planets would sit on top of each other
    };
    for (size_t I = 0; I < std::size(Cases); ++I) {
        const TMapCase& Case = Cases[I];
        SCOPED_TRACE(std::to_string(I));
        EXPECT_FALSE(Run(Case.Template, Case.Size, Case.Races, Case.Planets));
        // A refusal must still leave counters that fit the table, because readers of the map loop
        // up to PlanetCount.
        EXPECT_LE(PlanetCount, MaxPlanets);
        EXPECT_LE(RaceCount, MaxRaces);
    }
}

TEST_F(InternalPluginTest, RefusesTemplatesWithoutFreePlanetTypes) {
    Dir.WriteFile("Orvandel.CFG", "[One]\r\nItem0=HW,1,1,0,Home\r\n"
                                  "[Two]\r\nItem0=HW,1,1,0,Home\r\nItem1=DW,1,1,0,Daughter\r\n");
    // Neither template sets HW or DW, and the defaults add up to three planets per race. So
    // nothing is free here, and what One lacks compared with Two is the daughter type.
    EXPECT_FALSE(Run("One", 100, 1, 3));
    EXPECT_FALSE(Run("Two", 100, 2, 7)); // one free planet, no type for it
    EXPECT_TRUE(Run("Two", 100, 2, 6));  // races only
}

TEST_F(InternalPluginTest, ReportsProgressSparingly) {
    // Drops whatever the load in SetUp may have reported, so that "show" has to come first.
    Sink.Events.clear();
    ASSERT_TRUE(Run("Standard", 20000, 10000, 100000));
    ASSERT_GE(Sink.Events.size(), 4u);
    EXPECT_EQ(Sink.Events.front(), "show");
    EXPECT_EQ(Sink.Events.back(), "close");
    // For 100000 planets this rules out a report per planet; the scale of 100 steps leaves room
    // for the texts and a few extra calls.
    EXPECT_LE(Sink.Events.size(), 300u);
    EXPECT_NE(std::find(Sink.Events.begin(), Sink.Events.end(), "max:100"), Sink.Events.end());
}

// Mode 0 makes an empty planet, mode 1 one of the given type, and mode 2 picks a free type itself
// and pays no heed to the given one. The cases run on one growing map, so each also has the
// planets of the earlier ones to avoid.
TEST_F(InternalPluginTest, AddPlanetsModes) {
    ASSERT_TRUE(Run("Standard", 1000, 5, 100));
    ChangePlanet(Doc, 10, [](TPlanetRecord& P) { P.Number = 500; }); // numbers may have gaps
    int HW = 0, DW = 0;
    const auto Types = TypesOf("Standard", HW, DW);
    const struct { int32_t Mode, Type; } Cases[] = {{0, 0}, {1, 3}, {1, 5}, {2, 0}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.Mode) + "/" + std::to_string(Case.Type));
        const uint32_t Before = PlanetCount;
        // The new number follows the largest one, not the count: with 100 planets and one of them
        // numbered 500, the first addition gets 501. The value is copied out before Add changes
        // the table.
        const int32_t Largest = std::max_element(Planets, Planets + Before, [](auto& A, auto& B) {
                                    return A.Number < B.Number;
                                })->Number;
        ASSERT_TRUE(Add("Standard", Case.Mode, Case.Type, 12.5, 700.25));
        ASSERT_EQ(PlanetCount, Before + 1);
        const TPlanetRecord& P = Planets[Before];
        EXPECT_EQ(+P.Number, Largest + 1);
        EXPECT_EQ(+P.X, 12.5);
        EXPECT_EQ(+P.Y, 700.25);
        EXPECT_EQ(+P.Race, 0);
        EXPECT_EQ(+P.Pop, 0);
        EXPECT_EQ(+P.Ind, 0);
        for (uint32_t I = 0; I < Before; ++I)
            ASSERT_NE(PlanetName(Planets[I]), PlanetName(P));
        if (Case.Mode == 0) {
            EXPECT_EQ(+P.PType, Case.Type);
            EXPECT_EQ(+P.Size, 0);
            EXPECT_EQ(+P.Res, 0);
        } else {
            if (Case.Mode == 1)
                EXPECT_EQ(+P.PType, Case.Type);
            else
                EXPECT_GE(+P.PType, 2); // home and daughter types weigh 0
            EXPECT_TRUE(InRange(P.Size, Types[P.PType].Size));
            EXPECT_TRUE(InRange(P.Res, Types[P.PType].Res));
        }
    }
}

TEST_F(InternalPluginTest, AddPlanetsKeepsNamesUnique) {
    ASSERT_TRUE(Run("Standard", 1000, 1, 10));
    // Ten planets make the next number 11, whose usual name would be P11. Planting that name on
    // another planet forces a different one.
    ChangePlanet(Doc, 3, [](TPlanetRecord& P) { SetPlanetName(P, "P11"); }); // the next one's name
    ASSERT_TRUE(Add("Standard", 2, 0, 1, 1));
    EXPECT_EQ(+Planets[10].Number, 11);
    EXPECT_NE(PlanetName(Planets[10]), "P11");
}

TEST_F(InternalPluginTest, AddPlanetsAfterTheLargestNumberTakesTheLowestFreeOne) {
    ASSERT_TRUE(Run("Standard", 1000, 1, 10));
    // A loaded map may number its planets so.
    ChangePlanet(Doc, 0, [](TPlanetRecord& P) { P.Number = INT32_MAX; });
    // One more than INT32_MAX does not fit the field, so the search starts from the bottom.
    // Numbers 2 to 10 are in use and 1 has just been given up.
    ASSERT_TRUE(Add("Standard", 0, 0, 1, 1));
    EXPECT_EQ(+Planets[10].Number, 1);          // the former number 1 is now INT32_MAX
    EXPECT_EQ(PlanetName(Planets[10]), "P1_2"); // "P1" is still taken
}

TEST_F(InternalPluginTest, AddPlanetsRefusesUnknownTypesAndAFullTable) {
    ASSERT_TRUE(Run("Standard", 1000, 1, 10));
    // The three refusals are a type the template does not have, a template the file does not have,
    // and a mode that does not exist.
    EXPECT_FALSE(Add("Standard", 1, 99, 1, 1));
    EXPECT_FALSE(Add("No such template", 1, 2, 1, 1));
    EXPECT_FALSE(Add("Standard", 7, 2, 1, 1));
    EXPECT_EQ(PlanetCount, 10u);
    EXPECT_TRUE(Add("No such template", 0, 0, 1, 1)); // empty always works
    // The plug-in itself refuses a full table, not only the host.
    FillPlanets(Doc, MaxPlanets, 0);
    // The call below goes round the host, which otherwise binds the document itself, so the
    // plug-in must be given Doc's addresses here.
    Host.Bind(Doc);
    const auto AddPlanets = reinterpret_cast<TAddPlanetsProc>(Symbol("AddPlanets"));
    ASSERT_NE(AddPlanets, nullptr);
    // Only the low byte of the result carries the boolean, as the host reads it; the upper bytes
    // may hold anything.
    EXPECT_EQ(AddPlanets("Standard", 0, 0, 1, 1) & 0xFF, 0);
    EXPECT_EQ(PlanetCount, MaxPlanets);
}

} // namespace
