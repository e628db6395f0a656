#pragma once
// The fairness overlay over a painted map: each race's territory tinted in its colour of
// the colour-by-race view (borders a little stronger) and its vicinity as a circle around
// its home world. Drawn over the picture PaintMap or PaintMapShapes made of the same
// frame, by the map window and by orvandel-cli render --overlay territories.
#include <cstdint>

#include "core/view/MapFrame.h"

class QPainter;
class TFairness;
class TMapDocument;
struct TColors;

struct TFairnessOverlayOptions {
    bool Territories = true; // the tint of the territories
    bool Vicinities = true;  // the vicinity circles
    bool Smooth = false;     // antialiased circles, a finer tint
    // The race joined to its nearest rival by a line between their home worlds (the
    // shorter way round the galaxy); 0 for no line.
    uint32_t PickedRace = 0;
};

// Paints the overlay of Fairness (brought up to Doc's map by its Refresh) for Frame of
// Doc's map with Painter, whose device is the frame's picture. Nothing without a map.
void PaintFairnessOverlay(QPainter& Painter, const TMapDocument& Doc, const TMapFrame& Frame,
                          const TColors& Colors, const TFairness& Fairness,
                          const TFairnessOverlayOptions& Options = {});
