/*
 * Edits one production item in the working copy lent by the main property dialog, which sets the
 * mode, row and texts before exec. OK stores the fields and hands the outcome to FinishOk.
 */
#include "gui/defeditor/EditProductionFormModule.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/defeditor/DefinitionsEdits.h"
#include "gui/painting/AnsiText.h"
#include "gui/widgets/DialogHooks.h"

TEditProductionForm::TEditProductionForm(QWidget* Parent) : TItemDialog(Parent) {
    setObjectName("EditProductionForm");
    setWindowTitle("Edit production item");
    IDLabel = new QLabel("Corvantis item ID", this);
    IDLabel->setObjectName("IDLabel");
    IDLabel->setBuddy(IDEdit);
    NameLabel = new QLabel("Valdessa full name", this);
    NameLabel->setObjectName("NameLabel");
    NameLabel->setBuddy(NameEdit);
    IDEdit->setMinimumWidth(240);

    auto* Fields = new QGridLayout;
    Fields->addWidget(IDLabel, 0, 0);
    Fields->addWidget(IDEdit, 0, 1);
    Fields->addWidget(NameLabel, 1, 0);
    Fields->addWidget(NameEdit, 1, 1);
    LayOut(Fields);

    connect(OKButton, &QPushButton::clicked, this, &TEditProductionForm::OKButtonClick);
}

// Sets only the focus, as the caller has already filled both fields.
void TEditProductionForm::FormActivate() {
    IDEdit->setFocus();
}

void TEditProductionForm::OKButtonClick() {
    if (!WorkingCopy)
        return;
    std::string ID = ToAnsi(IDEdit->text());
    std::string Name = ToAnsi(NameEdit->text());
    // Passed to the store call and read again afterwards: FinishOk gets the row from Target, not
    // from CurrentRow.
    TItemTarget Target{AppendMode, CurrentRow};
    const TItemField Refused = StoreProductionItem(*WorkingCopy, Target, ID, Name);
    const std::optional<std::string> Warning = ProductionNameWarning(Name);
    // The warning appears only for an item that was stored, and does not undo it.
    if (Refused == TItemField::None && Warning)
        ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Warning", FromAnsi(*Warning),
                       QMessageBox::Ok);
    FinishOk(Refused, ID, Name, Target.Row);
}
