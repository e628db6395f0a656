// The real Internal.dll, loaded through the host from a temporary working folder holding
// the shipped template file.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GenerationTestSupport.h"
#include "generation/GeneratorHost.h"
#include "map/MapStore.h"
#include "settings/GalaxyConfig.h"
#include "settings/Startup.h"

namespace {

double Wrapped2(const TPlanetRecord& A, double X, double Y, double Size) {
    double Dx = std::fabs(A.X - X), Dy = std::fabs(A.Y - Y);
    Dx = std::min(Dx, Size - Dx);
    Dy = std::min(Dy, Size - Dy);
    return Dx * Dx + Dy * Dy;
}

// Points bucketed by cell on the torus, for neighbour queries within one cell side.
struct TBuckets {
    TBuckets(double Size, double MinCell) : Size(Size) {
        Cells = std::clamp(static_cast<int>(Size / MinCell), 1, 2000);
        Cell = Size / Cells;
        Lists.resize(static_cast<size_t>(Cells) * Cells);
    }
    int CellOf(double V) const { return std::min(static_cast<int>(V / Cell), Cells - 1); }
    void Add(uint32_t Index) {
        Lists[CellOf(Planets[Index].Y) * Cells + CellOf(Planets[Index].X)].push_back(Index);
    }
    template <typename F> void Near(double X, double Y, F Visit) const {
        std::set<int> Seen;
        for (int Dy = -1; Dy <= 1; ++Dy)
            for (int Dx = -1; Dx <= 1; ++Dx) {
                const int C =
                    ((CellOf(Y) + Dy + Cells) % Cells) * Cells + (CellOf(X) + Dx + Cells) % Cells;
                if (Seen.insert(C).second)
                    for (uint32_t I : Lists[C])
                        Visit(I);
            }
    }
    double Size;
    int Cells;
    double Cell;
    std::vector<std::vector<uint32_t>> Lists;
};

struct TTypeRanges {
    TValueRange Size, Res;
    int Count;
};

bool InRange(double Value, const TValueRange& Range) {
    const double High = Range.High == 0 ? Range.Low : Range.High;
    return Value >= std::min(Range.Low, High) && Value <= std::max(Range.Low, High);
}

double CoefficientOfVariation(const std::vector<double>& Values) {
    double Mean = 0, Square = 0;
    for (double V : Values)
        Mean += V;
    Mean /= Values.size();
    for (double V : Values)
        Square += (V - Mean) * (V - Mean);
    return Mean == 0 ? 0 : std::sqrt(Square / Values.size()) / Mean;
}

class InternalPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapStore();
        UnloadGenerator();
        Dir.AddPlugin(INTERNAL_PLUGIN, "Internal.dll");
        std::filesystem::copy_file(TEMPLATE_FILE, Dir.Path() + "Orvandel.CFG");
        AppDir = Dir.Path();
        SetProgressSink(&Sink);
        LoadGenerator("Internal.dll");
    }
    void TearDown() override {
        SetProgressSink(nullptr);
        UnloadGenerator();
        AppDir.clear();
    }

    bool Run(const std::string& Template, double Size, uint32_t Races, uint32_t Count) {
        GalaxySize = Size;
        GalaxyHalfSize = Size / 2;
        RaceCount = Races;
        PlanetCount = Count;
        return CallGenerate(Template);
    }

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
        int HW = 0, DW = 0;
        const std::vector<TTypeRanges> Types = TypesOf(Template, HW, DW);
        ASSERT_EQ(PlanetCount, Count);
        ASSERT_EQ(RaceCount, Races);
        EXPECT_EQ(GalaxyHalfSize, Size / 2);
        std::set<std::string> Names;
        std::vector<int> Homes(Races + 1, 0), Daughters(Races + 1, 0);
        std::map<int, int> FreeByType;
        const double Separation = 0.3 * Size / std::sqrt(static_cast<double>(Count));
        TBuckets Buckets(Size, Separation);
        double Closest = Size;
        for (uint32_t I = 0; I < Count; ++I) {
            const TPlanetRecord& P = Planets[I];
            SCOPED_TRACE("planet " + std::to_string(I));
            ASSERT_EQ(P.Number, static_cast<int32_t>(I + 1));
            ASSERT_TRUE(P.Race >= 0 && P.Race <= static_cast<int32_t>(Races));
            ASSERT_TRUE(P.PType >= 0 && P.PType < static_cast<int32_t>(Types.size()));
            ASSERT_TRUE(P.X >= 0 && P.X < Size && P.Y >= 0 && P.Y < Size);
            ASSERT_TRUE(InRange(P.Size, Types[P.PType].Size));
            ASSERT_TRUE(InRange(P.Res, Types[P.PType].Res));
            ASSERT_TRUE(P.Pop >= 0 && P.Pop <= P.Size && P.Ind >= 0 && P.Ind <= P.Pop);
            ASSERT_TRUE(P.Col >= 0 && P.Cap >= 0 && P.Mat >= 0);
            const std::string Name = PlanetName(P);
            ASSERT_TRUE(!Name.empty() && Name.size() <= 40 && Name.find(' ') == std::string::npos);
            ASSERT_TRUE(Names.insert(Name).second) << Name;
            if (P.Race != 0) {
                ASSERT_LE(P.PType, 1);
                ++(P.PType == 0 ? Homes : Daughters)[P.Race];
            } else {
                ASSERT_GE(P.PType, 2);
                ++FreeByType[P.PType];
            }
            Buckets.Near(P.X, P.Y, [&](uint32_t J) {
                Closest = std::min(Closest, std::sqrt(Wrapped2(Planets[J], P.X, P.Y, Size)));
            });
            Buckets.Add(I);
        }
        EXPECT_GE(Closest, Separation * 0.999999);
        for (uint32_t R = 1; R <= Races; ++R) {
            ASSERT_EQ(Homes[R], HW) << "race " << R;
            ASSERT_EQ(Daughters[R], DW) << "race " << R;
        }
        // Free types in the template's proportions.
        const uint32_t Free = Count - Races * (HW + DW);
        double Weight = 0;
        for (size_t T = 2; T < Types.size(); ++T)
            Weight += Types[T].Count;
        if (Free >= 1000) {
            for (size_t T = 2; T < Types.size(); ++T) {
                EXPECT_NEAR(FreeByType[static_cast<int>(T)], Free * Types[T].Count / Weight,
                            0.02 * Free)
                    << "type " << T;
            }
        }
    }

    struct TFairness {
        double SpreadRatio = 0;
        double CountVariation = 0;
        double ResourceVariation = 0;
        double ExpectedPerRace = 0;
    };

    // Distances between first home worlds, and the uninhabited planets near each of them.
    TFairness Fairness(double Size, uint32_t Races) {
        TFairness Result;
        std::vector<uint32_t> First(Races + 1, MaxPlanets);
        for (uint32_t I = 0; I < PlanetCount; ++I)
            if (Planets[I].Race > 0 && Planets[I].PType == 0 &&
                First[Planets[I].Race] == MaxPlanets)
                First[Planets[I].Race] = I;
        const double Bound = std::sqrt(2 * Size * Size / (std::sqrt(3.0) * Races));
        const double Radius = Bound / 2;
        TBuckets HomeBuckets(Size, Bound * 2);
        double Closest = Size;
        for (uint32_t R = 1; R <= Races; ++R) {
            const TPlanetRecord& H = Planets[First[R]];
            HomeBuckets.Near(H.X, H.Y, [&](uint32_t J) {
                Closest = std::min(Closest, std::sqrt(Wrapped2(Planets[J], H.X, H.Y, Size)));
            });
            HomeBuckets.Add(First[R]);
        }
        Result.SpreadRatio = Races >= 2 ? Closest / Bound : 0;
        TBuckets FreeBuckets(Size, Radius);
        uint32_t Free = 0;
        for (uint32_t I = 0; I < PlanetCount; ++I)
            if (Planets[I].Race == 0) {
                FreeBuckets.Add(I);
                ++Free;
            }
        std::vector<double> Counts, Resources;
        for (uint32_t R = 1; R <= Races; ++R) {
            const TPlanetRecord& H = Planets[First[R]];
            double Count = 0, Res = 0;
            FreeBuckets.Near(H.X, H.Y, [&](uint32_t J) {
                if (Wrapped2(Planets[J], H.X, H.Y, Size) <= Radius * Radius) {
                    ++Count;
                    Res += Planets[J].Res;
                }
            });
            Counts.push_back(Count);
            Resources.push_back(Res);
        }
        Result.CountVariation = CoefficientOfVariation(Counts);
        Result.ResourceVariation = CoefficientOfVariation(Resources);
        Result.ExpectedPerRace = Free * 3.14159265 * Radius * Radius / (Size * Size);
        return Result;
    }

    std::vector<unsigned char> Snapshot() const {
        const auto* Bytes = reinterpret_cast<const unsigned char*>(Planets);
        return {Bytes, Bytes + sizeof(TPlanetRecord) * PlanetCount};
    }

    TTempAppDir Dir;
    TRecordingSink Sink;
};

