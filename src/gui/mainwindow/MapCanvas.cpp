/*
 * Shows the map in a widget and turns mouse, wheel and arrow-key input into changes of the view,
 * the selection or the map. Mouse events pass through PressAt, MoveTo and ReleaseAt, where the
 * rectangle selection gets the first chance to take them; what it leaves goes to Pointer, and
 * ApplyPointerResult turns the answer into signals and repaints. Painting, gestures and the
 * rectangle share one MapView, so a change there shows at the next update(). The picture is built
 * in PaintBuffer, with the fairness overlay kept in a layer of its own, and then copied to the
 * window.
 */
#include "gui/mainwindow/MapCanvas.h"

#include <QCursor>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>
#include <utility>

#include "core/document/MapDocument.h"
#include "core/editing/PlanetSearch.h"
#include "core/fairness/Fairness.h"
#include "core/rules/Common.h"
#include "core/settings/Settings.h"
#include "gui/mainwindow/MapContextMenu.h"
#include "gui/painting/AnsiText.h"
#include "gui/painting/FairnessOverlay.h"
#include "gui/painting/MapPainter.h"

namespace {

TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers) {
    return {Modifiers.testFlag(Qt::ShiftModifier), Modifiers.testFlag(Qt::ControlModifier),
            Modifiers.testFlag(Qt::AltModifier)};
}

// Any button other than left or right, side buttons included, counts as the middle one.
TPointerButton ButtonOf(Qt::MouseButton Button) {
    return Button == Qt::LeftButton    ? TPointerButton::Left
           : Button == Qt::RightButton ? TPointerButton::Right
                                       : TPointerButton::Middle;
}

std::string DecimalPoint() {
    return ToAnsi(QLocale().decimalPoint());
}

} // namespace

// MapView is declared before Pointer in the class, so it is already built when Pointer receives
// it; keep that order.
TMapCanvas::TMapCanvas(TMapDocument& ADoc, const TSettings& ASettings, QWidget* Parent)
    : QWidget(Parent), Doc(ADoc), Settings(ASettings), MapView(ADoc), Pointer(ADoc, MapView) {
    setObjectName("MapCanvas");
    setAttribute(Qt::WA_OpaquePaintEvent); // the picture covers every pixel
    // Without tracking, Qt sends moves only while a button is held, and the pointer code would not
    // hear of plain hovering.
    setMouseTracking(true);
    ContextMenu = new TMapContextMenu(Doc, this);
}

// Covers the gestures of Pointer only; a rectangle being dragged is reported by RubberBandActive.
bool TMapCanvas::GestureActive() const {
    return !Pointer.Idle();
}

// The rectangle is dropped without selecting anything. Band exists whenever BandActive is set,
// because BandPress creates it, and it is kept hidden for the next drag.
void TMapCanvas::CancelGesture() {
    Pointer.Reset();
    if (BandActive) {
        BandActive = false;
        Band->hide();
    }
}

void TMapCanvas::SetBackground() {
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, QColor(ColorToRgb(Settings.Colors.Background)));
    setPalette(Palette);
    setAutoFillBackground(true);
}

void TMapCanvas::ResetView() {
    MapView.Reset();
    update();
}

// Equal indices also mean that no distance line is drawn. This does not repaint; that is left to
// the caller.
void TMapCanvas::ResetPicks() {
    MapView.PickedPlanet = 0;
    MapView.TargetPlanet = 0;
}

// The size has to be set first, since the scale is capped at the fit for that size.
void TMapCanvas::FitViewToSize() {
    MapView.SetPaintSize(width(), height());
    MapView.ClampScale();
}

QString TMapCanvas::StatusNumber(double Value) {
    return QString::fromStdString(RealToText(Value)).replace('.', QLocale().decimalPoint());
}

void TMapCanvas::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    // The buffer is kept between paints and allocated again only when the widget's size changes.
    if (PaintBuffer.size() != size())
        PaintBuffer = QImage(size(), QImage::Format_RGB32);
    // An empty widget gives a null image; then nothing is drawn and Painted is not emitted.
    if (PaintBuffer.isNull())
        return;
    // A copy, so that the two flags forced on below do not leak into the public PaintOptions.
    TPaintOptions Options = PaintOptions;
    Options.SelectionRings = true; // the window shows the selection; exported pictures don't
    Options.PlanetNames = true;    // and the planets' names once they fit
    PaintMap(PaintBuffer, Doc, MapView, Settings.Colors, Options);
    if (FairnessOverlay && Fairness && Doc.Loaded())
        PaintOverlay();
    Painter.drawImage(0, 0, PaintBuffer);
    // Emitted after every completed paint, so a slot that calls update() on the canvas would keep
    // it repainting without end.
    emit Painted();
}

