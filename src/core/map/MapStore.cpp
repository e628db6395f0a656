#include "core/map/MapStore.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "core/rules/Common.h"
#include "core/rules/LargePages.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX // std::min below
#endif
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

constexpr size_t TableBytes = size_t{MaxPlanets} * sizeof(TPlanetRecord);

size_t PageSize() {
#ifdef _WIN32
    SYSTEM_INFO Info;
    GetSystemInfo(&Info);
    return Info.dwPageSize;
#else
    return static_cast<size_t>(::sysconf(_SC_PAGESIZE));
#endif
}

// The table's pages (rounded up to whole pages) and the guard page after them. The records
// are not a whole number of pages, so the table starts a little into its first page: its
// last byte is the last byte before the guard page. The records are packed, so any
// address suits them.
struct TTableLayout {
    size_t Page = PageSize();
    size_t TablePages = (TableBytes + Page - 1) / Page * Page;
    size_t Mapped = TablePages + Page;
    size_t Offset = TablePages - TableBytes;
};

const TTableLayout& Layout() {
    static const TTableLayout Value;
    return Value;
}

} // namespace

TPlanetTable NewPlanetTable() {
    const TTableLayout& L = Layout();
#ifdef _WIN32
    // Reserved and committed pages are zero and cost memory only once touched.
    auto* Base = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, L.Mapped, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!Base)
        throw std::bad_alloc();
    DWORD OldProtection = 0;
    if (!VirtualProtect(Base + L.TablePages, L.Page, PAGE_NOACCESS, &OldProtection)) {
        VirtualFree(Base, 0, MEM_RELEASE);
        throw std::bad_alloc();
    }
#else
    // Anonymous pages are zero and are given memory as they are first touched.
    void* Mapping =
        ::mmap(nullptr, L.Mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Mapping == MAP_FAILED)
        throw std::bad_alloc();
    auto* Base = static_cast<unsigned char*>(Mapping);
    if (::mprotect(Base + L.TablePages, L.Page, PROT_NONE) != 0) {
        ::munmap(Mapping, L.Mapped);
        throw std::bad_alloc();
    }
    // A map read whole fills most of the table at once.
    AdviseLargePages(Base, L.TablePages);
#endif
    return TPlanetTable(reinterpret_cast<TPlanetRecord*>(Base + L.Offset));
}

void TPlanetTableFree::operator()(TPlanetRecord* Table) const {
    if (!Table)
        return;
    const TTableLayout& L = Layout();
    unsigned char* Base = reinterpret_cast<unsigned char*>(Table) - L.Offset;
#ifdef _WIN32
    VirtualFree(Base, 0, MEM_RELEASE);
#else
    ::munmap(Base, L.Mapped);
#endif
}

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

std::optional<std::string> MissingRacesDetail(int RaceLines, uint32_t Races) {
    if (int64_t{RaceLines} == int64_t{Races})
        return std::nullopt;
    std::string Text = "The map has " + std::to_string(Races) + " race" + (Races == 1 ? "" : "s") +
                       " but " + std::to_string(RaceLines) + " race record" +
                       (RaceLines == 1 ? "" : "s") + ": ";
    if (int64_t{RaceLines} < int64_t{Races})
        Text += "enter them under Options";
    else
        Text += "remove the extra ones under Options";
    return Text;
}
