/*
 * Creates the fields and buttons that derived item dialogs share and carries out the end of Ok.
 * The constructor only makes the widgets; LayOut places them under the caller's grid, and FinishOk
 * decides whether the dialog closes.
 */
#include "gui/defeditor/ItemDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/painting/AnsiText.h"

TItemDialog::TItemDialog(QWidget* Parent)
    : TCentredDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    IDEdit = new QLineEdit(this);
    IDEdit->setObjectName("IDEdit");
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName("NameEdit");
    OKButton = new QPushButton("Ok", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TItemDialog::LayOut(QGridLayout* Fields) {
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(OKButton);
    Buttons->addWidget(CancelButton);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Fields);
    Layout->addLayout(Buttons);
    // The window takes the layout's size hint as its size, so it follows the fields and the user
    // can't resize it.
    Layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TItemDialog::FinishOk(TItemField Refused, const std::string& ID, const std::string& Name,
                           int Row) {
    IDEdit->setText(FromAnsi(ID));
    NameEdit->setText(FromAnsi(Name));
    if (Refused == TItemField::ID) {
        IDEdit->setFocus();
    } else if (Refused == TItemField::Name) {
        NameEdit->setFocus();
    } else {
        // Stored before accept(), so whoever sees the dialog close already finds the new row; a
        // refused entry leaves CurrentRow as it was.
        CurrentRow = Row;
        accept();
    }
}
