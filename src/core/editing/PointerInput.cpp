#include "core/editing/PointerInput.h"

#include "core/editing/PlanetEdits.h"
#include "core/editing/PlanetGrid.h"
#include "core/editing/Selection.h"
#include "core/map/MapStore.h"
#include "core/rules/Common.h"
#include "core/view/MapView.h"

uint8_t PointerState = 0;
int32_t LastPointerX = 0;
int32_t LastPointerY = 0;

namespace {

using enum TPointerStateValue;

std::unique_ptr<TPlanetMove> Drag; // the drag gesture in progress

bool Is(TPointerStateValue State) {
    return PointerState == static_cast<uint8_t>(State);
}
void Enter(TPointerStateValue State) {
    PointerState = static_cast<uint8_t>(State);
}

bool NoModifier(TShiftState S) {
    return !S.Shift && !S.Ctrl && !S.Alt;
}

std::string PlanetData(int32_t Index, const std::string& Point) {
    const TPlanetRecord& P = Planets[Index];
    return "Number=" + std::to_string(P.Number) + " with Size=" + StatusNumber(P.Size, Point) +
           " Res=" + StatusNumber(P.Res, Point);
}

std::string DragText(double Wx, double Wy, const std::string& Point) {
    return "Drag planet to X: " + StatusNumber(Wx, Point) + "  Y: " + StatusNumber(Wy, Point);
}

// Clears the selection and selects the planet nearest to the point; its index.
int32_t PickNearest(double Wx, double Wy) {
    ClearSelection();
    const int32_t I = NearestPlanet(Wx, Wy);
    PickedPlanet = I;
    TargetPlanet = I;
    if (I >= 0)
        Planets[I].Selected = SelectedMark;
    return I;
}

} // namespace

