#include "gui/widgets/ListTable.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <algorithm>

namespace {

// Home and End go to the first and the last line, Page Up and Page Down a page of lines up
// and down: a table moves along a row for Home and End, which in a list of whole rows does
// nothing one can see.
class TListKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress)
            return false;
        auto* List = qobject_cast<QTableView*>(Watched);
        const auto* Key = static_cast<QKeyEvent*>(Event);
        if (!List || !List->model() || Key->modifiers() != Qt::NoModifier)
            return false;
        const int Rows = List->model()->rowCount(List->rootIndex());
        if (Rows == 0)
            return false;
        const int Current = std::max(0, List->currentIndex().row());
        const int LineHeight = std::max(1, List->verticalHeader()->defaultSectionSize());
        const int Page = std::max(1, List->viewport()->height() / LineHeight - 1);
        int Row;
        switch (Key->key()) {
        case Qt::Key_Home:
            Row = 0;
            break;
        case Qt::Key_End:
            Row = Rows - 1;
            break;
        case Qt::Key_PageUp:
            Row = std::max(0, Current - Page);
            break;
        case Qt::Key_PageDown:
            Row = std::min(Rows - 1, Current + Page);
            break;
        default:
            return false;
        }
        const QModelIndex Target = List->model()->index(
            Row, std::max(0, List->currentIndex().column()), List->rootIndex());
        List->setCurrentIndex(Target);
        List->scrollTo(Target);
        return true;
    }
};

} // namespace

void SetUpListTable(QTableView& List) {
    List.setSelectionBehavior(QAbstractItemView::SelectRows);
    List.setSelectionMode(QAbstractItemView::SingleSelection);
    List.setEditTriggers(QAbstractItemView::NoEditTriggers);
    List.setWordWrap(false);
    List.verticalHeader()->hide();
    List.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    List.horizontalHeader()->setStretchLastSection(true);
    List.installEventFilter(new TListKeys(&List));
}
