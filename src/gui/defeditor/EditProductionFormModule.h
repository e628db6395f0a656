#pragma once
// The item dialog of one production item (still empty).
#include <QDialog>

class TEditProductionForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditProductionForm(QWidget* Parent = nullptr);
};

extern TEditProductionForm* EditProductionForm;
