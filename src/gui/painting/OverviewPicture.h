#pragma once
// The overview: the whole galaxy in a small picture with the rectangle the map view shows.
// The galaxy's picture is drawn once and kept while the map, the size, the colours and the
// view modes stay; a repaint draws the kept picture and the rectangle only.
#include <QImage>
#include <QSize>
#include <cstdint>

#include "core/settings/Settings.h"
#include "core/view/MapFrame.h"
#include "core/view/PaintOptions.h"

class QPainter;
class TMapDocument;
class TMapView;

class TOverviewPicture {
public:
    // The map changed: the galaxy is drawn again at the next Paint.
    void Invalidate() { Galaxy = QImage(); }
    // Paints the overview of View's document, Size pixels, into Painter: the galaxy with the
    // planets as Options draws them (without the selection and the names) and the view's
    // rectangle in the distance colour, again one galaxy away where it passes a seam.
    void Paint(QPainter& Painter, const TMapView& View, const TColors& Colors,
               const TPaintOptions& Options, QSize Size);
    // The frame of the overview of Size pixels: the whole galaxy of Doc.
    static TMapFrame Frame(const TMapDocument& Doc, QSize Size);

private:
    struct TKey {
        const TMapDocument* Doc = nullptr;
        uint32_t Planets = 0;
        double GalaxySize = 0;
        int Width = 0, Height = 0;
        TPaintOptions Options;
        int32_t Colours[6] = {};
        bool operator==(const TKey&) const = default;
    };
    QImage Galaxy;
    TKey Key;
};
