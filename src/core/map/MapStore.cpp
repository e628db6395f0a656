#include "core/map/MapStore.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "core/rules/Common.h"

TPlanetTable NewPlanetTable() {
    // calloc leaves a large block's pages to the system until they are touched.
    auto* Table = static_cast<TPlanetRecord*>(std::calloc(MaxPlanets, sizeof(TPlanetRecord)));
    if (!Table)
        throw std::bad_alloc();
    return TPlanetTable(Table);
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
