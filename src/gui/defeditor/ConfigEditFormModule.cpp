/*
 * Lets the user edit the definitions through a working copy that lives as long as the dialog.
 * FormActivate fills the copy from the settings and the controls from the copy. The item dialogs
 * and the Remove buttons then change the copy's rows, and the Show methods redraw the grids from
 * it. Text fields, memos and default lists hold their own state until a method reads them back, so
 * that must happen before anything redraws them or uses their values. Apply gathers what is left
 * in the controls, writes the whole copy and only then passes the retry count to the document; Ok
 * does the same and closes.
 */
#include "gui/defeditor/ConfigEditFormModule.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "core/defeditor/DefinitionsEdits.h"
#include "core/document/MapDocument.h"
#include "core/rules/Common.h"
#include "core/rules/StringList.h"
#include "core/settings/Settings.h"
#include "gui/defeditor/EditProductionFormModule.h"
#include "gui/defeditor/GameOptionsEditFormModule.h"
#include "gui/painting/AnsiText.h"
#include "gui/widgets/DialogHooks.h"
#include "gui/widgets/WindowPlacement.h"

namespace {

// Makes an empty grid of whole-row, single selection that cannot be edited in place; changes go
// through the item dialogs. Widths has one entry for each header, in the same order.
QTableWidget* MakeGrid(QWidget* Parent, const char* Name, const QStringList& Headers,
                       std::initializer_list<int> Widths) {
    auto* Grid = new QTableWidget(0, static_cast<int>(Headers.size()), Parent);
    Grid->setObjectName(Name);
    Grid->setHorizontalHeaderLabels(Headers);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->horizontalHeader()->setHighlightSections(false);
    // The short columns fit their content (at least their usual widths), the description
    // takes the rest.
    Grid->horizontalHeader()->setStretchLastSection(true);
    int Column = 0;
    for (int Width : Widths) {
        Grid->setColumnWidth(Column, Width);
        // Every column but the last is sized by its content. With the widths 26, 35 and 314,
        // columns 0 and 1 pass this test and column 2 does not: it stays with the stretching set
        // above.
        if (Column + 1 < static_cast<int>(Widths.size()))
            Grid->horizontalHeader()->setSectionResizeMode(Column, QHeaderView::ResizeToContents);
        ++Column;
    }
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setWordWrap(false);
    return Grid;
}

QPushButton* MakeButton(QWidget* Parent, const char* Name, const QString& Caption,
                        bool Enabled = true) {
    auto* Button = new QPushButton(Caption, Parent);
    Button->setObjectName(Name);
    // Qt makes push buttons in a dialog auto-default, so Enter in a line edit could press one of
    // them. With this off, Enter in a field does not apply or remove anything by accident.
    Button->setAutoDefault(false);
    Button->setEnabled(Enabled);
    return Button;
}

// A page of a grid with its Append, Edit and Remove buttons on the right.
QWidget* GridPage(QTableWidget* Grid, QPushButton* Append, QPushButton* Edit, QPushButton* Remove) {
    // The page is the grid's parent, so the grid has to be made with its page as parent, and the
    // buttons belong on that same page.
    auto* Page = Grid->parentWidget();
    auto* Buttons = new QVBoxLayout;
    Buttons->addWidget(Append);
    Buttons->addWidget(Edit);
    Buttons->addWidget(Remove);
    Buttons->addStretch();
    auto* Layout = new QHBoxLayout(Page);
    Layout->addWidget(Grid, 1);
    Layout->addLayout(Buttons);
    return Page;
}

// Fills one row from the left. The row must exist already, so callers set the row count first. The
// grid owns the new items and deletes those they replace, which lets the Show methods refill a
// grid without clearing it.
void SetRow(QTableWidget* Grid, int Row, std::initializer_list<std::string> Cells) {
    int Column = 0;
    for (const std::string& Cell : Cells)
        Grid->setItem(Row, Column++, new QTableWidgetItem(FromAnsi(Cell)));
}

// Joins with line breaks between the lines only, none after the last; MemoLines is the way back.
QString MemoText(const std::vector<std::string>& Lines) {
    QStringList Text;
    for (const std::string& Line : Lines)
        Text << FromAnsi(Line);
    return Text.join('\n');
}

// The memo's lines as a list of lines sees them: a last line break adds no empty line.
std::vector<std::string> MemoLines(const QPlainTextEdit* Memo) {
    TStringList Lines;
    Lines.SetText(ToAnsi(Memo->toPlainText()));
    return Lines.Lines;
}

} // namespace

