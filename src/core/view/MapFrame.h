#pragma once
// The part of the galaxy a picture shows: its centre, its scale and its size in pixels.
// The map window's picture is the current view; exported pictures show the whole galaxy or
// the current view at another size.
#include <cstdint>

struct TMapFrame {
    double CenterX = 0; // the world point shown at pixel (Width / 2, Height / 2)
    double CenterY = 0;
    double Scale = 1; // world units per pixel
    int32_t Width = 0;
    int32_t Height = 0;
};

// The view state of the map window as a frame.
TMapFrame CurrentMapFrame();
// The whole galaxy, unsplit (its centre in the middle), fitting the smaller side of a
// Width x Height picture.
TMapFrame WholeGalaxyFrame(int32_t Width, int32_t Height);
// The current view's centre, at a scale that shows at least all of the window's view in a
// Width x Height picture; the whole galaxy while the window has no size.
TMapFrame CurrentViewFrame(int32_t Width, int32_t Height);
