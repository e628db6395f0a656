#pragma once
// The planet editor dialog. For now only its planet type list exists, which the generation
// dialog refills for each new map.
#include <QDialog>

class QComboBox;

class TEditPlanetForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditPlanetForm(QWidget* Parent = nullptr);

    QComboBox* EditType;
};

extern TEditPlanetForm* EditPlanetForm;
