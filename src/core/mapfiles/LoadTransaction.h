#pragma once
// A load or append is all or nothing: the readers store what they read as they go, and a
// transaction taken before them puts the whole map store and the template selection back
// when they fail, so a damaged file never leaves a mix of two maps behind.
#include <cstdint>
#include <functional>
#include <string>

#include "map/MapSnapshot.h"
#include "mapfiles/MapFiles.h"

class TLoadTransaction {
public:
    TLoadTransaction(); // remembers the store and the selected template
    // Puts everything back unless Commit was called, also when an exception leaves.
    ~TLoadTransaction();
    TLoadTransaction(const TLoadTransaction&) = delete;
    TLoadTransaction& operator=(const TLoadTransaction&) = delete;

    // The load succeeded: keep what it read.
    void Commit() { Committed = true; }

private:
    TMapSnapshot Store;
    std::string TemplateName;
    int32_t TypeIndex = -1;
    bool Committed = false;
};

// Runs Read, a reader of FileName that stores what it reads as it goes, inside a
// transaction: when it does not end with Done, the store is as before. A store too large
// to keep a copy of fails the load before anything is read.
TMapLoadResult LoadAllOrNothing(const std::string& FileName, TMapFileError* Error,
                                const std::function<TMapLoadResult()>& Read);
