#pragma once
// The part of the galaxy a picture shows: its centre, its scale and its size in pixels.
// The map window's picture is its view; exported pictures show the whole galaxy or the
// view at another size.
#include <cstdint>

class TMapDocument;
class TMapView;

struct TMapFrame {
    double CenterX = 0; // the world point shown at pixel (Width / 2, Height / 2)
    double CenterY = 0;
    double Scale = 1; // world units per pixel
    int32_t Width = 0;
    int32_t Height = 0;
};

// The view state of a map widget as a frame.
TMapFrame CurrentMapFrame(const TMapView& View);
// The whole galaxy of Doc, unsplit (its centre in the middle), fitting the smaller side of
// a Width x Height picture.
TMapFrame WholeGalaxyFrame(const TMapDocument& Doc, int32_t Width, int32_t Height);
// The view's centre, at a scale that shows at least all of the view in a Width x Height
// picture; the whole galaxy of the view's document while the view has no size.
TMapFrame CurrentViewFrame(const TMapView& View, int32_t Width, int32_t Height);