// Builds all pages and connections once; no definitions are read here. The controls stay empty
// until FormActivate fills them.
TConfigEditForm::TConfigEditForm(TMapDocument& ADoc, TSettings& ASettings, QWidget* Parent)
    : TCentredDialog(Parent), Doc(ADoc), Settings(ASettings) {
    setObjectName("ConfigEditForm");
    setWindowTitle("Edit main property");
    // Both item dialogs are made once and reused. They keep their fields from one use to the next,
    // so the Run methods set mode, row and texts before each exec.
    GameOptionsEditForm = new TGameOptionsEditForm(this);
    EditProductionForm = new TEditProductionForm(this);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    // The pages are chosen from a list beside them, which shows every page's name whole
    // however large the font or narrow the screen; the tab bar stays hidden.
    PageControl->tabBar()->hide();
    PageControl->setDocumentMode(true);
    PageList = new QListWidget(this);
    PageList->setObjectName("PageList");

    const QStringList FormatHeaders{"ID", "Ext", "Description"};
    auto* SavePage = new QWidget;
    SaveOptionsGrid = MakeGrid(SavePage, "SaveOptionsGrid", FormatHeaders, {26, 35, 314});
    // The three buttons are made disabled and get no slot, as this page only shows the formats.
    // The same holds for the load page and the templates page.
    AppendSaveOptionsButton = MakeButton(SavePage, "AppendSaveOptionsButton", "Append", false);
    EditSaveOptionsButton = MakeButton(SavePage, "EditSaveOptionsButton", "Edit", false);
    RemoveSaveOptionsButton = MakeButton(SavePage, "RemoveSaveOptionsButton", "Remove", false);
    PageControl->addTab(GridPage(SaveOptionsGrid, AppendSaveOptionsButton, EditSaveOptionsButton,
                                 RemoveSaveOptionsButton),
                        "Save (RO)");

    auto* LoadPage = new QWidget;
    LoadOptionsGrid = MakeGrid(LoadPage, "LoadOptionsGrid", FormatHeaders, {26, 35, 314});
    AppendLoadOptionsButton = MakeButton(LoadPage, "AppendLoadOptionsButton", "Append", false);
    EditLoadOptionsButton = MakeButton(LoadPage, "EditLoadOptionsButton", "Edit", false);
    RemoveLoadOptionsButton = MakeButton(LoadPage, "RemoveLoadOptionsButton", "Remove", false);
    PageControl->addTab(GridPage(LoadOptionsGrid, AppendLoadOptionsButton, EditLoadOptionsButton,
                                 RemoveLoadOptionsButton),
                        "Load (RO)");

    auto* OptionsPage = new QWidget;
    GameOptionsGrid = MakeGrid(OptionsPage, "GameOptionsGrid", {"ID", "+", "-", "Description"},
                               {20, 21, 21, 312});
    AppendGameOptionsButton = MakeButton(OptionsPage, "AppendGameOptionsButton", "Append");
    EditGameOptionsButton = MakeButton(OptionsPage, "EditGameOptionsButton", "Edit");
    RemoveGameOptionsButton = MakeButton(OptionsPage, "RemoveGameOptionsButton", "Remove");
    PageControl->addTab(GridPage(GameOptionsGrid, AppendGameOptionsButton, EditGameOptionsButton,
                                 RemoveGameOptionsButton),
                        "Game options");

    auto* ProductionPage = new QWidget;
    ProductionGrid = MakeGrid(ProductionPage, "ProductionGrid",
                              {"Corvantis ID", "Valdessa full name"}, {85, 291});
    AppendProductionButton = MakeButton(ProductionPage, "AppendProductionButton", "Append");
    EditProductionButton = MakeButton(ProductionPage, "EditProductionButton", "Edit");
    RemoveProductionButton = MakeButton(ProductionPage, "RemoveProductionButton", "Remove");
    PageControl->addTab(GridPage(ProductionGrid, AppendProductionButton, EditProductionButton,
                                 RemoveProductionButton),
                        "Production");

    auto* ListsPage = new QWidget;
    CodingMemo = new QPlainTextEdit(ListsPage);
    CodingMemo->setObjectName("CodingMemo");
    PackingMemo = new QPlainTextEdit(ListsPage);
    PackingMemo->setObjectName("PackingMemo");
    // Without wrapping, one line on the screen is one entry of the list. Tab leaves the memo
    // instead of putting a tab character into an entry.
    for (QPlainTextEdit* Memo : {CodingMemo, PackingMemo}) {
        Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        Memo->setTabChangesFocus(true);
    }
    auto* ListsLayout = new QHBoxLayout(ListsPage);
    for (auto [Caption, Memo] :
         {std::pair{"Coding list", CodingMemo}, std::pair{"Packing list", PackingMemo}}) {
        auto* Column = new QVBoxLayout;
        auto* Label = new QLabel(Caption, ListsPage);
        Label->setBuddy(Memo);
        Column->addWidget(Label);
        Column->addWidget(Memo);
        ListsLayout->addLayout(Column);
    }
    PageControl->addTab(ListsPage, "Coding / Packing");

    auto* TemplatesPage = new QWidget;
    TemplatesList = new QListWidget(TemplatesPage);
    TemplatesList->setObjectName("TemplatesList");
    AppendTemplatesButton = MakeButton(TemplatesPage, "AppendTemplatesButton", "Append", false);
    EditTemplatesButton = MakeButton(TemplatesPage, "EditTemplatesButton", "Edit", false);
    RemoveTemplatesButton = MakeButton(TemplatesPage, "RemoveTemplatesButton", "Remove", false);
    {
        // The same arrangement as GridPage, built by hand because that function takes a table and
        // this page has a plain list.
        auto* Buttons = new QVBoxLayout;
        Buttons->addWidget(AppendTemplatesButton);
        Buttons->addWidget(EditTemplatesButton);
        Buttons->addWidget(RemoveTemplatesButton);
        Buttons->addStretch();
        auto* Layout = new QHBoxLayout(TemplatesPage);
        Layout->addWidget(TemplatesList, 1);
        Layout->addLayout(Buttons);
    }
    PageControl->addTab(TemplatesPage, "Galaxy templates");

    auto* DefaultsPage = new QWidget;
    DefaultEdit = new QLineEdit(DefaultsPage);
    DefaultEdit->setObjectName("DefaultEdit");
    NecessaryEdit = new QLineEdit(DefaultsPage);
    NecessaryEdit->setObjectName("NecessaryEdit");
    DefaultHWList = new QComboBox(DefaultsPage);
    DefaultHWList->setObjectName("DefaultHWList");
    DefaultDWList = new QComboBox(DefaultsPage);
    DefaultDWList->setObjectName("DefaultDWList");
    DefaultOtherList = new QComboBox(DefaultsPage);
    DefaultOtherList->setObjectName("DefaultOtherList");
    RetryEdit = new QLineEdit(DefaultsPage);
    RetryEdit->setObjectName("RetryEdit");
    // Blanks typed around the number count towards the seven characters, since they are trimmed
    // only when the dialog applies.
    RetryEdit->setMaxLength(7);
    auto* Defaults = new QFormLayout(DefaultsPage);
    Defaults->addRow("Default game parameters", DefaultEdit);
    Defaults->addRow("Necessary game parameters", NecessaryEdit);
    Defaults->addRow("Def HW Production", DefaultHWList);
    Defaults->addRow("Def DW Production", DefaultDWList);
    Defaults->addRow("Def Other Production", DefaultOtherList);
    Defaults->addRow("Retry count", RetryEdit);
    // Must stay the last page added: FormActivate opens the dialog on the last index and expects
    // this page there.
    PageControl->addTab(DefaultsPage, "Defaults");

    OKButton = MakeButton(this, "OKButton", "Ok");
    CancelButton = MakeButton(this, "CancelButton", "Cancel");
    ApplyButton = MakeButton(this, "ApplyButton", "Apply");
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(OKButton);
    Buttons->addWidget(CancelButton);
    Buttons->addWidget(ApplyButton);
    for (int I = 0; I < PageControl->count(); ++I)
        PageList->addItem(PageControl->tabText(I));
    PageList->setCurrentRow(PageControl->currentIndex());
    // As wide as its longest name, never cut.
    PageList->setFixedWidth(PageList->sizeHintForColumn(0) + 2 * PageList->frameWidth() +
                            PageList->fontMetrics().averageCharWidth() * 2);
    PageList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // List and pages follow each other in both directions. This does not run in circles, because
    // each side signals only when its current index really changes.
    connect(PageList, &QListWidget::currentRowChanged, PageControl, &QTabWidget::setCurrentIndex);
    connect(PageControl, &QTabWidget::currentChanged, PageList,
            qOverload<int>(&QListWidget::setCurrentRow));
    auto* Pages = new QHBoxLayout;
    Pages->addWidget(PageList);
    Pages->addWidget(PageControl, 1);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Pages);
    Layout->addLayout(Buttons);
    PageControl->setMinimumSize(300, 200);
    // For a page list 120 pixels wide this gives 120 + 420 + 30 = 570 by 300 + 60 = 360.
    resize(QSize(PageList->width() + 420, 300) + QSize(30, 60));

    connect(AppendGameOptionsButton, &QPushButton::clicked, this,
            &TConfigEditForm::AppendGameOptionsButtonClick);
    connect(EditGameOptionsButton, &QPushButton::clicked, this,
            &TConfigEditForm::EditGameOptionsButtonClick);
    connect(RemoveGameOptionsButton, &QPushButton::clicked, this,
            &TConfigEditForm::RemoveGameOptionsButtonClick);
    // The signal's row and column are dropped, as the slot takes no arguments. It reads the grid's
    // current row, which the mouse press has already moved to the clicked cell.
    connect(GameOptionsGrid, &QTableWidget::cellDoubleClicked, this,
            &TConfigEditForm::GameOptionsGridDblClick);
    connect(AppendProductionButton, &QPushButton::clicked, this,
            &TConfigEditForm::AppendProductionButtonClick);
    connect(EditProductionButton, &QPushButton::clicked, this,
            &TConfigEditForm::EditProductionButtonClick);
    connect(RemoveProductionButton, &QPushButton::clicked, this,
            &TConfigEditForm::RemoveProductionButtonClick);
    connect(ProductionGrid, &QTableWidget::cellDoubleClicked, this,
            &TConfigEditForm::ProductionGridDblClick);
    connect(OKButton, &QPushButton::clicked, this, &TConfigEditForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TConfigEditForm::CancelButtonClick);
    // The slot's bool result is ignored here: Apply leaves the dialog open whether the write
    // succeeded or not. Only OKButtonClick uses the result.
    connect(ApplyButton, &QPushButton::clicked, this, &TConfigEditForm::ApplyButtonClick);
}

