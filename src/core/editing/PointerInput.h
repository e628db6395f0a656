#pragma once
// The pointer over the map view: one small state machine driven by the paint area's
// press, move and release events. It picks, measures, toggles the selection, drags the
// selected planets, pans and re-centres the view, and asks for an insertion at the pointer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TMapDocument;
class TMapView;
class TPlanetMove;

enum class TPointerStateValue : uint8_t {
    Idle = 0,
    Picked = 1,
    Toggled = 2,
    Measuring = 3,
    Dragging = 4,
    Panning = 5,
    RightPressed = 6
};

enum class TPointerButton { Left, Right, Middle };

struct TShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

// The tool of the map window's tool bar: what a left press and drag without modifier keys
// does. The modifier keys keep their meaning whatever the tool (Shift toggles the selection,
// Ctrl drags it, Alt inserts, Ctrl+Shift draws the selection rectangle). Measure is the
// usual behaviour of a plain press.
enum class TPointerTool : uint8_t { Select = 0, Measure = 1, Insert = 2 };

// What a left press does, decided by the tool and the modifier keys held.
enum class TLeftGesture : uint8_t {
    None,    // a combination of keys that does nothing
    Measure, // pick the nearest planet; a drag measures the distance to others
    Move,    // pick the nearest planet unless it belongs to a larger selection; a drag moves
    Toggle,  // add the nearest planet to the selection or take it out
    Insert,  // insert a planet at the pointer
    Band,    // select the planets in a rectangle
    BandAdd  // add the planets in a rectangle to the selection
};
TLeftGesture LeftGestureFor(TPointerTool Tool, TShiftState Shift);
// The status bar's word on what a press and drag will do: "Drag: measure the distance
// between planets", ...
std::string GestureHint(TLeftGesture Gesture);

// What the window has to do after an event.
struct TPointerResult {
    bool Repaint = false;
    bool UpdateMenus = false;
    std::optional<std::string> Panel[3]; // new texts of the status bar's panels
    bool Insert = false;                 // InsertPlanetAt(InsertX, InsertY)
    double InsertX = 0;
    double InsertY = 0;
};

// The pointer of one map widget, over its document and its view. A drag applies its moves
// to the document as they happen (one step of the history per gesture).
class TPointerInput {
public:
    TPointerInput(TMapDocument& Doc, TMapView& View);
    ~TPointerInput();
    TPointerInput(const TPointerInput&) = delete;
    TPointerInput& operator=(const TPointerInput&) = delete;

    // Numbers of the status texts use DecimalPoint in place of ".".
    TPointerResult Down(TPointerButton Button, TShiftState Shift, int32_t Px, int32_t Py,
                        const std::string& DecimalPoint = ".");
    TPointerResult Move(TShiftState Shift, int32_t Px, int32_t Py,
                        const std::string& DecimalPoint = ".");
    TPointerResult Up(TPointerButton Button, TShiftState Shift, int32_t Px, int32_t Py,
                      const std::string& DecimalPoint = ".");

    // Back to Idle, ending a drag in progress (its moves so far stay one step) and
    // forgetting the last position (a new map, tests).
    void Reset();

    // The tool a left press without modifier keys follows (Measure at the start).
    TPointerTool Tool = TPointerTool::Measure;

    TPointerStateValue State() const { return PointerState; }
    // No gesture is in progress: undo, redo, panning keys and the band may act.
    bool Idle() const { return PointerState == TPointerStateValue::Idle; }
    int32_t LastX() const { return LastPointerX; }
    int32_t LastY() const { return LastPointerY; }

private:
    bool Is(TPointerStateValue Value) const { return PointerState == Value; }
    void StartMeasure(TPointerResult& Result, double Wx, double Wy, const std::string& Point);
    void StartMove(TPointerResult& Result, double Wx, double Wy, bool ToolPress,
                   const std::string& Point);
    void Enter(TPointerStateValue Value) { PointerState = Value; }

    TMapDocument& Doc;
    TMapView& View;
    TPointerStateValue PointerState = TPointerStateValue::Idle;
    int32_t LastPointerX = 0;
    int32_t LastPointerY = 0;
    std::unique_ptr<TPlanetMove> Drag; // the drag gesture in progress
};

// The pick's status text of planet Index: "Number=... with Size=... Res=...".
std::string PlanetStatusText(const TMapDocument& Doc, int32_t Index,
                             const std::string& DecimalPoint = ".");
// The commands of the map's context menu and of the problems panel, which act on one planet
// as a click does. Clears the selection, picks the planet nearest to the world point and
// selects it; its index, -1 for an empty map.
int32_t PickNearestPlanet(TMapDocument& Doc, TMapView& View, double Wx, double Wy);
// Centres the view on planet Index, picks it and makes it the only selected planet; the
// status text of a pick ("Number=7 with Size=..."), empty for an index outside the map.
std::string GoToPlanet(TMapDocument& Doc, TMapView& View, int64_t Index,
                       const std::string& DecimalPoint = ".");

// RealToText with DecimalPoint in place of ".".
std::string StatusNumber(double Value, const std::string& DecimalPoint);
