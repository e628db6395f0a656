#include "core/view/MapFrame.h"

#include <algorithm>

#include "core/map/MapStore.h"
#include "core/view/MapView.h"

TMapFrame CurrentMapFrame() {
    return {ViewCenterX, ViewCenterY, ViewScale, PaintWidth, PaintHeight};
}

TMapFrame WholeGalaxyFrame(int32_t Width, int32_t Height) {
    const int32_t Side = std::max(std::min(Width, Height), 1);
    return {GalaxySize / 2, GalaxySize / 2, GalaxySize / Side, Width, Height};
}

TMapFrame CurrentViewFrame(int32_t Width, int32_t Height) {
    if (PaintWidth <= 0 || PaintHeight <= 0 || ViewScale <= 0)
        return WholeGalaxyFrame(Width, Height);
    const double Ratio = std::max(double(PaintWidth) / std::max(Width, 1),
                                  double(PaintHeight) / std::max(Height, 1));
    return {ViewCenterX, ViewCenterY, ViewScale * Ratio, Width, Height};
}
