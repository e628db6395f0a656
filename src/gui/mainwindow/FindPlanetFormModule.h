#pragma once
// The Find dialog of the map window: one field for a planet's number or a part of its name.
#include "gui/widgets/WindowPlacement.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFindPlanetForm : public TCentredDialog {
    Q_OBJECT
public:
    explicit TFindPlanetForm(QWidget* Parent = nullptr);

    QLabel* FindLabel;
    QLineEdit* FindEdit;
    QPushButton* FindButton;
    QPushButton* CancelButton;

    // The field keeps the last query, selected, with the focus.
    void FormActivate() override;

private slots:
    // Find is offered only while something is typed.
    void FindEditChange();
};
