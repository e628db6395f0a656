/*
 * Draws the small picture of the whole galaxy and, over it, the outline of the part the map view
 * shows. The planets are painted into a kept image, which is painted anew only when its key
 * differs or the image is null; the outline is drawn afresh at each call.
 */
#include "gui/painting/OverviewPicture.h"

#include <QPainter>
#include <cmath>

#include "core/document/MapDocument.h"
#include "core/view/MapView.h"
#include "core/view/ViewNavigation.h"
#include "gui/painting/MapPainter.h"

TMapFrame TOverviewPicture::Frame(const TMapDocument& Doc, QSize Size) {
    return WholeGalaxyFrame(Doc, Size.width(), Size.height());
}

void TOverviewPicture::Paint(QPainter& Painter, const TMapView& View, const TColors& Colors,
                             const TPaintOptions& Options, QSize Size) {
    const TMapDocument& Doc = View.Document();
    TPaintOptions Overview = Options;
    Overview.MarkSelected = false;
    Overview.SelectionRings = false;
    Overview.PlanetNames = false;
    // The document counts by address and planet number only: an edit that moves a planet leaves
    // the key equal and needs Invalidate.
    const TKey Now{&Doc,
                   Doc.MapPlanetCount(),
                   Doc.GalaxySize(),
                   Size.width(),
                   Size.height(),
                   Overview,
                   {Colors.Background, Colors.Selected, Colors.Distance, Colors.HomeWorld,
                    Colors.DaughterWorld, Colors.Uninhabited}};
    const TMapFrame Frame = TOverviewPicture::Frame(Doc, Size);
    if (Galaxy.isNull() || !(Now == Key)) {
        Galaxy = QImage(Size, QImage::Format_RGB32);
        if (!Galaxy.isNull())
            PaintMap(Galaxy, Doc, Frame, Colors, Overview);
        Key = Now;
    }
    if (Galaxy.isNull())
        return;
    Painter.drawImage(0, 0, Galaxy);
    // Written as a negation so that a scale that is not a number also ends here.
    if (!Doc.Loaded() || !(View.Scale > 0))
        return;
    const TViewRectangle R = ViewRectangle(View, Frame);
    Painter.setPen(QPen(QColor(ColorToRgb(Colors.Selected)), 1));
    Painter.setBrush(Qt::NoBrush);
    // The rectangle and its copies a galaxy away, cut to the galaxy's square: what passes a
    // seam shows on the far side. A view wider or higher than the galaxy needs no copy that
    // way.
    const double Side = R.GalaxyPixels;
    Painter.save();
    // For 300 x 200 pixels and a Side of 200 the square starts at 50, 0; the extra pixel around it
    // keeps an outline on the border visible.
    Painter.setClipRect(
        QRectF(Size.width() / 2 - Side / 2, Size.height() / 2 - Side / 2, Side, Side)
            .adjusted(-1, -1, 1, 1));
    // With Side 200, a view 50 wide and 200 high is drawn at -200, 0 and 200 across, and once
    // down.
    const int Across = R.Width < Side ? 1 : 0;
    const int Down = R.Height < Side ? 1 : 0;
    for (int Dy = -Down; Dy <= Down; ++Dy)
        for (int Dx = -Across; Dx <= Across; ++Dx)
            Painter.drawRect(QRectF(R.Left + Dx * Side, R.Top + Dy * Side,
                                    std::max(R.Width - 1, 1.0), std::max(R.Height - 1, 1.0)));
    Painter.restore();
}
