#include "core/view/MapView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/map/MapStore.h"

int32_t PaintWidth = 0;
int32_t PaintHeight = 0;
int32_t HalfWidth = 0;
int32_t HalfHeight = 0;
double ViewCenterX = 0;
double ViewCenterY = 0;
double ViewScale = 0;
int32_t PickedPlanet = 0;
int32_t TargetPlanet = 0;

double RoundTo2(double Value) {
    return static_cast<double>(Round(Value * 100)) / 100;
}

static bool UsableGalaxy() {
    return GalaxySize > 0 && std::isfinite(GalaxySize);
}

double WrapOffset(double D) {
    if (!UsableGalaxy() || !std::isfinite(D))
        return D; // a zero or broken galaxy size would make the folding loops endless
    // Far-away values (corrupt coordinates) are brought near first so the loops stay short.
    if (std::fabs(D) > 4 * GalaxySize)
        D = std::fmod(D, GalaxySize);
    while (D > GalaxyHalfSize)
        D -= GalaxySize;
    while (D <= -GalaxyHalfSize)
        D += GalaxySize;
    return D;
}

double WrapCoordinate(double V) {
    if (!UsableGalaxy() || !std::isfinite(V))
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

double TorusDistance(double X1, double Y1, double X2, double Y2) {
    double Dx = std::fabs(X1 - X2);
    if (Dx > GalaxyHalfSize)
        Dx -= GalaxySize;
    double Dy = std::fabs(Y1 - Y2);
    if (Dy > GalaxyHalfSize)
        Dy -= GalaxySize;
    return std::sqrt(Dx * Dx + Dy * Dy);
}

int64_t WorldToScreenX64(double X) {
    return Round(WrapOffset(X - ViewCenterX) / ViewScale + HalfWidth);
}

int64_t WorldToScreenY64(double Y) {
    return Round(WrapOffset(ViewCenterY - Y) / ViewScale + HalfHeight);
}

int32_t WorldToScreenX(double X) {
    return static_cast<int32_t>(static_cast<uint32_t>(WorldToScreenX64(X)));
}

int32_t WorldToScreenY(double Y) {
    return static_cast<int32_t>(static_cast<uint32_t>(WorldToScreenY64(Y)));
}

double ScreenToWorldX(int32_t Px) {
    return RoundTo2(
        WrapCoordinate((static_cast<double>(Px) - HalfWidth) * ViewScale + ViewCenterX));
}

double ScreenToWorldY(int32_t Py) {
    return RoundTo2(
        WrapCoordinate((static_cast<double>(HalfHeight) - Py) * ViewScale + ViewCenterY));
}

static int32_t SmallerSide() {
    const int32_t Side = std::min(PaintWidth, PaintHeight);
    return Side < 1 ? 1 : Side;
}

double FitScale() {
    return GalaxySize / SmallerSide();
}

void ResetView() {
    ViewCenterX = 0;
    ViewCenterY = 0;
    GalaxyHalfSize = GalaxySize / 2;
    ViewScale = FitScale();
}

void ClampScale() {
    if (ViewScale > FitScale())
        ViewScale = FitScale();
}

void SetPaintSize(int32_t Width, int32_t Height) {
    PaintWidth = Width;
    HalfWidth = Width / 2;
    PaintHeight = Height;
    HalfHeight = Height / 2;
}

bool ZoomInStep() {
    if (!MapLoaded)
        return false;
    const double S = ViewScale / 1.5;
    if (!(S >= 5.0 / SmallerSide()))
        return false;
    ViewScale = S;
    return true;
}

bool ZoomOutStep() {
    if (!MapLoaded)
        return false;
    const double S = ViewScale * 1.5;
    if (!(S <= FitScale()))
        return false;
    ViewScale = S;
    return true;
}

bool ActualSizeStep() {
    if (!MapLoaded)
        return false;
    const double Old = ViewScale;
    ViewScale = FitScale();
    return ViewScale != Old;
}

bool ZoomAtPixel(bool In, int32_t Px, int32_t Py) {
    const double Before = ViewScale;
    if (!(In ? ZoomInStep() : ZoomOutStep()))
        return false;
    // The point under the pixel was (Px - HalfWidth) * Before + centre; keep it there.
    const double Change = Before - ViewScale;
    ViewCenterX = WrapCoordinate(ViewCenterX + (static_cast<double>(Px) - HalfWidth) * Change);
    ViewCenterY = WrapCoordinate(ViewCenterY + (static_cast<double>(HalfHeight) - Py) * Change);
    return true;
}

bool PanByPixels(int32_t Dx, int32_t Dy) {
    if (!MapLoaded)
        return false;
    ViewCenterX = WrapCoordinate(ViewCenterX + Dx * ViewScale);
    ViewCenterY = WrapCoordinate(ViewCenterY - Dy * ViewScale);
    return true;
}

int64_t PlanetRadius(double Size) {
    const double S = Size > 0 ? Size : 0; // a negative size counts as 0
    return Round(std::sqrt(S / 3.14) * 8 / (HalfHeight * ViewScale));
}

void ResetViewState() {
    SetPaintSize(0, 0);
    ViewCenterX = 0;
    ViewCenterY = 0;
    ViewScale = 0;
    PickedPlanet = 0;
    TargetPlanet = 0;
}
