#include "planeteditor/EditPlanetFormModule.h"

#include <QComboBox>
#include <QVBoxLayout>

TEditPlanetForm* EditPlanetForm = nullptr;

TEditPlanetForm::TEditPlanetForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("EditPlanetForm");
    setWindowTitle("EditPlanetForm");
    EditType = new QComboBox(this);
    EditType->setObjectName("EditType");
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(EditType);
}
