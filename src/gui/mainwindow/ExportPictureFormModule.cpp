/*
 * Asks for the content and pixel size of a picture and only holds the answers in its public
 * widgets, which the caller reads after the dialog was accepted.
 */
#include "gui/mainwindow/ExportPictureFormModule.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The range keeps both sides at 1 pixel or more, so a picture of zero width or height cannot be
// asked for; a typed 20000 is not accepted, as it exceeds 16384.
QSpinBox* PixelEdit(QWidget* Parent, const char* Name) {
    auto* Edit = new QSpinBox(Parent);
    Edit->setObjectName(Name);
    Edit->setRange(1, 16384);
    Edit->setValue(2000);
    Edit->setSuffix(" px");
    return Edit;
}

} // namespace

TExportPictureForm::TExportPictureForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("ExportPictureForm");
    setWindowTitle("Export picture");
    // Both radio buttons share this dialog as parent, which makes Qt treat them as one group:
    // checking one clears the other.
    WholeGalaxyButton = new QRadioButton("&Whole galaxy", this);
    WholeGalaxyButton->setObjectName("WholeGalaxyButton");
    WholeGalaxyButton->setChecked(true);
    CurrentViewButton = new QRadioButton("&Current view", this);
    CurrentViewButton->setObjectName("CurrentViewButton");
    WidthEdit = PixelEdit(this, "WidthEdit");
    HeightEdit = PixelEdit(this, "HeightEdit");

    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OKButton = Buttons->button(QDialogButtonBox::Ok);
    OKButton->setObjectName("OKButton");
    CancelButton = Buttons->button(QDialogButtonBox::Cancel);
    CancelButton->setObjectName("CancelButton");
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* Form = new QFormLayout;
    Form->addRow("Shows:", WholeGalaxyButton);
    Form->addRow("", CurrentViewButton);
    Form->addRow("&Width:", WidthEdit);
    Form->addRow("&Height:", HeightEdit);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Form);
    Layout->addWidget(Buttons);
}
