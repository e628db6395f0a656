#include "gui/widgets/WindowPlacement.h"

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
    if (!Event->spontaneous())
        FormActivate();
}

QSize ClientSizeFor(const QSize& Outer, const QSize& Frame, const QRect& Available) {
    QSize Fitted = Outer;
    if (Available.isValid())
        Fitted = Fitted.boundedTo(Available.size());
    return (Fitted - Frame).expandedTo(QSize(1, 1));
}

void PlaceWithOuterSize(QWidget* Window, const QSize& Outer) {
    QScreen* Screen = Window->screen();
    const QRect Available = Screen ? Screen->availableGeometry() : QRect();
    const QSize Frame = Window->frameGeometry().size() - Window->size();
    Window->resize(ClientSizeFor(Outer, Frame, Available));
    CentreOnScreen(Window);
}
