/*
 * Keeps windows and dialogs inside the screen's available area. Pure size arithmetic is kept apart
 * from the functions that read a widget's geometry and then resize or move it. Dialogs reach the
 * fitting through an application-wide event filter, which acts on showing and again once the frame
 * is known.
 */
#include "gui/widgets/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QPoint>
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
    // Read before the base call: afterwards isVisible() is true, and a repeated setVisible(true)
    // must not pull back a dialog that has been moved.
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
    // Outer 1000 x 700 with a 10 x 40 frame on an 800 x 600 area gives 790 x 560. The floor keeps
    // an oversized frame from producing a negative size.
    return (Fitted - Frame).expandedTo(QSize(1, 1));
}

void PlaceWithOuterSize(QWidget* Window, const QSize& Outer) {
    QScreen* Screen = Window->screen();
    const QRect Available = Screen ? Screen->availableGeometry() : QRect();
    const QSize Frame = Window->frameGeometry().size() - Window->size();
    Window->resize(ClientSizeFor(Outer, Frame, Available));
    CentreOnScreen(Window);
}

QSize StartingOuterSize(const QRect& Available) {
    if (!Available.isValid())
        return QSize(1000, 700);
    const QSize Third = Available.size() * 2 / 3;
    // The area bounds last, so it wins over the minimum: 1920 x 1080 gives 1280 x 720, but 800 x
    // 600 gives 800 x 600.
    return Third.expandedTo(QSize(1000, 700)).boundedTo(Available.size());
}

QSize WindowFrame(const QWidget* Window) {
    auto FrameOf = [](const QWidget* W) { return W->frameGeometry().size() - W->size(); };
    const QSize Own = FrameOf(Window);
    if (!Own.isNull())
        return Own;
    if (const QWidget* Parent = Window->parentWidget())
        if (const QSize Frame = FrameOf(Parent->window()); !Frame.isNull())
            return Frame;
    for (const QWidget* Other : QApplication::topLevelWidgets())
        if (Other != Window && Other->isVisible())
            if (const QSize Frame = FrameOf(Other); !Frame.isNull())
                return Frame;
    return Own;
}

QRect FittedOuterRect(const QPoint& Position, const QSize& Client, const QSize& Frame,
                      const QSize& Minimum, const QRect& Available) {
    QRect Outer(Position, Client + Frame);
    if (!Available.isValid() || Available.contains(Outer))
        return Outer;
    // Minimum is applied after the area, so a window with a large minimum may stay bigger than the
    // screen. One that merely hangs over an edge keeps its client size and is only centred.
    const QSize Fitted =
        (Available.size() - Frame).boundedTo(Client).expandedTo(Minimum).expandedTo(QSize(1, 1));
    Outer.setSize(Fitted + Frame);
    Outer.moveCenter(Available.center());
    return Outer;
}

bool FitOnScreen(QWidget* Window) {
    QScreen* Screen = Window->screen();
    if (!Screen)
        return false;
    const QRect Was = Window->frameGeometry();
    const QSize Frame = WindowFrame(Window);
    const QRect Outer = FittedOuterRect(Was.topLeft(), Window->size(), Frame, Window->minimumSize(),
                                        Screen->availableGeometry());
    // Rebuilt with Frame because Was may still lack the frame that WindowFrame took from another
    // window; comparing with Was would report a change for a dialog that already fits.
    if (Outer == QRect(Was.topLeft(), Window->size() + Frame))
        return false;
    Window->resize(Outer.size() - Frame);
    Window->move(Outer.topLeft());
    return true;
}

namespace {

class TScreenFit : public QObject {
public:
    using QObject::QObject;

protected:
    // On showing, with the frame as far as it is known; and once more when the window system
    // has put the frame around it (the dialog then moves), so that the frame fits too.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        const QEvent::Type Type = Event->type();
        if (Type != QEvent::Show && Type != QEvent::Move)
            return false;
        auto* Dialog = qobject_cast<QDialog*>(Watched);
        if (!Dialog || !Dialog->isWindow())
            return false;
        if (Type == QEvent::Show) {
            FitOnScreen(Dialog);
            Dialog->setProperty(FramePending, true);
        } else if (Dialog->property(FramePending).toBool() &&
                   !(Dialog->frameGeometry().size() - Dialog->size()).isNull()) {
            // Cleared before fitting, since the fit can move the dialog and bring another Move
            // event into this filter.
            Dialog->setProperty(FramePending, false);
            FitOnScreen(Dialog);
        }
        return false;
    }

private:
    static constexpr const char* FramePending = "OrvandelFramePending";
};

} // namespace

void InstallScreenFit() {
    static TScreenFit* Filter = nullptr;
    // Without an application object Filter stays null, so a later call can still install it.
    if (Filter || !qApp)
        return;
    Filter = new TScreenFit(qApp);
    qApp->installEventFilter(Filter);
}
