/*
 * Shows how evenly the races of a map are placed, as a sortable table in a dock and as a short
 * summary on a button outside it. Refresh recomputes the figures from the document and hands them
 * to the model, which derives the means and the outlier marks, sorts the rows and colours the
 * marked cells. A change of the limits only saves them and marks again, since the figures
 * themselves do not depend on them. Rows are a sorted view of the races, so a row must be turned
 * into a race through the model before the figures are read.
 */
#include "gui/mainwindow/FairnessPanel.h"

#include <QBoxLayout>
#include <QColor>
#include <QDoubleSpinBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QStringList>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <numeric>

#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "gui/mainwindow/ViewPreferences.h"
#include "gui/painting/AnsiText.h"
#include "gui/widgets/ListTable.h"

namespace {

// Two lines for the figures' titles: the panel shows every column without a wide dock.
const char* const ColumnTitles[TFairnessModel::ColumnCount] = {"Race",
                                                               "Home world",
                                                               "Nearest\nrival",
                                                               "Vicinity\nplanets",
                                                               "Vicinity\nresources",
                                                               "Territory\nplanets",
                                                               "Territory\nresources",
                                                               "Outliers"};

// The figure each column that can be an outlier shows, by its bit.
uint8_t OutlierBitOf(int Column) {
    // The planet counts are not marked, nor are the text columns; for them OutlierNone makes the
    // test in data fail.
    switch (Column) {
    case TFairnessModel::NearestRivalColumn:
        return OutlierNearestRival;
    case TFairnessModel::VicinityResourcesColumn:
        return OutlierVicinityResources;
    case TFairnessModel::TerritoryResourcesColumn:
        return OutlierTerritoryResources;
    default:
        return OutlierNone;
    }
}

QString Figure(double Value) {
    // One decimal in the user's number format: 12.34 becomes "12.3", or "12,3" where the decimal
    // sign is a comma.
    return QLocale().toString(Value, 'f', 1);
}

// Joins the names of the bits set: rival and territory give "rival, territory", no bit gives an
// empty cell.
QString OutlierNames(uint8_t Marks) {
    QStringList Names;
    if (Marks & OutlierNearestRival)
        Names << "rival";
    if (Marks & OutlierVicinityResources)
        Names << "vicinity";
    if (Marks & OutlierTerritoryResources)
        Names << "territory";
    return Names.join(", ");
}

} // namespace

TFairnessModel::TFairnessModel(const TMapDocument& ADoc, QObject* Parent)
    : QAbstractTableModel(Parent), Doc(ADoc) {}

// Keeps a pointer to Fairness, not a copy, so the object must outlive the model. Means come before
// marks, which are measured from them, and both before the sort, as SortKey reads the marks.
void TFairnessModel::SetFigures(const TFairness& Fairness, const TFairnessLimits& Limits) {
    const std::vector<TRaceFairness>& Races = Fairness.Races();
    Means = FairnessMeans(Races);
    Marks = FairnessOutliers(Races, Means, Limits);
    Outliers = static_cast<size_t>(
        std::count_if(Marks.begin(), Marks.end(), [](uint8_t M) { return M != OutlierNone; }));
    // Only another figures object or another number of races resets the model, which makes views
    // drop their selection. Otherwise the rows are sorted in place, and the selection stays on its
    // race.
    if (Figures != &Fairness || Order.size() != Races.size()) {
        beginResetModel();
        Figures = &Fairness;
        // Each entry of Order is a race's index, its number less one, and its position is the row:
        // {2, 0, 1} shows race 3 first.
        Order.resize(Races.size());
        std::iota(Order.begin(), Order.end(), 0u);
        std::stable_sort(Order.begin(), Order.end(), [this](uint32_t A, uint32_t B) {
            const double KeyA = SortKey(A), KeyB = SortKey(B);
            // Descending order swaps the operands instead of negating the result. The comparison
            // stays strict, as the sort requires, and equal keys keep the race order in both
            // directions.
            return SortOrder == Qt::AscendingOrder ? KeyA < KeyB : KeyB < KeyA;
        });
        endResetModel();
        return;
    }
    Resort();
    // Resort reports only moved rows, so the changed cell contents need their own signal. An empty
    // table has no valid corner indexes to send.
    if (!Order.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

// Race numbers start at 1, so 0 can stand for "no such row"; ListActivated relies on this.
uint32_t TFairnessModel::RaceAt(int R) const {
    if (R < 0 || R >= rowCount())
        return 0;
    return Row(R).Race;
}

int TFairnessModel::RowOf(uint32_t Race) const {
    for (size_t R = 0; R < Order.size(); ++R)
        if (Order[R] + 1 == Race)
            return static_cast<int>(R);
    return -1;
}

// A flat table has no rows under a cell, so Qt's model rules ask for 0 when a valid parent is
// given.
int TFairnessModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : static_cast<int>(Order.size());
}

int TFairnessModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : ColumnCount;
}