// Serves both format grids. Setting the row count first drops surplus rows of an earlier showing
// and makes room for new ones.
void TConfigEditForm::ShowFormats(QTableWidget* Grid, const std::vector<TFormatRow>& Rows) {
    Grid->setRowCount(static_cast<int>(Rows.size()));
    for (int Row = 0; Row < Grid->rowCount(); ++Row) {
        const TFormatRow& Format = Rows[static_cast<std::size_t>(Row)];
        SetRow(Grid, Row, {Format.Method, Format.Mask, Format.Description});
    }
    // An empty grid has no cell to make current, so its current row stays at -1.
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(0, 0);
}

// Redraws the grid from the working copy and selects CurrentRow, pulled into the valid range. If
// row 4 of five was removed, four rows are left and 4 becomes 3; a row of -1 becomes 0. Grid row
// and index in WorkingCopy.GameOptions are the same number, which the Edit and Remove slots rely
// on.
void TConfigEditForm::ShowGameOptions(int CurrentRow) {
    const auto& Rows = WorkingCopy.GameOptions;
    GameOptionsGrid->setRowCount(static_cast<int>(Rows.size()));
    for (int Row = 0; Row < GameOptionsGrid->rowCount(); ++Row) {
        const TGameOptionRow& Option = Rows[static_cast<std::size_t>(Row)];
        SetRow(GameOptionsGrid, Row,
               {Option.ID, Option.EnableLink, Option.DisableLink, Option.Description});
    }
    if (!Rows.empty())
        GameOptionsGrid->setCurrentCell(qBound(0, CurrentRow, GameOptionsGrid->rowCount() - 1), 0);
}

