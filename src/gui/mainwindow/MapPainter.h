#pragma once
// Painting of the map into an image: the paint area's picture, exported pictures and the
// pictures of orvandel-cli render. Planets are written straight into the scanlines; the few
// lines go through QPainter. Needs QtGui only, no widgets.
#include <QImage>
#include <cstdint>

#include "view/MapFrame.h"

class QPainter;

// 0x00BBGGRR (the colour layout of the definitions file) to a Qt colour.
QRgb ColorToRgb(int32_t Colour);

// Paints Frame of the map into Image (Format_RGB32 of the frame's size): background,
// planets in table order, the distance line and the seam lines.
void PaintMap(QImage& Image, const TMapFrame& Frame);
// The map window's view (CurrentMapFrame).
void PaintMap(QImage& Image);
// The same picture drawn with QPainter's shapes, for vector output (SVG).
void PaintMapShapes(QPainter& Painter, const TMapFrame& Frame);
