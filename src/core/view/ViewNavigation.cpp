/*
 * Points a view at the selected planets or the whole galaxy, and ties it to an overview picture of
 * the same galaxy. ZoomToSelection measures each axis on its own as a stretch of a circle, so a
 * selection lying across the seam is still framed tightly. ViewRectangle maps the view into
 * overview pixels, and CentreViewOnOverview goes the opposite way.
 */
#include "core/view/ViewNavigation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/document/MapDocument.h"
#include "core/view/MapView.h"

namespace {

// The shortest stretch of the circle of length Side that holds all of Values (each in
// [0, Side]): its middle and its length. The stretch leaves out the largest gap between
// neighbouring values, which may be the one across the seam.
std::pair<double, double> WrappedExtent(std::vector<double>& Values, double Side) {
    // Needs at least one value, which ZoomToSelection ensures. Sorting breaks the pairing of Xs
    // with Ys, which no later step relies on.
    std::sort(Values.begin(), Values.end());
    // The gap across the seam, from the last value round to the first.
    double Gap = Values.front() + Side - Values.back();
    double Start = Values.front();
    for (size_t I = 1; I < Values.size(); ++I)
        if (Values[I] - Values[I - 1] > Gap) {
            // With side 1000, the values 100 and 950 have a seam gap of 150 and an inner gap of
            // 850. The stretch then starts at 950, is 150 long and has its middle at 1025, folded
            // to 25.
            Gap = Values[I] - Values[I - 1];
            Start = Values[I];
        }
    const double Length = std::max(Side - Gap, 0.0);
    return {WrapCoordinate(Start + Length / 2, Side), Length};
}

} // namespace

bool ZoomToSelection(TMapView& View) {
    const TMapDocument& Doc = View.Document();
    const double Side = Doc.GalaxySize();
    if (!Doc.Loaded() || !(Side > 0) || !std::isfinite(Side))
        return false;
    std::vector<double> Xs, Ys;
    for (uint32_t I = 0; I < Doc.MapPlanetCount(); ++I) {
        const TPlanetRecord& P = Doc.Planet(I);
        if (P.Selected != 0 && std::isfinite(P.X) && std::isfinite(P.Y)) {
            Xs.push_back(WrapCoordinate(P.X, Side));
            Ys.push_back(WrapCoordinate(P.Y, Side));
        }
    }
    if (Xs.empty())
        return false;
    const auto [CenterX, Width] = WrappedExtent(Xs, Side);
    const auto [CenterY, Height] = WrappedExtent(Ys, Side);
    const double Fit = View.FitScale();
    // A single planet has no extent and would give scale 0, so this sets the closest zoom.
    const double Closest =
        std::max(Fit / 64, 5.0 / std::max(1, std::min(View.PaintWidth, View.PaintHeight)));
    // The factor leaves a margin: 600 units across 600 pixels give scale 1.2, filling 500 pixels.
    const double Needed = 1.2 * std::max(Width / std::max(View.PaintWidth, 1),
                                         Height / std::max(View.PaintHeight, 1));
    View.CenterX = CenterX;
    View.CenterY = CenterY;
    // The fit is applied last, so it wins even where Closest is larger, as in a tiny galaxy.
    View.Scale = std::min(std::max(Needed, Closest), Fit);
    return true;
}

bool FitGalaxy(TMapView& View) {
    if (!View.Document().Loaded())
        return false;
    View.Reset();
    return true;
}

TViewRectangle ViewRectangle(const TMapView& View, const TMapFrame& Overview) {
    TViewRectangle Rect;
    if (!(Overview.Scale > 0))
        return Rect;
    const double Side = View.Document().GalaxySize();
    const double CenterColumn =
        Overview.Width / 2 + WrapOffset(View.CenterX - Overview.CenterX, Side) / Overview.Scale;
    const double CenterRow =
        Overview.Height / 2 + WrapOffset(Overview.CenterY - View.CenterY, Side) / Overview.Scale;
    // Overview pixels per view pixel: scales 2 and 10 give 0.2, so a view 800 wide covers 160.
    const double Ratio = View.Scale / Overview.Scale;
    Rect.Left = CenterColumn - View.HalfWidth * Ratio;
    Rect.Top = CenterRow - View.HalfHeight * Ratio;
    Rect.Width = View.PaintWidth * Ratio;
    Rect.Height = View.PaintHeight * Ratio;
    Rect.GalaxyPixels = Side / Overview.Scale;
    return Rect;
}

bool CentreViewOnOverview(TMapView& View, const TMapFrame& Overview, double Px, double Py) {
    if (!View.Document().Loaded() || !(Overview.Scale > 0))
        return false;
    // Only the centre moves; the view keeps its scale.
    View.CenterX =
        View.WrapCoordinate((Px - Overview.Width / 2) * Overview.Scale + Overview.CenterX);
    View.CenterY =
        View.WrapCoordinate((Overview.Height / 2 - Py) * Overview.Scale + Overview.CenterY);
    return true;
}
