#pragma once
// Painting of a map document into an image: the paint area's picture, exported pictures and
// the pictures of orvandel-cli render. Planets are written straight into the scanlines; the
// few lines go through QPainter. Needs QtGui only, no widgets.
#include <QImage>
#include <cstdint>

#include "core/view/MapFrame.h"
#include "core/view/PaintOptions.h"

class QPainter;
class TMapDocument;
class TMapView;
class TRaceColouring;
struct TColors;

// 0x00BBGGRR (the colour layout of the definitions file) to a Qt colour.
QRgb ColorToRgb(int32_t Colour);

// The colour of race Race when Doc's map is coloured by race; the colour of planets without
// an owner otherwise.
QRgb RaceColour(const TMapDocument& Doc, const TColors& Colors, int32_t Race);
// Planets without an owner when the map is coloured by race: the uninhabited colour dimmed
// towards the background.
QRgb UnownedColour(const TColors& Colors);
// The colours of all of Doc's races at once (one pass over the table while the races stay
// where they are), for whoever paints many races.
const TRaceColouring& MapRaceColouring(const TMapDocument& Doc);

// The pixel size of the race names' font.
constexpr int LabelPixelSize = 11;

// The two planets the distance line joins: the map view's picked and target planets. Equal
// planets (the default) draw no line.
struct TDistanceLine {
    int32_t From = 0;
    int32_t To = 0;
};

// Paints Frame of Doc's map into Image (Format_RGB32 of the frame's size): background,
// planets in table order (with ColourByRace: home worlds last, then the race names that
// fit), the distance line and the seam lines.
void PaintMap(QImage& Image, const TMapDocument& Doc, const TMapFrame& Frame, const TColors& Colors,
              const TPaintOptions& Options = {}, const TDistanceLine& Line = {});
// The map window's view: its frame and its picked and target planets.
void PaintMap(QImage& Image, const TMapDocument& Doc, const TMapView& View, const TColors& Colors,
              const TPaintOptions& Options = {});
// The same picture drawn with QPainter's shapes, for vector output (SVG).
void PaintMapShapes(QPainter& Painter, const TMapDocument& Doc, const TMapFrame& Frame,
                    const TColors& Colors, const TPaintOptions& Options = {},
                    const TDistanceLine& Line = {});

// The frame a view shows, and the distance line between its picked and target planets.
TMapFrame ViewFrame(const TMapView& View);
TDistanceLine ViewDistanceLine(const TMapView& View);