struct TMapCase {
    const char* Template;
    double Size;
    uint32_t Races;
    uint32_t Planets;
};

class InternalMapTest : public InternalPluginTest,
                        public ::testing::WithParamInterface<TMapCase> {};

TEST_P(InternalMapTest, GeneratesAValidFairMap) {
    const TMapCase& Case = GetParam();
    ASSERT_TRUE(Run(Case.Template, Case.Size, Case.Races, Case.Planets));
    ExpectValidMap(Case.Template, Case.Size, Case.Races, Case.Planets);
    if (Case.Races >= 2) {
        const TFairness F = Fairness(Case.Size, Case.Races);
        std::printf("[ figures  ] %s %g/%u/%u: spread %.3f, vicinity %.1f per race, CV count "
                    "%.3f resources %.3f\n",
                    Case.Template, Case.Size, Case.Races, Case.Planets, F.SpreadRatio,
                    F.ExpectedPerRace, F.CountVariation, F.ResourceVariation);
        if (Case.Races >= 20) {
            EXPECT_GE(F.SpreadRatio, 0.9);
        }
        if (F.ExpectedPerRace >= 5) {
            EXPECT_LE(F.CountVariation, 0.15);
            EXPECT_LE(F.ResourceVariation, 0.15);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Templates, InternalMapTest,
    ::testing::Values(TMapCase{"Standard", 100, 1, 3}, TMapCase{"Standard", 1000, 1, 500},
                      TMapCase{"Standard", 500, 7, 700}, TMapCase{"Standard", 300, 20, 400},
                      TMapCase{"Frontier", 800, 21, 2000}, TMapCase{"Standard", 2000, 31, 600},
                      TMapCase{"Frontier Tournament", 5000, 500, 20000},
                      TMapCase{"Standard", 20000, 10000, 100000},
                      TMapCase{"Frontier", 20000, 10000, 100000}, TMapCase{"Standard", 50, 0, 200},
                      TMapCase{"Standard", 10, 3, 9}));

TEST_F(InternalPluginTest, StartPlanetsIsHomeAndDaughterWorlds) {
    EXPECT_EQ(CallStartPlanets("Standard"), 3u);
    EXPECT_EQ(CallStartPlanets("Frontier"), 4u);
    EXPECT_EQ(CallStartPlanets("Frontier Tournament"), 4u);
    EXPECT_EQ(CallStartPlanets("No such template"), 0u);
}

TEST_F(InternalPluginTest, SeedRepeatsTheGalaxyByteForByte) {
    ASSERT_TRUE(Run("Frontier Tournament", 3000, 50, 4000));
    const auto First = Snapshot();
    std::memset(Planets, 0xAB, sizeof(TPlanetRecord) * 4000); // stale bytes must not show
    ASSERT_TRUE(Run("Frontier Tournament", 3000, 50, 4000));
    EXPECT_TRUE(First == Snapshot());
    ASSERT_TRUE(Run("Frontier", 3000, 50, 4000)); // no seed
    const auto Third = Snapshot();
    ASSERT_TRUE(Run("Frontier", 3000, 50, 4000));
    EXPECT_FALSE(Third == Snapshot());
}

TEST_F(InternalPluginTest, RefusesRequestsItCannotMeet) {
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
        EXPECT_LE(PlanetCount, MaxPlanets);
        EXPECT_LE(RaceCount, MaxRaces);
    }
}

TEST_F(InternalPluginTest, RefusesTemplatesWithoutFreePlanetTypes) {
    Dir.WriteFile("Orvandel.CFG", "[One]\r\nItem0=HW,1,1,0,Home\r\n"
                                  "[Two]\r\nItem0=HW,1,1,0,Home\r\nItem1=DW,1,1,0,Daughter\r\n");
    EXPECT_FALSE(Run("One", 100, 1, 3));
    EXPECT_FALSE(Run("Two", 100, 2, 7)); // one free planet, no type for it
    EXPECT_TRUE(Run("Two", 100, 2, 6));  // races only
}

TEST_F(InternalPluginTest, ReportsProgressSparingly) {
    Sink.Events.clear();
    ASSERT_TRUE(Run("Standard", 20000, 10000, 100000));
    ASSERT_GE(Sink.Events.size(), 4u);
    EXPECT_EQ(Sink.Events.front(), "show");
    EXPECT_EQ(Sink.Events.back(), "close");
    EXPECT_LE(Sink.Events.size(), 300u);
    EXPECT_NE(std::find(Sink.Events.begin(), Sink.Events.end(), "max:100"), Sink.Events.end());
}

TEST_F(InternalPluginTest, AddPlanetsModes) {
    ASSERT_TRUE(Run("Standard", 1000, 5, 100));
    Planets[10].Number = 500; // numbers may have gaps
    int HW = 0, DW = 0;
    const auto Types = TypesOf("Standard", HW, DW);
    const struct { int32_t Mode, Type; } Cases[] = {{0, 0}, {1, 3}, {1, 5}, {2, 0}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.Mode) + "/" + std::to_string(Case.Type));
        const uint32_t Before = PlanetCount;
        const int32_t Largest = std::max_element(Planets, Planets + Before, [](auto& A, auto& B) {
                                    return A.Number < B.Number;
                                })->Number;
        ASSERT_TRUE(CallAddPlanets("Standard", Case.Mode, Case.Type, 12.5, 700.25));
        ASSERT_EQ(PlanetCount, Before + 1);
        const TPlanetRecord& P = Planets[Before];
        EXPECT_EQ(P.Number, Largest + 1);
        EXPECT_EQ(P.X, 12.5);
        EXPECT_EQ(P.Y, 700.25);
        EXPECT_EQ(P.Race, 0);
        EXPECT_EQ(P.Pop, 0);
        EXPECT_EQ(P.Ind, 0);
        for (uint32_t I = 0; I < Before; ++I)
            ASSERT_NE(PlanetName(Planets[I]), PlanetName(P));
        if (Case.Mode == 0) {
            EXPECT_EQ(P.PType, Case.Type);
            EXPECT_EQ(P.Size, 0);
            EXPECT_EQ(P.Res, 0);
        } else {
            if (Case.Mode == 1)
                EXPECT_EQ(P.PType, Case.Type);
            else
                EXPECT_GE(P.PType, 2); // home and daughter types weigh 0
            EXPECT_TRUE(InRange(P.Size, Types[P.PType].Size));
            EXPECT_TRUE(InRange(P.Res, Types[P.PType].Res));
        }
    }
}

