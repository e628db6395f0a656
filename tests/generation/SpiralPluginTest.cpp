// Spiral.dll, loaded through the host from a temporary working folder holding the shipped
// template file: its fairness, where its types lie, its own template reader.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileBytes.h"
#include "GenerationTestSupport.h"
#include "MapFairness.h"
#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"

namespace {

class SpiralPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir.AddPlugin(SPIRAL_PLUGIN, "Spiral.dll");
        std::filesystem::copy_file(TEMPLATE_FILE, AppDir + "Orvandel.CFG");
        SetProgressSink(&Sink);
        Host.Load("Spiral.dll", Doc);
    }
    void TearDown() override { SetProgressSink(nullptr); }
    bool Run(const std::string& Template, double Size, uint32_t Races, uint32_t Count) {
        return GenerateInto(Host, Doc, Template, Size, Races, Count);
    }
    bool Add(const std::string& Template, int32_t Mode, int32_t Type, double X, double Y) {
        return AddPlanetInto(Host, Doc, Template, Mode, Type, X, Y);
    }
    std::vector<unsigned char> Snapshot() const {
        const auto* Bytes = reinterpret_cast<const unsigned char*>(Planets);
        return {Bytes, Bytes + sizeof(TPlanetRecord) * PlanetCount};
    }

    TTempAppDir Dir;
    const std::string AppDir = Dir.Path();
    TGeneratorHost Host{AppDir};
    TMapDocument Doc;
    // The document's table and counters as the plug-in writes them (their addresses never move).
    const TPlanetRecord* const Planets = Doc.Planets();
    const uint32_t& PlanetCount = Doc.Counters().PlanetCount;
    const uint32_t& RaceCount = Doc.Counters().RaceCount;
    TRecordingSink Sink;
};

double FromCentre(const TPlanetRecord& P, double Size) {
    return std::hypot(P.X - Size / 2, P.Y - Size / 2);
}

// The shape of the shipped spiral: a core of 0.06 of the side, four logarithmic arms with a
// pitch whose tangent is 0.5 winding out of it, a disc of 0.47 of the side.
constexpr double CoreRadius = 0.06, DiscRadius = 0.47, Pitch = 0.5;

// The band of the arms, where arm planets lie: at most 0.04 + 0.15 r of the side across
// from a ridge (r the distance from the centre in sides), outside the core, inside the disc.
bool InArmBand(const TPlanetRecord& P, double Size) {
    const double Dx = P.X / Size - 0.5, Dy = P.Y / Size - 0.5, R = std::hypot(Dx, Dy);
    if (R <= CoreRadius || R > DiscRadius)
        return false;
    const double Turn = std::atan2(Dy, Dx) - std::log(R / CoreRadius) / Pitch;
    const double Quarter = std::numbers::pi / 2;
    const double Off = Turn - Quarter * std::round(Turn / Quarter);
    return R * std::fabs(Off) * Pitch / std::hypot(1.0, Pitch) <= 0.04 + 0.15 * R;
}

struct TSpiralCase {
    double Size;
    uint32_t Races, Planets;
    bool OnArms;
    bool DenseCore = false; // room outside the vicinities reaches into the core
};
void PrintTo(const TSpiralCase& Case, std::ostream* Out) {
    *Out << "size " << Case.Size << ", " << Case.Races << " races, " << Case.Planets << " planets"
         << (Case.OnArms ? ", on the arms" : "") << (Case.DenseCore ? ", dense core" : "");
}

class SpiralMapTest : public SpiralPluginTest, public ::testing::WithParamInterface<TSpiralCase> {};

