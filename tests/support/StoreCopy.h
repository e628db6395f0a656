#pragma once
// A copy of everything a map document holds (the whole planet table, the counters, the
// texts, the race list, the production names, loaded and modified, the history's shape and
// the file), for tests that prove an operation left a document byte for byte as it was, or
// that one document's change left another alone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"

class TStoreCopy {
public:
    explicit TStoreCopy(const TMapDocument& Doc); // copies Doc as it is now
    TStoreCopy(const TStoreCopy&) = delete;
    TStoreCopy& operator=(const TStoreCopy&) = delete;

    bool operator==(const TStoreCopy& Other) const { return FirstDifference(Other).empty(); }
    // The first part that differs ("Planets[17]", "GameName", ...); empty when none does.
    std::string FirstDifference(const TStoreCopy& Other) const;
    // The same against the document as it is now.
    std::string FirstDifference(const TMapDocument& Doc) const;

private:
    std::unique_ptr<TPlanetRecord[]> SavedPlanets;
    TGalaxyCounters SavedCounters;
    TGameTexts SavedTexts;
    TRaceList SavedRaceList;
    TStringList SavedProductionNames;
    bool SavedLoaded = false;
    bool SavedModified = false;
    size_t SavedSteps = 0;
    std::string SavedUndoName;
    std::string SavedRedoName;
    TDocumentFile SavedFile;
};
