#include "core/map/MapStore.h"

#include <algorithm>
#include <cstring>
#include <new>
#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "core/rules/Common.h"

#ifndef _WIN32
namespace {

size_t PageSize() {
    static const size_t Size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return Size;
}

// The table's own pages, rounded up to whole pages, between two guard pages.
size_t TableMappingSize() {
    const size_t Page = PageSize();
    return (size_t{MaxPlanets} * sizeof(TPlanetRecord) + Page - 1) / Page * Page + 2 * Page;
}

} // namespace

TPlanetTable NewPlanetTable() {
    // Anonymous pages are zero and taken from the system as they are first touched.
    void* Mapping =
        mmap(nullptr, TableMappingSize(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Mapping == MAP_FAILED)
        throw std::bad_alloc();
    char* Records = static_cast<char*>(Mapping) + PageSize();
    if (mprotect(Records, TableMappingSize() - 2 * PageSize(), PROT_READ | PROT_WRITE) != 0) {
        munmap(Mapping, TableMappingSize());
        throw std::bad_alloc();
    }
    return TPlanetTable(reinterpret_cast<TPlanetRecord*>(Records));
}

void TPlanetTableFree::operator()(TPlanetRecord* Table) const {
    munmap(reinterpret_cast<char*>(Table) - PageSize(), TableMappingSize());
}
#else
TPlanetTable NewPlanetTable() {
    // calloc leaves a large block's pages to the system until they are touched.
    auto* Table = static_cast<TPlanetRecord*>(std::calloc(MaxPlanets, sizeof(TPlanetRecord)));
    if (!Table)
        throw std::bad_alloc();
    return TPlanetTable(Table);
}

void TPlanetTableFree::operator()(TPlanetRecord* Table) const {
    std::free(Table);
}
#endif

TMapState::TMapState() : Table(NewPlanetTable()) {}

uint32_t TMapState::MapPlanetCount() const {
    return std::min(Counters.PlanetCount, MaxPlanets);
}

void TMapState::SetGalaxySize(double Size) {
    Counters.GalaxySize = Size;
    Counters.GalaxyHalfSize = Size / 2;
}

const std::string& ProductionItemId(const TGameTexts& Texts, int32_t PlanetType) {
    if (PlanetType == 0)
        return Texts.HomeProduction;
    if (PlanetType == 1)
        return Texts.DaughterProduction;
    return Texts.OtherProduction;
}

std::string_view PlanetNameView(const TPlanetRecord& Planet) {
    const size_t Length = std::min<size_t>(Planet.Name[0], MaxPlanetNameLength);
    return {reinterpret_cast<const char*>(Planet.Name + 1), Length};
}

std::string PlanetName(const TPlanetRecord& Planet) {
    return std::string(PlanetNameView(Planet));
}

void SetPlanetName(TPlanetRecord& Planet, std::string_view Name) {
    const size_t Length = std::min<size_t>(Name.size(), MaxPlanetNameLength);
    std::memset(Planet.Name, 0, sizeof(Planet.Name));
    Planet.Name[0] = static_cast<unsigned char>(Length);
    if (Length > 0)
        std::memcpy(Planet.Name + 1, Name.data(), Length);
}

std::string MissingRacesDetail(int RaceLines, uint32_t Races) {
    if (int64_t{RaceLines} == int64_t{Races})
        return {};
    std::string Text = "The map has " + std::to_string(Races) + " race" + (Races == 1 ? "" : "s") +
                       " but " + std::to_string(RaceLines) + " race record" +
                       (RaceLines == 1 ? "" : "s") + ": ";
    if (int64_t{RaceLines} < int64_t{Races})
        Text += "enter them under Options";
    else
        Text += "remove the extra ones under Options";
    return Text;
}
