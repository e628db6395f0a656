#pragma once
// Painting of the map into an image: the paint area's picture, also used off screen by the
// benchmark. Planets are written straight into the scanlines; the few lines go through
// QPainter.
#include <QImage>
#include <cstdint>

// 0x00BBGGRR (the colour layout of the definitions file) to a Qt colour.
QRgb ColorToRgb(int32_t Colour);

// Paints the whole map view into Image (Format_RGB32, normally PaintWidth x PaintHeight):
// background, planets in table order, the distance line and the seam lines.
void PaintMap(QImage& Image);
