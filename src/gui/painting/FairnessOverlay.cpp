/*
 * Draws the fairness results over a map picture in up to three layers: territory tint, vicinity
 * circles, then the line to the nearest rival. PaintFairnessOverlay checks the input, builds one
 * colour table indexed by race number and clips to the visible galaxy; the helpers rely on all
 * three and do not check again. World positions become pixels by folding the offset from the
 * frame's centre into one galaxy width and dividing by Scale, with y reversed because screen rows
 * run downwards.
 */
#include "gui/painting/FairnessOverlay.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/document/MapDocument.h"
#include "core/fairness/Fairness.h"
#include "core/view/MapView.h"
#include "core/view/RaceColours.h"
#include "gui/painting/MapPainter.h"

namespace {

constexpr int TintAlpha = 60;    // inside a territory
constexpr int BorderAlpha = 150; // where the territory changes
constexpr int CircleAlpha = 210;

// The territories sampled every Step pixels into a small picture, drawn enlarged.
void PaintTerritories(QPainter& Painter, const TMapFrame& Frame, const TFairness& Fairness,
                      const std::vector<QRgb>& Colours, int Step) {
    // Rounded up so that the cells reach the right and lower edges: 800 pixels at Step 3 give 267
    // columns, which cover 801.
    const int Columns = (Frame.Width + Step - 1) / Step, Rows = (Frame.Height + Step - 1) / Step;
    const int32_t HalfW = Frame.Width / 2, HalfH = Frame.Height / 2;
    // The owners are worked out for the whole picture first, because the border test below looks
    // at the next row as well.
    std::vector<uint32_t> Owners(static_cast<size_t>(Columns) * Rows);
    for (int Row = 0; Row < Rows; ++Row) {
        const double Wy = Frame.CenterY - (Row * Step + Step / 2.0 - HalfH) * Frame.Scale;
        for (int Column = 0; Column < Columns; ++Column) {
            // Each cell is sampled at its middle: column 0 at Step 3 stands for pixel 1.5.
            const double Wx = Frame.CenterX + (Column * Step + Step / 2.0 - HalfW) * Frame.Scale;
            Owners[static_cast<size_t>(Row) * Columns + Column] = Fairness.TerritoryAt(Wx, Wy);
        }
    }
    QImage Tint(Columns, Rows, QImage::Format_ARGB32);
    for (int Row = 0; Row < Rows; ++Row) {
        QRgb* Line = reinterpret_cast<QRgb*>(Tint.scanLine(Row));
        const uint32_t* Here = Owners.data() + static_cast<size_t>(Row) * Columns;
        for (int Column = 0; Column < Columns; ++Column) {
            const uint32_t Owner = Here[Column];
            // Looking only right and down marks one of the two cells at a change, so a border is
            // one cell wide instead of two.
            const bool Border = (Column + 1 < Columns && Here[Column + 1] != Owner) ||
                                (Row + 1 < Rows && Here[Column + Columns] != Owner);
            const QRgb C = Owner < Colours.size() ? Colours[Owner] : Colours[0];
            Line[Column] =
                Owner == 0 ? qRgba(0, 0, 0, 0)
                           : qRgba(qRed(C), qGreen(C), qBlue(C), Border ? BorderAlpha : TintAlpha);
        }
    }
    // Enlarged without smoothing, so the cells keep hard edges and their colours do not run into
    // each other.
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Painter.drawImage(QRectF(0, 0, Columns * Step, Rows * Step), Tint);
}

// Each vicinity as a circle around its home world, at the home world's copy around the
// centre and at the copies the seams cut it into.
void PaintVicinities(QPainter& Painter, const TMapDocument& Doc, const TMapFrame& Frame,
                     const TFairness& Fairness, const std::vector<QRgb>& Colours,
                     const QRectF& Galaxy, bool Smooth) {
    const double Size = Doc.GalaxySize(), Radius = Fairness.VicinityRadius() / Frame.Scale;
    const double Side = Size / Frame.Scale;
    const int32_t HalfW = Frame.Width / 2, HalfH = Frame.Height / 2;
    Painter.setRenderHint(QPainter::Antialiasing, Smooth);
    Painter.setBrush(Qt::NoBrush);
    for (const TRaceFairness& Row : Fairness.Races()) {
        if (!Row.HasHome())
            continue;
        // Folding picks the copy of the home world nearest the centre. In a galaxy of size 1000
        // with the centre at 100, a home at 950 is 850 away, which folds to -150, so it appears
        // left of the centre.
        const double Sx = WrapOffset(Row.HomeX - Frame.CenterX, Size) / Frame.Scale + HalfW;
        const double Sy = WrapOffset(Frame.CenterY - Row.HomeY, Size) / Frame.Scale + HalfH;
        const QRgb C = Row.Race < Colours.size() ? Colours[Row.Race] : Colours[0];
        Painter.setPen(QPen(QColor(qRed(C), qGreen(C), qBlue(C), CircleAlpha), 1));
        // A circle that crosses a seam must reappear on the opposite side, so the eight
        // neighbouring copies are tried too. With the galaxy on pixels 0 to 600, a home at 590 and
        // a radius of 50, the right 40 pixels are cut off; the copy at -10 draws them at 0 to 40.
        for (int Dy = -1; Dy <= 1; ++Dy)
            for (int Dx = -1; Dx <= 1; ++Dx) {
                const QRectF Box(Sx + Dx * Side - Radius, Sy + Dy * Side - Radius, 2 * Radius,
                                 2 * Radius);
                if (Box.intersects(Galaxy))
                    Painter.drawEllipse(Box);
            }
    }
}

// A line from the picked race's home world to its nearest rival's, the shorter way round:
// drawn from the home world's copy on screen, so it may cross a seam.
void PaintRivalLine(QPainter& Painter, const TMapDocument& Doc, const TMapFrame& Frame,
                    const TFairness& Fairness, const std::vector<QRgb>& Colours, uint32_t Race,
                    bool Smooth) {
    const std::vector<TRaceFairness>& Races = Fairness.Races();
    // Race n is expected at index n - 1. The test for 0 comes first, since Race - 1 would wrap
    // round on an unsigned number.
    if (Race == 0 || Race > Races.size() || !Races[Race - 1].HasHome())
        return;
    const TRaceFairness& Picked = Races[Race - 1];
    const double Size = Doc.GalaxySize();
    const TRaceFairness* Rival = nullptr;
    double Nearest = 0;
    for (const TRaceFairness& Other : Races) {
        if (&Other == &Picked || !Other.HasHome())
            continue;
        const double D = TorusDistance(Picked.HomeX, Picked.HomeY, Other.HomeX, Other.HomeY, Size);
        // The strict comparison keeps the earlier race when two rivals are equally near.
        if (!Rival || D < Nearest) {
            Rival = &Other;
            Nearest = D;
        }
    }
    if (!Rival)
        return;
    const int32_t HalfW = Frame.Width / 2, HalfH = Frame.Height / 2;
    const double Sx = WrapOffset(Picked.HomeX - Frame.CenterX, Size) / Frame.Scale + HalfW;
    const double Sy = WrapOffset(Frame.CenterY - Picked.HomeY, Size) / Frame.Scale + HalfH;
    // The end is measured from the start, not from the centre. With size 1000, a picked home at
    // 950 and the rival at 50, the offset of -900 folds to 100, so the line runs on to the right
    // over the seam. Placing the rival by its own copy could draw the long way round.
    const double Tx = Sx + WrapOffset(Rival->HomeX - Picked.HomeX, Size) / Frame.Scale;
    const double Ty = Sy - WrapOffset(Rival->HomeY - Picked.HomeY, Size) / Frame.Scale;
    const QRgb C = Race < Colours.size() ? Colours[Race] : Colours[0];
    Painter.setRenderHint(QPainter::Antialiasing, Smooth);
    Painter.setPen(QPen(QColor(qRed(C), qGreen(C), qBlue(C)), 2));
    Painter.drawLine(QPointF(Sx, Sy), QPointF(Tx, Ty));
}

} // namespace

