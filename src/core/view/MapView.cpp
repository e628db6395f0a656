/*
 * Converts between world coordinates and pixels on a galaxy whose edges join, and moves and zooms
 * the view. The free functions fold values onto the torus, and the TMapView members call them with
 * the document's galaxy size, so a change to the folding reaches drawing, picking, zooming and
 * panning alike. The fit scale and the zoom limits depend on the paint size, so SetPaintSize has
 * to come before Reset or a zoom step.
 */
#include "core/view/MapView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/document/MapDocument.h"

// Ties follow Round and go to the even neighbour: 0.125 becomes 12.5, then 12, then 0.12.
double RoundTo2(double Value) {
    return static_cast<double>(Round(Value * 100)) / 100;
}

static bool UsableGalaxy(double GalaxySize) {
    return GalaxySize > 0 && std::isfinite(GalaxySize);
}

double WrapOffset(double D, double GalaxySize) {
    if (!UsableGalaxy(GalaxySize) || !std::isfinite(D))
        return D; // a zero or broken galaxy size would make the folding loops endless
    const double Half = GalaxySize / 2;
    // Far-away values (corrupt coordinates) are brought near first so the loops stay short.
    if (std::fabs(D) > 4 * GalaxySize)
        D = std::fmod(D, GalaxySize);
    // With a side of 1000, 700 becomes -300. Exactly -500 becomes 500, so two points half a turn
    // apart have one answer.
    while (D > Half)
        D -= GalaxySize;
    while (D <= -Half)
        D += GalaxySize;
    return D;
}

double WrapCoordinate(double V, double GalaxySize) {
    if (!UsableGalaxy(GalaxySize) || !std::isfinite(V))
        return V;
    if (std::fabs(V) > 4 * GalaxySize) {
        // Taking whole turns off a positive value stops at GalaxySize, never at 0.
        const bool Positive = V > 0;
        V = std::fmod(V, GalaxySize);
        if (Positive && V == 0)
            V = GalaxySize;
    }
    while (V > GalaxySize)
        V -= GalaxySize;
    while (V < 0)
        V += GalaxySize;
    return V;
}

// Folds each difference once, which is enough only for coordinates within [0, GalaxySize]. With a
// side of 1000, 100 and 900 differ by 800, folded to -200; squaring drops the sign.
double TorusDistance(double X1, double Y1, double X2, double Y2, double GalaxySize) {
    const double Half = GalaxySize / 2;
    double Dx = std::fabs(X1 - X2);
    if (Dx > Half)
        Dx -= GalaxySize;
    double Dy = std::fabs(Y1 - Y2);
    if (Dy > Half)
        Dy -= GalaxySize;
    return std::sqrt(Dx * Dx + Dy * Dy);
}

double TMapView::WrapOffset(double D) const {
    return ::WrapOffset(D, Doc->GalaxySize());
}

double TMapView::WrapCoordinate(double V) const {
    return ::WrapCoordinate(V, Doc->GalaxySize());
}

double TMapView::TorusDistance(double X1, double Y1, double X2, double Y2) const {
    return ::TorusDistance(X1, Y1, X2, Y2, Doc->GalaxySize());
}

// With side 1000, CenterX 100, Scale 2 and HalfWidth 400, X = 900 lies 200 to the left across the
// seam and lands in column 300.
int64_t TMapView::WorldToScreenX64(double X) const {
    return Round(WrapOffset(X - CenterX) / Scale + HalfWidth);
}

// The difference is reversed because world Y grows upwards while rows grow downwards.
int64_t TMapView::WorldToScreenY64(double Y) const {
    return Round(WrapOffset(CenterY - Y) / Scale + HalfHeight);
}

// Dropping the high bits can make a far-away column look like one on screen, so visibility has to
// be decided on the 64-bit form.
int32_t TMapView::WorldToScreenX(double X) const {
    return static_cast<int32_t>(static_cast<uint32_t>(WorldToScreenX64(X)));
}