TEST_P(SpiralMapTest, GeneratesAFairSpiral) {
    const TSpiralCase& Case = GetParam();
    // A fixed seed: at a hundred races the arms now and then cannot carry every race (about
    // one generation in forty), and the plug-in then spreads the home worlds instead.
    std::string Templates = ReadFileBytes(TEMPLATE_FILE);
    const std::size_t Spiral = Templates.find("[Spiral]");
    ASSERT_NE(Spiral, std::string::npos);
    Templates.insert(Templates.find('\n', Spiral) + 1, "Seed=1\r\n");
    Dir.WriteFile("Orvandel.CFG", Templates);
    ASSERT_TRUE(Run("Spiral", Case.Size, Case.Races, Case.Planets));
    ASSERT_EQ(PlanetCount, Case.Planets);
    ASSERT_EQ(RaceCount, Case.Races);
    // Each race: one home world and two daughter worlds of the template's values.
    std::vector<int> Homes(Case.Races + 1, 0), Daughters(Case.Races + 1, 0);
    uint32_t Free = 0, Core = 0, Outside = 0;
    for (uint32_t I = 0; I < PlanetCount; ++I) {
        const TPlanetRecord& P = Planets[I];
        ASSERT_EQ(+P.Number, static_cast<int32_t>(I + 1));
        ASSERT_TRUE(P.X >= 0 && P.X < Case.Size && P.Y >= 0 && P.Y < Case.Size);
        if (P.Race != 0) {
            ASSERT_LE(+P.PType, 1);
            ++(P.PType == 0 ? Homes : Daughters)[P.Race];
            continue;
        }
        ++Free;
        const double R = FromCentre(P, Case.Size) / Case.Size;
        // Core planets in the core, arm planets in the disc, void rocks wherever it is empty.
        ASSERT_GE(+P.PType, 2);
        ASSERT_LE(+P.PType, 4);
        ASSERT_EQ(P.PType == 2, R <= CoreRadius) << "planet " << I << " at " << R;
        if (P.PType == 3) {
            ASSERT_LE(R, DiscRadius);
        }
        Core += R <= CoreRadius;
        Outside += R > DiscRadius;
        const double Low[] = {0.5, 1, 4}, High[] = {6, 10, 20}; // the template's resources
        const double Res = P.Res; // the record is packed: no reference to its fields
        ASSERT_GE(Res, Low[P.PType - 2]);
        ASSERT_LE(Res, High[P.PType - 2]);
    }
    for (uint32_t R = 1; R <= Case.Races; ++R) {
        ASSERT_EQ(Homes[R], 1);
        ASSERT_EQ(Daughters[R], 2);
    }
    // With few enough races every first home world lies on an arm; the void beyond the disc
    // is sparse, and the core dense while the vicinities leave room around it (with a
    // hundred races they cover the disc, and no vicinity of its own reaches the core). (With more
    // races every territory holds as many planets as the next, so the spiral shows in the types
    // alone.)
    if (Case.OnArms) {
        const double CoreArea = std::numbers::pi * CoreRadius * CoreRadius;
        const double OutsideArea = 1 - std::numbers::pi * DiscRadius * DiscRadius;
        if (Case.DenseCore) {
            EXPECT_GE(Core / CoreArea, 3 * Outside / OutsideArea);
            EXPECT_GE(Core / CoreArea, 1.2 * Free);
        }
        EXPECT_LE(Outside / OutsideArea, 0.5 * Free);
        for (uint32_t I = 0; I < PlanetCount; ++I)
            if (Planets[I].Race != 0 && Planets[I].PType == 0) {
                EXPECT_TRUE(InArmBand(Planets[I], Case.Size)) << "race " << Planets[I].Race;
            }
    }

    const TMapFairness F = MeasureFairness(Planets, PlanetCount, Case.Races, Case.Size);
    std::printf("[ figures  ] Spiral %g/%u/%u%s: spread %.3f, hexagonal order %.3f, nearest rival "
                "CV %.3f, vicinity %.1f per race, CV count %.3f resources %.3f; territory spans "
                "%g planets, resources %.3f\n",
                Case.Size, Case.Races, Case.Planets, Case.OnArms ? " on arms" : "", F.SpreadRatio,
                F.HexagonalOrder, F.NearestRivalVariation, F.ExpectedPerRace, F.CountVariation,
                F.ResourceVariation, F.TerritoryCountSpan, F.TerritoryResourceSpan);
    EXPECT_LE(F.CountVariation, 0.02);
    EXPECT_LE(F.ResourceVariation, 0.02);
    EXPECT_LE(F.TerritoryCountSpan, 1);
    EXPECT_LE(F.TerritoryResourceSpan, 0.05);
    if (!Case.OnArms) { // home worlds spread over the galaxy like the natural layout's
        EXPECT_GE(F.SpreadRatio, 0.75);
    }
    EXPECT_GE(F.MinSeparation, 0.3 * Case.Size / std::sqrt(double(Case.Planets)) * 0.999999);
    EXPECT_GE(F.TerritoryBorderGap, 1e-6 * Case.Size * 0.999);
}

INSTANTIATE_TEST_SUITE_P(Races, SpiralMapTest,
                         ::testing::Values(TSpiralCase{1000, 25, 400, true, true},
                                           TSpiralCase{2000, 100, 1600, true},
                                           TSpiralCase{6000, 1000, 16000, false}));

struct TArmsCase {
    double Size;
    uint32_t Races, Planets;
};
void PrintTo(const TArmsCase& Case, std::ostream* Out) {
    *Out << "size " << Case.Size << ", " << Case.Races << " races, " << Case.Planets << " planets";
}

