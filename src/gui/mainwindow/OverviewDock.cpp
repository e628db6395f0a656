/*
 * Draws the galaxy in small and steers the map from it. A left press or drag is turned into a
 * place through the frame of the overview's current size, the canvas's view is centred there, and
 * the canvas's repaint comes back through Painted to redraw the rectangle. A change of the map
 * itself needs MapChanged, because a plain repaint does not invalidate the picture.
 */
#include "gui/mainwindow/OverviewDock.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/document/MapDocument.h"
#include "core/settings/Settings.h"
#include "core/view/ViewNavigation.h"
#include "gui/mainwindow/MapCanvas.h"

TOverviewWidget::TOverviewWidget(TMapCanvas& ACanvas, const TSettings& ASettings, QWidget* Parent)
    : QWidget(Parent), Canvas(ACanvas), Settings(ASettings) {
    setObjectName("Overview");
    // Qt no longer clears the background first, so paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(80, 80);
    setCursor(Qt::PointingHandCursor);
    setToolTip("Click or drag to show that part of the galaxy");
    // Every repaint of the map (a pan, a zoom, an edit) moves the rectangle.
    connect(&Canvas, &TMapCanvas::Painted, this, qOverload<>(&QWidget::update));
}

void TOverviewWidget::MapChanged() {
    Picture.Invalidate();
    update();
}

void TOverviewWidget::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Picture.Paint(Painter, Canvas.View(), Settings.Colors, Canvas.PaintOptions, size());
}

void TOverviewWidget::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton)
        CentreAt(Event->position());
}

void TOverviewWidget::mouseMoveEvent(QMouseEvent* Event) {
    // A move event reports no single button(), so the held ones are tested.
    if (Event->buttons().testFlag(Qt::LeftButton))
        CentreAt(Event->position());
}

void TOverviewWidget::CentreAt(QPointF At) {
    if (Canvas.GestureActive())
        return; // the map's own gesture keeps its view
    const TMapFrame Frame = TOverviewPicture::Frame(Canvas.View().Document(), size());
    if (CentreViewOnOverview(Canvas.View(), Frame, At.x(), At.y()))
        Canvas.update();
}

TOverviewDock::TOverviewDock(TMapCanvas& Canvas, const TSettings& Settings, QWidget* Parent)
    : QDockWidget("Overview", Parent) {
    setObjectName("OverviewDock");
    Overview = new TOverviewWidget(Canvas, Settings, this);
    setWidget(Overview);
}
