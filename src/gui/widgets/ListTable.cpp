#include "gui/widgets/ListTable.h"

#include <QHeaderView>
#include <QTableView>

void SetUpListTable(QTableView& List) {
    List.setSelectionBehavior(QAbstractItemView::SelectRows);
    List.setSelectionMode(QAbstractItemView::SingleSelection);
    List.setEditTriggers(QAbstractItemView::NoEditTriggers);
    List.setWordWrap(false);
    List.verticalHeader()->hide();
    List.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    List.horizontalHeader()->setStretchLastSection(true);
}
