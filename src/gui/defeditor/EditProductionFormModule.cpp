#include "gui/defeditor/EditProductionFormModule.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/defeditor/DefinitionsEdits.h"
#include "gui/painting/AnsiText.h"
#include "gui/widgets/DialogHooks.h"

TEditProductionForm* EditProductionForm = nullptr;

TEditProductionForm::TEditProductionForm(QWidget* Parent) : TItemDialog(Parent) {
    setObjectName("EditProductionForm");
    setWindowTitle("Edit production item");
    Label1 = new QLabel("Corvantis item ID", this);
    Label1->setObjectName("Label1");
    Label1->setBuddy(IDEdit);
    Label2 = new QLabel("Valdessa full name", this);
    Label2->setObjectName("Label2");
    Label2->setBuddy(NameEdit);
    IDEdit->setMinimumWidth(240);

    auto* Fields = new QGridLayout;
    Fields->addWidget(Label1, 0, 0);
    Fields->addWidget(IDEdit, 0, 1);
    Fields->addWidget(Label2, 1, 0);
    Fields->addWidget(NameEdit, 1, 1);
    LayOut(Fields);

    connect(Button1, &QPushButton::clicked, this, &TEditProductionForm::Button1Click);
}

void TEditProductionForm::FormActivate() {
    IDEdit->setFocus();
}

void TEditProductionForm::Button1Click() {
    if (!WorkingCopy)
        return;
    std::string ID = ToAnsi(IDEdit->text());
    std::string Name = ToAnsi(NameEdit->text());
    TItemTarget Target{AppendMode, CurrentRow};
    const TItemField Refused = StoreProductionItem(*WorkingCopy, Target, ID, Name);
    const std::string Warning = ProductionNameWarning(Name);
    if (Refused == TItemField::None && !Warning.empty())
        ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Warning", FromAnsi(Warning),
                       QMessageBox::Ok);
    FinishOk(Refused, ID, Name, Target.Row);
}
