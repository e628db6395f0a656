#pragma once
// The game parameters dialog: game name, races, productions and options (still empty).
#include <QDialog>

class TGameParamsForm : public QDialog {
    Q_OBJECT
public:
    explicit TGameParamsForm(QWidget* Parent = nullptr);
};

extern TGameParamsForm* GameParamsForm;