TEST_F(InternalPluginTest, AddPlanetsKeepsNamesUnique) {
    ASSERT_TRUE(Run("Standard", 1000, 1, 10));
    SetPlanetName(Planets[3], "P11"); // the name the next number would get
    ASSERT_TRUE(CallAddPlanets("Standard", 2, 0, 1, 1));
    EXPECT_EQ(Planets[10].Number, 11);
    EXPECT_NE(PlanetName(Planets[10]), "P11");
}

TEST_F(InternalPluginTest, AddPlanetsRefusesUnknownTypesAndAFullTable) {
    ASSERT_TRUE(Run("Standard", 1000, 1, 10));
    EXPECT_FALSE(CallAddPlanets("Standard", 1, 99, 1, 1));
    EXPECT_FALSE(CallAddPlanets("No such template", 1, 2, 1, 1));
    EXPECT_FALSE(CallAddPlanets("Standard", 7, 2, 1, 1));
    EXPECT_EQ(PlanetCount, 10u);
    EXPECT_TRUE(CallAddPlanets("No such template", 0, 0, 1, 1)); // empty always works
    // The plug-in itself refuses a full table, not only the host.
    PlanetCount = MaxPlanets;
    EXPECT_EQ(AddPlanets("Standard", 0, 0, 1, 1) & 0xFF, 0);
    EXPECT_EQ(PlanetCount, MaxPlanets);
}

} // namespace
