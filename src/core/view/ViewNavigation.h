#pragma once
// Moving the map view to what the user wants to see: the selected planets, the whole
// galaxy, a point of the overview (the whole galaxy in a small picture with the view's
// rectangle on it).
#include <cstdint>

#include "core/view/MapFrame.h"

class TMapView;

// Centres the view on the selected planets of its document (on the wrapped galaxy: across a
// seam when they lie around it) and zooms so that all of them show, with a margin; not
// closer than a sixty-fourth of the galaxy over the window's smaller side, nor further out than
// the fit. False (nothing changed) without a map or a selection.
bool ZoomToSelection(TMapView& View);
// The whole galaxy: centred, at the fit. False without a map.
bool FitGalaxy(TMapView& View);

// The view's rectangle in pixels of the overview picture Overview (a frame of the whole
// galaxy): where the view's top left corner falls, folded next to the overview's centre,
// and the view's size. Parts that pass a seam show again one galaxy (GalaxyPixels) away.
struct TViewRectangle {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    double GalaxyPixels = 0; // the side of the galaxy in the overview's pixels
};
TViewRectangle ViewRectangle(const TMapView& View, const TMapFrame& Overview);
// Centres the view on the world point under pixel (Px, Py) of the overview. False without
// a map.
bool CentreViewOnOverview(TMapView& View, const TMapFrame& Overview, double Px, double Py);
