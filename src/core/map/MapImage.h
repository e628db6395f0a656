#pragma once
// A whole map as a reader builds it, apart from the document: a failed read is simply
// dropped. Once every check has passed, the document's Commit replaces its map with it, or
// the append step of core/editing/MapEdits.h adds it to the map as one undoable edit.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "OrvandelGenerator.h"
#include "core/map/MapStore.h"

// The planet records a reader reads, in a table of its own the size of a map's table: the
// document takes the whole table over (no copy) when nothing keeps the address of its own.
// A vector's interface, bounded by the table: records beyond the table raise.
class TPlanetRecords {
public:
    using value_type = TPlanetRecord;
    using iterator = TPlanetRecord*;
    using const_iterator = const TPlanetRecord*;

    TPlanetRecords() = default;
    TPlanetRecords(TPlanetRecords&&) noexcept = default;
    TPlanetRecords& operator=(TPlanetRecords&&) noexcept = default;
    TPlanetRecords(const TPlanetRecords& Other) { *this = Other; }
    TPlanetRecords& operator=(const TPlanetRecords& Other) {
        if (this != &Other) {
            resize(Other.Count);
            if (Count > 0)
                std::memcpy(static_cast<void*>(Table.get()), Other.Table.get(),
                            Count * sizeof(TPlanetRecord));
        }
        return *this;
    }

    size_t size() const { return Count; }
    bool empty() const { return Count == 0; }
    // The memory the records take (a step that keeps them counts it).
    size_t capacity() const { return Count; }
    TPlanetRecord* data() { return Table.get(); }
    const TPlanetRecord* data() const { return Table.get(); }
    TPlanetRecord& operator[](size_t I) { return Table[I]; }
    const TPlanetRecord& operator[](size_t I) const { return Table[I]; }
    TPlanetRecord& at(size_t I) { return I < Count ? Table[I] : OutOfRange(); }
    TPlanetRecord& back() { return Table[Count - 1]; }
    iterator begin() { return Table.get(); }
    iterator end() { return Table.get() + Count; }
    const_iterator begin() const { return Table.get(); }
    const_iterator end() const { return Table.get() + Count; }

    void reserve(size_t N) { Grow(N); }
    void clear() { Count = 0; }
    // Records that come into use are all zero, except those assign gives a value.
    void resize(size_t N) {
        Grow(N);
        if (N > Count)
            Clear(Count, N);
        Count = N;
    }
    void assign(size_t N, const TPlanetRecord& Value) {
        resize(0);
        resize(N);
        if (!IsZero(Value))
            for (size_t I = 0; I < N; ++I)
                Table[I] = Value;
    }
    template <class It> void assign(It First, It Last) {
        clear();
        for (; First != Last; ++First)
            push_back(*First);
    }
    void push_back(const TPlanetRecord& Record) {
        resize(Count + 1);
        Table[Count - 1] = Record;
    }
    TPlanetRecord& emplace_back() {
        resize(Count + 1);
        return Table[Count - 1];
    }
    // The whole table, for the document to take over; the records are gone from here then.
    TPlanetTable Release() {
        Count = 0;
        Touched = 0;
        return std::move(Table);
    }

private:
    void Grow(size_t N) {
        if (N > MaxPlanets)
            throw std::length_error("more planet records than a map can hold");
        if (!Table)
            Table = NewPlanetTable();
    }
    // Zeroes [From, To) where earlier use may have left bytes; the table beyond is all zero.
    void Clear(size_t From, size_t To) {
        const size_t Dirty = std::min(To, Touched);
        if (From < Dirty)
            std::memset(static_cast<void*>(Table.get() + From), 0,
                        (Dirty - From) * sizeof(TPlanetRecord));
        Touched = std::max(Touched, To);
    }
    static bool IsZero(const TPlanetRecord& Record) {
        static const TPlanetRecord Zero{};
        return std::memcmp(&Record, &Zero, sizeof Zero) == 0;
    }
    [[noreturn]] static TPlanetRecord& OutOfRange() {
        throw std::out_of_range("planet record index out of range");
    }

    TPlanetTable Table;
    size_t Count = 0;
    size_t Touched = 0; // records that may hold non-zero bytes
};

struct TMapImage {
    // Replacing: the template to select, when the file names one.
    bool HasTemplate = false;
    std::string TemplateName;
    std::string GameName;
    std::string GameFeatures;
    std::string HomeProduction;
    std::string DaughterProduction;
    std::string OtherProduction;
    double GalaxySize = 0;
    // Appending: a larger galaxy wins (the native map's rule); the exchange set leaves the
    // galaxy as it is.
    bool AppendWidensGalaxy = true;
    // Replacing: the map's race count. Appending: the races added to it.
    uint32_t RaceCount = 0;
    std::vector<std::string> RaceLines;
    // Complete records; an appending reader has already numbered them after the map's
    // planets and moved their races after the map's races, and selected them.
    TPlanetRecords Planets;
};