QVariant TFairnessModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || Index.row() >= rowCount())
        return {};
    const TRaceFairness& Race = Row(Index.row());
    const int Column = Index.column();
    const uint8_t Bit = OutlierBitOf(Column);
    // The marks belong to the whole race, so the column's own bit decides whether this cell stands
    // out: a race marked only for its rival distance has one coloured cell.
    const bool Outlier = Bit != OutlierNone && (MarksOf(Index.row()) & Bit);
    if (Role == Qt::TextAlignmentRole)
        return Column >= NearestRivalColumn && Column < OutliersColumn
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (Role == Qt::BackgroundRole && Outlier)
        return QColor(255, 196, 140); // stands out in light and dark styles alike
    // The background is a fixed light colour, so the text is fixed too; the light text of a dark
    // style would be hard to read on it.
    if (Role == Qt::ForegroundRole && Outlier)
        return QColor(Qt::black);
    if (Role == Qt::FontRole && Outlier) {
        QFont Bold;
        Bold.setBold(true);
        return Bold;
    }
    if (Role == Qt::ToolTipRole && Outlier) {
        // An outlier cell has one of three bits here, so the last branch can only be territory
        // resources.
        const double Mean = Bit == OutlierNearestRival        ? Means.NearestRival
                            : Bit == OutlierVicinityResources ? Means.VicinityResources
                                                              : Means.TerritoryResources;
        const double Value = Bit == OutlierNearestRival        ? Race.NearestRival
                             : Bit == OutlierVicinityResources ? Race.VicinityResources
                                                               : Race.TerritoryResources;
        const double Percent = DeviationPercent(Value, Mean);
        // Only the plus sign has to be added, as a negative number brings its own minus. A
        // deviation of 25 from a mean of 120 reads "+25.0 % from the mean of 120.0".
        return QString("%1%2 % from the mean of %3")
            .arg(Percent > 0 ? "+" : "")
            .arg(Figure(Percent), Figure(Mean));
    }
    if (Role != Qt::DisplayRole)
        return {};
    switch (Column) {
    case RaceColumn: {
        // A race without a line in the race list (a new map has none) is named by its number.
        const size_t Line = Race.Race - 1;
        const QString Name = Line < Doc.RaceList().Lines.size()
                                 ? FromAnsi(Doc.RaceList().GetRaceName(static_cast<int>(Line)))
                                 : QString();
        return Name.isEmpty() ? QString::number(Race.Race)
                              : QString::number(Race.Race) + " " + Name;
    }
    case HomeWorldColumn: {
        // The home world is a table index from the last calculation, while the document is read as
        // it is now, so the index is checked against the current planet count first.
        if (!Race.HasHome() || static_cast<uint32_t>(Race.HomeWorld) >= Doc.PlanetCount())
            return QStringLiteral("none");
        const TPlanetRecord& Home = Doc.Planet(static_cast<uint32_t>(Race.HomeWorld));
        const QString Name = FromAnsi(PlanetName(Home));
        return Name.isEmpty() ? QString::number(Home.Number)
                              : QString::number(Home.Number) + " " + Name;
    }
    case NearestRivalColumn:
        // A negative distance means there is no rival to measure to; the cell then stays empty
        // instead of showing a number.
        return Race.HasHome() && Race.NearestRival >= 0 ? Figure(Race.NearestRival) : QString();
    case VicinityPlanetsColumn:
        return Race.HasHome() ? QLocale().toString(Race.VicinityPlanets) : QString();
    case VicinityResourcesColumn:
        return Race.HasHome() ? Figure(Race.VicinityResources) : QString();
    case TerritoryPlanetsColumn:
        return Race.HasHome() ? QLocale().toString(Race.TerritoryPlanets) : QString();
    case TerritoryResourcesColumn:
        return Race.HasHome() ? Figure(Race.TerritoryResources) : QString();
    case OutliersColumn:
        return OutlierNames(MarksOf(Index.row()));
    default:
        return {};
    }
}

