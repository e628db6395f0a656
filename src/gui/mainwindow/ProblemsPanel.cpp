/*
 * Runs the map check and shows its findings twice: as rows of a table model and as a count on a
 * button. Refresh is the path for both: it reads the production items if needed, checks the
 * document, sets the count and then hands the findings to the model. The panel does not follow the
 * document by itself, so the list stays as it was until the next Refresh. An activated row goes
 * back through the same findings to the record that PlanetChosen carries.
 */
#include "gui/mainwindow/ProblemsPanel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <exception>

#include "core/document/MapDocument.h"
#include "core/settings/ProductionItems.h"
#include "core/settings/Settings.h"
#include "gui/painting/AnsiText.h"
#include "gui/widgets/ListTable.h"

void TProblemsModel::SetProblems(std::vector<TMapProblem> AFound) {
    // The reset makes attached views drop their indexes and their current row, so no view keeps a
    // row number of the old findings.
    beginResetModel();
    Found = std::move(AFound);
    endResetModel();
}

int TProblemsModel::rowCount(const QModelIndex& Parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return Parent.isValid() ? 0 : static_cast<int>(Found.size());
}

int TProblemsModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : 2;
}

QVariant TProblemsModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || Index.row() >= static_cast<int>(Found.size()))
        return {};
    const TMapProblem& Problem = Found[static_cast<size_t>(Index.row())];
    if (Role == Qt::DisplayRole)
        return Index.column() == 0 ? QString(ProblemKindName(Problem.Kind))
                                   : FromAnsi(Problem.Text);
    // Both columns give the full text as tool tip, so a text cut off by the column can still be
    // read.
    if (Role == Qt::ToolTipRole)
        return FromAnsi(Problem.Text);
    return {};
}

QVariant TProblemsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return {};
    return Section == 0 ? QStringLiteral("Kind") : QStringLiteral("Problem");
}

TProblemsPanel::TProblemsPanel(const TMapDocument& ADoc, TSettings& ASettings, QWidget* Parent)
    : QDockWidget("Problems", Parent), Doc(ADoc), Settings(ASettings) {
    setObjectName("ProblemsPanel");
    Model = new TProblemsModel(this);
    List = new QTableView(this);
    List->setObjectName("ProblemsList");
    List->setModel(Model);
    SetUpListTable(*List);
    FitKindColumn(); // the kind; the text gets the rest
    setWidget(List);

    // A child of Parent, not of the dock, so the button stays in view when the dock is closed.
    CountButton = new QToolButton(Parent);
    CountButton->setObjectName("ProblemsCount");
    CountButton->setAutoRaise(true);
    CountButton->setToolTip("Show the problems of the map");
    // The status bar keeps the count's room while there is no map, so the map does not
    // move when the first count appears.
    CountButton->setText(CountText(0));
    QSizePolicy Policy = CountButton->sizePolicy();
    Policy.setRetainSizeWhenHidden(true);
    CountButton->setSizePolicy(Policy);
    CountButton->hide();

    connect(List, &QTableView::activated, this, &TProblemsPanel::ListActivated);
    connect(CountButton, &QToolButton::clicked, this, &TProblemsPanel::CountButtonClick);
}

QString TProblemsPanel::CountText(size_t Count) {
    if (Count == 0)
        return QStringLiteral("No problems");
    return QString::number(Count) + (Count == 1 ? " problem" : " problems");
}

void TProblemsPanel::DefinitionsChanged() {
    // Only marks the items as stale; the next Refresh with a map loaded reads them again.
    ItemsRead = false;
}

void TProblemsPanel::Refresh() {
    if (!Doc.Loaded()) {
        Model->SetProblems({});
        CountButton->hide();
        return;
    }
    if (!ItemsRead) {
        ProductionItems.clear();
        try {
            ProductionItems = ReadProductionIds(Settings.Definitions());
        } catch (const std::exception&) {
            // An unreadable list shows as unknown items; the definitions editor says why.
        }
        // Set after a failed read too: the list then stays empty and is not tried again at each
        // Refresh, but only after DefinitionsChanged.
        ItemsRead = true;
    }
    std::vector<TMapProblem> Found;
    try {
        Found = CheckMap(Doc, Settings.GalaxyConfig(), &ProductionItems);
    } catch (const std::exception& Error) {
        // A check that throws leaves Found empty, so this becomes the single finding and the
        // button says "1 problem". Its record of -1 names no planet.
        Found.push_back(
            {TProblemKind::Values, -1, std::string("the check failed: ") + Error.what()});
    }
    // The count has to be taken before Found is moved into the model below.
    CountButton->setText(CountText(Found.size()));
    CountButton->show();
    Model->SetProblems(std::move(Found));
    FitKindColumn();
}

void TProblemsPanel::FitKindColumn() {
    // Wide enough for its header and every kind in the font in use (a larger font or scale
    // factor widens it); the kinds are few, so no line need be measured.
    const QFontMetrics Metrics = List->fontMetrics();
    int Width = Metrics.horizontalAdvance(
                    Model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString()) +
                4 * Metrics.averageCharWidth();
    // The loop counts from 0 and takes Values for the last kind; a kind placed after it would not
    // be measured.
    for (int Kind = 0; Kind <= static_cast<int>(TProblemKind::Values); ++Kind)
        Width = std::max(Width, Metrics.horizontalAdvance(
                                    QString(ProblemKindName(static_cast<TProblemKind>(Kind)))) +
                                    2 * Metrics.averageCharWidth() +
                                    List->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) * 2);
    if (List->horizontalHeader()->sectionSize(0) != Width)
        List->horizontalHeader()->resizeSection(0, Width);
}

void TProblemsPanel::ListActivated(const QModelIndex& Index) {
    if (!Index.isValid() || Index.row() >= static_cast<int>(Problems().size()))
        return;
    // A record of -1 is passed on as it is, so the receiver has to expect it.
    emit PlanetChosen(Problems()[static_cast<size_t>(Index.row())].Record);
}

void TProblemsPanel::CountButtonClick() {
    show();
    raise();
    List->setFocus();
    // A row that is already current is kept; after a Refresh there is none, and the first row is
    // taken so that the keyboard has a place to start.
    if (Model->rowCount() > 0 && !List->currentIndex().isValid())
        List->setCurrentIndex(Model->index(0, 0));
}
