#include "SampleMap.h"

#include <random>

void SetPlanet(TPlanetRecord& P, int32_t Number, int32_t Race, int32_t PType, double X, double Y,
               double Size, double Res, double Pop, double Ind, double Col, double Cap, double Mat,
               const std::string& Name) {
    P.Number = Number;
    P.Race = Race;
    P.PType = PType;
    P.X = X;
    P.Y = Y;
    P.Size = Size;
    P.Res = Res;
    P.Pop = Pop;
    P.Ind = Ind;
    P.Col = Col;
    P.Cap = Cap;
    P.Mat = Mat;
    SetPlanetName(P, Name);
}

void BuildSmallMap() {
    GalaxySize = 100;
    GalaxyHalfSize = 50;
    GameName = "game";
    GameFeatures = "KUC";
    HomeProduction = "Drive";
    DaughterProduction = "CAPITAL";
    OtherProduction = "Nothing";
    RaceList.AddRace("Alpha", "pw1", "a@x.org", "ALT", "ZIP");
    RaceList.AddRace("Beta", "pw2", "b@x.org", "KOI8", "NONE");
    RaceCount = 2;
    PlanetCount = 6;
    SetPlanet(Planets[0], 2, 1, 0, 12.5, 30, 1000, 10, 1500, 100, 0, 0, 0, "Alpha Prime");
    SetPlanet(Planets[1], 5, 0, 2, 0.1, 99.75, 500, 0.5, 0, 0, 0, 3, 1.25, "");
    SetPlanet(Planets[2], 1, 1, 1, 40, 41, 500, 2, 500, 300, 1, 2, 10, "Alpha II");
    SetPlanet(Planets[3], 5, 2, 0, 70, 80, 1000, 10, 400, 800, 0, 0, 0, "Beta");
    SetPlanet(Planets[4], 0, 5, 3, 1, 2, 100, 1, 34, 0, 0, 0, 0, "Lost");
    SetPlanet(Planets[5], 9, 0, 2, 5, 6, 100, 1, 0, 0, 0, 0, 0, "Far");
    MapLoaded = true;
    MapModified = true;
}

void BuildFullMap() {
    ResetMapStore();
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> coordinate(0, 5000), amount(0, 1000);
    GalaxySize = 5000;
    GalaxyHalfSize = 2500;
    GameName = "Benchmark";
    GameFeatures = "KUC";
    HomeProduction = "Drive";
    DaughterProduction = "Drive";
    OtherProduction = "Capital";
    RaceCount = MaxRaces;
    for (uint32_t r = 0; r < MaxRaces; ++r) {
        const std::string n = std::to_string(r + 1);
        RaceList.AddRace("Race" + n, "pw" + n, "race" + n + "@example.org", "ALT", "ZIP");
    }
    PlanetCount = MaxPlanets;
    for (uint32_t i = 0; i < MaxPlanets; ++i) {
        TPlanetRecord& p = Planets[i];
        p.Number = int32_t(MaxPlanets - i); // numbered backwards: the export must reorder
        p.Race = i < 3 * MaxRaces ? int32_t(i % MaxRaces) + 1 : 0;
        p.PType = i < MaxRaces ? 0 : i < 3 * MaxRaces ? 1 : 2 + int32_t(i % 5);
        p.X = coordinate(random);
        p.Y = coordinate(random);
        p.Size = amount(random);
        p.Res = amount(random) / 100;
        p.Pop = p.Race ? amount(random) : 0;
        p.Ind = p.Pop / 2;
        p.Col = 0;
        p.Cap = amount(random) / 10;
        p.Mat = amount(random) / 10;
        SetPlanetName(p, "Planet " + std::to_string(i + 1));
    }
}