std::string PlanetStatusText(int32_t Index, const std::string& DecimalPoint) {
    return PlanetData(Index, DecimalPoint);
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

TPointerResult PointerDown(TPointerButton Button, TShiftState Shift, int32_t Px, int32_t Py,
                           const std::string& Point) {
    TPointerResult Result;
    if (!MapLoaded)
        return Result;
    if (Is(Idle)) {
        LastPointerX = Px;
        LastPointerY = Py;
    }
    if (Button == TPointerButton::Middle)
        return Result;
    if (Button == TPointerButton::Right) {
        if (Is(Idle) && NoModifier(Shift))
            Enter(RightPressed);
        return Result;
    }
    if (!Is(Idle))
        return Result;
    const double Wx = ScreenToWorldX(Px);
    const double Wy = ScreenToWorldY(Py);
    const bool ShiftAlone = Shift.Shift && !Shift.Ctrl && !Shift.Alt;
    const bool CtrlAlone = Shift.Ctrl && !Shift.Shift && !Shift.Alt;
    const bool AltAlone = Shift.Alt && !Shift.Shift && !Shift.Ctrl;
    if (ShiftAlone) {
        if (PlanetCount == 0)
            return Result;
        const uint32_t Selected = CountSelected();
        Enter(Toggled);
        const int32_t I = NearestPlanet(Wx, Wy);
        if (I >= 0) {
            unsigned char& Flag = Planets[I].Selected;
            Flag = Selected > 1 ? (Flag == 0 ? SelectedMark : 0) : SelectedMark;
        }
        Result.Repaint = true;
    } else if (CtrlAlone) {
        if (PlanetCount == 0)
            return Result;
        Enter(Dragging);
        TSelectionSnapshot Before = TakeSelection();
        if (Before.Indices.size() < 2) {
            PickNearest(Wx, Wy);
            Result.Panel[2] = DragText(Wx, Wy, Point);
            Result.Repaint = true;
        }
        Drag = std::make_unique<TPlanetMove>(std::move(Before), MapModified);
    } else if (AltAlone) {
        Result.Insert = true;
        Result.InsertX = Wx;
        Result.InsertY = Wy;
    } else if (NoModifier(Shift)) {
        if (PlanetCount == 0)
            return Result;
        Enter(Picked);
        const int32_t I = PickNearest(Wx, Wy);
        if (I >= 0)
            Result.Panel[2] = PlanetData(I, Point);
        Result.Repaint = true;
    }
    return Result;
}

TPointerResult PointerMove(TShiftState, int32_t Px, int32_t Py, const std::string& Point) {
    TPointerResult Result;
    if (!MapLoaded)
        return Result;
    if (Is(Picked)) {
        Enter(Measuring);
        TargetPlanet = PickedPlanet;
    } else if (Is(RightPressed)) {
        Enter(Panning);
    }
    const double Wx = ScreenToWorldX(Px);
    const double Wy = ScreenToWorldY(Py);
    if (Is(Idle)) {
        Result.Panel[0] = "X: " + StatusNumber(Wx, Point);
        Result.Panel[1] = "Y: " + StatusNumber(Wy, Point);
    } else if (Is(Measuring)) {
        const int32_t J = NearestPlanet(Wx, Wy);
        if (J != TargetPlanet) {
            TargetPlanet = J;
            Result.Repaint = true;
        }
        if (PickedPlanet >= 0 && TargetPlanet >= 0) {
            const TPlanetRecord& A = Planets[PickedPlanet];
            const TPlanetRecord& B = Planets[TargetPlanet];
            const double D = RoundTo2(TorusDistance(A.X, A.Y, B.X, B.Y));
            Result.Panel[2] =
                "Distance=" + StatusNumber(D, Point) + " to " + PlanetData(TargetPlanet, Point);
        }
    } else if (Is(Dragging)) {
        MapModified = true;
        const double Dx = (static_cast<double>(Px) - LastPointerX) * ViewScale;
        const double Dy = (static_cast<double>(Py) - LastPointerY) * ViewScale;
        LastPointerX = Px;
        LastPointerY = Py;
        if (Drag)
            Drag->MoveBy(Dx, -Dy); // screen rows grow downwards, world Y upwards
        Result.Panel[2] = DragText(Wx, Wy, Point);
        Result.UpdateMenus = true;
        Result.Repaint = true;
    } else if (Is(Panning)) {
        ViewCenterX =
            WrapCoordinate(ViewCenterX - (static_cast<double>(Px) - LastPointerX) * ViewScale);
        ViewCenterY =
            WrapCoordinate(ViewCenterY + (static_cast<double>(Py) - LastPointerY) * ViewScale);
        LastPointerX = Px;
        LastPointerY = Py;
        Result.Repaint = true;
    }
    return Result;
}

TPointerResult PointerUp(TPointerButton, TShiftState, int32_t Px, int32_t Py,
                         const std::string& Point) {
    TPointerResult Result;
    if (!MapLoaded)
        return Result;
    if (Is(Picked) || Is(Toggled) || Is(Panning)) {
        Enter(Idle);
    } else if (Is(Measuring)) {
        TargetPlanet = PickedPlanet;
        Enter(Idle);
        Result.Repaint = true;
    } else if (Is(Dragging)) {
        Enter(Idle);
        if (Drag) {
            Drag->Finish();
            Drag.reset();
        }
        Result.UpdateMenus = true;
    } else if (Is(RightPressed)) {
        const double Wx = ScreenToWorldX(Px);
        const double Wy = ScreenToWorldY(Py);
        ViewCenterX = Wx;
        ViewCenterY = Wy;
        Result.Repaint = true;
        Result.Panel[0] = "X: " + StatusNumber(ScreenToWorldX(Px), Point);
        Result.Panel[1] = "Y: " + StatusNumber(ScreenToWorldY(Py), Point);
        Enter(Idle);
    }
    return Result;
}

void ResetPointerState() {
    PointerState = 0;
    LastPointerX = 0;
    LastPointerY = 0;
    Drag.reset();
}
