/*
 * Builds two fixed map images and puts images into documents by two routes: through an
 * intermediate document that is then adopted, or by a direct commit that may name a file. Both
 * routes collect the selection before the image is moved away and restore it after the commit.
 */
#include "SampleMap.h"

#include <random>
#include <utility>

#include "core/map/RaceList.h"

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

namespace {

// The Selected bytes the image's records carry, which a commit leaves to the table.
TSelectionSnapshot ImageSelection(const TMapImage& Image) {
    // Indices and Values run in parallel and unselected rows are left out: Selected bytes 0, 1, 0,
    // 2 give Indices 1, 3 and Values 1, 2.
    TSelectionSnapshot Selection;
    for (uint32_t I = 0; I < Image.Planets.size(); ++I)
        if (Image.Planets[I].Selected != 0) {
            Selection.Indices.push_back(I);
            Selection.Values.push_back(Image.Planets[I].Selected);
        }
    return Selection;
}

} // namespace

void AdoptImage(TMapDocument& Doc, TMapImage Image) {
    // Committed into a document of its own first, so Doc gets it the one way a map made
    // in memory arrives: modified, with no file and no history.
    const TSelectionSnapshot Selection = ImageSelection(Image);
    TMapDocument Made;
    Made.Commit(std::move(Image), nullptr, {});
    Made.RestoreSelection(Selection);
    Doc.AdoptGenerated(Made);
}

void CommitImage(TMapDocument& Doc, TMapImage Image, TDocumentFile FromFile) {
    // Must come before the commit, since the move may leave Image without its planets.
    const TSelectionSnapshot Selection = ImageSelection(Image);
    Doc.Commit(std::move(Image), nullptr, std::move(FromFile));
    Doc.RestoreSelection(Selection);
}

TMapImage SmallMapImage() {
    TMapImage Image;
    Image.GalaxySize = 100;
    Image.GameName = "game";
    Image.GameFeatures = "KUC";
    Image.HomeProduction = "Drive";
    Image.DaughterProduction = "CAPITAL";
    Image.OtherProduction = "Nothing";
    // The race list writes the lines, with its quoting.
    TRaceList Races;
    Races.AddRace("Alpha", "pw1", "a@x.org", "ALT", "ZIP");
    Races.AddRace("Beta", "pw2", "b@x.org", "KOI8", "NONE");
    Image.RaceLines = Races.Lines;
    Image.RaceCount = 2;
    Image.Planets.resize(6);
    auto& Planets = Image.Planets;
    // After the type come X, Y, Size, Res, Pop, Ind, Col, Cap and Mat: this one lies at (12.5, 30)
    // with Size 1000, Res 10, Pop 1500 and Ind 100.
    SetPlanet(Planets[0], 2, 1, 0, 12.5, 30, 1000, 10, 1500, 100, 0, 0, 0, "Alpha Prime");
    SetPlanet(Planets[1], 5, 0, 2, 0.1, 99.75, 500, 0.5, 0, 0, 0, 3, 1.25, "");
    SetPlanet(Planets[2], 1, 1, 1, 40, 41, 500, 2, 500, 300, 1, 2, 10, "Alpha II");
    SetPlanet(Planets[3], 5, 2, 0, 70, 80, 1000, 10, 400, 800, 0, 0, 0, "Beta");
    SetPlanet(Planets[4], 0, 5, 3, 1, 2, 100, 1, 34, 0, 0, 0, 0, "Lost");
    SetPlanet(Planets[5], 9, 0, 2, 5, 6, 100, 1, 0, 0, 0, 0, 0, "Far");
    return Image;
}

void BuildSmallMap(TMapDocument& Doc) {
    AdoptImage(Doc, SmallMapImage());
}

TMapImage FullMapImage() {
    TMapImage Image;
    // The fixed seed repeats the same engine output on each run. Coordinates and amounts draw from
    // this one engine, so adding, dropping or reordering a draw below changes the values after it.
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> coordinate(0, 5000), amount(0, 1000);
    Image.GalaxySize = 5000;
    Image.GameName = "Benchmark";
    Image.GameFeatures = "KUC";
    Image.HomeProduction = "Drive";
    Image.DaughterProduction = "Drive";
    Image.OtherProduction = "Capital";
    Image.RaceCount = MaxRaces;
    TRaceList Races;
    for (uint32_t r = 0; r < MaxRaces; ++r) {
        const std::string n = std::to_string(r + 1);
        Races.AddRace("Race" + n, "pw" + n, "race" + n + "@example.org", "ALT", "ZIP");
    }
    Image.RaceLines = std::move(Races.Lines);
    Image.Planets.resize(MaxPlanets);
    for (uint32_t i = 0; i < MaxPlanets; ++i) {
        TPlanetRecord& p = Image.Planets[i];
        p.Number = int32_t(MaxPlanets - i); // numbered backwards: the export must reorder
        // The first MaxRaces rows give each race its type 0 planet and the next two blocks of that
        // length its two type 1 planets; row MaxRaces is race 1 again. Later rows are unowned and
        // cycle through types 2 to 6.
        p.Race = i < 3 * MaxRaces ? int32_t(i % MaxRaces) + 1 : 0;
        p.PType = i < MaxRaces ? 0 : i < 3 * MaxRaces ? 1 : 2 + int32_t(i % 5);
        p.X = coordinate(random);
        p.Y = coordinate(random);
        p.Size = amount(random);
        p.Res = amount(random) / 100;
        // An unowned planet skips this draw, so changing who owns a row also shifts the random
        // values of what follows.
        p.Pop = p.Race ? amount(random) : 0;
        p.Ind = p.Pop / 2;
        p.Col = 0;
        p.Cap = amount(random) / 10;
        p.Mat = amount(random) / 10;
        SetPlanetName(p, "Planet " + std::to_string(i + 1));
    }
    return Image;
}

void BuildFullMap(TMapDocument& Doc) {
    CommitImage(Doc, FullMapImage());
}