void PaintFairnessOverlay(QPainter& Painter, const TMapDocument& Doc, const TMapFrame& Frame,
                          const TColors& Colors, const TFairness& Fairness,
                          const TFairnessOverlayOptions& Options) {
    const double Size = Doc.GalaxySize();
    // Written as !(x > 0) so that a NaN is refused along with zero and negative values. An
    // infinite size would pass that test, hence isfinite.
    if (!Doc.Loaded() || !(Frame.Scale > 0) || Frame.Width <= 0 || Frame.Height <= 0 ||
        !(Size > 0) || !std::isfinite(Size) || Fairness.Summary().Races == 0)
        return;
    // The colours of the colour-by-race view; index 0 (no race) is never drawn.
    const TRaceColouring& Races = MapRaceColouring(Doc);
    // One entry more than there are races, so that the race number itself is the index. A race for
    // which ColourOf gives a negative value keeps the unowned colour.
    std::vector<QRgb> Colours(Fairness.Races().size() + 1, UnownedColour(Colors));
    for (const TRaceFairness& Row : Fairness.Races()) {
        const int32_t Colour = Races.ColourOf(static_cast<int32_t>(Row.Race));
        if (Colour >= 0)
            Colours[Row.Race] = ColorToRgb(Colour);
    }
    // The painter shows one copy of the galaxy around the centre, between the seams.
    const double Half = Doc.GalaxyHalfSize() / Frame.Scale;
    // When zoomed in, the galaxy is larger than the picture and the intersection trims it to the
    // frame; when zoomed out, the margins around it stay free of the overlay.
    const QRectF Galaxy =
        QRectF(Frame.Width / 2 - Half, Frame.Height / 2 - Half, 2 * Half, 2 * Half)
            .intersected(QRectF(0, 0, Frame.Width, Frame.Height));
    // The helpers change pen, brush, render hints and clip; restore gives the caller's painter its
    // state back.
    Painter.save();
    Painter.setClipRect(Galaxy);
    if (Options.Territories)
        PaintTerritories(Painter, Frame, Fairness, Colours, Options.Smooth ? 2 : 3);
    if (Options.Vicinities)
        PaintVicinities(Painter, Doc, Frame, Fairness, Colours, Galaxy, Options.Smooth);
    // Drawn last, so the line lies over tint and circles. It has no switch of its own: a
    // PickedRace of 0 returns at once.
    PaintRivalLine(Painter, Doc, Frame, Fairness, Colours, Options.PickedRace, Options.Smooth);
    Painter.restore();
}
