#pragma once
// The main property dialog, the editor of the definitions file (still empty).
#include <QDialog>

class TConfigEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TConfigEditForm(QWidget* Parent = nullptr);
};

extern TConfigEditForm* ConfigEditForm;
