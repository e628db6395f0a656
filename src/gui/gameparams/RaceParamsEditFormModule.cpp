#include "gui/gameparams/RaceParamsEditFormModule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "gui/painting/AnsiText.h"
#include "gui/widgets/ChoiceBox.h"
#include "gui/widgets/DialogHooks.h"
#include "gui/widgets/WindowPlacement.h"

TRaceParamsEditForm* RaceParamsEditForm = nullptr;

namespace {

QLabel* MakeLabel(QWidget* Parent, const char* Name, const char* Caption) {
    auto* Label = new QLabel(Caption, Parent);
    Label->setObjectName(Name);
    return Label;
}

QLineEdit* MakeEdit(QWidget* Parent, const char* Name) {
    auto* Edit = new QLineEdit(Parent);
    Edit->setObjectName(Name);
    return Edit;
}

QComboBox* MakeChoice(QWidget* Parent, const char* Name) {
    auto* Box = new QComboBox(Parent);
    Box->setObjectName(Name);
    Box->setEditable(true); // a value may also be typed
    Box->setInsertPolicy(QComboBox::NoInsert);
    return Box;
}

} // namespace

TRaceParamsEditForm::TRaceParamsEditForm(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("RaceParamsEditForm");
    setWindowTitle("Edit Race parameters");

    Label1 = MakeLabel(this, "Label1", "RaceName");
    NameEdit = MakeEdit(this, "NameEdit");
    Label2 = MakeLabel(this, "Label2", "Password");
    PasswordEdit = MakeEdit(this, "PasswordEdit");
    PasswordEdit->setEchoMode(QLineEdit::Password);
    Label3 = MakeLabel(this, "Label3", "Mail address");
    AddressEdit = MakeEdit(this, "AddressEdit");
    Label4 = MakeLabel(this, "Label4", "Code table");
    CodeCB = MakeChoice(this, "CodeCB");
    Label5 = MakeLabel(this, "Label5", "Pack mode");
    PackCB = MakeChoice(this, "PackCB");
    Button1 = new QPushButton("Save", this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton("Cancel", this);
    Button2->setObjectName("Button2");
    Button2->setAutoDefault(false);

    auto* Grid = new QGridLayout;
    const std::pair<QLabel*, QWidget*> Rows[] = {{Label1, NameEdit},
                                                 {Label2, PasswordEdit},
                                                 {Label3, AddressEdit},
                                                 {Label4, CodeCB},
                                                 {Label5, PackCB}};
    int Row = 0;
    for (const auto& [Label, Field] : Rows) {
        Label->setBuddy(Field);
        Grid->addWidget(Label, Row, 0);
        Grid->addWidget(Field, Row++, 1);
    }
    Grid->setColumnMinimumWidth(1, 200);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(Button1);
    Buttons->addWidget(Button2);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Grid);
    Layout->addLayout(Buttons);
    Layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TRaceParamsEditForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TRaceParamsEditForm::SetChoices(const std::vector<std::string>& CodeTables,
                                     const std::vector<std::string>& PackModes) {
    FillChoices(CodeCB, CodeTables);
    FillChoices(PackCB, PackModes);
}

void TRaceParamsEditForm::SetFields(const TRaceFields& Race) {
    NameEdit->setText(FromAnsi(Race[0]));
    PasswordEdit->setText(FromAnsi(Race[1]));
    AddressEdit->setText(FromAnsi(Race[2]));
    SelectOrAddChoice(CodeCB, Race[3]);
    SelectOrAddChoice(PackCB, Race[4]);
}

void TRaceParamsEditForm::SetNewRace() {
    NameEdit->setText("NewRace");
    PasswordEdit->clear();
    AddressEdit->setText("NewAddress");
    CodeCB->setCurrentIndex(CodeCB->count() > 0 ? 0 : -1);
    PackCB->setCurrentIndex(PackCB->count() > 0 ? 0 : -1);
}

TRaceFields TRaceParamsEditForm::Fields() const {
    return {ToAnsi(NameEdit->text()), ToAnsi(PasswordEdit->text()), ToAnsi(AddressEdit->text()),
            ToAnsi(CodeCB->currentText()), ToAnsi(PackCB->currentText())};
}

void TRaceParamsEditForm::setVisible(bool Visible) {
    const bool Opening = Visible && !isVisible();
    QDialog::setVisible(Visible);
    if (Opening)
        CentreOnScreen(this); // once shown, when the frame is known
}

void TRaceParamsEditForm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    if (!Event->spontaneous())
        FormActivate();
}

void TRaceParamsEditForm::FormActivate() {
    NameEdit->setFocus();
}

void TRaceParamsEditForm::keyPressEvent(QKeyEvent* Event) {
    // Escape triggers Save as Enter does; only the Cancel button cancels.
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void TRaceParamsEditForm::Button1Click() {
    const int Bad = InvalidRaceField(Fields());
    if (Bad >= 0) {
        QWidget* const Field[5] = {NameEdit, PasswordEdit, AddressEdit, CodeCB, PackCB};
        Field[Bad]->setFocus();
        ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Warning",
                       QString("A race's %1 may not hold any of these characters: %2")
                           .arg(RaceFieldName(Bad), ForbiddenRaceCharacters),
                       QMessageBox::Ok);
        return;
    }
    accept();
}
