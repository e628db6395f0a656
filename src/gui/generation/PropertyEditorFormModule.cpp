/*
 * Fills a two-column table with the generator plug-ins found in the DLLs folder and loads the
 * chosen one into the host. FormActivate rebuilds the rows from the folder and picks the current
 * row; SelectButtonClick reads the file name back from that row's first item and hands it to the
 * host together with the document. A double click takes the same path as the button. The document,
 * the settings and the host are held as references, so they have to outlive the dialog.
 */
#include "gui/generation/PropertyEditorFormModule.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

#include "core/generation/GeneratorHost.h"
#include "core/generation/PluginList.h"
#include "core/settings/Settings.h"
#include "gui/painting/AnsiText.h"
#include "gui/widgets/DialogHooks.h"
#include "gui/widgets/WindowPlacement.h"

namespace {

// The file name exactly as the folder holds it, kept beside the shown text.
constexpr int FileNameRole = Qt::UserRole;

} // namespace

TPropertyEditForm::TPropertyEditForm(TMapDocument& ADoc, const TSettings& ASettings,
                                     TGeneratorHost& AHost, QWidget* Parent)
    : TCentredDialog(Parent), Doc(ADoc), Settings(ASettings), Host(AHost) {
    setObjectName("PropertyEditForm");
    setWindowTitle("Orvandel Property Editor");
    setMinimumSize(290, 315);

    DLLList = new QTableWidget(0, 2, this);
    DLLList->setObjectName("DLLList");
    DLLList->setHorizontalHeaderLabels({"Library", "Description"});
    DLLList->verticalHeader()->hide();
    DLLList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DLLList->verticalHeader()->setDefaultSectionSize(18);
    DLLList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DLLList->horizontalHeader()->setHighlightSections(false);
    DLLList->setColumnWidth(0, 91);
    DLLList->setColumnWidth(1, 156);
    DLLList->setShowGrid(true);
    DLLList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DLLList->setSelectionMode(QAbstractItemView::SingleSelection);
    DLLList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DLLList->setWordWrap(false);
    // The viewport is watched rather than the table, because its width is what the columns share:
    // it also shrinks when a vertical scroll bar appears while the table keeps its size.
    DLLList->viewport()->installEventFilter(this);

    SelectButton = new QPushButton("Select", this);
    SelectButton->setObjectName("SelectButton");
    SelectButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);

    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(SelectButton);
    Buttons->addStretch();
    Buttons->addWidget(CancelButton);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(DLLList, 1);
    Layout->addLayout(Buttons);
    resize(minimumSize());

    connect(SelectButton, &QPushButton::clicked, this, &TPropertyEditForm::SelectButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(DLLList, &QTableWidget::cellDoubleClicked, this, &TPropertyEditForm::DLLListDblClick);
}

bool TPropertyEditForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == DLLList->viewport() && Event->type() == QEvent::Resize)
        FormResize();
    // The event is only observed, then passed on, so the table still handles its own resize.
    return QDialog::eventFilter(Watched, Event);
}

void TPropertyEditForm::FormResize() {
    // With a viewport 250 wide and column 0 at 91, column 1 gets 159. A column 0 dragged wider
    // than the viewport gives 0 instead of a negative width.
    DLLList->setColumnWidth(1, qMax(0, DLLList->viewport()->width() - DLLList->columnWidth(0)));
}

void TPropertyEditForm::FormActivate() {
    // Removing the rows deletes their items, so nothing is left of a plug-in that has gone from
    // the folder since the last showing.
    DLLList->setRowCount(0);
    FormResize();
    const std::vector<TPluginInfo> Plugins =
        ListGeneratorPlugins(Settings.AppDir() + "DLLs" + PathDelimiter);
    DLLList->setRowCount(static_cast<int>(Plugins.size()));
    for (int Row = 0; Row < static_cast<int>(Plugins.size()); ++Row) {
        const TPluginInfo& Plugin = Plugins[static_cast<std::size_t>(Row)];
        auto* Name =
            new QTableWidgetItem(QFile::decodeName(QByteArray::fromStdString(Plugin.FileName)));
        // The raw bytes go beside the shown text because a name that is not valid in the file
        // system's encoding would not survive decoding and encoding again.
        Name->setData(FileNameRole, QByteArray::fromStdString(Plugin.FileName));
        DLLList->setItem(Row, 0, Name);
        // A long description is cut in its column; the tool tip shows it whole. A file that
        // was not loaded says why, and its row cannot be chosen.
        auto* Description = new QTableWidgetItem(
            Plugin.Offered() ? FromAnsi(Plugin.Description)
                             : "Not loaded: " + QString::fromStdString(Plugin.Refused));
        Description->setToolTip(Description->text());
        DLLList->setItem(Row, 1, Description);
        if (!Plugin.Offered()) {
            // NoItemFlags also takes away ItemIsEnabled, the flag SelectButtonClick tests before
            // it loads anything.
            Name->setFlags(Qt::NoItemFlags);
            Description->setFlags(Qt::NoItemFlags);
        }
    }
    // Negative when no plug-in is offered. The table stays enabled as long as it has rows, so the
    // reasons can still be read, but Select is off and the focus goes to Cancel.
    const int First = FirstOfferedPlugin(Plugins);
    DLLList->setEnabled(!Plugins.empty());
    SelectButton->setEnabled(First >= 0);
    if (First < 0) {
        CancelButton->setFocus();
        return;
    }
    // The plug-in in use, or the first one offered when it is not listed.
    const int InUse = FindPlugin(Plugins, Host.Name());
    // Rows are filled in the order of Plugins, so an index into the list is also the row number.
    DLLList->setCurrentCell(InUse >= 0 ? InUse : First, 0);
    DLLList->setFocus();
}

void TPropertyEditForm::SelectButtonClick() {
    // Without a current row currentRow() is -1 and item() gives null, which the next test catches.
    const QTableWidgetItem* Item = DLLList->item(DLLList->currentRow(), 0);
    if (!Item || !Item->flags().testFlag(Qt::ItemIsEnabled))
        return;
    try {
        Host.Load(Item->data(FileNameRole).toByteArray().toStdString(), Doc);
    } catch (const std::exception& Error) {
        ShowMessageBox(this, QMessageBox::Critical, "Orvandel - Error", FromAnsi(Error.what()),
                       QMessageBox::Ok);
    }
    if (Host.Loaded())
        accept();
}

// With no plug-in offered the button is disabled and a double click does nothing; whether the row
// itself can be loaded is left to SelectButtonClick.
void TPropertyEditForm::DLLListDblClick() {
    if (SelectButton->isEnabled())
        SelectButtonClick();
}