// Redraws the production grid, with the row pulled into range as in ShowGameOptions, and also
// rebuilds the three default lists, whose entries are the production IDs in grid order. Their
// selections come from the working copy, so a caller must first save newer choices with
// ReadDefaultSelections or they are lost.
void TConfigEditForm::ShowProductions(int CurrentRow) {
    const auto& Rows = WorkingCopy.Productions;
    ProductionGrid->setRowCount(static_cast<int>(Rows.size()));
    QStringList IDs;
    for (int Row = 0; Row < ProductionGrid->rowCount(); ++Row) {
        const TProductionRow& Item = Rows[static_cast<std::size_t>(Row)];
        SetRow(ProductionGrid, Row, {Item.ID, Item.FullName});
        IDs << FromAnsi(Item.ID);
    }
    if (!Rows.empty())
        ProductionGrid->setCurrentCell(qBound(0, CurrentRow, ProductionGrid->rowCount() - 1), 0);
    for (auto [List, Selected] : {std::pair{DefaultHWList, WorkingCopy.DefaultHW},
                                  std::pair{DefaultDWList, WorkingCopy.DefaultDW},
                                  std::pair{DefaultOtherList, WorkingCopy.DefaultOther}}) {
        List->clear();
        List->addItems(IDs);
        // Has to follow addItems: filling an empty combo box selects its first entry, so a stored
        // -1 (nothing chosen) would otherwise show as the first production.
        List->setCurrentIndex(Selected);
    }
}