int32_t TMapView::WorldToScreenY(double Y) const {
    return static_cast<int32_t>(static_cast<uint32_t>(WorldToScreenY64(Y)));
}

double TMapView::ScreenToWorldX(int32_t Px) const {
    return RoundTo2(WrapCoordinate((static_cast<double>(Px) - HalfWidth) * Scale + CenterX));
}

double TMapView::ScreenToWorldY(int32_t Py) const {
    return RoundTo2(WrapCoordinate((static_cast<double>(HalfHeight) - Py) * Scale + CenterY));
}

static int32_t SmallerSide(int32_t Width, int32_t Height) {
    const int32_t Side = std::min(Width, Height);
    return Side < 1 ? 1 : Side;
}

double TMapView::FitScale() const {
    return Doc->GalaxySize() / SmallerSide(PaintWidth, PaintHeight);
}

void TMapView::Reset() {
    // The galaxy's middle at the window's centre: the torus shows whole, unsplit.
    const double Middle = UsableGalaxy(Doc->GalaxySize()) ? Doc->GalaxySize() / 2 : 0;
    CenterX = Middle;
    CenterY = Middle;
    Scale = FitScale();
}

void TMapView::ClampScale() {
    if (Scale > FitScale())
        Scale = FitScale();
}

void TMapView::SetPaintSize(int32_t Width, int32_t Height) {
    PaintWidth = Width;
    HalfWidth = Width / 2;
    PaintHeight = Height;
    HalfHeight = Height / 2;
}

bool TMapView::ZoomInStep() {
    if (!Doc->Loaded())
        return false;
    const double S = Scale / 1.5;
    // At this limit the shorter side shows 5 world units. The negated comparison also refuses a
    // NaN scale.
    if (!(S >= 5.0 / SmallerSide(PaintWidth, PaintHeight)))
        return false;
    Scale = S;
    return true;
}

bool TMapView::ZoomOutStep() {
    if (!Doc->Loaded())
        return false;
    const double S = Scale * 1.5;
    // A step that would pass the fit is refused, not shortened: at fit 3, a scale of 2.5 stays.
    if (!(S <= FitScale()))
        return false;
    Scale = S;
    return true;
}

bool TMapView::ActualSizeStep() {
    if (!Doc->Loaded())
        return false;
    const double Old = Scale;
    Scale = FitScale();
    return Scale != Old;
}

bool TMapView::ZoomAtPixel(bool In, int32_t Px, int32_t Py) {
    const double Before = Scale;
    if (!(In ? ZoomInStep() : ZoomOutStep()))
        return false;
    // The point under the pixel was (Px - HalfWidth) * Before + centre; keep it there.
    const double Change = Before - Scale;
    // Going from scale 3 to 2 with the pixel 200 columns right of the centre, the centre moves 200
    // units right: 200 * 3 equals 200 + 200 * 2.
    CenterX = WrapCoordinate(CenterX + (static_cast<double>(Px) - HalfWidth) * Change);
    CenterY = WrapCoordinate(CenterY + (static_cast<double>(HalfHeight) - Py) * Change);
    return true;
}

bool TMapView::PanByPixels(int32_t Dx, int32_t Dy) {
    if (!Doc->Loaded())
        return false;
    CenterX = WrapCoordinate(CenterX + Dx * Scale);
    CenterY = WrapCoordinate(CenterY - Dy * Scale);
    return true;
}

// HalfHeight * Scale is half the visible height in world units, so marks grow when zooming in.
// Size 314 with HalfHeight 300 and Scale 0.1 gives 80 / 30, rounded to 3.
int64_t TMapView::PlanetRadius(double Size) const {
    const double S = Size > 0 ? Size : 0; // a negative size counts as 0
    return Round(std::sqrt(S / 3.14) * 8 / (HalfHeight * Scale));
}
