#pragma once
// The fairness panel: a dock beside the map listing each race's fairness figures (home
// world, nearest rival, vicinity and territory planets and resources), sortable by any
// column, with the races that stand out from the mean beyond the user's limits marked; and
// the summary in the status bar ("Fair: territory span 3 planets, 12.5 %"), which opens it.
// The panel keeps the figures of the open map and brings them up to date after each edit
// (cheaply while the home worlds stay); activating a line asks the window to show the home
// world.
#include <QAbstractTableModel>
#include <QDockWidget>
#include <cstdint>
#include <vector>

#include "core/fairness/Fairness.h"
#include "core/fairness/FairnessOutliers.h"

class QDoubleSpinBox;
class QTableView;
class QToolButton;
class TMapDocument;

// The races' figures as a table for the panel's view. It sorts itself (a proxy model would
// compare QVariants for every pair at every edit step); rows keep their race across sorts.
class TFairnessModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn {
        RaceColumn,
        HomeWorldColumn,
        NearestRivalColumn,
        VicinityPlanetsColumn,
        VicinityResourcesColumn,
        TerritoryPlanetsColumn,
        TerritoryResourcesColumn,
        OutliersColumn,
        ColumnCount
    };

    TFairnessModel(const TMapDocument& Doc, QObject* Parent);
    // The figures of Fairness (which outlives the model's use of them) with Limits.
    void SetFigures(const TFairness& Fairness, const TFairnessLimits& Limits);
    // The race of a row (1 ..), 0 for none.
    uint32_t RaceAt(int Row) const;
    // The row of race Race, -1 when it has none.
    int RowOf(uint32_t Race) const;
    size_t OutlierCount() const { return Outliers; }

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    void sort(int Column, Qt::SortOrder Order = Qt::AscendingOrder) override;

private:
    const TRaceFairness& Row(int R) const { return Figures->Races()[Order[size_t(R)]]; }
    uint8_t MarksOf(int R) const { return Marks[Order[size_t(R)]]; }
    // Order as the sort column asks, keeping the selection and the current line on their
    // races.
    void Resort();
    double SortKey(size_t Race) const;

    const TMapDocument& Doc;
    const TFairness* Figures = nullptr;
    TFairnessMeans Means;
    std::vector<uint8_t> Marks;  // outlier bits by race index
    std::vector<uint32_t> Order; // race index of each row
    size_t Outliers = 0;
    int SortColumn = RaceColumn;
    Qt::SortOrder SortOrder = Qt::AscendingOrder;
};

class TFairnessPanel : public QDockWidget {
    Q_OBJECT
public:
    TFairnessPanel(const TMapDocument& Doc, QWidget* Parent);

    QDoubleSpinBox* ResourceLimitBox; // percent from the mean: vicinity, territory resources
    QDoubleSpinBox* RivalLimitBox;    // percent from the mean: nearest rival
    QTableView* List;
    QToolButton* SummaryButton; // for the status bar: "Fair: territory span ..."

    // Brings the figures up to the document and shows them; nothing while no map is loaded.
    void Refresh();
    const TFairness& Figures() const { return Fairness; }
    const TFairnessModel& Model() const { return *Table; }
    TFairnessLimits Limits() const;

signals:
    // A line was activated: the record of its race's home world.
    void PlanetChosen(qint64 Record);

public slots:
    void ListActivated(const QModelIndex& Index);
    // Shows the panel and gives its list the focus.
    void SummaryButtonClick();
    // A limit changed: marks again and remembers the limits in the user's settings.
    void LimitsChanged();

private:
    void ShowFigures();

    const TMapDocument& Doc;
    TFairness Fairness;
    TFairnessModel* Table;
};
