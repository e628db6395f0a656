#include "gui/widgets/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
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

bool FitOnScreen(QWidget* Window) {
    QScreen* Screen = Window->screen();
    if (!Screen)
        return false;
    const QSize Available = Screen->availableGeometry().size();
    const QSize Frame = Window->frameGeometry().size() - Window->size();
    const QSize Outer = Window->frameGeometry().size();
    if (Outer.width() <= Available.width() && Outer.height() <= Available.height())
        return false;
    Window->resize((Available - Frame)
                       .boundedTo(Window->size())
                       .expandedTo(Window->minimumSize())
                       .expandedTo(QSize(1, 1)));
    CentreOnScreen(Window);
    return true;
}

namespace {

class TScreenFit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Show)
            if (auto* Dialog = qobject_cast<QDialog*>(Watched); Dialog && Dialog->isWindow())
                FitOnScreen(Dialog);
        return false;
    }
};

} // namespace

void InstallScreenFit() {
    static TScreenFit* Filter = nullptr;
    if (Filter || !qApp)
        return;
    Filter = new TScreenFit(qApp);
    qApp->installEventFilter(Filter);
}
