#pragma once
// The map canvas: the main window's view of the document. It owns the view state (which part
// of the galaxy it shows, at which scale, the picked and target planets), draws the map, and
// turns presses, moves, releases and wheel turns into the core's pointer gestures, the
// rectangle selection and the map's context menu. What the window must follow (status
// texts, menus after an edit, an insertion) it says through signals.
#include <QImage>
#include <QPoint>
#include <QWidget>

#include "core/editing/PointerInput.h"
#include "core/view/MapView.h"
#include "core/view/PaintOptions.h"

class QRubberBand;
class TFairness;
class TMapContextMenu;
class TMapDocument;
class TSettings;

class TMapCanvas : public QWidget {
    Q_OBJECT
public:
    TMapCanvas(TMapDocument& Doc, const TSettings& Settings, QWidget* Parent);

    TMapView& View() { return MapView; }
    const TMapView& View() const { return MapView; }
    // How the map is drawn: the View menu's modes (the canvas adds the selection rings).
    TPaintOptions PaintOptions;
    // The fairness overlay over the map (the View menu's mode), drawn from Fairness, the
    // figures the window keeps up to date with the map; nothing while it is null.
    bool FairnessOverlay = false;
    const TFairness* Fairness = nullptr;
    // The overlay is drawn once into a layer kept while the view and the figures' territories
    // stay (a drag of planets other than home worlds keeps them); the window drops it when
    // the figures or the colours changed otherwise.
    void DropOverlay() { OverlayLayer = QImage(); }
    // The map's context menu (the Menu key, Shift+right click); its commands are connected
    // by the window.
    TMapContextMenu* ContextMenu;

    // A pointer gesture (pick, measure, drag, pan) is under way: commands that change the
    // map or the view wait for its end.
    bool GestureActive() const;
    // Whether the rectangle selection is being dragged.
    bool RubberBandActive() const { return BandActive; }
    // Ends a gesture in progress without a step (the map is replaced).
    void CancelGesture();
    // The tool a left press without modifier keys follows (the tool bar's tools).
    void SetTool(TPointerTool Tool) { Pointer.Tool = Tool; }
    TPointerTool Tool() const { return Pointer.Tool; }

    // The background colour of the settings, for the parts the picture does not cover.
    void SetBackground();
    // The whole galaxy again: centre (0, 0), scale at the fit; repaints.
    void ResetView();
    // Picked and target planet back to the first one (after edits that renumber records).
    void ResetPicks();
    // Takes the canvas's size into the view and caps the scale at the new fit.
    void FitViewToSize();

    // Opens the context menu for the pixel (X, Y): nothing while no map is present.
    void ShowContextMenu(int X, int Y);
    // The keyboard's context-menu request: at the pointer when it is over the map, otherwise
    // at the map's centre.
    void ShowContextMenuFromKeyboard();
    // An arrow key pans the view by a tenth of its width or height; false for other keys.
    bool PanByKey(int Key);
    // Centres the view on planet Index, picks it and makes it the only selected planet; the
    // pick's status text, empty for an index outside the map.
    QString GoToPlanet(qint64 Index);
    // The race the overlay joins to its nearest rival: the owner of the picked planet, or
    // the race whose territory holds it; 0 for none.
    uint32_t PickedRace() const;
    // Picks the planet nearest to the world point alone (the context menu's commands); its
    // index, -1 for an empty map.
    int32_t PickNearest(double X, double Y);

    // The pointer events in pixels of the canvas (the mouse events come here).
    void PressAt(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void MoveTo(Qt::KeyboardModifiers Shift, int X, int Y);
    void ReleaseAt(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // The wheel zooms in (Angle > 0) or out, keeping the point under the pixel (X, Y).
    void WheelAt(int Angle, int X, int Y);

    // A number for the status bar: general format with the locale's decimal separator.
    static QString StatusNumber(double Value);

signals:
    // New text for the status bar's panel Panel (0: X, 1: Y, 2: messages).
    void StatusText(int Panel, const QString& Text);
    // A gesture changed the map: menus, title and problems follow.
    void MapChanged();
    // The pointer asks for a new planet at the world point (X, Y).
    void InsertRequested(double X, double Y);
    // Drawn anew: the status read-outs follow the view.
    void Painted();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    // While a button is held the canvas keeps the pointer (Qt's implicit grab).
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    // Shows what a pointer event asks for: status texts, repaint, menus, an insertion.
    void ApplyPointerResult(const TPointerResult& Result);
    // The rectangle selection: Ctrl+Shift+left drag (with Alt: added to the selection).
    bool BandPress(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    bool BandMove(int X, int Y);
    bool BandRelease(Qt::MouseButton Button, int X, int Y);

    TMapDocument& Doc;
    const TSettings& Settings;
    TMapView MapView;
    TPointerInput Pointer;
    QImage PaintBuffer;
    // The overlay's layer and what it was drawn for.
    struct TOverlayKey {
        double CenterX = 0, CenterY = 0, Scale = 0;
        int Width = 0, Height = 0;
        bool Smooth = false;
        uint32_t PickedRace = 0;
        bool operator==(const TOverlayKey&) const = default;
    };
    QImage OverlayLayer;
    TOverlayKey OverlayKey;
    void PaintOverlay();
    int WheelRemainder = 0; // wheel angle not yet turned into zoom steps
    QRubberBand* Band = nullptr;
    QPoint BandOrigin;
    bool BandActive = false;
    bool BandAdd = false;
};
