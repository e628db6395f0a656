/*
 * Turns presses, moves and releases of the pointer into changes of the selection, the planets and
 * the view. Down chooses a gesture from tool and keys and, where it lasts, enters a state; Move
 * and Up act on that state, not on the keys held by then. The last pointer position is shared:
 * Down sets it as the start, and dragging and panning measure from it and push it on. What the
 * caller has to do, such as repainting, inserting a planet or showing status texts, comes back in
 * TPointerResult. With no map loaded, the three do nothing.
 */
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

TLeftGesture LeftGestureFor(TPointerTool Tool, TShiftState Keys) {
    // Tested first, so that Alt can turn Band into BandAdd; the next three tests want exactly one
    // key.
    if (Keys.Ctrl && Keys.Shift)
        return Keys.Alt ? TLeftGesture::BandAdd : TLeftGesture::Band;
    if (Keys.Shift && !Keys.Ctrl && !Keys.Alt)
        return TLeftGesture::Toggle;
    if (Keys.Ctrl && !Keys.Shift && !Keys.Alt)
        return TLeftGesture::Move;
    if (Keys.Alt && !Keys.Shift && !Keys.Ctrl)
        return TLeftGesture::Insert;
    // Ctrl+Alt and Shift+Alt end here: a combination without a gesture does nothing rather than
    // falling back to the tool.
    if (!NoModifier(Keys))
        return TLeftGesture::None;
    switch (Tool) {
    case TPointerTool::Select:
        return TLeftGesture::Move;
    case TPointerTool::Insert:
        return TLeftGesture::Insert;
    case TPointerTool::Measure:
        break;
    }
    return TLeftGesture::Measure;
}

std::string GestureHint(TLeftGesture Gesture) {
    switch (Gesture) {
    case TLeftGesture::Measure:
        return "Drag: measure the distance between planets";
    case TLeftGesture::Move:
        return "Drag: move the selected planets";
    case TLeftGesture::Toggle:
        return "Click: add a planet to the selection or take it out";
    case TLeftGesture::Insert:
        return "Click: insert a planet here";
    case TLeftGesture::Band:
        return "Drag: select the planets in a rectangle";
    case TLeftGesture::BandAdd:
        return "Drag: add the planets in a rectangle to the selection";
    case TLeftGesture::None:
        break;
    }
    return {};
}

std::string PlanetStatusText(const TMapDocument& Doc, int32_t Index,
                             const std::string& DecimalPoint) {
    return PlanetData(Doc, Index, DecimalPoint);
}

int32_t PickNearestPlanet(TMapDocument& Doc, TMapView& View, double Wx, double Wy) {
    // Happens even when no planet is found: the selection is then empty and both planets in View
    // are -1.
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
    // Checked as int64_t before it is narrowed; a bad index leaves selection and view as they are.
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
    // A second button pressed during a drag must not move the start position, or the next Move
    // would miss the way since the last event.
    if (Is(S::Idle)) {
        LastPointerX = Px;
        LastPointerY = Py;
    }
    if (Button == TPointerButton::Middle)
        return Result;
    if (Button == TPointerButton::Right) {
        // The right button waits in this state: a Move makes it a pan, an Up without one centres
        // the view.
        if (Is(S::Idle) && NoModifier(Shift))
            Enter(S::RightPressed);
        return Result;
    }
    if (!Is(S::Idle))
        return Result;
    const double Wx = View.ScreenToWorldX(Px);
    const double Wy = View.ScreenToWorldY(Py);
    switch (LeftGestureFor(Tool, Shift)) {
    case TLeftGesture::Toggle: {
        if (Doc.PlanetCount() == 0)
            return Result;
        // Counted before the click. With two or more selected the click toggles; with none or one
        // it only adds, so the last selected planet can't be taken out this way.
        const uint32_t Selected = Doc.CountSelected();
        // Move has no branch for Toggled, so the pointer may travel until Up without any effect.
        Enter(S::Toggled);
        const int32_t I = Doc.NearestPlanet(Wx, Wy);
        if (I >= 0) {
            const auto Index = static_cast<uint32_t>(I);
            Doc.SetSelected(Index, Selected > 1 ? !Doc.IsSelected(Index) : true);
        }
        Result.Repaint = true;
        break;
    }
    case TLeftGesture::Move:
        // Ctrl drags a selection of two or more wherever it is pressed; the Select tool only
        // when the press is on one of its planets, and otherwise picks.
        StartMove(Result, Wx, Wy, !Shift.Ctrl, Point);
        break;
    case TLeftGesture::Insert:
        // The state stays Idle: the caller inserts the planet, and no Up is needed to finish.
        Result.Insert = true;
        Result.InsertX = Wx;
        Result.InsertY = Wy;
        break;
    case TLeftGesture::Measure:
        StartMeasure(Result, Wx, Wy, Point);
        break;
    case TLeftGesture::None:
    case TLeftGesture::Band:
    case TLeftGesture::BandAdd:
        break; // the rectangle is the map widget's own
    }
    return Result;
}