// The indexes count rows of WorkingCopy.Productions, so they are valid only while the lists match
// it. A list without a selection, for instance an empty one, gives -1.
void TConfigEditForm::ReadDefaultSelections() {
    WorkingCopy.DefaultHW = DefaultHWList->currentIndex();
    WorkingCopy.DefaultDW = DefaultDWList->currentIndex();
    WorkingCopy.DefaultOther = DefaultOtherList->currentIndex();
}

// Replaces the working copy as a whole, so edits left by a cancelled session vanish here. The copy
// is read before the Show methods, which draw from it.
void TConfigEditForm::FormActivate() {
    PageControl->setCurrentIndex(PageControl->count() - 1); // the Defaults page
    WorkingCopy = ReadDefinitionsCopy(Settings.Definitions());
    ShowFormats(SaveOptionsGrid, WorkingCopy.SaveFormats);
    ShowFormats(LoadOptionsGrid, WorkingCopy.LoadFormats);
    ShowGameOptions(0);
    ShowProductions(0);
    DefaultEdit->setText(FromAnsi(WorkingCopy.DefaultOptions));
    NecessaryEdit->setText(FromAnsi(WorkingCopy.NecessaryOptions));
    CodingMemo->setPlainText(MemoText(WorkingCopy.Coding));
    // The document takes the stored retry count as soon as the dialog opens, not only on Apply, so
    // cancelling does not bring back a different earlier value.
    Doc.SetRetries(RetryCountOf(WorkingCopy.RetryText));
    RetryEdit->setText(FromAnsi(WorkingCopy.RetryText));
    PackingMemo->setPlainText(MemoText(WorkingCopy.Packing));

    // The list is kept between showings; without the clear, each opening would add the names
    // again.
    TemplatesList->clear();
    {
        TStringList Names;
        Settings.GalaxyConfig().GetTemplateNames(Names);
        for (const std::string& Name : Names.Lines)
            TemplatesList->addItem(FromAnsi(Name));
    }
    // With no templates the list is greyed out and no row is selected.
    TemplatesList->setEnabled(TemplatesList->count() > 0);
    if (TemplatesList->count() > 0)
        TemplatesList->setCurrentRow(0);
}

