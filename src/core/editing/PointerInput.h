#pragma once
// The pointer over the map view: one small state machine driven by the paint area's
// press, move and release events. It picks, measures, toggles the selection, drags the
// selected planets, pans and re-centres the view, and asks for an insertion at the pointer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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

extern uint8_t PointerState;
extern int32_t LastPointerX;
extern int32_t LastPointerY;

enum class TPointerButton { Left, Right, Middle };

struct TShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

// What the window has to do after an event.
struct TPointerResult {
    bool Repaint = false;
    bool UpdateMenus = false;
    std::optional<std::string> Panel[3]; // new texts of the status bar's panels
    bool Insert = false;                 // InsertPlanetAt(InsertX, InsertY)
    double InsertX = 0;
    double InsertY = 0;
};

// Numbers of the status texts use DecimalPoint in place of ".".
TPointerResult PointerDown(TPointerButton Button, TShiftState Shift, int32_t Px, int32_t Py,
                           const std::string& DecimalPoint = ".");
TPointerResult PointerMove(TShiftState Shift, int32_t Px, int32_t Py,
                           const std::string& DecimalPoint = ".");
TPointerResult PointerUp(TPointerButton Button, TShiftState Shift, int32_t Px, int32_t Py,
                         const std::string& DecimalPoint = ".");

// Back to Idle, dropping a drag in progress without a step (a new map, tests).
void ResetPointerState();

// The pick's status text of planet Index: "Number=... with Size=... Res=...".
std::string PlanetStatusText(int32_t Index, const std::string& DecimalPoint = ".");

// RealToText with DecimalPoint in place of ".".
std::string StatusNumber(double Value, const std::string& DecimalPoint);