void TPointerInput::StartMeasure(TPointerResult& Result, double Wx, double Wy,
                                 const std::string& Point) {
    if (Doc.PlanetCount() == 0)
        return;
    // Only the first Move makes this Measuring, so a plain click just picks.
    Enter(S::Picked);
    const int32_t I = PickNearestPlanet(Doc, View, Wx, Wy);
    if (I >= 0)
        Result.Panel[2] = PlanetData(Doc, I, Point);
    Result.Repaint = true;
}

void TPointerInput::StartMove(TPointerResult& Result, double Wx, double Wy, bool ToolPress,
                              const std::string& Point) {
    if (Doc.PlanetCount() == 0)
        return;
    Enter(S::Dragging);
    // Taken before the pick replaces the selection, because TPlanetMove is handed the one from
    // before the press.
    TSelectionSnapshot Before = Doc.TakeSelection();
    bool Pick = Before.Indices.size() < 2;
    // With three planets selected and the press nearest to a fourth, the tool picks the fourth and
    // drops the three; Ctrl drags the three.
    if (ToolPress && !Pick) {
        const int32_t I = Doc.NearestPlanet(Wx, Wy);
        Pick = I < 0 || !Doc.IsSelected(static_cast<uint32_t>(I));
    }
    if (Pick) {
        const int32_t I = PickNearestPlanet(Doc, View, Wx, Wy);
        // The tool's press says which planet it took, as a pick does; Ctrl's where it goes.
        Result.Panel[2] = ToolPress && I >= 0 ? PlanetData(Doc, I, Point) : DragText(Wx, Wy, Point);
        Result.Repaint = true;
    }
    Drag = std::make_unique<TPlanetMove>(Doc, std::move(Before));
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
        // A repaint is asked for only when the target changes, but the distance text is returned
        // each time.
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
        // The way since the last event in world units: at Scale 0.5, 10 pixels right and 4 down
        // give MoveBy(5, -2). Pushing the stored position on afterwards keeps a pixel from being
        // counted twice.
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
        // The centre goes against the pointer, so the map follows it: at Scale 0.5, 10 pixels to
        // the right lower CenterX by 5. Y takes the opposite sign.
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
    // The released button is not looked at: whichever it is, the running gesture ends.
    if (Is(S::Picked) || Is(S::Toggled) || Is(S::Panning)) {
        Enter(S::Idle);
    } else if (Is(S::Measuring)) {
        // The target goes back to the picked planet, so no measured pair remains.
        View.TargetPlanet = View.PickedPlanet;
        Enter(S::Idle);
        Result.Repaint = true;
    } else if (Is(S::Dragging)) {
        Enter(S::Idle);
        Drag.reset(); // its moves are in the history already, as one step
        Result.UpdateMenus = true;
    } else if (Is(S::RightPressed)) {
        // A right click without movement centres the view. Both coordinates are read before the
        // centre is changed, since the conversion depends on it.
        const double Wx = View.ScreenToWorldX(Px);
        const double Wy = View.ScreenToWorldY(Py);
        View.CenterX = Wx;
        View.CenterY = Wy;
        Result.Repaint = true;
        // Converted again, so the panels tell the point now under the pointer.
        Result.Panel[0] = "X: " + StatusNumber(View.ScreenToWorldX(Px), Point);
        Result.Panel[1] = "Y: " + StatusNumber(View.ScreenToWorldY(Py), Point);
        Enter(S::Idle);
    }
    return Result;
}

// Drops the gesture without the rest of Up's work: the planets picked in View stay, and moves
// already made are not taken back.
void TPointerInput::Reset() {
    PointerState = S::Idle;
    LastPointerX = 0;
    LastPointerY = 0;
    Drag.reset();
}
