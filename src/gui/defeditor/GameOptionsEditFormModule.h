#pragma once
// The item dialog of one game option (still empty).
#include <QDialog>

class TGameOptionsEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TGameOptionsEditForm(QWidget* Parent = nullptr);
};

extern TGameOptionsEditForm* GameOptionsEditForm;
