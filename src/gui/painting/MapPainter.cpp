#include "gui/painting/MapPainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"
#include "core/view/MapLabels.h"
#include "core/view/MapView.h"
#include "core/view/RaceColours.h"
#include "gui/painting/AnsiText.h"

#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <xmmintrin.h>
#endif

QRgb ColorToRgb(int32_t Colour) {
    const uint32_t C = static_cast<uint32_t>(Colour);
    return qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

namespace {

// The mean of two colours, channel by channel, rounded down: Mix(A, B, 128).
inline QRgb Mean(QRgb A, QRgb B) {
    return (A & B) + (((A ^ B) & 0xFEFEFEFE) >> 1);
}

// Colour mixed from A with weight Alpha (0 .. 256) and B with the rest.
inline QRgb Mix(QRgb A, QRgb B, uint32_t Alpha) {
    const uint32_t Beta = 256 - Alpha;
    return qRgb((qRed(A) * Alpha + qRed(B) * Beta) >> 8,
                (qGreen(A) * Alpha + qGreen(B) * Beta) >> 8,
                (qBlue(A) * Alpha + qBlue(B) * Beta) >> 8);
}

// Half widths of the rows of a disc of radius R (row -R .. R; R + 0.5 from the centre to the
// edge) in 1/Unit pixel, rounded down, computed once per radius: Unit 1 for the usual discs,
// 256 for smooth edges.
template <int Unit> const std::vector<int32_t>& DiscSpans(int32_t R) {
    static std::vector<std::vector<int32_t>> Cache(4096);
    static std::vector<int32_t> Scratch; // radii beyond the cache (huge pictures)
    std::vector<int32_t>& Spans = R < static_cast<int32_t>(Cache.size()) ? Cache[R] : Scratch;
    if (Spans.size() == 2 * static_cast<size_t>(R) + 1)
        return Spans;
    Spans.resize(2 * static_cast<size_t>(R) + 1);
    const double Outer = (R + 0.5) * (R + 0.5);
    for (int32_t Dy = -R; Dy <= R; ++Dy)
        Spans[Dy + R] = static_cast<int32_t>(std::sqrt(Outer - double(Dy) * Dy) * Unit);
    return Spans;
}

// Asks the processor to fetch the memory at Address for writing, ahead of its use.
inline void Prefetch(const void* Address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(Address, 1);
#elif defined(_M_X64) || defined(_M_IX86)
    _mm_prefetch(static_cast<const char*>(Address), _MM_HINT_T0);
#else
    (void)Address;
#endif
}

// Writes the marks straight into the picture's scanlines. The marks of planets spread over
// the whole picture each touch pixels far from the last ones, so a mark is kept in a short
// queue while the memory of its rows is fetched, and drawn some marks later, in the same
// order; Flush draws the rest.
class TPixelWriter {
public:
    TPixelWriter(QImage& Image, bool ASmooth)
        : Smooth(ASmooth), Bits(reinterpret_cast<QRgb*>(Image.bits())),
          Stride(Image.bytesPerLine() / static_cast<int>(sizeof(QRgb))), Width(Image.width()),
          Height(Image.height()) {}

    void Dot(int32_t X, int32_t Y, QRgb Colour) { Queue({X, Y, 0, Colour}); }
    void Disc(int32_t X, int32_t Y, int32_t R, QRgb Colour) { Queue({X, Y, R, Colour}); }
    void Flush() {
        for (; Pending > 0; --Pending, Head = (Head + 1) % Depth)
            Draw(Marks[Head]);
    }
    // A one-pixel circle outline of radius R (drawn at once, after Flush).
    void Ring(int32_t X, int32_t Y, int32_t R, QRgb Colour) {
        int32_t Dx = R, Dy = 0, Error = 1 - R;
        while (Dx >= Dy) {
            for (const auto& [Ox, Oy] : {std::pair{Dx, Dy},
                                         {Dy, Dx},
                                         {-Dy, Dx},
                                         {-Dx, Dy},
                                         {-Dx, -Dy},
                                         {-Dy, -Dx},
                                         {Dy, -Dx},
                                         {Dx, -Dy}})
                Put(X + Ox, Y + Oy, Colour);
            ++Dy;
            if (Error < 0) {
                Error += 2 * Dy + 1;
            } else {
                --Dx;
                Error += 2 * (Dy - Dx) + 1;
            }
        }
    }

private:
    struct TMark {
        int32_t X, Y, R; // R 0: a dot
        QRgb Colour;
    };
    static constexpr int Depth = 16;
    std::array<TMark, Depth> Marks;
    int Head = 0, Pending = 0;

    void Queue(const TMark& Mark) {
        // The rows of small marks; larger ones are few and span many rows anyway.
        const int32_t Reach = Mark.R == 0 ? 1 : Mark.R;
        if (Reach <= 4 && Mark.X >= 0 && Mark.X < Width)
            for (int32_t Row = std::max(Mark.Y - Reach, 0);
                 Row <= std::min(Mark.Y + Reach, Height - 1); ++Row)
                Prefetch(Bits + static_cast<ptrdiff_t>(Row) * Stride + Mark.X);
        if (Pending == Depth) {
            Draw(Marks[Head]);
            Marks[Head] = Mark;
            Head = (Head + 1) % Depth;
        } else {
            Marks[(Head + Pending++) % Depth] = Mark;
        }
    }
    void Draw(const TMark& Mark) {
        if (Mark.R == 0)
            DrawDot(Mark.X, Mark.Y, Mark.Colour);
        else
            DrawDisc(Mark.X, Mark.Y, Mark.R, Mark.Colour);
    }

    // The outline of the 3 x 3 box around the centre: the eight pixels around it. Smooth:
    // the corners, further from the centre, half covered, which rounds the ring.
    void DrawDot(int32_t X, int32_t Y, QRgb Colour) {
        if (Smooth) {
            SmoothDot(X, Y, Colour);
            return;
        }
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

    void DrawDisc(int32_t X, int32_t Y, int32_t R, QRgb Colour) {
        if (Smooth) {
            SmoothDisc(X, Y, R, Colour);
            return;
        }
        const std::vector<int32_t>& Spans = DiscSpans<1>(R);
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

    void Put(int32_t X, int32_t Y, QRgb Colour) {
        if (X >= 0 && Y >= 0 && X < Width && Y < Height)
            Bits[static_cast<ptrdiff_t>(Y) * Stride + X] = Colour;
    }
    void Blend(int32_t X, int32_t Y, QRgb Colour, uint32_t Alpha) {
        if (X >= 0 && Y >= 0 && X < Width && Y < Height) {
            QRgb& Pixel = Bits[static_cast<ptrdiff_t>(Y) * Stride + X];
            Pixel = Mix(Colour, Pixel, Alpha);
        }
    }

    // The dot's ring with its corners half covered: the mean of colour and pixel.
    void SmoothDot(int32_t X, int32_t Y, QRgb Colour) {
        if (X >= 1 && Y >= 1 && X + 1 < Width && Y + 1 < Height) {
            QRgb* Above = Bits + static_cast<ptrdiff_t>(Y - 1) * Stride + X;
            QRgb* Below = Above + 2 * Stride;
            for (QRgb* Corner : {Above - 1, Above + 1, Below - 1, Below + 1})
                *Corner = Mean(*Corner, Colour);
            Above[0] = Below[0] = Above[Stride - 1] = Above[Stride + 1] = Colour;
            return;
        }
        for (int Dy = -1; Dy <= 1; ++Dy)
            for (int Dx = -1; Dx <= 1; ++Dx)
                if (Dx != 0 && Dy != 0)
                    Blend(X + Dx, Y + Dy, Colour, 128);
                else if (Dx != 0 || Dy != 0)
                    Put(X + Dx, Y + Dy, Colour);
    }

    // Each row filled over the whole pixels inside the edge; the pixels the edge crosses
    // get the colour in the share of them it covers.
    void SmoothDisc(int32_t X, int32_t Y, int32_t R, QRgb Colour) {
        const std::vector<int32_t>& Spans = DiscSpans<256>(R);
        const int32_t Top = std::max(Y - R, 0);
        const int32_t Bottom = std::min(Y + R, Height - 1);
        for (int32_t Row = Top; Row <= Bottom; ++Row) {
            const int32_t Exact = Spans[Row - Y + R];
            if (Exact < 128) { // a chord shorter than one pixel: the centre pixel in part
                Blend(X, Row, Colour, static_cast<uint32_t>(2 * Exact));
                continue;
            }
            // Half a pixel of the centre column lies inside before the edge starts.
            const int32_t Inside = (Exact - 128) >> 8;
            const uint32_t Edge = static_cast<uint32_t>((Exact - 128) & 0xFF);
            const int32_t Left = std::max(X - Inside, 0);
            const int32_t Right = std::min(X + Inside, Width - 1);
            if (Left <= Right)
                std::fill(Bits + static_cast<ptrdiff_t>(Row) * Stride + Left,
                          Bits + static_cast<ptrdiff_t>(Row) * Stride + Right + 1, Colour);
            if (Edge > 0) {
                Blend(X - Inside - 1, Row, Colour, Edge);
                Blend(X + Inside + 1, Row, Colour, Edge);
            }
        }
    }

    bool Smooth;
    QRgb* Bits;
    int Stride;
    int32_t Width;
    int32_t Height;
};

// The marks drawn with QPainter's shapes: a vector picture of the same marks.
class TShapeWriter {
public:
    explicit TShapeWriter(QPainter& APainter) : Painter(APainter) {}
    void Flush() {}

    void Dot(int32_t X, int32_t Y, QRgb Colour) {
        Use(Colour, false);
        Painter.drawEllipse(QRect(X - 1, Y - 1, 2, 2));
    }
    void Disc(int32_t X, int32_t Y, int32_t R, QRgb Colour) {
        Use(Colour, true);
        Painter.drawEllipse(QRect(X - R, Y - R, 2 * R, 2 * R));
    }
    void Ring(int32_t X, int32_t Y, int32_t R, QRgb Colour) {
        Use(Colour, false);
        Painter.drawEllipse(QRect(X - R, Y - R, 2 * R, 2 * R));
    }

private:
    void Use(QRgb Colour, bool Filled) {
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

// The frame's mapping from world to pixels on the document's galaxy, as WorldToScreenX64/Y64
// do for the view.
struct TFrameMapping {
    TFrameMapping(const TMapDocument& Doc, const TMapFrame& F)
        : CenterX(F.CenterX), CenterY(F.CenterY), Scale(F.Scale), GalaxySize(Doc.GalaxySize()),
          GalaxyHalfSize(Doc.GalaxyHalfSize()), Width(F.Width), Height(F.Height),
          HalfW(F.Width / 2), HalfH(F.Height / 2) {}
    int64_t X(double Wx) const { return Round(Folded(Wx - CenterX) / Scale + HalfW); }
    int64_t Y(double Wy) const { return Round(Folded(CenterY - Wy) / Scale + HalfH); }
    // The planet's place on the frame; false when it lies outside (Y is worked out only for
    // a planet whose X is inside).
    bool Place(const TPlanetRecord& P, int64_t& Sx, int64_t& Sy) const {
        Sx = X(P.X);
        if (Sx < 0 || Sx >= Width)
            return false;
        Sy = Y(P.Y);
        return Sy >= 0 && Sy < Height;
    }
    // WrapOffset without the call for the usual case of a difference already in range.
    double Folded(double D) const {
        return D > GalaxyHalfSize || D <= -GalaxyHalfSize ? WrapOffset(D, GalaxySize) : D;
    }
    double CenterX, CenterY, Scale, GalaxySize, GalaxyHalfSize;
    int32_t Width, Height, HalfW, HalfH;
};

// A home world kept for the last pass of a picture coloured by race.
struct THomeMark {
    int32_t X, Y, R;
    int32_t Race;
    QRgb Colour;     // of the mark: white when selected
    QRgb NameColour; // of the race
};

// Home worlds stand out when coloured by race: a step larger than their size gives.
int64_t HomeWorldRadius(int64_t R) {
    return std::max<int64_t>(R + 1 + R / 4, 2);
}

// The planets in table order (later planets cover earlier ones), as dots and discs. Coloured
// by race (Races given), home worlds are drawn after the others, and returned in Homes in
// table order. With Rings, each selected planet gets a ring a few pixels outside its mark,
// drawn over all marks.
template <class TWriter>
void PaintPlanets(TWriter& Writer, const TMapDocument& Doc, const TMapFrame& Frame,
                  const TColors& Colors, const TRaceColouring* Races, std::vector<THomeMark>& Homes,
                  const TPaintOptions& Options) {
    const bool Rings = Options.SelectionRings;
    const bool Filtered = Options.HideUnowned || Options.OnlyRace > 0 || !Options.MarkSelected;
    struct TRing {
        int32_t X, Y, R;
    };
    std::vector<TRing> RingMarks;
    const QRgb Selected = ColorToRgb(Colors.Selected);
    const QRgb ByType[3] = {ColorToRgb(Colors.HomeWorld), ColorToRgb(Colors.DaughterWorld),
                            ColorToRgb(Colors.Uninhabited)};
    const bool ByRace = Races != nullptr;
    const QRgb Unowned = UnownedColour(Colors);
    // A disc wider than the picture's diagonal covers all of it: larger radii draw the same.
    const int64_t MaxRadius = static_cast<int64_t>(Frame.Width) + Frame.Height + 2;
    const uint32_t Count = Doc.MapPlanetCount();
    const TPlanetRecord* Planets = Doc.Planets();
    const TFrameMapping Map(Doc, Frame);
    // As PlanetRadius, with the loop-invariant part taken out of the loop.
    const double RadiusDivisor = Map.HalfH * Frame.Scale;
    for (uint32_t I = 0; I < Count; ++I) {
        const TPlanetRecord& P = Planets[I];
        if (Filtered && !PlanetShown(P, Options))
            continue;
        int64_t Sx = 0, Sy = 0;
        if (!Map.Place(P, Sx, Sy))
            continue;
        QRgb Colour;
        QRgb RaceColour = Unowned;
        if (ByRace) {
            const int32_t Race = Races->ColourOf(P.Race);
            if (Race >= 0)
                RaceColour = ColorToRgb(Race);
        }
        const bool Marked = P.Selected != 0 && Options.MarkSelected;
        if (Marked)
            Colour = Selected;
        else if (ByRace)
            Colour = RaceColour;
        else
            Colour = ByType[P.PType == 0 ? 0 : P.PType == 1 ? 1 : 2];
        int64_t R = Round(std::sqrt((P.Size > 0 ? P.Size : 0) / 3.14) * 8 / RadiusDivisor);
        if (Rings && Marked) {
            const int64_t Mark = ByRace && P.PType == 0 ? HomeWorldRadius(R) : R < 2 ? 1 : R;
            RingMarks.push_back({static_cast<int32_t>(Sx), static_cast<int32_t>(Sy),
                                 static_cast<int32_t>(std::min(Mark + 3, MaxRadius))});
        }
        if (ByRace && P.PType == 0) {
            Homes.push_back({static_cast<int32_t>(Sx), static_cast<int32_t>(Sy),
                             static_cast<int32_t>(std::min(HomeWorldRadius(R), MaxRadius)), P.Race,
                             Colour, RaceColour});
            continue;
        }
        if (R < 2)
            Writer.Dot(static_cast<int32_t>(Sx), static_cast<int32_t>(Sy), Colour);
        else
            Writer.Disc(static_cast<int32_t>(Sx), static_cast<int32_t>(Sy),
                        static_cast<int32_t>(std::min(R, MaxRadius)), Colour);
    }
    for (const THomeMark& Home : Homes)
        Writer.Disc(Home.X, Home.Y, Home.R, Home.Colour);
    Writer.Flush();
    for (const TRing& Ring : RingMarks)
        Writer.Ring(Ring.X, Ring.Y, Ring.R, Selected);
}

// The race names right of their home worlds in the race's colour (also beside a selected
// home world), in table order, each where it covers no name drawn before; only when they
// fit at the frame's scale.
void PaintRaceNames(QPainter& Painter, const TMapDocument& Doc, const TMapFrame& Frame,
                    const TPaintOptions& Options, const TRaceColouring& Races,
                    const std::vector<THomeMark>& Homes, TLabelPlacer& Placer) {
    if (Homes.empty())
        return;
    QFont Font = Painter.font();
    Font.setPixelSize(LabelPixelSize);
    Painter.setFont(Font);
    const QFontMetrics Metrics(Font);
    // A name of usual length: ten characters.
    const int32_t UsualWidth = Metrics.averageCharWidth() * 10;
    if (!RaceLabelsFit(Races.Races(), Doc.GalaxySize(), Frame.Scale, UsualWidth))
        return;
    Painter.setRenderHint(QPainter::TextAntialiasing, Options.Smooth);
    const int32_t Height = Metrics.height();
    QRgb Pen = 0;
    bool PenSet = false;
    for (const THomeMark& Home : Homes) {
        // A home world without an owner has no race to name.
        if (Home.Race <= 0 || static_cast<uint32_t>(Home.Race) > MaxOwningRaces)
            continue;
        const QString Text = FromAnsi(RaceLabel(Doc.RaceList(), Home.Race));
        const int32_t Width = Metrics.horizontalAdvance(Text);
        const TLabelBox Box = {Home.X + Home.R + 3, Home.Y - Height / 2, Width, Height};
        if (!Placer.Place(Box))
            continue;
        if (!PenSet || Pen != Home.NameColour) {
            Painter.setPen(QColor(Home.NameColour));
            Pen = Home.NameColour;
            PenSet = true;
        }
        Painter.drawText(Box.Left, Box.Top + Metrics.ascent(), Text);
    }
}

// The planets' names (a planet without one: its number) right of their marks in a light
// colour, each where it covers no name drawn before; only when a short name fits between
// neighbouring planets at the frame's scale.
void PaintPlanetNames(QPainter& Painter, const TMapDocument& Doc, const TMapFrame& Frame,
                      const TColors& Colors, const TPaintOptions& Options, TLabelPlacer& Placer) {
    QFont Font = Painter.font();
    Font.setPixelSize(LabelPixelSize);
    Painter.setFont(Font);
    const QFontMetrics Metrics(Font);
    const int32_t ShortWidth = Metrics.averageCharWidth() * 6;
    const uint32_t Count = Doc.MapPlanetCount();
    if (!RaceLabelsFit(Count, Doc.GalaxySize(), Frame.Scale, ShortWidth))
        return;
    Painter.setRenderHint(QPainter::TextAntialiasing, Options.Smooth);
    Painter.setPen(QColor(Mix(ColorToRgb(Colors.Selected), ColorToRgb(Colors.Background), 176)));
    const TFrameMapping Map(Doc, Frame);
    const double RadiusDivisor = Map.HalfH * Frame.Scale;
    const int32_t Height = Metrics.height();
    const TPlanetRecord* Planets = Doc.Planets();
    for (uint32_t I = 0; I < Count; ++I) {
        const TPlanetRecord& P = Planets[I];
        if (!PlanetShown(P, Options))
            continue;
        int64_t Sx = 0, Sy = 0;
        if (!Map.Place(P, Sx, Sy))
            continue;
        const std::string_view Name = PlanetNameView(P);
        const QString Text = Name.empty() ? QString::number(P.Number) : FromAnsi(std::string(Name));
        const int64_t R = std::clamp<int64_t>(
            Round(std::sqrt((P.Size > 0 ? P.Size : 0) / 3.14) * 8 / RadiusDivisor), 1, Frame.Width);
        const TLabelBox Box = {static_cast<int32_t>(Sx + R + 3),
                               static_cast<int32_t>(Sy) - Height / 2,
                               Metrics.horizontalAdvance(Text), Height};
        if (Placer.Place(Box))
            Painter.drawText(Box.Left, Box.Top + Metrics.ascent(), Text);
    }
}

// The distance line and the seam lines. Smooth, they run through the pixels' centres, so
// that a straight line stays one pixel wide.
void PaintLines(QPainter& Painter, const TMapDocument& Doc, const TMapFrame& Frame,
                const TColors& Colors, const TPaintOptions& Options, const TDistanceLine& Line) {
    const TFrameMapping Map(Doc, Frame);
    Painter.setRenderHint(QPainter::Antialiasing, Options.Smooth);
    const double Half = Options.Smooth ? 0.5 : 0;
    Painter.setPen(QPen(QColor(ColorToRgb(Colors.Distance)), 1));
    Painter.setBrush(Qt::NoBrush);
    if (Line.From != Line.To && Line.From >= 0 && Line.To >= 0 &&
        static_cast<uint32_t>(Line.From) < MaxPlanets &&
        static_cast<uint32_t>(Line.To) < MaxPlanets) {
        const TPlanetRecord& A = Doc.Planet(static_cast<uint32_t>(Line.From));
        const TPlanetRecord& B = Doc.Planet(static_cast<uint32_t>(Line.To));
        Painter.drawLine(
            QLineF(LineCoordinate(Map.X(A.X)) + Half, LineCoordinate(Map.Y(A.Y)) + Half,
                   LineCoordinate(Map.X(B.X)) + Half, LineCoordinate(Map.Y(B.Y)) + Half));
    }
    const int64_t B = Round(Doc.GalaxyHalfSize() / Frame.Scale);
    if (Map.HalfW > B) {
        for (int64_t Column : {int64_t(Map.HalfW) - B, int64_t(Map.HalfW) + B})
            if (Column >= 0 && Column < Frame.Width) {
                if (Options.Smooth)
                    Painter.drawLine(QLineF(Column + Half, 0, Column + Half, Frame.Height));
                else
                    Painter.drawLine(int(Column), 0, int(Column), Frame.Height);
            }
    } else {
        for (int64_t Row : {int64_t(Map.HalfH) - B, int64_t(Map.HalfH) + B})
            if (Row >= 0 && Row < Frame.Height) {
                if (Options.Smooth)
                    Painter.drawLine(QLineF(0, Row + Half, Frame.Width, Row + Half));
                else
                    Painter.drawLine(0, int(Row), Frame.Width, int(Row));
            }
    }
}

// The race names first, then the planets' names in the room they leave.
void PaintNames(QPainter& Painter, const TMapDocument& Doc, const TMapFrame& Frame,
                const TColors& Colors, const TPaintOptions& Options, const TRaceColouring* Races,
                const std::vector<THomeMark>& Homes) {
    if (!Races && !Options.PlanetNames)
        return;
    TLabelPlacer Placer(Frame.Width, Frame.Height);
    if (Races)
        PaintRaceNames(Painter, Doc, Frame, Options, *Races, Homes, Placer);
    if (Options.PlanetNames)
        PaintPlanetNames(Painter, Doc, Frame, Colors, Options, Placer);
}

} // namespace

// The race colours of the map painted last, kept from one repaint to the next: repaints of
// an unchanged map cost one pass over the table. Only a cache; another map recomputes it.
const TRaceColouring& MapRaceColouring(const TMapDocument& Doc) {
    static TRaceColouring Colouring;
    Colouring.Update(Doc.Planets(), Doc.MapPlanetCount(), Doc.GalaxySize());
    return Colouring;
}

QRgb RaceColour(const TMapDocument& Doc, const TColors& Colors, int32_t Race) {
    const int32_t Colour = MapRaceColouring(Doc).ColourOf(Race);
    return Colour >= 0 ? ColorToRgb(Colour) : UnownedColour(Colors);
}

QRgb UnownedColour(const TColors& Colors) {
    return Mix(ColorToRgb(Colors.Uninhabited), ColorToRgb(Colors.Background), 102);
}

void PaintMap(QImage& Image, const TMapDocument& Doc, const TMapFrame& Frame, const TColors& Colors,
              const TPaintOptions& Options, const TDistanceLine& Line) {
    Image.fill(ColorToRgb(Colors.Background));
    if (!Doc.Loaded() || Image.isNull() || Frame.Scale <= 0)
        return;
    if (Image.format() != QImage::Format_RGB32 && Image.format() != QImage::Format_ARGB32 &&
        Image.format() != QImage::Format_ARGB32_Premultiplied)
        Image = Image.convertToFormat(QImage::Format_RGB32);
    TPixelWriter Writer(Image, Options.Smooth);
    const TRaceColouring* Races = Options.ColourByRace ? &MapRaceColouring(Doc) : nullptr;
    std::vector<THomeMark> Homes;
    PaintPlanets(Writer, Doc, Frame, Colors, Races, Homes, Options);
    QPainter Painter(&Image);
    PaintNames(Painter, Doc, Frame, Colors, Options, Races, Homes);
    PaintLines(Painter, Doc, Frame, Colors, Options, Line);
}

void PaintMap(QImage& Image, const TMapDocument& Doc, const TMapView& View, const TColors& Colors,
              const TPaintOptions& Options) {
    PaintMap(Image, Doc, ViewFrame(View), Colors, Options, ViewDistanceLine(View));
}

void PaintMapShapes(QPainter& Painter, const TMapDocument& Doc, const TMapFrame& Frame,
                    const TColors& Colors, const TPaintOptions& Options,
                    const TDistanceLine& Line) {
    Painter.fillRect(QRect(0, 0, Frame.Width, Frame.Height), QColor(ColorToRgb(Colors.Background)));
    if (!Doc.Loaded() || Frame.Scale <= 0)
        return;
    Painter.setRenderHint(QPainter::Antialiasing, Options.Smooth);
    TShapeWriter Writer(Painter);
    const TRaceColouring* Races = Options.ColourByRace ? &MapRaceColouring(Doc) : nullptr;
    std::vector<THomeMark> Homes;
    PaintPlanets(Writer, Doc, Frame, Colors, Races, Homes, Options);
    PaintNames(Painter, Doc, Frame, Colors, Options, Races, Homes);
    PaintLines(Painter, Doc, Frame, Colors, Options, Line);
}

TMapFrame ViewFrame(const TMapView& View) {
    return {View.CenterX, View.CenterY, View.Scale, View.PaintWidth, View.PaintHeight};
}

TDistanceLine ViewDistanceLine(const TMapView& View) {
    return {View.PickedPlanet, View.TargetPlanet};
}
