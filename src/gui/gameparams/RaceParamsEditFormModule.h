#pragma once
// The editor of one race's parameters (still empty).
#include <QDialog>

class TRaceParamsEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TRaceParamsEditForm(QWidget* Parent = nullptr);
};

extern TRaceParamsEditForm* RaceParamsEditForm;