class SpiralArmsTest : public SpiralPluginTest, public ::testing::WithParamInterface<TArmsCase> {};

// Up to a hundred races every first home world lies on an arm, inside the disc, the closest
// two at least half the hexagonal bound apart and every nearest rival about as far; every
// vicinity holds as many planets as the next, and some; the territories are alike.
TEST_P(SpiralArmsTest, PutsEveryHomeWorldOnAnArmFairly) {
    const TArmsCase& Case = GetParam();
    std::string Templates = ReadFileBytes(TEMPLATE_FILE);
    for (int Seed = 1; Seed <= 3; ++Seed)
        Templates += "[Seed" + std::to_string(Seed) + "]\r\nMode=CORRECTION\r\nParent=Spiral\r\n" +
                     "Seed=" + std::to_string(Seed) + "\r\n";
    Dir.WriteFile("Orvandel.CFG", Templates);
    for (int Seed = 1; Seed <= 3; ++Seed) {
        SCOPED_TRACE("seed " + std::to_string(Seed));
        ASSERT_TRUE(Run("Seed" + std::to_string(Seed), Case.Size, Case.Races, Case.Planets));
        std::vector<bool> Seen(Case.Races + 1, false);
        for (uint32_t I = 0; I < PlanetCount; ++I)
            if (Planets[I].Race != 0 && Planets[I].PType == 0 && !Seen[Planets[I].Race]) {
                Seen[Planets[I].Race] = true;
                EXPECT_TRUE(InArmBand(Planets[I], Case.Size))
                    << "race " << Planets[I].Race << " at " << Planets[I].X << ", " << Planets[I].Y;
            }
        const TMapFairness F = MeasureFairness(Planets, PlanetCount, Case.Races, Case.Size);
        std::printf("[ figures  ] Spiral %g/%u/%u seed %d: spread %.3f, nearest rival CV %.3f, "
                    "vicinity at least %g, CV count %.3f resources %.3f; territory spans %g "
                    "planets, resources %.3f\n",
                    Case.Size, Case.Races, Case.Planets, Seed, F.SpreadRatio,
                    F.NearestRivalVariation, F.FewestNear, F.CountVariation, F.ResourceVariation,
                    F.TerritoryCountSpan, F.TerritoryResourceSpan);
        EXPECT_GE(F.SpreadRatio, 0.5);
        EXPECT_LE(F.NearestRivalVariation, 0.1);
        EXPECT_GE(F.FewestNear, 1);
        EXPECT_LE(F.CountVariation, 0.02);
        EXPECT_LE(F.ResourceVariation, 0.02);
        EXPECT_LE(F.TerritoryCountSpan, 1);
        EXPECT_LE(F.TerritoryResourceSpan, 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(Races, SpiralArmsTest,
                         ::testing::Values(TArmsCase{1000, 2, 60}, TArmsCase{1000, 10, 400},
                                           TArmsCase{1000, 20, 400}, TArmsCase{1000, 20, 4000},
                                           TArmsCase{1000, 40, 400}, TArmsCase{2000, 40, 2000},
                                           TArmsCase{2000, 60, 2000}, TArmsCase{2000, 100, 1600}),
                         [](const auto& Info) {
                             return std::to_string(Info.param.Races) + "Races" +
                                    std::to_string(Info.param.Planets) + "Planets";
                         });

TEST_F(SpiralPluginTest, SeedRepeatsTheGalaxyByteForByte) {
    Dir.WriteFile("Orvandel.CFG", "[Seeded]\r\nMode=CORRECTION\r\nParent=Spiral\r\nSeed=7\r\n"
                                  "[Spiral]\r\nHW=1\r\nDW=2\r\nItem0=HW,1000,10,0,Home\r\n"
                                  "Item1=DW,500,10,0,Daughter\r\nItem2=CO,500,1,1,Core\r\n"
                                  "Item3=AR,50,5,1,Arm\r\nItem4=VO,1,10,1,Void\r\n");
    ASSERT_TRUE(Run("Seeded", 2000, 50, 800));
    const auto First = Snapshot();
    FillPlanets(Doc, 800, 0xAB); // stale bytes must not show
    ASSERT_TRUE(Run("Seeded", 2000, 50, 800));
    EXPECT_TRUE(First == Snapshot());
    ASSERT_TRUE(Run("Spiral", 2000, 50, 800)); // no seed
    EXPECT_FALSE(First == Snapshot());
}

TEST_F(SpiralPluginTest, ReadsItsTemplateItself) {
    // Quoted names, a correction of a correction, a type changed and one removed.
    Dir.WriteFile("Orvandel.CFG",
                  "; comment\r\n[Base]\r\nHW = 2\r\nDW=3\r\nItem0=HW,1000,10,0,\"Home world\"\r\n"
                  "Item1=DW,500,10,0,Daughter\r\nItem2=A,1,1,1,A\r\nItem3=B,2,2,1,B\r\n"
                  "[Child]\r\nMode=correction\r\nParent=base\r\nDW=1\r\nItem1=REMOVE,3\r\n"
                  "[Grandchild]\r\nMode=CORRECTION\r\nParent=Child\r\nItem1=CHANGE,2,C,3,3,1,C\r\n"
                  "[Loop]\r\nMode=CORRECTION\r\nParent=Loop\r\n"
                  "[BadHW]\r\nHW=two\r\nItem0=HW,1,1\r\nItem1=DW,1,1\r\nItem2=A,1,1\r\n"
                  "[BadRange]\r\nItem0=HW,1,1\r\nItem1=DW,1,1\r\nItem2=A,1-x,1\r\n"
                  "[BadIndex]\r\nMode=CORRECTION\r\nParent=Base\r\nItem1=REMOVE,9\r\n");
    EXPECT_EQ(Host.StartPlanets("Base"), 5u);
    EXPECT_EQ(Host.StartPlanets("Child"), 3u);
    EXPECT_EQ(Host.StartPlanets("GRANDCHILD"), 3u);
    for (const char* Bad : {"Loop", "BadHW", "BadRange", "BadIndex", "Missing"})
        EXPECT_EQ(Host.StartPlanets(Bad), 0u) << Bad;
    ASSERT_TRUE(Run("Grandchild", 1000, 4, 60));
    for (uint32_t I = 12; I < PlanetCount; ++I) // the free type is C now
        EXPECT_EQ(+Planets[I].Res, 3);
    EXPECT_FALSE(Run("BadRange", 1000, 4, 60));
}

TEST_F(SpiralPluginTest, RefusesATemplateFileTooLargeToRead) {
    std::string Text = "[Spiral]\r\nHW=1\r\nDW=2\r\n";
    Text += std::string(1100000, ';');
    Dir.WriteFile("Orvandel.CFG", Text);
    EXPECT_EQ(Host.StartPlanets("Spiral"), 0u);
}

TEST_F(SpiralPluginTest, RefusesRequestsItCannotMeet) {
    const TSpiralCase Cases[] = {{1000, 10, 29, false},
                                 {1000, 10, 100001, false},
                                 {1000000, 10001, 100000, false},
                                 {0, 10, 100, false},
                                 {1, 1000, 100000, false}};
    for (const TSpiralCase& Case : Cases) {
        EXPECT_FALSE(Run("Spiral", Case.Size, Case.Races, Case.Planets));
        EXPECT_LE(PlanetCount, MaxPlanets);
        EXPECT_LE(RaceCount, MaxRaces);
    }
    EXPECT_TRUE(Run("Spiral", 100, 0, 50)); // no races: free planets only
    EXPECT_TRUE(Run("Spiral", 100, 1, 3));  // one race, nothing else
}

TEST_F(SpiralPluginTest, AddsPlanetsOfTheTypeOfTheirPlace) {
    ASSERT_TRUE(Run("Spiral", 1000, 5, 100));
    ASSERT_TRUE(Add("Spiral", 2, 0, 500, 510)); // in the core
    EXPECT_EQ(+Planets[100].PType, 2);
    ASSERT_TRUE(Add("Spiral", 2, 0, 5, 5)); // a corner: void
    EXPECT_EQ(+Planets[101].PType, 4);
    ASSERT_TRUE(Add("Spiral", 1, 3, 5, 5));
    EXPECT_EQ(+Planets[102].PType, 3);
    EXPECT_FALSE(Add("Spiral", 1, 9, 5, 5));
    ChangePlanet(Doc, 0, [](TPlanetRecord& P) { P.Number = INT32_MAX; });
    ASSERT_TRUE(Add("Spiral", 0, 1, 5, 5));
    EXPECT_EQ(+Planets[103].Number, 1);
    EXPECT_EQ(PlanetName(Planets[103]), "P1_2");
}

TEST_F(SpiralPluginTest, DescribesItselfInOneLine) {
    const auto Unit = reinterpret_cast<const char* (*)()>(
        LoadedSymbol(Dir.DllPath("Spiral.dll"), "GeneratorUnit"));
    ASSERT_NE(Unit, nullptr);
    const std::string Text = Unit();
    EXPECT_NE(Text.find("Spiral"), std::string::npos);
    EXPECT_EQ(Text.find_first_of("\r\n"), std::string::npos);
}

} // namespace
