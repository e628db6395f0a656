#pragma once
// The map's tools: Select/Move, Measure distance and Insert, as checkable commands (keys S,
// M and I) on the tool bar "Tools", which also carries the view's Zoom to selection and Fit
// galaxy. The tool decides what a left press and drag without modifier keys does; the
// modifier keys keep their meaning whatever the tool. The pointer's shape and a label on the
// tool bar say what a press and drag will do with the keys held now.
#include <QObject>

#include "core/editing/PointerInput.h"

class QAction;
class QActionGroup;
class QLabel;
class QMainWindow;
class QMenu;
class QToolBar;
class TMapCanvas;

class TMapTools : public QObject {
    Q_OBJECT
public:
    // Adds the tool bar to Window and the tools to Menu; Canvas follows the chosen tool.
    TMapTools(QMainWindow& Window, TMapCanvas& Canvas, QMenu& Menu);

    QAction* SelectToolAction;  // "&Select/Move", S
    QAction* MeasureToolAction; // "&Measure distance", M (the tool at the start)
    QAction* InsertToolAction;  // "&Insert planets", I
    QToolBar* ToolBar;          // "Tools"
    QLabel* HintPanel;          // the tool bar's word on what a drag will do

    // Chooses a tool as its command does.
    void Choose(TPointerTool Tool);
    // The pointer's shape and the hint for the modifier keys Keys held over the map.
    void ShowGesture(TShiftState Keys);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QMainWindow& Window;
    TMapCanvas& Canvas;
    QActionGroup* Group;
    TShiftState Held;
};
