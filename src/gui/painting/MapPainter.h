#pragma once
// Painting of the map into an image: the paint area's picture, exported pictures and the
// pictures of orvandel-cli render. Planets are written straight into the scanlines; the few
// lines go through QPainter. Needs QtGui only, no widgets.
#include <QImage>
#include <cstdint>

#include "core/view/MapFrame.h"
#include "core/view/PaintOptions.h"

class QPainter;

// 0x00BBGGRR (the colour layout of the definitions file) to a Qt colour.
QRgb ColorToRgb(int32_t Colour);

// The colour of race Race when the map store's map is coloured by race; the colour of
// planets without an owner otherwise.
QRgb RaceColour(int32_t Race);
// Planets without an owner when the map is coloured by race: UninhabitedColor dimmed
// towards the background.
QRgb UnownedColour();

// The pixel size of the race names' font.
constexpr int LabelPixelSize = 11;

// Paints Frame of the map into Image (Format_RGB32 of the frame's size): background,
// planets in table order (with ColourByRace: home worlds last, then the race names that
// fit), the distance line and the seam lines.
void PaintMap(QImage& Image, const TMapFrame& Frame, const TPaintOptions& Options = {});
// The map window's view (CurrentMapFrame).
void PaintMap(QImage& Image, const TPaintOptions& Options = {});
// The same picture drawn with QPainter's shapes, for vector output (SVG).
void PaintMapShapes(QPainter& Painter, const TMapFrame& Frame, const TPaintOptions& Options = {});
