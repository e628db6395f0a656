/*
 * Builds picture frames from a view or a whole galaxy, with scales in world units per pixel.
 */
#include "core/view/MapFrame.h"

#include <algorithm>

#include "core/document/MapDocument.h"
#include "core/view/MapView.h"

TMapFrame CurrentMapFrame(const TMapView& View) {
    return {View.CenterX, View.CenterY, View.Scale, View.PaintWidth, View.PaintHeight};
}

TMapFrame WholeGalaxyFrame(const TMapDocument& Doc, int32_t Width, int32_t Height) {
    const double GalaxySize = Doc.GalaxySize();
    // At least 1, so that an empty picture does not divide by zero.
    const int32_t Side = std::max(std::min(Width, Height), 1);
    return {GalaxySize / 2, GalaxySize / 2, GalaxySize / Side, Width, Height};
}

TMapFrame CurrentViewFrame(const TMapView& View, int32_t Width, int32_t Height) {
    if (View.PaintWidth <= 0 || View.PaintHeight <= 0 || View.Scale <= 0)
        return WholeGalaxyFrame(View.Document(), Width, Height);
    // The larger ratio wins: a view of 800 x 600 in a 400 x 400 picture gives 2 and 1.5, so the
    // scale doubles and 800 x 800 view pixels are covered.
    const double Ratio = std::max(double(View.PaintWidth) / std::max(Width, 1),
                                  double(View.PaintHeight) / std::max(Height, 1));
    return {View.CenterX, View.CenterY, View.Scale * Ratio, Width, Height};
}
