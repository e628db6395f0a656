#pragma once
// The problems panel: a dock beside the map listing every finding of the map check, one
// line each with its kind, and the count of findings in the status bar, which opens it.
// Activating a line (double-click or Enter) asks the main window to show the planet.
#include <QAbstractTableModel>
#include <QDockWidget>
#include <string>
#include <vector>

#include "core/check/MapCheck.h"

class QTableView;
class QToolButton;
class TMapDocument;
class TSettings;

// The findings as a two-column table (kind, text) for the panel's view.
class TProblemsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetProblems(std::vector<TMapProblem> Found);
    const std::vector<TMapProblem>& Problems() const { return Found; }

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
    std::vector<TMapProblem> Found;
};

class TProblemsPanel : public QDockWidget {
    Q_OBJECT
public:
    // The panel of the checks of Doc with the templates and definitions of Settings.
    TProblemsPanel(const TMapDocument& Doc, TSettings& Settings, QWidget* Parent);

    QTableView* List;
    QToolButton* CountButton; // for the status bar: "3 problems"

    // Runs the map check on the document and shows its findings; nothing while no map is
    // loaded.
    void Refresh();
    // The production items are read from the definitions once, and again after they
    // changed (the definitions editor).
    void DefinitionsChanged();
    const std::vector<TMapProblem>& Problems() const { return Model->Problems(); }
    // "1 problem", "3 problems", "No problems".
    static QString CountText(size_t Count);

signals:
    // A line was activated: its planet's record (-1 when the finding names none).
    void PlanetChosen(qint64 Record);

public slots:
    void ListActivated(const QModelIndex& Index);
    // Shows the panel and gives its list the focus.
    void CountButtonClick();

private:
    void FitKindColumn();

    const TMapDocument& Doc;
    TSettings& Settings;
    TProblemsModel* Model;
    std::vector<std::string> ProductionItems;
    bool ItemsRead = false;
};