// Only the Yes button gives true; leaving the box in another way counts as a refusal and nothing
// is removed.
bool TConfigEditForm::AskRemove(const QString& Question) {
    return ShowMessageBox(this, QMessageBox::Question, "Orvandel - Warning", Question,
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Hands the item dialog a pointer to the working copy, which it changes directly on OK. With
// AppendMode false the current row must be valid, as the rows are indexed unchecked;
// EditGameOptionsButtonClick sees to that. The link lists are not set here: the item dialog fills
// them in its own FormActivate.
void TConfigEditForm::RunGameOptionDialog(bool AppendMode) {
    TGameOptionsEditForm* Dialog = GameOptionsEditForm;
    const int Row = GameOptionsGrid->currentRow();
    Dialog->AppendMode = AppendMode;
    Dialog->WorkingCopy = &WorkingCopy;
    Dialog->CurrentRow = Row;
    // Null stands for a new item, which starts with empty fields. The pointer goes into the vector
    // of rows, so it is used only before exec, where the rows may change.
    const TGameOptionRow* Option = AppendMode ? nullptr : &WorkingCopy.GameOptions[Row];
    Dialog->IDEdit->setText(Option ? FromAnsi(Option->ID) : QString());
    Dialog->NameEdit->setText(Option ? FromAnsi(Option->Description) : QString());
    // The row to select is read back from the dialog rather than taken from Row, which was the row
    // before the edit. After a cancel the grid is left as it is.
    if (Dialog->exec() == QDialog::Accepted)
        ShowGameOptions(Dialog->CurrentRow);
}

void TConfigEditForm::AppendGameOptionsButtonClick() {
    RunGameOptionDialog(true);
}

void TConfigEditForm::EditGameOptionsButtonClick() {
    const int Row = GameOptionsGrid->currentRow();
    // Without a current cell the grid reports -1, for instance when there are no options, and then
    // there is nothing to edit.
    if (Row < 0 || Row >= static_cast<int>(WorkingCopy.GameOptions.size()))
        return;
    RunGameOptionDialog(false);
}

void TConfigEditForm::GameOptionsGridDblClick() {
    EditGameOptionsButtonClick();
}

// Removes the current option after a question that lists where it is used. The option strings must
// be in the working copy before GameOptionUsers looks for uses, otherwise the question would rest
// on outdated text.
void TConfigEditForm::RemoveGameOptionsButtonClick() {
    const int Row = GameOptionsGrid->currentRow();
    if (Row < 0 || Row >= static_cast<int>(WorkingCopy.GameOptions.size()))
        return;
    const TGameOptionRow& Option = WorkingCopy.GameOptions[Row];
    // The option strings as typed so far: Apply takes them the same way.
    WorkingCopy.DefaultOptions = ToAnsi(DefaultEdit->text());
    WorkingCopy.NecessaryOptions = ToAnsi(NecessaryEdit->text());
    if (!AskRemove(FromAnsi(RemovalQuestion("Are you sure to remove selected game option ?",
                                            Option.ID, GameOptionUsers(WorkingCopy, Row)))))
        return;
    // Option refers into the vector and must not be used from here on. The same Row then selects
    // the item that moved up, or the new last one.
    RemoveGameOption(WorkingCopy, Row);
    ShowGameOptions(Row);
}

void TConfigEditForm::RunProductionDialog(bool AppendMode) {
    TEditProductionForm* Dialog = EditProductionForm;
    // An accepted dialog ends in ShowProductions, which rebuilds the default lists from the
    // working copy. Choices made on the Defaults page since the last read would be lost without
    // this.
    ReadDefaultSelections();
    const int Row = ProductionGrid->currentRow();
    Dialog->AppendMode = AppendMode;
    Dialog->WorkingCopy = &WorkingCopy;
    Dialog->CurrentRow = Row;
    // As for game options: null for a new item, and an unchecked index when editing, which
    // EditProductionButtonClick has tested.
    const TProductionRow* Item = AppendMode ? nullptr : &WorkingCopy.Productions[Row];
    Dialog->IDEdit->setText(Item ? FromAnsi(Item->ID) : QString());
    Dialog->NameEdit->setText(Item ? FromAnsi(Item->FullName) : QString());
    if (Dialog->exec() == QDialog::Accepted)
        ShowProductions(Dialog->CurrentRow);
}

void TConfigEditForm::AppendProductionButtonClick() {
    RunProductionDialog(true);
}

void TConfigEditForm::EditProductionButtonClick() {
    const int Row = ProductionGrid->currentRow();
    if (Row < 0 || Row >= static_cast<int>(WorkingCopy.Productions.size()))
        return;
    RunProductionDialog(false);
}

void TConfigEditForm::ProductionGridDblClick() {
    EditProductionButtonClick();
}

void TConfigEditForm::RemoveProductionButtonClick() {
    const int Row = ProductionGrid->currentRow();
    if (Row < 0 || Row >= static_cast<int>(WorkingCopy.Productions.size()))
        return;
    // Brings in the present default choices, so that ProductionUsers judges by them and the redraw
    // below does not put back older ones. That search takes the document too, not just the
    // definitions.
    ReadDefaultSelections();
    if (!AskRemove(FromAnsi(RemovalQuestion("Are you sure to remove selected production type ?",
                                            WorkingCopy.Productions[Row].ID,
                                            ProductionUsers(Doc, WorkingCopy, Row)))))
        return;
    RemoveProduction(WorkingCopy, Row);
    ShowProductions(Row);
}

// Gathers the controls' state and writes the copy. Game options and productions need no reading,
// as their rows are changed in the copy directly.
bool TConfigEditForm::ApplyButtonClick() {
    // The trimmed text goes back into the field first, so the user sees exactly what is read into
    // RetryText below.
    RetryEdit->setText(FromAnsi(Trim(ToAnsi(RetryEdit->text()))));
    ReadDefaultSelections();
    WorkingCopy.DefaultOptions = ToAnsi(DefaultEdit->text());
    WorkingCopy.NecessaryOptions = ToAnsi(NecessaryEdit->text());
    WorkingCopy.Coding = MemoLines(CodingMemo);
    WorkingCopy.Packing = MemoLines(PackingMemo);
    WorkingCopy.RetryText = ToAnsi(RetryEdit->text());
    try {
        ApplyDefinitionsCopy(Settings.Definitions(), WorkingCopy);
    } catch (const std::exception& Error) {
        // The reason for the refusal is the exception's text. Returning here keeps the dialog open
        // on Ok, with the user's input still in the controls, and leaves the document's retry
        // count alone.
        ShowMessageBox(this, QMessageBox::Critical, "Orvandel - Error", FromAnsi(Error.what()),
                       QMessageBox::Ok);
        return false;
    }
    // Comes after the write, so the document takes a new count only when the definitions took it
    // too.
    Doc.SetRetries(RetryCountOf(WorkingCopy.RetryText));
    return true;
}

void TConfigEditForm::OKButtonClick() {
    // A refused write keeps the dialog open so that the input can be corrected.
    if (ApplyButtonClick())
        accept();
}

// Drops only what was not applied: earlier uses of Apply stay written, and the next FormActivate
// reads the definitions again.
void TConfigEditForm::CancelButtonClick() {
    reject();
}
