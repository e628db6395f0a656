#include "mainwindow/MapPainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "view/MapView.h"
#include "map/MapStore.h"
#include "settings/Startup.h"

QRgb ColorToRgb(int32_t Colour) {
    const uint32_t C = static_cast<uint32_t>(Colour);
    return qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

namespace {

// Half widths of the rows of a disc of radius R (row -R .. R), computed once per radius.
const std::vector<int32_t>& DiscSpans(int32_t R) {
    static std::vector<std::vector<int32_t>> Cache(4096);
    static std::vector<int32_t> Scratch; // radii beyond the cache (huge pictures)
    std::vector<int32_t>& Spans = R < static_cast<int32_t>(Cache.size()) ? Cache[R] : Scratch;
    if (Spans.size() == 2 * static_cast<size_t>(R) + 1)
        return Spans;
    Spans.resize(2 * static_cast<size_t>(R) + 1);
    const double Outer = (R + 0.5) * (R + 0.5);
    for (int32_t Dy = -R; Dy <= R; ++Dy)
        Spans[Dy + R] = static_cast<int32_t>(std::floor(std::sqrt(Outer - double(Dy) * Dy)));
    return Spans;
}

class TPixelWriter {
public:
    explicit TPixelWriter(QImage& Image)
        : Bits(reinterpret_cast<QRgb*>(Image.bits())),
          Stride(Image.bytesPerLine() / static_cast<int>(sizeof(QRgb))), Width(Image.width()),
          Height(Image.height()) {}

    // The outline of the 3 x 3 box around the centre: the eight pixels around it.
    void Dot(int32_t X, int32_t Y, QRgb Colour) {
        if (X >= 1 && Y >= 1 && X + 1 < Width && Y + 1 < Height) {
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
        const int32_t Top = std::max(Y - R, 0);
        const int32_t Bottom = std::min(Y + R, Height - 1);
        for (int32_t Row = Top; Row <= Bottom; ++Row) {
            const int32_t Half = Spans[Row - Y + R];
            const int32_t Left = std::max(X - Half, 0);
            const int32_t Right = std::min(X + Half, Width - 1);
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

// Screen positions for QPainter: saturated values (broken coordinates) kept in a sane range.
double LineCoordinate(int64_t V) {
    return static_cast<double>(std::clamp<int64_t>(V, -1000000000, 1000000000));
}

// WrapOffset without the call for the usual case of a difference already in range.
inline double Folded(double D) {
    return D > GalaxyHalfSize || D <= -GalaxyHalfSize ? WrapOffset(D) : D;
}

} // namespace

void PaintMap(QImage& Image) {
    Image.fill(ColorToRgb(BackgroundColor));
    if (!MapLoaded || Image.isNull())
        return;
    if (Image.format() != QImage::Format_RGB32 && Image.format() != QImage::Format_ARGB32 &&
        Image.format() != QImage::Format_ARGB32_Premultiplied)
        Image = Image.convertToFormat(QImage::Format_RGB32);

    const QRgb Selected = ColorToRgb(SelectedColor);
    const QRgb ByType[3] = {ColorToRgb(HomeWorldColor), ColorToRgb(DaughterWorldColor),
                            ColorToRgb(UninhabitedColor)};
    // A disc wider than the picture's diagonal covers all of it: larger radii draw the same.
    const int64_t MaxRadius = static_cast<int64_t>(Image.width()) + Image.height() + 2;
    const uint32_t Count = std::min(PlanetCount, MaxPlanets);

    // The same arithmetic as WorldToScreenX64/Y64 and PlanetRadius, with the loop-invariant
    // parts taken out of the loop.
    const double CenterX = ViewCenterX, CenterY = ViewCenterY, Scale = ViewScale;
    const double RadiusDivisor = HalfHeight * ViewScale;
    TPixelWriter Writer(Image);
    for (uint32_t I = 0; I < Count; ++I) {
        const TPlanetRecord& P = Planets[I];
        const int64_t Sx = Round(Folded(P.X - CenterX) / Scale + HalfWidth);
        if (Sx < 0 || Sx >= PaintWidth)
            continue;
        const int64_t Sy = Round(Folded(CenterY - P.Y) / Scale + HalfHeight);
        if (Sy < 0 || Sy >= PaintHeight)
            continue;
        const QRgb Colour = P.Selected != 0 ? Selected
                                            : ByType[P.PType == 0   ? 0
                                                     : P.PType == 1 ? 1
                                                                    : 2];
        const int64_t R = Round(std::sqrt((P.Size > 0 ? P.Size : 0) / 3.14) * 8 / RadiusDivisor);
        if (R < 2)
            Writer.Dot(static_cast<int32_t>(Sx), static_cast<int32_t>(Sy), Colour);
        else
            Writer.Disc(static_cast<int32_t>(Sx), static_cast<int32_t>(Sy),
                        static_cast<int32_t>(std::min(R, MaxRadius)), Colour);
    }

    QPainter Painter(&Image);
    Painter.setPen(QPen(QColor(ColorToRgb(DistanceColor)), 1));
    if (PickedPlanet != TargetPlanet && PickedPlanet >= 0 && TargetPlanet >= 0 &&
        static_cast<uint32_t>(PickedPlanet) < MaxPlanets &&
        static_cast<uint32_t>(TargetPlanet) < MaxPlanets) {
        const TPlanetRecord& A = Planets[PickedPlanet];
        const TPlanetRecord& B = Planets[TargetPlanet];
        Painter.drawLine(
            QLineF(LineCoordinate(WorldToScreenX64(A.X)), LineCoordinate(WorldToScreenY64(A.Y)),
                   LineCoordinate(WorldToScreenX64(B.X)), LineCoordinate(WorldToScreenY64(B.Y))));
    }
    const int64_t B = Round(GalaxyHalfSize / ViewScale);
    if (HalfWidth > B) {
        for (int64_t Column : {int64_t(HalfWidth) - B, int64_t(HalfWidth) + B})
            if (Column >= 0 && Column < Image.width())
                Painter.drawLine(int(Column), 0, int(Column), PaintHeight);
    } else {
        for (int64_t Row : {int64_t(HalfHeight) - B, int64_t(HalfHeight) + B})
            if (Row >= 0 && Row < Image.height())
                Painter.drawLine(0, int(Row), PaintWidth, int(Row));
    }
}
