#pragma once
// The item dialog of one production item: appends a row to the main property dialog's
// production list or changes its current row, after checking the ID and the full name.
#include "gui/defeditor/ItemDialog.h"

class QLabel;

class TEditProductionForm : public TItemDialog {
    Q_OBJECT
public:
    explicit TEditProductionForm(QWidget* Parent = nullptr);

    QLabel* IDLabel;
    QLabel* NameLabel;

public slots:
    void FormActivate() override;
    void OKButtonClick();
};
