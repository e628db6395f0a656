#include "core/editing/PointerInput.h"

#include <algorithm>

#include "core/document/MapDocument.h"
#include "core/editing/PlanetEdits.h"
#include "core/rules/Common.h"
#include "core/view/MapView.h"

namespace {

using S = TPointerStateValue;

bool NoModifier(TShiftState Keys) {
    return !Keys.Shift && !Keys.Ctrl && !Keys.Alt;
}

std::string PlanetData(const TMapDocument& Doc, int32_t Index, const std::string& Point) {
    const TPlanetRecord& P = Doc.Planet(static_cast<uint32_t>(Index));
    return "Number=" + std::to_string(P.Number) + " with Size=" + StatusNumber(P.Size, Point) +
           " Res=" + StatusNumber(P.Res, Point);
}

std::string DragText(double Wx, double Wy, const std::string& Point) {
    return "Drag planet to X: " + StatusNumber(Wx, Point) + "  Y: " + StatusNumber(Wy, Point);
}

} // namespace

std::string PlanetStatusText(const TMapDocument& Doc, int32_t Index,
                             const std::string& DecimalPoint) {
    return PlanetData(Doc, Index, DecimalPoint);
}

int32_t PickNearestPlanet(TMapDocument& Doc, TMapView& View, double Wx, double Wy) {
    Doc.ClearSelection();
    const int32_t I = Doc.NearestPlanet(Wx, Wy);
    View.PickedPlanet = I;
    View.TargetPlanet = I;
    if (I >= 0)
        Doc.SetSelected(static_cast<uint32_t>(I), true);
    return I;
}

std::string GoToPlanet(TMapDocument& Doc, TMapView& View, int64_t Index,
                       const std::string& DecimalPoint) {
    if (Index < 0 || Index >= static_cast<int64_t>(Doc.MapPlanetCount()))
        return {};
    Doc.ClearSelection();
    const auto I = static_cast<int32_t>(Index);
    Doc.SetSelected(static_cast<uint32_t>(I), true);
    View.PickedPlanet = View.TargetPlanet = I;
    View.CenterX = Doc.Planet(static_cast<uint32_t>(I)).X;
    View.CenterY = Doc.Planet(static_cast<uint32_t>(I)).Y;
    return PlanetData(Doc, I, DecimalPoint);
}

std::string StatusNumber(double Value, const std::string& DecimalPoint) {
    std::string Text = RealToText(Value);
    if (DecimalPoint != ".") {
        const size_t Dot = Text.find('.');
        if (Dot != std::string::npos)
            Text.replace(Dot, 1, DecimalPoint);
    }
    return Text;
}

TPointerInput::TPointerInput(TMapDocument& ADoc, TMapView& AView) : Doc(ADoc), View(AView) {}

TPointerInput::~TPointerInput() = default;

TPointerResult TPointerInput::Down(TPointerButton Button, TShiftState Shift, int32_t Px, int32_t Py,
                                   const std::string& Point) {
    TPointerResult Result;
    if (!Doc.Loaded())
        return Result;
    if (Is(S::Idle)) {
        LastPointerX = Px;
        LastPointerY = Py;
    }
    if (Button == TPointerButton::Middle)
        return Result;
    if (Button == TPointerButton::Right) {
        if (Is(S::Idle) && NoModifier(Shift))
            Enter(S::RightPressed);
        return Result;
    }
    if (!Is(S::Idle))
        return Result;
    const double Wx = View.ScreenToWorldX(Px);
    const double Wy = View.ScreenToWorldY(Py);
    const bool ShiftAlone = Shift.Shift && !Shift.Ctrl && !Shift.Alt;
    const bool CtrlAlone = Shift.Ctrl && !Shift.Shift && !Shift.Alt;
    const bool AltAlone = Shift.Alt && !Shift.Shift && !Shift.Ctrl;
    if (ShiftAlone) {
        if (Doc.PlanetCount() == 0)
            return Result;
        const uint32_t Selected = Doc.CountSelected();
        Enter(S::Toggled);
        const int32_t I = Doc.NearestPlanet(Wx, Wy);
        if (I >= 0) {
            const auto Index = static_cast<uint32_t>(I);
            Doc.SetSelected(Index, Selected > 1 ? !Doc.IsSelected(Index) : true);
        }
        Result.Repaint = true;
    } else if (CtrlAlone) {
        if (Doc.PlanetCount() == 0)
            return Result;
        Enter(S::Dragging);
        TSelectionSnapshot Before = Doc.TakeSelection();
        if (Before.Indices.size() < 2) {
            PickNearestPlanet(Doc, View, Wx, Wy);
            Result.Panel[2] = DragText(Wx, Wy, Point);
            Result.Repaint = true;
        }
        Drag = std::make_unique<TPlanetMove>(Doc, std::move(Before));
    } else if (AltAlone) {
        Result.Insert = true;
        Result.InsertX = Wx;
        Result.InsertY = Wy;
    } else if (NoModifier(Shift)) {
        if (Doc.PlanetCount() == 0)
            return Result;
        Enter(S::Picked);
        const int32_t I = PickNearestPlanet(Doc, View, Wx, Wy);
        if (I >= 0)
            Result.Panel[2] = PlanetData(Doc, I, Point);
        Result.Repaint = true;
    }
    return Result;
}

