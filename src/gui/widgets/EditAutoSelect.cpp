/*
 * One filter on the application object sees the focus events of its widgets and hands them to
 * SelectTextOnFocus, which decides by the focus reason.
 */
#include "gui/widgets/EditAutoSelect.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

class TEditAutoSelect : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::FocusIn)
            SelectTextOnFocus(Watched, *static_cast<QFocusEvent*>(Event));
        // False lets the widget still handle the event.
        return false;
    }
};

} // namespace

void InstallEditAutoSelect() {
    static TEditAutoSelect* Filter = nullptr;
    // Before the application object exists Filter stays null, so a later call can still install
    // it.
    if (Filter != nullptr || qApp == nullptr)
        return;
    Filter = new TEditAutoSelect(qApp);
    qApp->installEventFilter(Filter);
}

void SelectTextOnFocus(QObject* Target, const QFocusEvent& Event) {
    switch (Event.reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        break;
    default: // a click, a window coming back to the front, a menu or popup closing
        return;
    }
    QLineEdit* Edit = qobject_cast<QLineEdit*>(Target);
    // lineEdit() is null for a combo box that is not editable, hence the check below.
    if (auto* Combo = qobject_cast<QComboBox*>(Target))
        Edit = Combo->lineEdit();
    if (Edit != nullptr)
        Edit->selectAll();
}
