#pragma once
// The Find dialog of the map window: one field for a planet's number, a part of its name or
// of its owner's name, and the list of every planet it names, updated as the field changes.
// Find, Enter or a double click on a line goes to the chosen planet.
#include <cstdint>
#include <vector>

#include "gui/widgets/WindowPlacement.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TMapDocument;

class TFindPlanetForm : public TCentredDialog {
    Q_OBJECT
public:
    explicit TFindPlanetForm(const TMapDocument& Doc, QWidget* Parent = nullptr);

    QLabel* FindLabel;
    QLineEdit* FindEdit;
    QLabel* ResultsLabel; // "3 planets", or how many of them the list shows
    QListWidget* ResultsList;
    QPushButton* FindButton;
    QPushButton* CancelButton;

    // The most lines the list shows; the count says how many more there are.
    static constexpr int MaxListed = 1000;

    // The field keeps the last query, selected, with the focus.
    void FormActivate() override;
    // The record of the planet chosen in the list (its first line unless another was
    // chosen); -1 when the query names none.
    int32_t ChosenPlanet() const;
    // The records the query names, in table order.
    const std::vector<uint32_t>& Results() const { return Found; }

protected:
    // Up and Down in the field move through the list.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private slots:
    // The list follows the query; Find is offered only while something is typed.
    void FindEditChange();

private:
    const TMapDocument& Doc;
    std::vector<uint32_t> Found;
};
