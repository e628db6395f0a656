#pragma once
// The view state of the map window and the mapping between world coordinates and pixels
// on the wrapped galaxy. Pure functions of the view state and GalaxySize, no toolkit.
#include <cmath>
#include <cstdint>
#include <limits>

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

// The torus of side GalaxySize: a size that is 0, negative or no finite number folds
// nothing (the folding loops would never end).
// Folds a coordinate difference into (-GalaxySize / 2, GalaxySize / 2].
double WrapOffset(double D, double GalaxySize);
// Folds a coordinate into [0, GalaxySize]; exactly GalaxySize stays GalaxySize.
double WrapCoordinate(double V, double GalaxySize);
// Distance of two world points on the wrapped galaxy.
double TorusDistance(double X1, double Y1, double X2, double Y2, double GalaxySize);

class TMapDocument;

// The view state of a map widget: which part of its document's galaxy it shows, at which
// scale, in a paint area of which size, and the picked and target planets. A value the map
// widget owns; it reads the galaxy's size from the document it was made for.
class TMapView {
public:
    explicit TMapView(const TMapDocument& Document) : Doc(&Document) {}

    const TMapDocument& Document() const { return *Doc; }

    int32_t PaintWidth = 0;
    int32_t PaintHeight = 0;
    int32_t HalfWidth = 0;  // PaintWidth / 2: the column of the view centre
    int32_t HalfHeight = 0; // PaintHeight / 2: the row of the view centre
    double CenterX = 0;     // the world point shown at (HalfWidth, HalfHeight)
    double CenterY = 0;
    double Scale = 0; // world units per pixel; larger means zoomed out
    int32_t PickedPlanet = 0;
    int32_t TargetPlanet = 0;

    // The torus functions above on the document's galaxy.
    double WrapOffset(double D) const;
    double WrapCoordinate(double V) const;
    double TorusDistance(double X1, double Y1, double X2, double Y2) const;
    // World coordinate to pixel column / row. The 64-bit forms keep far-away positions
    // apart from on-screen ones; the 32-bit forms are their low 32 bits.
    int64_t WorldToScreenX64(double X) const;
    int64_t WorldToScreenY64(double Y) const;
    int32_t WorldToScreenX(double X) const;
    int32_t WorldToScreenY(double Y) const;
    // Pixel column / row to world coordinate, rounded to two decimals.
    double ScreenToWorldX(int32_t Px) const;
    double ScreenToWorldY(int32_t Py) const;
    // GalaxySize over the smaller side of the paint area (a side of 0 counts as 1).
    double FitScale() const;
    // Centre at the galaxy's middle (GalaxySize / 2 both ways), scale at the fit.
    void Reset();
    // Caps the scale at the fit.
    void ClampScale();
    // Takes a new paint-area size (and its halves).
    void SetPaintSize(int32_t Width, int32_t Height);
    // Zoom steps about the view centre; each returns true when the scale changed. None of
    // them does anything while the document has no map.
    bool ZoomInStep();
    bool ZoomOutStep();
    bool ActualSizeStep();
    // A zoom step (in or out, same steps and limits as the commands) that keeps the world
    // point under pixel (Px, Py) where it is. True when the scale changed.
    bool ZoomAtPixel(bool In, int32_t Px, int32_t Py);
    // Moves the view by Dx columns and Dy rows (rows grow downwards); nothing without a map.
    bool PanByPixels(int32_t Dx, int32_t Dy);
    // Mark radius in pixels of a planet of the given size at the current scale.
    int64_t PlanetRadius(double Size) const;

private:
    const TMapDocument* Doc;
};
