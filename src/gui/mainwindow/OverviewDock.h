#pragma once
// The dock "Overview": the whole galaxy with the rectangle the map shows; a click or a drag
// in it centres the map there.
#include <QDockWidget>

#include "gui/painting/OverviewPicture.h"

class TMapCanvas;
class TSettings;

// The overview's picture, on the map canvas's document and view.
class TOverviewWidget : public QWidget {
    Q_OBJECT
public:
    TOverviewWidget(TMapCanvas& Canvas, const TSettings& Settings, QWidget* Parent);
    // The map changed: its picture is drawn again.
    void MapChanged();
    QSize sizeHint() const override { return {160, 160}; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;

private:
    void CentreAt(QPointF At);

    TMapCanvas& Canvas;
    const TSettings& Settings;
    TOverviewPicture Picture;
};

class TOverviewDock : public QDockWidget {
    Q_OBJECT
public:
    TOverviewDock(TMapCanvas& Canvas, const TSettings& Settings, QWidget* Parent);
    TOverviewWidget* Overview;
};