TPointerResult TPointerInput::Move(TShiftState, int32_t Px, int32_t Py, const std::string& Point) {
    TPointerResult Result;
    if (!Doc.Loaded())
        return Result;
    if (Is(S::Picked)) {
        Enter(S::Measuring);
        View.TargetPlanet = View.PickedPlanet;
    } else if (Is(S::RightPressed)) {
        Enter(S::Panning);
    }
    const double Wx = View.ScreenToWorldX(Px);
    const double Wy = View.ScreenToWorldY(Py);
    if (Is(S::Idle)) {
        Result.Panel[0] = "X: " + StatusNumber(Wx, Point);
        Result.Panel[1] = "Y: " + StatusNumber(Wy, Point);
    } else if (Is(S::Measuring)) {
        const int32_t J = Doc.NearestPlanet(Wx, Wy);
        if (J != View.TargetPlanet) {
            View.TargetPlanet = J;
            Result.Repaint = true;
        }
        if (View.PickedPlanet >= 0 && View.TargetPlanet >= 0) {
            const TPlanetRecord& A = Doc.Planet(static_cast<uint32_t>(View.PickedPlanet));
            const TPlanetRecord& B = Doc.Planet(static_cast<uint32_t>(View.TargetPlanet));
            const double D = RoundTo2(View.TorusDistance(A.X, A.Y, B.X, B.Y));
            Result.Panel[2] = "Distance=" + StatusNumber(D, Point) + " to " +
                              PlanetData(Doc, View.TargetPlanet, Point);
        }
    } else if (Is(S::Dragging)) {
        const double Dx = (static_cast<double>(Px) - LastPointerX) * View.Scale;
        const double Dy = (static_cast<double>(Py) - LastPointerY) * View.Scale;
        LastPointerX = Px;
        LastPointerY = Py;
        if (Drag)
            Drag->MoveBy(Dx, -Dy); // screen rows grow downwards, world Y upwards
        Result.Panel[2] = DragText(Wx, Wy, Point);
        Result.UpdateMenus = true;
        Result.Repaint = true;
    } else if (Is(S::Panning)) {
        View.CenterX = View.WrapCoordinate(View.CenterX -
                                           (static_cast<double>(Px) - LastPointerX) * View.Scale);
        View.CenterY = View.WrapCoordinate(View.CenterY +
                                           (static_cast<double>(Py) - LastPointerY) * View.Scale);
        LastPointerX = Px;
        LastPointerY = Py;
        Result.Repaint = true;
    }
    return Result;
}

TPointerResult TPointerInput::Up(TPointerButton, TShiftState, int32_t Px, int32_t Py,
                                 const std::string& Point) {
    TPointerResult Result;
    if (!Doc.Loaded())
        return Result;
    if (Is(S::Picked) || Is(S::Toggled) || Is(S::Panning)) {
        Enter(S::Idle);
    } else if (Is(S::Measuring)) {
        View.TargetPlanet = View.PickedPlanet;
        Enter(S::Idle);
        Result.Repaint = true;
    } else if (Is(S::Dragging)) {
        Enter(S::Idle);
        Drag.reset(); // its moves are in the history already, as one step
        Result.UpdateMenus = true;
    } else if (Is(S::RightPressed)) {
        const double Wx = View.ScreenToWorldX(Px);
        const double Wy = View.ScreenToWorldY(Py);
        View.CenterX = Wx;
        View.CenterY = Wy;
        Result.Repaint = true;
        Result.Panel[0] = "X: " + StatusNumber(View.ScreenToWorldX(Px), Point);
        Result.Panel[1] = "Y: " + StatusNumber(View.ScreenToWorldY(Py), Point);
        Enter(S::Idle);
    }
    return Result;
}

void TPointerInput::Reset() {
    PointerState = S::Idle;
    LastPointerX = 0;
    LastPointerY = 0;
    Drag.reset();
}
