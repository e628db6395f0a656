/*
 * Copies a document's parts into members and compares two copies part by part, naming the first
 * that differs. The planet table is copied and compared as raw bytes over its whole capacity, so
 * rows beyond the planet count matter too. A comparison with a live document copies it first and
 * then runs the same check.
 */
#include "StoreCopy.h"

#include <cstring>
#include <utility>

namespace {

// Compares representations, not values: 0.0 and -0.0 differ here although == calls them equal, and
// a NaN matches one with the same bits.
bool SameBits(double A, double B) {
    return std::memcmp(&A, &B, sizeof A) == 0;
}

} // namespace

TStoreCopy::TStoreCopy(const TMapDocument& Doc)
    : SavedPlanets(std::make_unique_for_overwrite<TPlanetRecord[]>(MaxPlanets)),
      SavedCounters(Doc.Counters()), SavedTexts(Doc.Texts()), SavedRaceList(Doc.RaceList()),
      SavedProductionNames(Doc.ProductionNames()), SavedLoaded(Doc.Loaded()),
      SavedModified(Doc.Modified()), SavedSteps(Doc.History().Count()),
      SavedUndoName(Doc.History().UndoName()), SavedRedoName(Doc.History().RedoName()),
      SavedFile(Doc.File()) {
    // Fills the whole array, which make_unique_for_overwrite left uninitialised.
    std::memcpy(SavedPlanets.get(), Doc.Planets(), sizeof(TPlanetRecord) * MaxPlanets);
}

std::string TStoreCopy::FirstDifference(const TStoreCopy& Other) const {
    // One compare settles the equal case; the row search runs only to find the index to report.
    if (std::memcmp(SavedPlanets.get(), Other.SavedPlanets.get(),
                    sizeof(TPlanetRecord) * MaxPlanets) != 0) {
        for (uint32_t I = 0; I < MaxPlanets; ++I)
            if (std::memcmp(&SavedPlanets[I], &Other.SavedPlanets[I], sizeof(TPlanetRecord)) != 0)
                return "Planets[" + std::to_string(I) + "]";
    }
    const TGalaxyCounters& A = SavedCounters;
    const TGalaxyCounters& B = Other.SavedCounters;
    const TGameTexts& TextsA = SavedTexts;
    const TGameTexts& TextsB = Other.SavedTexts;
    // Order is precedence: if RaceCount and GameName both differ, RaceCount is reported. A member
    // added to the class needs an entry here, or its changes go unnoticed.
    const std::pair<bool, const char*> Parts[] = {
        {A.PlanetCount == B.PlanetCount, "PlanetCount"},
        {A.RaceCount == B.RaceCount, "RaceCount"},
        {SameBits(A.GalaxySize, B.GalaxySize), "GalaxySize"},
        {SameBits(A.GalaxyHalfSize, B.GalaxyHalfSize), "GalaxyHalfSize"},
        {A.Retries == B.Retries, "Retries"},
        {SavedRaceList.Lines == Other.SavedRaceList.Lines, "RaceList"},
        {TextsA.GameName == TextsB.GameName, "GameName"},
        {TextsA.GameFeatures == TextsB.GameFeatures, "GameFeatures"},
        {TextsA.HomeProduction == TextsB.HomeProduction, "HomeProduction"},
        {TextsA.DaughterProduction == TextsB.DaughterProduction, "DaughterProduction"},
        {TextsA.OtherProduction == TextsB.OtherProduction, "OtherProduction"},
        {SavedProductionNames.Lines == Other.SavedProductionNames.Lines, "ProductionNames"},
        {SavedLoaded == Other.SavedLoaded, "Loaded"},
        {SavedModified == Other.SavedModified, "Modified"},
        {SavedSteps == Other.SavedSteps && SavedUndoName == Other.SavedUndoName &&
             SavedRedoName == Other.SavedRedoName,
         "History"},
        {SavedFile.Path == Other.SavedFile.Path && SavedFile.Method == Other.SavedFile.Method,
         "File"},
    };
    for (const auto& [Same, Name] : Parts)
        if (!Same)
            return Name;
    return {};
}

std::string TStoreCopy::FirstDifference(const TMapDocument& Doc) const {
    return TStoreCopy(Doc).FirstDifference(*this);
}
