/*
 * Draws a frame of the map, either into an image or through a QPainter as shapes. Both ways run
 * the same PaintPlanets, a template whose writer decides how a dot or disc is made: TPixelWriter
 * fills pixels in memory, TShapeWriter draws ellipses. TFrameMapping turns world positions into
 * pixels for planets and lines alike, so the two agree. The order is background, planets, then
 * lines on top. Planets, picks and colours come from shared global state, while the frame is
 * passed in.
 */
#include "mainwindow/MapPainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "map/MapStore.h"
#include "settings/Startup.h"
#include "view/MapView.h"

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The result is opaque.
QRgb ColorToRgb(int32_t Colour) {
    const uint32_t C = static_cast<uint32_t>(Colour);
    return qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

namespace {

// Half widths of the rows of a disc of radius R (row -R .. R), computed once per radius.
const std::vector<int32_t>& DiscSpans(int32_t R) {
    // One entry for each radius from 0 to 4095, filled at its first use.
    static std::vector<std::vector<int32_t>> Cache(4096);
    static std::vector<int32_t> Scratch; // radii beyond the cache (huge pictures)
    std::vector<int32_t>& Spans = R < static_cast<int32_t>(Cache.size()) ? Cache[R] : Scratch;
    // The length tells whether the rows are ready: an unused entry is empty, and Scratch matches
    // only if it last held this same radius.
    if (Spans.size() == 2 * static_cast<size_t>(R) + 1)
        return Spans;
    Spans.resize(2 * static_cast<size_t>(R) + 1);
    // The extra half pixel rounds the outline. For R = 2, Outer is 6.25 and the half widths are 1,
    // 2, 2, 2, 1, so the rows are 3, 5, 5, 5 and 3 pixels wide.
    const double Outer = (R + 0.5) * (R + 0.5);
    for (int32_t Dy = -R; Dy <= R; ++Dy)
        Spans[Dy + R] = static_cast<int32_t>(std::floor(std::sqrt(Outer - double(Dy) * Dy)));
    return Spans;
}

// Writes straight into the image's memory and clips at its edges. The image must have 32 bits per
// pixel, outlive the writer and keep its buffer while the writer is in use.
class TPixelWriter {
public:
    explicit TPixelWriter(QImage& Image)
        : Bits(reinterpret_cast<QRgb*>(Image.bits())),
          Stride(Image.bytesPerLine() / static_cast<int>(sizeof(QRgb))), Width(Image.width()),
          Height(Image.height()) {}

    // The outline of the 3 x 3 box around the centre: the eight pixels around it.
    void Dot(int32_t X, int32_t Y, QRgb Colour) {
        // When the whole box lies inside the picture, the eight pixels are set without a test for
        // each; at the border each one goes through Put.
        if (X >= 1 && Y >= 1 && X + 1 < Width && Y + 1 < Height) {
            // Points at the pixel above the centre, so adding Stride - 1 and Stride + 1 reaches
            // the left and right neighbours in the centre's own row.
            QRgb* Above = Bits + static_cast<ptrdiff_t>(Y - 1) * Stride + X;
            Above[-1] = Above[0] = Above[1] = Colour;
            Above[Stride - 1] = Above[Stride + 1] = Colour;
            QRgb* Below = Above + 2 * Stride;
            Below[-1] = Below[0] = Below[1] = Colour;
            return;
        }
        for (int Dy = -1; Dy <= 1; ++Dy)
            for (int Dx = -1; Dx <= 1; ++Dx)
                if (Dx != 0 || Dy != 0)
                    Put(X + Dx, Y + Dy, Colour);
    }

    void Disc(int32_t X, int32_t Y, int32_t R, QRgb Colour) {
        const std::vector<int32_t>& Spans = DiscSpans(R);
        // Rows outside the picture are cut off first; Row - Y + R then still finds the right span,
        // as row Y - R has index 0.
        const int32_t Top = std::max(Y - R, 0);
        const int32_t Bottom = std::min(Y + R, Height - 1);
        for (int32_t Row = Top; Row <= Bottom; ++Row) {
            const int32_t Half = Spans[Row - Y + R];
            const int32_t Left = std::max(X - Half, 0);
            const int32_t Right = std::min(X + Half, Width - 1);
            // A row that lies wholly beside the picture ends up with Left past Right and is
            // skipped.
            if (Left <= Right)
                std::fill(Bits + static_cast<ptrdiff_t>(Row) * Stride + Left,
                          Bits + static_cast<ptrdiff_t>(Row) * Stride + Right + 1, Colour);
        }
    }

private:
    void Put(int32_t X, int32_t Y, QRgb Colour) {
        if (X >= 0 && Y >= 0 && X < Width && Y < Height)
            Bits[static_cast<ptrdiff_t>(Y) * Stride + X] = Colour;
    }

    QRgb* Bits;
    int Stride;
    int32_t Width;
    int32_t Height;
};

// The marks drawn with QPainter's shapes: a vector picture of the same marks.
class TShapeWriter {
public:
    explicit TShapeWriter(QPainter& Painter) : Painter(Painter) {}

    void Dot(int32_t X, int32_t Y, QRgb Colour) {
        Use(Colour, false);
        // With the one-unit pen around it, the 2 x 2 ellipse comes out about as wide as the 3 x 3
        // box of the pixel version.
        Painter.drawEllipse(QRect(X - 1, Y - 1, 2, 2));
    }
    void Disc(int32_t X, int32_t Y, int32_t R, QRgb Colour) {
        Use(Colour, true);
        Painter.drawEllipse(QRect(X - R, Y - R, 2 * R, 2 * R));
    }

private:
    void Use(QRgb Colour, bool Filled) {
        // Pen and brush are changed only when needed, as neighbouring planets often share a
        // colour. Set forces the first change, since the initial Current could equal a real
        // colour. This relies on nobody else changing the painter between the marks.
        if (Colour != Current || Filled != CurrentFilled || !Set) {
            Painter.setPen(QPen(QColor(Colour), 1));
            Painter.setBrush(Filled ? QBrush(QColor(Colour)) : Qt::NoBrush);
            Current = Colour;
            CurrentFilled = Filled;
            Set = true;
        }
    }
    QPainter& Painter;
    QRgb Current = 0;
    bool CurrentFilled = false;
    bool Set = false;
};

// Screen positions for QPainter: saturated values (broken coordinates) kept in a sane range.
double LineCoordinate(int64_t V) {
    return static_cast<double>(std::clamp<int64_t>(V, -1000000000, 1000000000));
}

// WrapOffset without the call for the usual case of a difference already in range.
inline double Folded(double D) {
    // The range includes +GalaxyHalfSize but not -GalaxyHalfSize, so a point exactly on the seam
    // has one position, not two.
    return D > GalaxyHalfSize || D <= -GalaxyHalfSize ? WrapOffset(D) : D;
}

// The frame's mapping from world to pixels, as WorldToScreenX64/Y64 do for the view.
struct TFrameMapping {
    explicit TFrameMapping(const TMapFrame& F)
        : CenterX(F.CenterX), CenterY(F.CenterY), Scale(F.Scale), HalfW(F.Width / 2),
          HalfH(F.Height / 2) {}
    // With Scale 2 and a width of 800, a point 100 to the right of the centre lands at 100 / 2 +
    // 400 = 450. The result has 64 bits because a small Scale can push it beyond 32.
    int64_t X(double Wx) const { return Round(Folded(Wx - CenterX) / Scale + HalfW); }
    // The difference is taken the other way round, because world Y grows upwards and pixel rows
    // grow downwards.
    int64_t Y(double Wy) const { return Round(Folded(CenterY - Wy) / Scale + HalfH); }
    double CenterX, CenterY, Scale;
    int32_t HalfW, HalfH;
};

// The planets in table order (later planets cover earlier ones), as dots and discs.
template <class TWriter> void PaintPlanets(TWriter& Writer, const TMapFrame& Frame) {
    const QRgb Selected = ColorToRgb(SelectedColor);
    const QRgb ByType[3] = {ColorToRgb(HomeWorldColor), ColorToRgb(DaughterWorldColor),
                            ColorToRgb(UninhabitedColor)};
    // A disc wider than the picture's diagonal covers all of it: larger radii draw the same.
    const int64_t MaxRadius = static_cast<int64_t>(Frame.Width) + Frame.Height + 2;
    // Capped so that the loop cannot run past MaxPlanets, whatever the count says.
    const uint32_t Count = std::min(PlanetCount, MaxPlanets);
    const TFrameMapping Map(Frame);
    // As PlanetRadius, with the loop-invariant part taken out of the loop.
    const double RadiusDivisor = Map.HalfH * Frame.Scale;
    for (uint32_t I = 0; I < Count; ++I) {
        const TPlanetRecord& P = Planets[I];
        const int64_t Sx = Map.X(P.X);
        // A planet is drawn only if its centre lies in the picture; a large disc centred outside
        // leaves no part at the edge. The test also makes the later casts to 32 bits fit.
        if (Sx < 0 || Sx >= Frame.Width)
            continue;
        const int64_t Sy = Map.Y(P.Y);
        if (Sy < 0 || Sy >= Frame.Height)
            continue;
        // Selection wins over the type's colour, and any type other than 0 or 1 takes the third
        // colour.
        const QRgb Colour = P.Selected != 0 ? Selected
                                            : ByType[P.PType == 0   ? 0
                                                     : P.PType == 1 ? 1
                                                                    : 2];
        // Size is treated as an area, with negative values taken as 0. For Size 314 and a divisor
        // of 20, the root is 10 and the radius 10 * 8 / 20 = 4. Results below 2 become a dot, so
        // small planets stay visible.
        const int64_t R = Round(std::sqrt((P.Size > 0 ? P.Size : 0) / 3.14) * 8 / RadiusDivisor);
        if (R < 2)
            Writer.Dot(static_cast<int32_t>(Sx), static_cast<int32_t>(Sy), Colour);
        else
            Writer.Disc(static_cast<int32_t>(Sx), static_cast<int32_t>(Sy),
                        static_cast<int32_t>(std::min(R, MaxRadius)), Colour);
    }
}

// The distance line and the seam lines.
void PaintLines(QPainter& Painter, const TMapFrame& Frame) {
    const TFrameMapping Map(Frame);
    Painter.setPen(QPen(QColor(ColorToRgb(DistanceColor)), 1));
    Painter.setBrush(Qt::NoBrush);
    // Equal indices stand for no measured distance, and a negative one for no planet.
    if (PickedPlanet != TargetPlanet && PickedPlanet >= 0 && TargetPlanet >= 0 &&
        static_cast<uint32_t>(PickedPlanet) < MaxPlanets &&
        static_cast<uint32_t>(TargetPlanet) < MaxPlanets) {
        const TPlanetRecord& A = Planets[PickedPlanet];
        const TPlanetRecord& B = Planets[TargetPlanet];
        // Each end is mapped by itself, so the line meets both planets where they are drawn.
        Painter.drawLine(QLineF(LineCoordinate(Map.X(A.X)), LineCoordinate(Map.Y(A.Y)),
                                LineCoordinate(Map.X(B.X)), LineCoordinate(Map.Y(B.Y))));
    }
    // Half the galaxy in pixels. With HalfW 400 and B 300, the seams are the columns 100 and 700.
    // If the galaxy fills the width, the rows are tried instead.
    const int64_t B = Round(GalaxyHalfSize / Frame.Scale);
    if (Map.HalfW > B) {
        for (int64_t Column : {int64_t(Map.HalfW) - B, int64_t(Map.HalfW) + B})
            if (Column >= 0 && Column < Frame.Width)
                Painter.drawLine(int(Column), 0, int(Column), Frame.Height);
    } else {
        for (int64_t Row : {int64_t(Map.HalfH) - B, int64_t(Map.HalfH) + B})
            if (Row >= 0 && Row < Frame.Height)
                Painter.drawLine(0, int(Row), Frame.Width, int(Row));
    }
}

} // namespace

void PaintMap(QImage& Image, const TMapFrame& Frame) {
    // Filled before the checks, so that without a map the picture is plain background and not old
    // pixels.
    Image.fill(ColorToRgb(BackgroundColor));
    if (!MapLoaded || Image.isNull() || Frame.Scale <= 0)
        return;
    // The pixel writer needs 32-bit pixels, so an image of another format is replaced by a
    // converted one, which the caller gets back.
    if (Image.format() != QImage::Format_RGB32 && Image.format() != QImage::Format_ARGB32 &&
        Image.format() != QImage::Format_ARGB32_Premultiplied)
        Image = Image.convertToFormat(QImage::Format_RGB32);
    TPixelWriter Writer(Image);
    PaintPlanets(Writer, Frame);
    // Opened only after the planets are written, so direct writing and QPainter do not overlap.
    QPainter Painter(&Image);
    PaintLines(Painter, Frame);
}

void PaintMap(QImage& Image) {
    PaintMap(Image, CurrentMapFrame());
}

void PaintMapShapes(QPainter& Painter, const TMapFrame& Frame) {
    Painter.fillRect(QRect(0, 0, Frame.Width, Frame.Height), QColor(ColorToRgb(BackgroundColor)));
    if (!MapLoaded || Frame.Scale <= 0)
        return;
    TShapeWriter Writer(Painter);
    PaintPlanets(Writer, Frame);
    PaintLines(Painter, Frame);
}
