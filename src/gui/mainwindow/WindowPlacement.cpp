/*
 * Centres a window by its frame, and does so for a dialog as it opens, after FormActivate has run
 * within the base setVisible.
 */
#include "mainwindow/WindowPlacement.h"

#include <QRect>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

void CentreOnScreen(QWidget* Window) {
    QScreen* Screen = Window->screen();
    if (!Screen)
        return;
    QRect Frame = Window->frameGeometry();
    Frame.moveCenter(Screen->availableGeometry().center());
    Window->move(Frame.topLeft());
}

void TCentredDialog::setVisible(bool Visible) {
    const bool Opening = Visible && !isVisible();
    QDialog::setVisible(Visible);
    if (Opening)
        CentreOnScreen(this); // once shown, when the frame is known
}

void TCentredDialog::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // A spontaneous event comes from the window system, for instance when a minimized dialog is
    // restored.
    if (!Event->spontaneous())
        FormActivate();
}
