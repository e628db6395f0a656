#pragma once
// The view state of the map window and the mapping between world coordinates and pixels
// on the wrapped galaxy. Pure functions of the view state and GalaxySize, no toolkit.
#include <cmath>
#include <cstdint>
#include <limits>

extern int32_t PaintWidth;
extern int32_t PaintHeight;
extern int32_t HalfWidth;  // PaintWidth / 2: the column of the view centre
extern int32_t HalfHeight; // PaintHeight / 2: the row of the view centre
extern double ViewCenterX; // the world point shown at (HalfWidth, HalfHeight)
extern double ViewCenterY;
extern double ViewScale; // world units per pixel; larger means zoomed out
extern int32_t PickedPlanet;
extern int32_t TargetPlanet;

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). Values beyond the
// 64-bit range (and NaN) saturate instead of being undefined.
inline int64_t Round(double Value) {
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double Limit = 9223372036854775808.0;
    if (std::isnan(Value))
        return std::numeric_limits<int64_t>::min();
    if (Value >= Limit)
        return std::numeric_limits<int64_t>::max();
    if (Value < -Limit)
        return std::numeric_limits<int64_t>::min();
    return std::llrint(Value); // the default rounding mode: half to even, one instruction
}
// Round(Value * 100) / 100.
double RoundTo2(double Value);

// Folds a coordinate difference into (-GalaxyHalfSize, GalaxyHalfSize].
double WrapOffset(double D);
// Folds a coordinate into [0, GalaxySize]; exactly GalaxySize stays GalaxySize.
double WrapCoordinate(double V);
// Distance of two world points on the wrapped galaxy.
double TorusDistance(double X1, double Y1, double X2, double Y2);

// World coordinate to pixel column / row. The 64-bit forms keep far-away positions apart
// from on-screen ones; the 32-bit forms are their low 32 bits.
int64_t WorldToScreenX64(double X);
int64_t WorldToScreenY64(double Y);
int32_t WorldToScreenX(double X);
int32_t WorldToScreenY(double Y);
// Pixel column / row to world coordinate, rounded to two decimals.
double ScreenToWorldX(int32_t Px);
double ScreenToWorldY(int32_t Py);

// GalaxySize over the smaller side of the paint area (a side of 0 counts as 1).
double FitScale();
// Centre (0, 0), GalaxyHalfSize := GalaxySize / 2, scale at the fit.
void ResetView();
// Caps the scale at the fit.
void ClampScale();
// Takes a new paint-area size (and its halves).
void SetPaintSize(int32_t Width, int32_t Height);

// Zoom steps about the view centre; each returns true when the scale changed. None of them
// does anything while no map is loaded.
bool ZoomInStep();
bool ZoomOutStep();
bool ActualSizeStep();

// A zoom step (in or out, same steps and limits as the commands) that keeps the world point
// under pixel (Px, Py) where it is. True when the scale changed.
bool ZoomAtPixel(bool In, int32_t Px, int32_t Py);
// Moves the view by Dx columns and Dy rows (rows grow downwards); nothing without a map.
bool PanByPixels(int32_t Dx, int32_t Dy);

// Mark radius in pixels of a planet of the given size at the current scale.
int64_t PlanetRadius(double Size);

// Puts every view variable back to 0 (start-up and tests).
void ResetViewState();