QVariant TFairnessModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= ColumnCount)
        return {};
    if (Role == Qt::DisplayRole)
        return QString(ColumnTitles[Section]);
    if (Role == Qt::ToolTipRole && Section == OutliersColumn)
        return QStringLiteral("The figures that lie farther from the mean than the limits");
    return {};
}

// Takes a race's index, not its number or its row. Counts, numbers and marks all become doubles,
// so one comparison serves all the columns.
double TFairnessModel::SortKey(size_t Race) const {
    const TRaceFairness& R = Figures->Races()[Race];
    // Races without a home world (and without a rival) sort before every figure.
    switch (SortColumn) {
    case HomeWorldColumn:
        // Orders home worlds by planet number, the first thing their cells show, and not by name
        // or table index.
        return R.HasHome() && static_cast<uint32_t>(R.HomeWorld) < Doc.PlanetCount()
                   ? Doc.Planet(static_cast<uint32_t>(R.HomeWorld)).Number
                   : -1e300;
    case NearestRivalColumn:
        return R.HasHome() && R.NearestRival >= 0 ? R.NearestRival : -1e300;
    case VicinityPlanetsColumn:
        return R.HasHome() ? R.VicinityPlanets : -1e300;
    case VicinityResourcesColumn:
        return R.HasHome() ? R.VicinityResources : -1e300;
    case TerritoryPlanetsColumn:
        return R.HasHome() ? R.TerritoryPlanets : -1e300;
    case TerritoryResourcesColumn:
        return R.HasHome() ? R.TerritoryResources : -1e300;
    case OutliersColumn:
        // Compares the mark bits as one number, so the order follows which figures are marked, not
        // how many.
        return Marks[Race];
    default:
        return R.Race;
    }
}

void TFairnessModel::sort(int Column, Qt::SortOrder Order) {
    // Qt passes column -1 for "no sorting"; it is ignored, and the last order stays.
    if (Column < 0 || Column >= ColumnCount)
        return;
    SortColumn = Column;
    SortOrder = Order;
    Resort();
}