void TMapCanvas::PaintOverlay() {
    const TMapFrame Frame = ViewFrame(MapView);
    // Values are compared exactly, so a pan, zoom or resize, a switch of smoothing or another
    // picked race redraws the layer. Changed figures or colours are not part of the key and need
    // DropOverlay().
    const TOverlayKey Key{Frame.CenterX, Frame.CenterY,       Frame.Scale, Frame.Width,
                          Frame.Height,  PaintOptions.Smooth, PickedRace()};
    if (OverlayLayer.isNull() || OverlayLayer.size() != PaintBuffer.size() ||
        !(Key == OverlayKey)) {
        OverlayLayer = QImage(PaintBuffer.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it must be cleared before the overlay is drawn.
        OverlayLayer.fill(Qt::transparent);
        QPainter Layer(&OverlayLayer);
        TFairnessOverlayOptions Options;
        Options.Smooth = Key.Smooth;
        Options.PickedRace = Key.PickedRace;
        PaintFairnessOverlay(Layer, Doc, Frame, Settings.Colors, *Fairness, Options);
        OverlayKey = Key;
    }
    // This temporary painter ends with the statement, before paintEvent copies the buffer to the
    // window.
    QPainter(&PaintBuffer).drawImage(0, 0, OverlayLayer);
}

void TMapCanvas::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    FitViewToSize();
    update();
}

void TMapCanvas::mousePressEvent(QMouseEvent* Event) {
    const QPoint At = Event->position().toPoint();
    PressAt(Event->button(), Event->modifiers(), At.x(), At.y());
}

void TMapCanvas::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint At = Event->position().toPoint();
    MoveTo(Event->modifiers(), At.x(), At.y());
}

void TMapCanvas::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint At = Event->position().toPoint();
    ReleaseAt(Event->button(), Event->modifiers(), At.x(), At.y());
}

void TMapCanvas::wheelEvent(QWheelEvent* Event) {
    const QPoint At = Event->position().toPoint();
    WheelAt(Event->angleDelta().y(), At.x(), At.y());
    Event->accept();
}

// Panels without a new text keep the old one. The insertion is requested last, after the status
// texts and menus have been brought up to date.
void TMapCanvas::ApplyPointerResult(const TPointerResult& Result) {
    for (int I = 0; I < 3; ++I)
        if (Result.Panel[I])
            emit StatusText(I, FromAnsi(*Result.Panel[I]));
    if (Result.UpdateMenus)
        emit MapChanged();
    if (Result.Repaint)
        update();
    if (Result.Insert)
        emit InsertRequested(Result.InsertX, Result.InsertY);
}

void TMapCanvas::PressAt(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    // The modifiers are compared as a whole: Ctrl+Shift+right click does not open the menu but
    // goes on to the pointer's gestures.
    if (Button == Qt::RightButton && Shift == Qt::ShiftModifier && Pointer.Idle()) {
        ShowContextMenu(X, Y); // Shift+right click: free in the pointer's gestures
        return;
    }
    if (BandPress(Button, Shift, X, Y))
        return;
    ApplyPointerResult(Pointer.Down(ButtonOf(Button), ShiftStateOf(Shift), X, Y, DecimalPoint()));
}

void TMapCanvas::MoveTo(Qt::KeyboardModifiers Shift, int X, int Y) {
    // While the rectangle is dragged, Pointer sees neither moves nor releases, so the two never
    // act on the same drag.
    if (BandMove(X, Y))
        return;
    ApplyPointerResult(Pointer.Move(ShiftStateOf(Shift), X, Y, DecimalPoint()));
}

void TMapCanvas::ReleaseAt(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    if (BandRelease(Button, X, Y))
        return;
    ApplyPointerResult(Pointer.Up(ButtonOf(Button), ShiftStateOf(Shift), X, Y, DecimalPoint()));
}

void TMapCanvas::WheelAt(int Angle, int X, int Y) {
    // One notch is 120; finer wheels add up to whole steps.
    WheelRemainder += Angle;
    // With nothing left over, two turns of 80 give no step at first, then 160 makes one step in
    // and leaves 40. A turn of -120 after that leaves -80, which is no step yet.
    bool Changed = false;
    for (; WheelRemainder >= 120; WheelRemainder -= 120)
        Changed |= MapView.ZoomAtPixel(true, X, Y);
    for (; WheelRemainder <= -120; WheelRemainder += 120)
        Changed |= MapView.ZoomAtPixel(false, X, Y);
    if (Changed)
        update();
}

