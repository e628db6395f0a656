#include "EditingTestSupport.h"

#include <cstring>

#include "core/editing/EditHistory.h"
#include "core/editing/PointerInput.h"
#include "core/map/MapStore.h"
#include "core/view/MapView.h"

void ResetEditingState(double Size) {
    ResetMapStore();
    ResetViewState();
    ResetPointerState();
    ClearEditHistory();
    GalaxySize = Size;
    GalaxyHalfSize = Size / 2;
    MapLoaded = true;
}

TPlanetRecord& AddPlanet(int32_t Number, double X, double Y, unsigned char Selected) {
    TPlanetRecord& P = Planets[PlanetCount++];
    std::memset(&P, 0, sizeof P);
    P.Number = Number;
    P.X = X;
    P.Y = Y;
    P.Size = Number;
    P.Res = 1;
    P.Selected = Selected;
    return P;
}

std::vector<int32_t> Numbers() {
    std::vector<int32_t> Result;
    for (uint32_t I = 0; I < PlanetCount; ++I)
        Result.push_back(int32_t{Planets[I].Number}); // a copy: the record is packed
    return Result;
}

TMapBytes MapBytes() {
    return {
        std::string(reinterpret_cast<const char*>(Planets), PlanetCount * sizeof(TPlanetRecord)),
        PlanetCount, RaceCount, MapModified};
}