void TFairnessModel::Resort() {
    // Enabling sorting in the panel's constructor calls sort before there are figures. The column
    // and direction are kept by then, and the first SetFigures uses them.
    if (!Figures)
        return;
    // Qt needs this signal before the rows move and layoutChanged after the persistent indexes
    // were updated; otherwise views keep their selection and current cell on the wrong rows.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList Before = persistentIndexList();
    // Notes which race each persistent index stands on while Order still holds the old rows. With
    // {2, 0, 1} an index on row 0 belongs to race index 2; once the order is {0, 1, 2}, it must
    // move to row 2.
    std::vector<uint32_t> Races;
    Races.reserve(size_t(Before.size()));
    for (const QModelIndex& Index : Before)
        Races.push_back(Order[size_t(Index.row())]);
    // Ties keep the race order, so equal figures do not swap places at every edit step.
    std::iota(Order.begin(), Order.end(), 0u);
    std::stable_sort(Order.begin(), Order.end(), [this](uint32_t A, uint32_t B) {
        const double KeyA = SortKey(A), KeyB = SortKey(B);
        return SortOrder == Qt::AscendingOrder ? KeyA < KeyB : KeyB < KeyA;
    });
    // The inverse of Order: it gives the new row for a race index, so each persistent index is
    // moved without a search.
    std::vector<int> RowOfRace(Order.size());
    for (size_t R = 0; R < Order.size(); ++R)
        RowOfRace[Order[R]] = static_cast<int>(R);
    QModelIndexList After;
    After.reserve(Before.size());
    for (qsizetype I = 0; I < Before.size(); ++I)
        After.push_back(index(RowOfRace[Races[size_t(I)]], Before[I].column()));
    changePersistentIndexList(Before, After);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

TFairnessPanel::TFairnessPanel(const TMapDocument& ADoc, QWidget* Parent)
    : QDockWidget("Fairness", Parent), Doc(ADoc) {
    setObjectName("FairnessPanel");
    auto* Body = new QWidget(this);
    auto* Layout = new QVBoxLayout(Body);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(2);

    auto* LimitsRow = new QHBoxLayout;
    LimitsRow->setContentsMargins(4, 2, 4, 0);
    auto* LimitsLabel = new QLabel("Mark beyond the mean by:", Body);
    auto MakeLimit = [Body](const char* Name, const QString& Suffix, const QString& Tip) {
        auto* Box = new QDoubleSpinBox(Body);
        Box->setObjectName(Name);
        Box->setRange(0, 1000);
        Box->setDecimals(1);
        Box->setSingleStep(0.5);
        Box->setSuffix(Suffix);
        Box->setToolTip(Tip);
        Box->setKeyboardTracking(false); // marks once the number is typed, not per digit
        return Box;
    };
    ResourceLimitBox = MakeLimit("ResourceLimitBox", " % resources",
                                 "Mark vicinity and territory resources this far from the mean");
    RivalLimitBox = MakeLimit("RivalLimitBox", " % rival",
                              "Mark nearest rival distances this far from the mean");
    const TFairnessLimits Saved = LoadFairnessLimits();
    // The saved limits are put in before valueChanged is connected below, so loading them does not
    // run LimitsChanged and write them back.
    ResourceLimitBox->setValue(Saved.Resources);
    RivalLimitBox->setValue(Saved.NearestRival);
    LimitsLabel->setBuddy(ResourceLimitBox);
    LimitsRow->addWidget(LimitsLabel);
    LimitsRow->addWidget(ResourceLimitBox);
    LimitsRow->addWidget(RivalLimitBox);
    LimitsRow->addStretch(1);
    Layout->addLayout(LimitsRow);

    Table = new TFairnessModel(Doc, this);
    List = new QTableView(Body);
    List->setObjectName("FairnessList");
    List->setModel(Table);
    SetUpListTable(*List);
    // Columns are sized for a single word of the two-line titles, plus a margin, which keeps the
    // dock narrow.
    List->horizontalHeader()->setDefaultSectionSize(
        List->fontMetrics().horizontalAdvance("resources") + 16);
    // Must come before setSortingEnabled, which sorts at once by the column and direction the
    // indicator shows.
    List->horizontalHeader()->setSortIndicator(TFairnessModel::RaceColumn, Qt::AscendingOrder);
    List->setSortingEnabled(true);
    Layout->addWidget(List, 1);
    setWidget(Body);

    // The button is a child of the panel's parent, not of the panel, so it can stay visible while
    // the dock is closed and be used to open it again.
    SummaryButton = new QToolButton(Parent);
    SummaryButton->setObjectName("FairnessSummary");
    SummaryButton->setAutoRaise(true);
    SummaryButton->setText(QString::fromStdString(FairnessSummaryText(Fairness)));
    // The window may narrow it where room is short (its tool tip repeats it).
    QSizePolicy Policy = SummaryButton->sizePolicy();
    // The hidden button keeps its place in a layout, so its neighbours do not shift when a map is
    // opened.
    Policy.setRetainSizeWhenHidden(true);
    Policy.setHorizontalPolicy(QSizePolicy::Preferred);
    SummaryButton->setSizePolicy(Policy);
    // Allows a width below that of the text, which the button's own minimum size hint would
    // otherwise prevent.
    SummaryButton->setMinimumWidth(1);
    SummaryButton->hide();

    connect(List, &QTableView::activated, this, &TFairnessPanel::ListActivated);
    connect(SummaryButton, &QToolButton::clicked, this, &TFairnessPanel::SummaryButtonClick);
    connect(ResourceLimitBox, &QDoubleSpinBox::valueChanged, this, &TFairnessPanel::LimitsChanged);
    connect(RivalLimitBox, &QDoubleSpinBox::valueChanged, this, &TFairnessPanel::LimitsChanged);
}

TFairnessLimits TFairnessPanel::Limits() const {
    return {ResourceLimitBox->value(), RivalLimitBox->value()};
}

void TFairnessPanel::Refresh() {
    Fairness.Refresh(Doc);
    ShowFigures();
}

void TFairnessPanel::ShowFigures() {
    // Runs before the tool tip is built, because OutlierCount below must be that of the new marks.
    // It also runs without a map, so the table follows the document then too.
    Table->SetFigures(Fairness, Limits());
    if (!Doc.Loaded()) {
        SummaryButton->hide();
        return;
    }
    const TFairnessSummary& Summary = Fairness.Summary();
    // Puts in the user's decimal sign, so "0.5" can become "0,5". It replaces each point in the
    // text, so a full stop in the summary would change as well.
    const QString Text = QString::fromStdString(FairnessSummaryText(Fairness))
                             .replace('.', QLocale().decimalPoint());
    if (SummaryButton->text() != Text)
        SummaryButton->setText(Text);
    const size_t Outliers = Table->OutlierCount();
    // The spreads are fractions and are shown as percent: 0.125 reads "12.5 %". The first arg call
    // fills %1 to %3, which leaves %4 for the number of races.
    SummaryButton->setToolTip(
        Text + "\n" +
        QString("Spread between the races (standard deviation over the mean): nearest rival "
                "%1 %, vicinity resources %2 %, territory resources %3 %. %4 beyond the "
                "limits. Show the fairness of the races")
            .arg(Figure(Summary.NearestRivalCv * 100), Figure(Summary.VicinityResourcesCv * 100),
                 Figure(Summary.TerritoryResourcesCv * 100))
            .arg(Outliers == 1 ? QStringLiteral("1 race")
                               : QLocale().toString(qulonglong(Outliers)) + " races"));
    SummaryButton->show();
}

void TFairnessPanel::LimitsChanged() {
    SaveFairnessLimits(Limits());
    ShowFigures();
}

void TFairnessPanel::ListActivated(const QModelIndex& Index) {
    // The row is translated through the model because sorting separates rows from race numbers. An
    // invalid index becomes row -1, for which RaceAt gives 0, and nothing happens.
    const uint32_t Race = Table->RaceAt(Index.isValid() ? Index.row() : -1);
    if (Race == 0 || Race > Fairness.Races().size())
        return;
    const TRaceFairness& Row = Fairness.Races()[Race - 1];
    // Sends the home world's table index, not its planet number; a race without a home has nowhere
    // to go.
    if (Row.HasHome())
        emit PlanetChosen(Row.HomeWorld);
}

void TFairnessPanel::SummaryButtonClick() {
    show();
    // A dock that shares its place with others as a tab may be shown and still be covered, so it
    // is brought to the front as well.
    raise();
    List->setFocus();
    // The first row becomes current only when there is none yet, so an earlier choice is kept and
    // the arrow keys have a place to start from.
    if (Table->rowCount() > 0 && !List->currentIndex().isValid())
        List->setCurrentIndex(Table->index(0, 0));
}