void TMapCanvas::ShowContextMenu(int X, int Y) {
    if (!Doc.Loaded())
        return;
    // The menu gets the pixel twice: as a screen position to open at and as the world point its
    // commands act on.
    ContextMenu->PopupAt(mapToGlobal(QPoint(X, Y)), MapView.ScreenToWorldX(X),
                         MapView.ScreenToWorldY(Y));
}

void TMapCanvas::ShowContextMenuFromKeyboard() {
    QPoint At = mapFromGlobal(QCursor::pos());
    if (!rect().contains(At))
        At = rect().center();
    ShowContextMenu(At.x(), At.y());
}

bool TMapCanvas::PanByKey(int Key) {
    // In a view 800 pixels wide, Left and Right move by 80 pixels. Below 10 pixels the step is 0,
    // and the key is then reported as not handled.
    const int Columns = MapView.PaintWidth / 10, Rows = MapView.PaintHeight / 10;
    const std::pair<int, int> Pan = Key == Qt::Key_Left    ? std::pair{-Columns, 0}
                                    : Key == Qt::Key_Right ? std::pair{Columns, 0}
                                    : Key == Qt::Key_Up    ? std::pair{0, -Rows}
                                    : Key == Qt::Key_Down  ? std::pair{0, Rows}
                                                           : std::pair{0, 0};
    if (Pan == std::pair{0, 0})
        return false;
    // During a gesture the view stays put, but the key still counts as handled.
    if (Pointer.Idle() && MapView.PanByPixels(Pan.first, Pan.second))
        update();
    return true;
}

QString TMapCanvas::GoToPlanet(qint64 Index) {
    // The leading :: calls the free function; without it the name would find this method.
    const QString Text = FromAnsi(::GoToPlanet(Doc, MapView, Index, DecimalPoint()));
    update();
    return Text;
}

uint32_t TMapCanvas::PickedRace() const {
    // The index is tested for being negative before the cast, which would otherwise turn it into a
    // huge number.
    if (!Doc.Loaded() || MapView.PickedPlanet < 0 ||
        static_cast<uint32_t>(MapView.PickedPlanet) >= Doc.PlanetCount())
        return 0;
    const TPlanetRecord& Picked = Doc.Planet(static_cast<uint32_t>(MapView.PickedPlanet));
    if (Picked.Race > 0)
        return static_cast<uint32_t>(Picked.Race);
    // An unowned planet takes the race whose territory covers its position, if there are figures
    // to ask.
    return Fairness ? Fairness->TerritoryAt(Picked.X, Picked.Y) : 0;
}

int32_t TMapCanvas::PickNearest(double X, double Y) {
    const int32_t Index = PickNearestPlanet(Doc, MapView, X, Y);
    update();
    return Index;
}

bool TMapCanvas::BandPress(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    // Ctrl+Shift+left drag is free in the pointer's rules; Alt added keeps the selection.
    if (Button != Qt::LeftButton || !Doc.Loaded() || !Pointer.Idle() || BandActive ||
        !Shift.testFlag(Qt::ControlModifier) || !Shift.testFlag(Qt::ShiftModifier))
        return false;
    BandActive = true;
    BandAdd = Shift.testFlag(Qt::AltModifier);
    BandOrigin = QPoint(X, Y);
    // Created at the first use and owned by the canvas as its parent.
    if (!Band) {
        Band = new QRubberBand(QRubberBand::Rectangle, this);
        Band->setObjectName("Band");
    }
    Band->setGeometry(QRect(BandOrigin, QSize(1, 1)));
    Band->show();
    return true;
}

bool TMapCanvas::BandMove(int X, int Y) {
    if (!BandActive)
        return false;
    // Dragging up or left of the origin gives a rectangle of negative size; normalized() swaps its
    // edges.
    Band->setGeometry(QRect(BandOrigin, QPoint(X, Y)).normalized());
    emit StatusText(0, "X: " + StatusNumber(MapView.ScreenToWorldX(X)));
    emit StatusText(1, "Y: " + StatusNumber(MapView.ScreenToWorldY(Y)));
    return true;
}

bool TMapCanvas::BandRelease(Qt::MouseButton Button, int X, int Y) {
    if (!BandActive)
        return false;
    if (Button != Qt::LeftButton)
        return true; // the band ends with the button that started it
    // Cleared before the signal below, so its slots already see the rectangle as finished.
    BandActive = false;
    Band->hide();
    const uint32_t Inside =
        SelectInScreenRectangle(Doc, MapView, BandOrigin.x(), BandOrigin.y(), X, Y, BandAdd);
    MapView.TargetPlanet = MapView.PickedPlanet; // no distance line
    emit StatusText(2, QString("%1 planets in the rectangle").arg(QLocale().toString(Inside)));
    update();
    return true;
}
