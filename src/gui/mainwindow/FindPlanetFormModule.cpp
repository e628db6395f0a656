#include "gui/mainwindow/FindPlanetFormModule.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFindPlanetForm::TFindPlanetForm(QWidget* Parent) : TCentredDialog(Parent) {
    setObjectName("FindPlanetForm");
    setWindowTitle("Find planet");
    FindLabel = new QLabel("Planet &number or name:", this);
    FindLabel->setObjectName("FindLabel");
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName("FindEdit");
    FindEdit->setToolTip("A number finds the planet with that number; any other text finds "
                         "the first planet whose name contains it, in any case");
    FindEdit->setMinimumWidth(FindEdit->fontMetrics().averageCharWidth() * 32);
    FindLabel->setBuddy(FindEdit);
    auto* Buttons = new QDialogButtonBox(this);
    FindButton = Buttons->addButton("Find", QDialogButtonBox::AcceptRole);
    FindButton->setObjectName("FindButton");
    FindButton->setDefault(true);
    CancelButton = Buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    CancelButton->setObjectName("CancelButton");
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FindEdit, &QLineEdit::textChanged, this, &TFindPlanetForm::FindEditChange);

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(FindLabel);
    Layout->addWidget(FindEdit);
    Layout->addWidget(Buttons);
    FindEditChange();
}

void TFindPlanetForm::FormActivate() {
    FindEdit->selectAll();
    FindEdit->setFocus();
}

void TFindPlanetForm::FindEditChange() {
    FindButton->setEnabled(!FindEdit->text().trimmed().isEmpty());
}
