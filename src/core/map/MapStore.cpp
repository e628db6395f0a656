#include "core/map/MapStore.h"

#include <algorithm>
#include <cstring>

#include "core/rules/Common.h"

TPlanetRecord Planets[MaxPlanets];
uint32_t PlanetCount = 0;
uint32_t RaceCount = 0;
double GalaxySize = 0;
double GalaxyHalfSize = 0;
int32_t Retries = DefaultRetries;

TRaceList RaceList;
std::string GameName;
std::string GameFeatures;
std::string HomeProduction;
std::string DaughterProduction;
std::string OtherProduction;
TStringList ProductionNames;

bool MapLoaded = false;
bool MapModified = false;

const std::string& ProductionItemId(int32_t PlanetType) {
    if (PlanetType == 0)
        return HomeProduction;
    if (PlanetType == 1)
        return DaughterProduction;
    return OtherProduction;
}

std::string ProductionFullName(int32_t PlanetType) {
    return ProductionNames.Value(ProductionItemId(PlanetType));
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

void ResetMapStore() {
    std::memset(Planets, 0, sizeof(Planets));
    PlanetCount = 0;
    RaceCount = 0;
    GalaxySize = 0;
    GalaxyHalfSize = 0;
    Retries = DefaultRetries;
    RaceList.Clear();
    ProductionNames.Clear();
    GameName.clear();
    GameFeatures.clear();
    HomeProduction.clear();
    DaughterProduction.clear();
    OtherProduction.clear();
    MapLoaded = false;
    MapModified = false;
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
