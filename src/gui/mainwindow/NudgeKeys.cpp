/*
 * Catches key presses on the map canvas before the canvas gets them and turns arrow keys into
 * moves of the selected planets. Ctrl+arrow becomes a pan of the canvas, and other keys pass
 * through. A result of true ends the key here; false lets it travel on to the canvas. A move hands
 * Nudge the elapsed milliseconds along with the distance.
 */
#include "gui/mainwindow/NudgeKeys.h"

#include <QKeyEvent>

#include "core/document/MapDocument.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"

TNudgeKeys::TNudgeKeys(TMapDocument& ADoc, TMainForm& AWindow)
    : QObject(&AWindow), Doc(ADoc), Window(AWindow), Nudge(ADoc) {
    Clock.start();
    Window.MapCanvas->setFocusPolicy(Qt::StrongFocus);
    Window.MapCanvas->installEventFilter(this);
}

bool TNudgeKeys::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != Window.MapCanvas || Event->type() != QEvent::KeyPress)
        return QObject::eventFilter(Watched, Event);
    const auto* Key = static_cast<QKeyEvent*>(Event);
    const int Code = Key->key();
    if (Code != Qt::Key_Left && Code != Qt::Key_Right && Code != Qt::Key_Up && Code != Qt::Key_Down)
        return false;
    TMapCanvas& Canvas = *Window.MapCanvas;
    // Arrows of the numeric keypad carry KeypadModifier; left in, it would keep a plain arrow from
    // comparing equal to NoModifier.
    const Qt::KeyboardModifiers Modifiers =
        Key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (Modifiers == Qt::ControlModifier)
        return Canvas.PanByKey(Code);
    if ((Modifiers != Qt::NoModifier && Modifiers != Qt::ShiftModifier) || Canvas.GestureActive())
        return false;
    // One pixel of the view in world units; screen rows grow downwards, world Y upwards.
    const double Step = Canvas.View().Scale * (Modifiers == Qt::ShiftModifier ? 10 : 1);
    // With a Scale of 0.5, Shift+Down gives a Step of 5, so Dx is 0 and Dy is -5.
    const double Dx = Code == Qt::Key_Left ? -Step : Code == Qt::Key_Right ? Step : 0;
    const double Dy = Code == Qt::Key_Down ? -Step : Code == Qt::Key_Up ? Step : 0;
    if (!Nudge.NudgeBy(Dx, Dy, Clock.elapsed()))
        return false; // nothing selected: the window pans
    Window.UpdateMenus();
    Canvas.update();
    return true;
}
